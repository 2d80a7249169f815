"""Level 2, "Basketball": a hoop on the landing; a rider who flies through its basket scores."""
from levelkit import place

HOOP_X = 10.0  # the hoop's pole; its basket reaches 1.6 to the left of it, 3 up

LEVEL = {
    "index": 2,
    "key": "Level2",
    "name": "Basketball",
    "price": 600,
    "money_modifier": 1.3,
    "goal": {"manager": "LevelGoalManager", "name": "Level2Goal", "reward": 250,
             "text": "Score a basket"},
    "props": [place("BasketballHoop", (HOOP_X, 0, 0), name="Hoop")],
    # An evening court in town.
    "look": {"background": "#5e548e", "sky": ("#5e548e", "#9f86c0", "#e0b1cb"),
             "sun": ("#ffd6a5", 320, 160, 22), "sky_clouds": ("#e0b1cb", 0.6),
             "hills": ("#9f86c0", "#231942"), "hill_shape": "city",
             "grass": "#e76f51", "earth": "#8d5b4c", "stones": "#6d4538",
             "cloud": ("#e0b1cb", 0.8)},
}
