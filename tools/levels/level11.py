"""Level 11, "Burn!": a burning ring just past the barrier lights the rider, and a crowd of
stickmen stands where the throws come down, each catching fire from a burning one touching it.
Explosive barrels stand among them."""
from levelprops import barrels, burnable_stickman, fire_rings

CROWD = [13.0, 15.5, 18.0, 21.0, 24.5, 28.0]

LEVEL = {
    "index": 11,
    "key": "Level11",
    "name": "Burn!",
    "price": 7000,
    "money_modifier": 2.65,
    "goal": None,
    "props": [{"name": "Rings", "children": fire_rings([(5.0, 2.6), (9.0, 4.4)])},
              {"name": "Crowd", "children": [
                  burnable_stickman(f"Stickman {i}", f"crowd{i}", x)
                  for i, x in enumerate(CROWD)]},
              {"name": "Barrels", "children": barrels([(19.5, 0.55), (26.2, 0.55),
                                                       (33.0, 0.55), (33.9, 0.55)])}],
    # A scorched night: stars, a red moon, charred ground.
    "look": {"background": "#1b1b2f", "sky": ("#1b1b2f", "#3a2d4f", "#b5523b"),
             "sun": ("#ffb4a2", 90, 60, 18), "stars": 30, "sky_clouds": ("#6d597a", 0.5),
             "hills": ("#3a2d4f", "#2b2038"), "hill_shape": "peaks",
             "grass": "#4a3b32", "earth": "#2e2520", "stones": "#1d1714",
             "cloud": ("#6d597a", 0.55)},
}
