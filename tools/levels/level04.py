"""Level 4, "Stickman wall": a wall of stickmen three high across the landing, frozen until the
rider crashes into it."""
from levelkit import frozen_stickmen

WALL_X = 9.0
COLUMNS, ROWS = 5, 3
UNITS = [(round(WALL_X + 0.8 * k, 3), round(1.6 * row, 3))
         for row in range(ROWS) for k in range(COLUMNS)]

LEVEL = {
    "index": 4,
    "key": "Level4",
    "name": "Stickman wall",
    "price": 1500,
    "money_modifier": 1.6,
    "goal": None,
    "props": [frozen_stickmen("Stickman Wall", UNITS)],
    # A grey mountain pass under low cloud.
    "look": {"background": "#8d99ae", "sky": ("#8d99ae", "#c9d1dc", "#edf2f4"),
             "sun": None, "sky_clouds": ("#f8f9fa", 0.9),
             "hills": ("#adb5bd", "#6c757d"), "hill_shape": "peaks",
             "grass": "#52796f", "earth": "#6b705c", "stones": "#4a4e44",
             "cloud": ("#f8f9fa", 0.95)},
}
