"""Level 3, "Pyramid": fifteen stickmen on each other's shoulders, frozen until the rider (or
something he knocks) touches one."""
from levelkit import frozen_stickmen

PYRAMID_X = 10.5
ROWS = (5, 4, 3, 2, 1)
UNITS = [(round(PYRAMID_X + 0.8 * (k - (count - 1) / 2), 3), round(1.6 * row, 3))
         for row, count in enumerate(ROWS) for k in range(count)]

LEVEL = {
    "index": 3,
    "key": "Level3",
    "name": "Pyramid",
    "price": 1000,
    "money_modifier": 1.45,
    "goal": None,
    "props": [frozen_stickmen("Pyramid", UNITS)],
    # A desert at noon.
    "look": {"background": "#48cae4", "sky": ("#48cae4", "#ade8f4", "#fff3d6"),
             "sun": ("#fff8dc", 70, 60, 24), "sky_clouds": ("#ffffff", 0.5),
             "hills": ("#f2cc8f", "#e0a458"), "hill_shape": "dunes",
             "grass": "#e9c46a", "earth": "#d4a373", "stones": "#bc8a5f",
             "cloud": ("#ffffff", 0.7)},
}
