"""Level 15, "Knockdown": towers of crates crowned with explosive barrels, and pistons in the
track between them that punch whatever lands on them back into the air."""
from levelkit import crate, place
from levelprops import barrels

TOWERS = [14.0, 23.0, 32.0]


def tower(x, rows):
    """Two crates wide, `rows` high, with two barrels on top."""
    return ([crate(f"Crate {x:g} {r} {c}", (x + 1.02 * c, 0.5 + 1.0 * r, 0))
             for r in range(rows) for c in range(2)] +
            barrels([(x + 0.1, rows + 0.55), (x + 0.92, rows + 0.55)], prefix=f"Barrel {x:g}"))


LEVEL = {
    "index": 15,
    "key": "Level15",
    "name": "Knockdown",
    "price": 12000,
    "money_modifier": 3.25,
    "goal": None,
    "props": [{"name": "Towers", "children": [
                  o for i, x in enumerate(TOWERS) for o in tower(x, 3 + i)]},
              {"name": "Pistons", "children": [
                  place("Piston", (x, 0.3, 0), name=f"Piston {i}")
                  for i, x in enumerate([19.0, 28.0, 37.5])]}],
    # A grey arena under stormy clouds.
    "look": {"background": "#5c677d", "sky": ("#33415c", "#5c677d", "#979dac"),
             "sun": None, "sky_clouds": ("#d9d9d9", 0.6),
             "hills": ("#7d8597", "#5c677d"), "hill_shape": "peaks",
             "grass": "#4f772d", "earth": "#6f5e53", "stones": "#4a4039",
             "cloud": ("#e5e5e5", 0.75)},
}
