"""Level 13, "Bowling": a lane of pins on the track; the goal, a strike, is every pin knocked off
its spot."""
from levelkit import place

PINS = [round(27.0 + 0.6 * i, 2) for i in range(4)]

LEVEL = {
    "index": 13,
    "key": "Level13",
    "name": "Bowling",
    "price": 9000,
    "money_modifier": 2.95,
    "goal": {"manager": "Level13GoalManager", "object": "Level13Goal", "name": "Level13Goal",
             "reward": 350, "text": "Strike",
             "fields": {"pins": [f"#pin{i}" for i in range(len(PINS))]}},
    "props": [{"name": "Lane", "position": [PINS[0] - 6.0, 0.01, 0], "children": [
                  {"name": "Art", "position": [7.0, 0, 0], "scale": [16, 1, 1], "components": [
                      {"type": "SpriteRenderer", "sprite": "Sprites/Props/Lane",
                       "sortingOrder": -45}]}]},
              {"name": "Pins", "children": [
                  place("BowlingPin", (x, 0, 0), name=f"Pin {i}", id=f"pin{i}")
                  for i, x in enumerate(PINS)]}],
    # A night alley under neon.
    "look": {"background": "#10002b", "sky": ("#10002b", "#3c096c", "#c77dff"),
             "sun": None, "stars": 40, "sky_clouds": ("#e0aaff", 0.35),
             "hills": ("#5a189a", "#240046"), "hill_shape": "city",
             "grass": "#e0aaff", "earth": "#3c096c", "stones": "#240046",
             "cloud": ("#e0aaff", 0.4)},
}
