"""Level 8, "Rings": rings hung along the flight; a rider who flies through every one of them
completes the level."""
from levelkit import place

RINGS = [(8.0, 5.0), (16.0, 5.0)]

LEVEL = {
    "index": 8,
    "key": "Level8",
    "name": "Rings",
    "price": 4000,
    "money_modifier": 2.2,
    # No word of its own in the localization table: the empty key.
    "goal": {"manager": "Level5GoalManager", "name": "", "reward": 400,
             "text": "Fly through every ring"},
    "props": [{"name": "Rings", "children": [
        place("Ring", (x, y, 0), name=f"Ring {i}") for i, (x, y) in enumerate(RINGS)]}],
    # A pink circus dusk.
    "look": {"background": "#ff8fab", "sky": ("#fb6f92", "#ffb3c6", "#ffe5ec"),
             "sun": ("#fff0f3", 260, 175, 24), "sky_clouds": ("#fff0f3", 0.7),
             "hills": ("#ffc2d1", "#c9184a"), "hill_shape": "dunes",
             "grass": "#590d22", "earth": "#800f2f", "stones": "#590d22",
             "cloud": ("#fff0f3", 0.85)},
}
