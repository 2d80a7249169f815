"""Level 10, "Burning Rings": burning rings on the arcs the throws fly, which set the rider
alight, and a pool farther on whose water puts the flames out."""
from levelprops import fire_rings, water

# Low, middle and high rings: a flat throw meets the first ones, a steep one the last.
RINGS = [(7.0, 3.2), (12.0, 5.4), (18.0, 7.6), (25.0, 6.2), (32.0, 4.4)]

LEVEL = {
    "index": 10,
    "key": "Level10",
    "name": "Burning Rings",
    "price": 6000,
    "money_modifier": 2.5,
    "goal": None,
    "props": [{"name": "Rings", "children": fire_rings(RINGS)},
              water("Cooling Pool", 28.0, 44.0, 1.4, puts_out_fire=True)],
    # Dusk over a dry plain, the sun low and red behind the flames.
    "look": {"background": "#3d2c4e", "sky": ("#3d2c4e", "#9a4c68", "#f4a259"),
             "sun": ("#ff7b54", 300, 175, 34), "sky_clouds": ("#ffd6a5", 0.45),
             "hills": ("#7a4e62", "#4f3446"), "hill_shape": "dunes",
             "grass": "#8c5e3c", "earth": "#5e3b2a", "stones": "#3f2719",
             "cloud": ("#ffd6a5", 0.5)},
    "ramp": {"min_height": 0.85, "max_height": 1.1},
}
