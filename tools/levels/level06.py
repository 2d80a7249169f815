"""Level 6, "Kamikaze": explosive barrels stacked on the landing; the rider sets them off."""
from levelkit import crate, place

# A stack of barrels three high, a second one farther on, and crates the blasts throw about.
STACK = [(10.0 + 0.85 * k + 0.425 * row, 0.55 + 1.09 * row)
         for row in range(3) for k in range(3 - row)]
FAR = [(18.0 + 0.85 * k, 0.55) for k in range(3)] + [(18.425, 1.64), (19.275, 1.64)]
CRATES = [(14.0, 0.5), (14.0, 1.5), (22.5, 0.5)]

LEVEL = {
    "index": 6,
    "key": "Level6",
    "name": "Kamikaze",
    "price": 2500,
    "money_modifier": 1.9,
    "goal": None,
    "props": [{"name": "Barrels", "children": [
        place("ExplosiveBarrel", (round(x, 3), round(y, 3), 0), name=f"Barrel {i}")
        for i, (x, y) in enumerate(STACK + FAR)]},
        {"name": "Crates", "children": [
            crate(f"Crate {i}", (x, y, 0)) for i, (x, y) in enumerate(CRATES)]}],
    # Dusk over a purple range.
    "look": {"background": "#3d405b", "sky": ("#2b2d42", "#9d4edd", "#ff9e00"),
             "sun": ("#ff6d00", 200, 200, 34), "sky_clouds": ("#c77dff", 0.5),
             "hills": ("#7b2cbf", "#3c096c"), "hill_shape": "peaks",
             "grass": "#540b0e", "earth": "#6f1d1b", "stones": "#432818",
             "cloud": ("#c77dff", 0.6)},
}
