"""Level 12, "Slam dunk": a tall hoop out on the track; the goal is the rider dunking himself
through it."""
from levelkit import crate, place
from levelprops import props_goal

HOOP_X = 22.0

LEVEL = {
    "index": 12,
    "key": "Level12",
    "name": "Slam dunk",
    "price": 8000,
    "money_modifier": 2.8,
    "goal": props_goal(12, 300, "Slam dunk"),
    "props": [place("SlamDunkHoop", (HOOP_X, 0, 0), name="Slam Dunk Hoop"),
              {"name": "Bench", "children": [
                  crate(f"Crate {i}", (HOOP_X + 3.0 + 1.02 * i, 0.5, 0)) for i in range(3)]}],
    # A wooden court under a clear sky.
    "look": {"background": "#4cc9f0", "sky": ("#4361ee", "#4cc9f0", "#e0fbfc"),
             "sun": ("#ffe066", 320, 120, 28), "sky_clouds": ("#ffffff", 0.8),
             "hills": ("#90be6d", "#43aa8b"), "hill_shape": "city",
             "grass": "#f4a261", "earth": "#bc6c25", "stones": "#99582a",
             "cloud": ("#ffffff", 0.9)},
}
