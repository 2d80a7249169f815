"""Level 1, "Boxes": stacks of wooden crates on the landing, for the rider to crash through."""
from levelkit import crate

# Two stacks: a wall of crates three high where most throws come down, and a pyramid farther on.
WALL = [(10.5 + 1.02 * col, 0.5 + 1.0 * row) for row in range(3) for col in range(3)]
PYRAMID = [(19.0 + 1.02 * (col + 0.5 * row), 0.5 + 1.0 * row)
           for row in range(4) for col in range(4 - row)]

LEVEL = {
    "index": 1,
    "key": "Level1",
    "name": "Boxes",
    "price": 300,
    "money_modifier": 1.15,
    "goal": None,
    "props": [{"name": "Crates", "children": [
        crate(f"Crate {i}", (x, y, 0)) for i, (x, y) in enumerate(WALL + PYRAMID)]}],
    # A warm afternoon over a warehouse yard.
    "look": {"background": "#f4a261", "sky": ("#e76f51", "#f4a261", "#fde4c3"),
             "sun": ("#fff3b0", 90, 140, 30), "sky_clouds": ("#fff1e6", 0.7),
             "hills": ("#c9ada7", "#9a8c98"), "hill_shape": "city",
             "grass": "#6b705c", "earth": "#a5a58d", "stones": "#7f7f6a",
             "cloud": ("#fff1e6", 0.85)},
}
