"""Level 19, "Crash": a car waits farther down the track facing the ramp and drives at the rider
at full throttle from the moment he first touches the gas; crates and barrels stand between."""
from levelkit import crate
from levelprops import barrels

LEVEL = {
    "index": 19,
    "key": "Level19",
    "name": "Crash",
    "price": 20000,
    "money_modifier": 3.85,
    "goal": None,
    "props": [{"template": "Vehicles/Car", "name": "Oncoming Car", "id": "oncoming",
               "position": [70, 0.6, 0], "rotation": [0, 180, 0]},
              {"name": "Head-on", "components": [
                  {"type": "Level19Controller", "targetVehicle": "#oncoming"}]},
              {"name": "Road Block", "children": [
                  crate(f"Crate {i}", (24.0 + 1.02 * (i % 2), 0.5 + i // 2, 0)) for i in range(4)]
               + barrels([(27.0, 0.55), (27.9, 0.55), (27.45, 1.64)])}],
    # A desert highway at noon.
    "look": {"background": "#f6bd60", "sky": ("#f28482", "#f6bd60", "#f7ede2"),
             "sun": ("#fff3b0", 200, 60, 30), "sky_clouds": ("#ffffff", 0.5),
             "hills": ("#e9c46a", "#d4a373"), "hill_shape": "dunes",
             "grass": "#6c757d", "earth": "#d4a373", "stones": "#a98467",
             "cloud": ("#ffffff", 0.6)},
}
