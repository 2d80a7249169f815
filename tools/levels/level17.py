"""Level 17, "Evilface": a giant evil face stands across the track; its eyes are explosive
barrels, its teeth pistons that punch whatever lands in its mouth, and a wall holds it
up behind."""
from levelkit import place
from levelprops import barrels, block

FACE_X = 24.0
EYES = [(FACE_X - 2.5, 6.2), (FACE_X + 2.5, 6.2)]

# The face: 10 x 10 units (20 art pixels a unit), drawn on the wall from the ground up.
FACE_ART = ("EvilFace", 200, 200, (
    '<path d="M20 200 L10 70 Q10 20 100 16 Q190 20 190 70 L180 200 Z" fill="#9d0208" '
    'stroke="#370617" stroke-width="6"/>'
    '<path d="M30 40 L10 0 L55 26 Z M170 40 L190 0 L145 26 Z" fill="#370617"/>'
    '<path d="M28 66 L84 84 M172 66 L116 84" stroke="#370617" stroke-width="10"/>'
    '<circle cx="50" cy="76" r="18" fill="#ffba08"/><circle cx="150" cy="76" r="18" '
    'fill="#ffba08"/>'
    '<path d="M30 140 Q100 110 170 140 L170 200 L30 200 Z" fill="#03071e"/>'
    '<path d="M40 140 L52 166 L64 132 L78 166 L92 126 L108 166 L122 128 L136 166 L150 132 '
    'L160 160 L170 140" fill="#f1faee"/>'), (0.5, 0.0))

LEVEL = {
    "index": 17,
    "key": "Level17",
    "name": "Evilface",
    "price": 16000,
    "money_modifier": 3.55,
    "goal": None,
    "art": [FACE_ART],
    "props": [{"name": "Face", "position": [FACE_X, 0, 4], "components": [
                  {"type": "SpriteRenderer", "sprite": "Sprites/Levels/Level17/EvilFace",
                   "sortingOrder": -70}]},
              block("Face Wall", (FACE_X + 5.5, 5.0), (1.0, 10.0)),
              # The eyes hang in the face with nothing under them: a ledge to hold them up would
              # be a thin edge a thrown rider could hang on, twitching, and never come to rest.
              {"name": "Eyes", "children": barrels(EYES, prefix="Eye", fixed=True)},
              {"name": "Teeth", "children": [
                  place("Piston", (FACE_X + dx, 0.3, 0), name=f"Tooth {i}")
                  for i, dx in enumerate([-3.0, -1.0, 1.0, 3.0])]}],
    # A blood-red sky over black rock.
    "look": {"background": "#370617", "sky": ("#03071e", "#6a040f", "#dc2f02"),
             "sun": ("#ffba08", 200, 190, 40), "stars": 20, "sky_clouds": ("#e85d04", 0.35),
             "hills": ("#370617", "#1a0309"), "hill_shape": "peaks",
             "grass": "#3d0c11", "earth": "#1a0309", "stones": "#000000",
             "cloud": ("#e85d04", 0.4)},
}
