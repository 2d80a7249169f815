"""Level 9, "Puppets": stickmen hanging on strings from a gantry over the landing, frozen in
their pose until the rider knocks into them."""
from levelkit import frozen_stickmen, prop_sprite

GANTRY_Y = 7.0
FEET_Y = 1.2       # where the puppets' feet hang
HEAD_TOP = 1.85    # a standing stickman's height
PUPPETS = [9.0, 11.0, 13.0, 15.0, 17.0]


def string(i, x):
    length = GANTRY_Y - (FEET_Y + HEAD_TOP)
    return prop_sprite(f"String {i}", "Rope", -8, (x, GANTRY_Y, 0), scale=[1, length, 1])


LEVEL = {
    "index": 9,
    "key": "Level9",
    "name": "Puppets",
    "price": 5000,
    "money_modifier": 2.35,
    "goal": None,
    "props": [frozen_stickmen("Puppets", [(x, FEET_Y) for x in PUPPETS], unit="Puppet",
                              extra_children=[string(i, x) for i, x in enumerate(PUPPETS)] + [
        prop_sprite("Gantry", "Beam", -9, (13.0, GANTRY_Y, 0), scale=[11, 2, 1]),
        prop_sprite("Left Post", "Beam", -9, (7.5, GANTRY_Y / 2, 0), scale=[GANTRY_Y, 2, 1],
                    rotation=90),
        prop_sprite("Right Post", "Beam", -9, (18.5, GANTRY_Y / 2, 0), scale=[GANTRY_Y, 2, 1],
                    rotation=90)])],
    # A puppet theatre by night.
    "look": {"background": "#10002b", "sky": ("#10002b", "#3c096c", "#7b2cbf"),
             "sun": ("#f8f9fa", 320, 50, 16), "sky_clouds": ("#c8b6ff", 0.35), "stars": 60,
             "hills": ("#5a189a", "#240046"), "hill_shape": "city",
             "grass": "#3c096c", "earth": "#240046", "stones": "#10002b",
             "cloud": ("#c8b6ff", 0.45)},
}
