"""Level 14, "Yacht": the track runs into a wide bay where a yacht rides at anchor; the rider
floats where he lands, on the deck or in the water."""
from levelprops import block, floating_boat, water

SURFACE = 2.0
# The yacht: a white hull with a cabin, a mast and two sails, 7 x 5.5 units (20 art pixels a
# unit), its pivot at the hull's keel line, half a unit under the body's origin.
YACHT_ART = ("Yacht", 140, 110, (
    '<path d="M40 20 L40 78 L8 78 Z" fill="#f1faee" stroke="#1d3557" stroke-width="2"/>'
    '<path d="M74 8 L74 78 L126 78 Z" fill="#ffffff" stroke="#1d3557" stroke-width="2"/>'
    '<rect x="68" y="4" width="5" height="82" fill="#6b4226"/>'
    '<rect x="26" y="70" width="34" height="16" rx="3" fill="#a8dadc" stroke="#1d3557" '
    'stroke-width="2"/>'
    '<path d="M0 84 L140 84 L124 110 L14 110 Z" fill="#ffffff" stroke="#1d3557" '
    'stroke-width="3"/>'
    '<rect x="12" y="92" width="116" height="5" fill="#e63946"/>'), (0.5, 10 / 110))

LEVEL = {
    "index": 14,
    "key": "Level14",
    "name": "Yacht",
    "price": 10000,
    "money_modifier": 3.1,
    "goal": None,
    "buoyancy": True,
    "art": [YACHT_ART],
    # The bay ends at a sandy bank a little lower than its surface: a rider skimming the water
    # runs aground on it rather than drifting on out of the results' view.
    "props": [water("Bay", 6.0, 62.0, SURFACE),
              block("Bank", (76.0, 0.75), (28.0, 1.5), sprite="Sprites/Levels/Level14/Bank",
                    order=-44),
              floating_boat("Yacht", 28.0, SURFACE - 0.35, (6.6, 1.4),
                            "Sprites/Levels/Level14/Yacht", mass=3.0),
              floating_boat("Dinghy", 44.0, SURFACE - 0.35, (2.4, 1.0),
                            "Sprites/Levels/Level14/Dinghy", mass=1.5)],
    # A summer harbour: deep blue sky, a pale sandy shore.
    "look": {"background": "#48cae4", "sky": ("#0077b6", "#48cae4", "#caf0f8"),
             "sun": ("#ffe066", 280, 110, 30), "sky_clouds": ("#ffffff", 0.85),
             "hills": ("#90e0ef", "#00b4d8"), "hill_shape": "dunes",
             "grass": "#e9c46a", "earth": "#f4a261", "stones": "#e76f51",
             "cloud": ("#ffffff", 0.9)},
}
# The bank: sand with a paler crest, stretched over its block.
LEVEL["art"].append(("Bank", 20, 20, '<rect width="20" height="20" fill="#e9c46a"/>'
                     '<rect width="20" height="3" fill="#f4d58d"/>', (0.5, 0.5)))
# The dinghy: a small red boat, 2.6 x 1.1 units.
LEVEL["art"].append(("Dinghy", 52, 22, (
    '<path d="M0 2 L52 2 L44 22 L8 22 Z" fill="#e63946" stroke="#1d3557" stroke-width="3"/>'
    '<rect x="6" y="6" width="40" height="3" fill="#f1faee"/>'), (0.5, 10 / 22)))
