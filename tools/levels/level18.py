"""Level 18, "Maze": walls, ledges and a roof out on the track, with speed-up strips that fling
the rider on and pistons that throw him up, into the next passage or against its walls."""
from levelkit import place
from levelprops import block

LEVEL = {
    "index": 18,
    "key": "Level18",
    "name": "Maze",
    "price": 18000,
    "money_modifier": 3.7,
    "goal": None,
    "props": [{"name": "Walls", "children": [
                  block("Step", (14.0, 0.4), (3.0, 0.8)),
                  block("Roof", (24.0, 6.5), (12.0, 0.5)),
                  block("Hanging Wall", (29.7, 4.5), (0.6, 3.6)),
                  block("Ledge", (38.0, 3.2), (6.0, 0.5)),
                  block("Middle Wall", (44.0, 2.2), (0.6, 4.4)),
                  block("Upper Ledge", (50.0, 5.6), (5.0, 0.5)),
                  block("End Wall", (60.0, 4.0), (1.0, 8.0))]},
              {"name": "Boosters", "children": [
                  place("SpeedUp", (20.0, 0.8, 0), name="Speed Up 0"),
                  place("SpeedUp", (38.0, 4.25, 0), name="Speed Up 1"),
                  place("SpeedUp", (52.0, 0.8, 0), name="Speed Up 2")]},
              {"name": "Pistons", "children": [
                  place("Piston", (x, 0.3, 0), name=f"Piston {i}")
                  for i, x in enumerate([26.0, 33.0, 47.5])]}],
    # A hedge garden in the evening.
    "look": {"background": "#588157", "sky": ("#344e41", "#588157", "#dad7cd"),
             "sun": ("#fefae0", 320, 80, 20), "sky_clouds": ("#dad7cd", 0.6),
             "hills": ("#3a5a40", "#344e41"), "hill_shape": "rolling",
             "grass": "#a3b18a", "earth": "#6c584c", "stones": "#4a3f35",
             "cloud": ("#dad7cd", 0.7)},
}
