"""What every level scene is built from: the ramp with its barrier and zone line, the track, the
controllers, the camera with its parallax sky, the shops' showroom, the in-game interface, and
the art a level's look paints (sky, hills, ground, parallax items).

A level is written from a small description (a dict; tools/make_level0.py holds level 0's,
tools/levels/level*.py the others'). `scene(description)` turns it into the scene document and
`look_art(look)` writes its art. Every key a description may leave out takes level 0's value.
"""
import json
import os

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
GROUND_LAYER = 8
RIDER_LAYER = 9
VEHICLE_LAYER = 11
PPU = 20  # art pixels per world unit

# The slope's unit mesh is this tall, so its world height is 10 x the ramp's height factor.
SLOPE_UNIT_HEIGHT = round(10.0 / 0.4229065, 4)
SLOPE_RUN = 24.0     # horizontal length of the incline
SLOPE_TOP = 5.0      # flat top where the vehicle spawns
SLOPE_FOOT_X = -0.8  # the incline meets the ground at the barrier's foot
# The zone line stands past the barrier, so the rider crosses it in flight. Crossing it lets the
# rider go and takes every wheel off; a line before the barrier would do that before a wheel
# met the barrier, and the throw along the arrow would never come.
ZONE_LINE_X = 2.0
BARRIER_X = 0.25

# The shops' preview spots, left of the ramp and out of the run's sight: the garage, where the
# vehicle shop shows its vehicle, and the dressing corner, where the outfit shop's stickman stands.
GARAGE_X = -110.0
DRESSING_X = -124.0

# Level 0's art: the shared pieces (ramp, barrier, arrow, flags, showroom) and level 0's look.
LEVEL_ART = "Sprites/Level"


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
    generated.record(path)


def write_scene(name, document):
    write(f"Scenes/{name}.json", json.dumps(document, indent=1) + "\n")


def sprite(name, width, height, body, pivot, ppu=PPU, svg_scale=3, folder=LEVEL_ART):
    """svg_scale rasterises the art finer than its pixels per unit, so it stays sharp in the close
    shots of the throw and the landing."""
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}">{body}</svg>\n')
    write(f"{folder}/{name}.svg", svg)
    write(f"{folder}/{name}.sprite.json",
          json.dumps({"pivot": list(pivot), "pixelsPerUnit": ppu, "svgScale": svg_scale}) + "\n")


# ---- the look: sky, hills, ground and the parallax items a level paints ----

# Level 0's look. A level's description names what differs; the rest comes from here.
LOOK = {
    "folder": LEVEL_ART,
    "background": "#5fa8d3",  # the camera's clear colour, behind the sky
    "sky": ("#5fa8d3", "#bde0fe", "#fdf0d5"),  # top, middle and horizon of the gradient
    "sun": ("#ffd166", 300, 150, 26),  # colour, centre x and y, radius; None for none
    "sky_clouds": ("#ffffff", 0.85),
    "stars": 0,  # small dots over the upper sky (a night sky)
    "hills": ("#a7c957", "#6a994e"),  # far and near
    "hill_shape": "rolling",  # rolling, peaks, dunes or city
    "grass": "#386641",
    "earth": "#9c6644",
    "stones": "#7f5539",
    "cloud": ("#ffffff", 0.9),  # the parallax items' colour and opacity
}

HILL_SHAPES = {
    "rolling": ('M0 200 L0 120 Q100 60 200 110 T400 100 T600 90 T800 120 L800 200 Z',
                'M0 200 L0 160 Q120 110 260 150 T520 140 T800 160 L800 200 Z'),
    "peaks": ('M0 200 L0 130 L90 60 L170 120 L260 40 L360 115 L450 70 L560 125 L660 50 '
              'L760 110 L800 95 L800 200 Z',
              'M0 200 L0 165 L120 120 L230 160 L340 125 L470 165 L590 130 L700 160 L800 140 '
              'L800 200 Z'),
    "dunes": ('M0 200 L0 140 Q150 110 300 140 T600 135 T800 140 L800 200 Z',
              'M0 200 L0 170 Q200 140 400 168 T800 165 L800 200 Z'),
    "city": ('M0 200 L0 120 L60 120 L60 80 L120 80 L120 130 L170 130 L170 60 L230 60 L230 110 '
             'L300 110 L300 90 L360 90 L360 40 L410 40 L410 120 L480 120 L480 70 L540 70 '
             'L540 130 L600 130 L600 85 L670 85 L670 115 L730 115 L730 75 L800 75 L800 200 Z',
             'M0 200 L0 160 Q120 130 260 158 T520 150 T800 162 L800 200 Z'),
}


def look_of(description):
    look = dict(LOOK)
    look.update(description.get("look", {}))
    return look


def look_art(look):
    """Writes a look's art into its folder: the sky, the hills, the ground strip, the earth under
    it and the cloud the parallax layer carries."""
    folder = look["folder"]
    top, middle, horizon = look["sky"]
    sun = ""
    if look["sun"] is not None:
        colour, cx, cy, r = look["sun"]
        sun = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" opacity="0.9"/>'
    stars = "".join(f'<circle cx="{(i * 53) % 400}" cy="{(i * 29) % 110 + 4}" r="0.5" '
                    'fill="#ffffff"/>' for i in range(look["stars"]))
    cloud_colour, cloud_opacity = look["sky_clouds"]
    # Sky: a soft gradient with a low sun and a few clouds, drawn behind everything.
    sprite("Sky", 400, 225, (
        '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="0.25" stop-color="{top}"/>'
        f'<stop offset="0.7" stop-color="{middle}"/>'
        f'<stop offset="1" stop-color="{horizon}"/></linearGradient></defs>'
        '<rect width="400" height="225" fill="url(#g)"/>' + stars + sun +
        f'<g fill="{cloud_colour}" opacity="{cloud_opacity}">'
        '<ellipse cx="80" cy="50" rx="34" ry="10"/><ellipse cx="100" cy="44" rx="20" ry="10"/>'
        '<ellipse cx="230" cy="70" rx="28" ry="8"/><ellipse cx="345" cy="40" rx="24" ry="7"/>'
        '</g>'), (0.5, 0.5), ppu=6, folder=folder)
    # Hills: two layers, the far one paler.
    far_shape, near_shape = HILL_SHAPES[look["hill_shape"]]
    far, near = look["hills"]
    sprite("Hills", 800, 200, (
        f'<path d="{far_shape}" '
        f'fill="{far}"/>'
        f'<path d="{near_shape}" '
        f'fill="{near}"/>'), (0.5, 0.0), folder=folder)
    # Ground: grass over earth, tiled along the level.
    sprite("Ground", 400, 40, (
        f'<rect width="400" height="40" fill="{look["earth"]}"/>'
        f'<rect width="400" height="8" fill="{look["grass"]}"/>'
        f'<g fill="{look["stones"]}">' + "".join(
            f'<circle cx="{x}" cy="{22 + (x * 7) % 12}" r="3"/>' for x in range(15, 400, 37)) +
        '</g>'), (0.5, 1.0), folder=folder)
    # Earth under the ground strip, deep enough for the widest shot.
    sprite("Earth", 400, 200, (
        f'<rect width="400" height="200" fill="{look["earth"]}"/>'
        f'<g fill="{look["stones"]}">' + "".join(
            f'<circle cx="{x}" cy="{20 + (x * 13) % 170}" r="{3 + x % 3}"/>'
            for x in range(11, 400, 23)) +
        '</g>'), (0.5, 1.0), folder=folder)
    colour, opacity = look["cloud"]
    sprite("Cloud", 240, 90, (
        f'<g fill="{colour}" opacity="{opacity}"><ellipse cx="120" cy="60" rx="110" ry="26"/>'
        '<ellipse cx="85" cy="45" rx="50" ry="32"/><ellipse cx="150" cy="38" rx="58" ry="36"/>'
        '</g>'), (0.5, 0.5), folder=folder)


# ---- the pieces every level shares ----

def profile(x):
    """The incline's height (in unit heights) at x: a straight slope from the flat top down to
    the ground, which it meets at the barrier's foot."""
    return min(1.0, max(0.0, -x / SLOPE_RUN))


def prism(pts2d):
    vertices = [[round(x, 4), round(y, 4), z] for z in (-2.0, 2.0) for (x, y) in pts2d]
    n = len(pts2d)
    tris = []
    for i in range(1, n - 1):
        tris += [0, i, i + 1, n, n + i + 1, n + i]
    for i in range(n):
        j = (i + 1) % n
        tris += [i, j + n, j, i, i + n, j + n]
    return vertices, tris


def slope_pieces():
    """The flat top and the incline as one convex prism in the slope's unit space: one piece,
    so no seam lies under the wheels."""
    top_left = -(SLOPE_RUN + SLOPE_TOP)
    return [prism([(top_left, 0.0), (0.0, 0.0), (-SLOPE_RUN, SLOPE_UNIT_HEIGHT),
                   (top_left, SLOPE_UNIT_HEIGHT)])]


def ref(name):
    return "#" + name


# The parallax layer: (sprite, starting scale, scroll factor, sorting order). The layer doubles
# each item's scale and bounds when it starts.
# A factor of 0.1 moves an item like the world itself (the layer scrolls at ten times the
# camera's motion); smaller factors are farther away.
PARALLAX_ITEMS = [("Cloud", 0.35, 0.02, -990), ("Cloud", 0.3, 0.025, -990),
                  ("Cloud", 0.45, 0.035, -980), ("Cloud", 0.4, 0.04, -980),
                  ("Cloud", 0.5, 0.05, -970), ("Cloud", 0.55, 0.06, -970)]
CLOUD_SIZE = (12.0, 4.5)  # the cloud sprite's world size at scale 1


def parallax(camera_id, prefix, folder=LEVEL_ART):
    """The CameraParallax behaviour for the camera object and its item holder (a child of the
    camera): the items start at random places in the view and wrap round it."""
    items = [{"name": f"{name} {i}", "id": f"{prefix}Item{i}", "scale": [scale, scale, 1],
              "components": [{"type": "SpriteRenderer", "sprite": f"{folder}/{name}",
                              "sortingOrder": order}]}
             for i, (name, scale, _, order) in enumerate(PARALLAX_ITEMS)]
    behaviour = {"type": "CameraParallax", "cam": ref(camera_id),
                 "itemsHolder": ref(prefix + "Holder"), "scrollSpeed": 10, "items": [
                     {"root": ref(f"{prefix}Item{i}"), "scrollFactor": factor,
                      "clampBoxBounds": [CLOUD_SIZE[0] * scale, CLOUD_SIZE[1] * scale]}
                     for i, (_, scale, factor, _) in enumerate(PARALLAX_ITEMS)]}
    holder = {"name": "Parallax", "id": prefix + "Holder", "children": items}
    return behaviour, holder


def showroom():
    """The preview spots: a floor of their own, the garage and the dressing corner."""
    floor = [{"name": "Art", "position": [x, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Level/ShowroomFloor", "sortingOrder": -50}]}
        for x in range(-140, -90, 10)] + [
        {"name": "Earth", "position": [x, -1.5, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Level/Earth", "sortingOrder": -51}]}
        for x in range(-140, -90, 20)]
    hills = [{"name": "Hills", "position": [x, -0.2, 6], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Level/Hills", "sortingOrder": -900}]}
        for x in range(-140, -80, 40)]
    return {"name": "Showroom", "children": [
        {"name": "Floor", "layer": GROUND_LAYER, "position": [-117, -1, 0], "components": [
            {"type": "BoxCollider", "size": [50, 2, 4], "friction": 0.8}],
         "children": [{"name": "Tiles", "position": [117, 1, 0], "children": floor}]},
        {"name": "Scenery", "children": hills},
        {"name": "Garage", "position": [GARAGE_X + 0.4, 0, 2], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Level/Garage", "sortingOrder": -60}]},
        {"name": "Garage Spot", "id": "garageSpot", "position": [GARAGE_X, 1.0, 0]},
        {"name": "Dressing Corner", "position": [DRESSING_X, 0, 2], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Level/Dressing", "sortingOrder": -60}]},
        {"template": "Templates/Stickman/StickmanModel", "name": "Dressing Model",
         "id": "dressingModel", "position": [DRESSING_X, 0.02, 0]}]}


def interface():
    """The in-game interface with its shops pointed at this level's preview spots."""
    return {"template": "UI/InGameCanvas", "name": "Interface", "overrides": {
        "Vehicle Shop": {"VehicleShop": {"vehicleSpawnAnchor": "#garageSpot"}},
        "Outfit Shop": {"OutfitManager": {"previewStickman": "#dressingModel"}}}}


def default_money_modifiers():
    """The money each level pays, as a factor of the run's score, rising with the level."""
    return [1.0] + [round(1.0 + 0.15 * i, 2) for i in range(1, 20)]


# Level 0's ramp: the slope's height factor at 0 % and 100 % of the editor's slider, how far the
# barrier stands above the slope's height, and where the barrier and the zone line stand.
RAMP = {"min_height": 0.9, "max_height": 1.1, "barrier_relative_height": -0.7,
        "barrier_x": BARRIER_X, "zone_x": ZONE_LINE_X}

# Level 0's camera: where the rig starts, the editor's view, the opening shot, the throw's shot,
# the framing of the ground in flight and of the results.
CAMERA = {
    "start": [-27, 12, -10],
    "editor": {"center": [-12, 3.7, 0], "size": 12},
    # The opening shot of a run: a wide look ahead of the vehicle down the ramp.
    "opening": {"targetCamSize": 10, "offset": [5.73, 0, 0], "delayBeforeFollow": 0,
                "inTransitionTime": 1.5, "followTime": 2, "outTransitionTime": 1},
    # The throw: close on the rider's chest, a little ahead of it, zooming in during the slow
    # motion; in flight the view widens just enough to keep the ground in it, and closes again
    # for the landing.
    "throw": {"targetCamSize": 3.2, "offset": [1.8, 0.7, 0], "inTransitionTime": 0.25,
              "followTime": 3.4e38, "outTransitionTime": 0.5, "keepGroundInView": True},
    "ground": {"groundLayers": 1 << GROUND_LAYER, "headroom": 2.8, "groundMargin": 1.4,
               "maxCamSize": 13, "probeDistance": 80, "keepInside": 0.4},
    # The results: the rested rider left of the results panel, above the level strip.
    "results": {"offset": [4.3, 0.6, 0], "size": 3.6, "transition": {"time": 0.8}},
}


def merged(defaults, changes):
    out = dict(defaults)
    for key, value in (changes or {}).items():
        out[key] = dict(out[key], **value) if isinstance(out.get(key), dict) else value
    return out


def goal_objects(goal):
    """The goal manager of a level's goal: (manager class, word key, reward, shown text, extra
    fields of the manager)."""
    if goal is None:
        return []
    manager = {"type": goal["manager"]}
    manager.update(goal.get("fields", {}))
    manager["goal"] = {"goalName": goal["name"], "goalReward": goal["reward"],
                       "goalDisplayName": goal["text"]}
    return [{"name": goal.get("object", "Level Goal"), "components": [manager]}]


def vehicle_overrides(description):
    """A water level gives the rider its buoyancy physics, so it floats where it lands."""
    if not description.get("buoyancy"):
        return {}
    return {"overrides": {"": {"VehicleManager": {"useBuoyancyPhysics": True}}}}


def scene(description):
    """A level scene from its description: name, goal objects and props (placed after the
    controllers), money modifiers, look, ramp and camera."""
    look = look_of(description)
    art = look["folder"]
    ramp = dict(RAMP, **description.get("ramp", {}))
    cam = merged(CAMERA, description.get("camera"))
    track = description.get("track", (-60, 420))  # left and right end of the ground
    left, right = track
    hills = [{"name": "Hills", "position": [x, -0.2, 6], "scale": [1, 1, 1], "components": [
        {"type": "SpriteRenderer", "sprite": f"{art}/Hills", "sortingOrder": -900}]}
        for x in range(left, right, 40)]
    ground_art = [{"name": "Art", "position": [x, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": f"{art}/Ground", "sortingOrder": -50}]}
        for x in range(left, right, 20)] + [
        {"name": "Earth", "position": [x, -2, 0], "components": [
            {"type": "SpriteRenderer", "sprite": f"{art}/Earth", "sortingOrder": -51}]}
        for x in range(left, right, 20)]
    # The tiles are 20 wide about their centres: the ground's collider runs under all of them.
    ground_centre = (left + right) // 2 - 10
    modifiers = description.get("money_modifiers", default_money_modifiers())
    # Riders and their vehicles pass through each other; everything else collides.
    masks = [0xFFFFFFFF] * 12
    masks[RIDER_LAYER] &= ~(1 << VEHICLE_LAYER)
    masks[VEHICLE_LAYER] &= ~(1 << RIDER_LAYER)
    behaviour, holder = parallax("lens", "level", folder=art)
    objects = [
        {"name": "Physics", "components": [
            {"type": "PhysicsSettings", "layerCollisionMasks": masks}]},
        {"name": "Game Controller", "id": "controller", "components": [
            {"type": "GameController", "cam": ref("camera"), "dismountArrow": ref("arrow"),
             "mapManager": ref("map"), "vehicleManager": ref("vehicles"),
             "gamePhysicsSettings": {"defaultSolverIterations": 10,
                                     "defaultSolverVelocityIterations": 2,
                                     "bounceThreshold": 2, "defaultContactOffset": 0.01},
             "isInMenu": False},
            {"type": "LevelRunReport"},
            # The show: a shake at hard hits, a note of the money each fracture adds, the
            # distance readout in flight and the results framing. A hit's damage counts the
            # blow of the substep the limb lands in, so a crash that used to shake at 1500
            # lands at 1000 to 1300.
            {"type": "RunFeedback", "shakeDamage": 1000, "fullShakeDamage": 5000,
             "fractureNoteIcon": "FractureMoney", "fractureNoteOffset": [0, 1.4, 0]}]},
        {"name": "Race Statistics", "components": [
            {"type": "RaceStatsManager", "LevelMoneyModifiers": modifiers,
             "rampBarrier": ref("barrier")}]},
    ] + goal_objects(description.get("goal")) + description.get("props", []) + [
        {"name": "Map", "id": "map", "components": [
            {"type": "MapEditorManager", "vehicleSpawnPosition": ref("spawn"),
             "minVehiclePosition": ref("spawn"), "maxVehiclePosition": ref("spawn"),
             "ramp": ref("ramp"), "dismountArrow": ref("arrow"),
             "zoneEnterLine": ref("zoneLine")}],
         "children": [
            {"name": "Ramp", "id": "ramp", "components": [
                {"type": "Ramp", "minSlopeHeight": ramp["min_height"],
                 "maxSlopeHeight": ramp["max_height"],
                 "barrierRelativeHeight": ramp["barrier_relative_height"],
                 "rampSlope": ref("slope"),
                 "rampBarrier": ref("barrier"), "rampBarrierSprite": ref("barrierArt"),
                 "rampBarrierCollider": ref("barrier"),
                 "slopeOriginalSize": [0.4229065, 0.4229065, 0.4229065]}],
             "children": [
                {"name": "Slope", "id": "slope", "layer": GROUND_LAYER,
                 "position": [SLOPE_FOOT_X, 0, 0], "scale": [1, 0.4229065, 1],
                 "children": [
                    {"name": f"Piece {i}", "layer": GROUND_LAYER, "components": [
                        {"type": "MeshCollider", "convex": True, "vertices": v,
                         "triangles": t, "friction": 0.9}]}
                    for i, (v, t) in enumerate(slope_pieces())] + [
                    {"name": "Art", "scale": [1, SLOPE_UNIT_HEIGHT / 10.0, 1], "components": [
                        {"type": "SpriteRenderer", "sprite": "Sprites/Level/RampSlope",
                         "sortingOrder": -40}]},
                    {"name": "Spawn Point", "id": "spawn",
                     "position": [-(SLOPE_RUN + SLOPE_TOP / 2), SLOPE_UNIT_HEIGHT * 1.05, 0]}]},
                {"name": "Barrier", "id": "barrier", "layer": GROUND_LAYER,
                 "position": [ramp["barrier_x"], 0, 0], "components": [
                    {"type": "BoxCollider", "size": [0.5, 1, 4], "center": [0, 0.5, 0],
                     "friction": 0.6}],
                 "children": [
                    {"name": "Art", "id": "barrierArt", "components": [
                        {"type": "SpriteRenderer", "sprite": "Sprites/Level/Barrier",
                         "drawMode": "sliced", "size": [0.5, 1], "sortingOrder": -30}]}]}]},
            {"name": "Zone Line", "id": "zoneLine", "position": [ramp["zone_x"], 0, 0],
             "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Level/ZoneFlag",
                             "sortingOrder": -35}]}]},
        dict({"template": "Vehicles/VehicleManager", "id": "vehicles", "name": "Vehicles"},
             **vehicle_overrides(description)),
        {"name": "Ground", "layer": GROUND_LAYER, "position": [ground_centre, -1, 0],
         "components": [
            {"type": "BoxCollider", "size": [right - left, 2, 4], "friction": 0.8}],
         "children": [{"name": "Tiles", "position": [-ground_centre, 1, 0],
                       "children": ground_art}]},
        {"name": "Scenery", "children": hills},
        {"name": "Dismount Arrow", "id": "arrow", "components": [
            {"type": "DismountArrow", "root": ref("arrow"), "graphicsHolder": ref("arrowArt"),
             "followPositionOffset": [0, 1.6, 0], "progressSpeed": 3.0,
             "minAngle": 0, "maxAngle": 80}],
         "children": [{"name": "Art", "id": "arrowArt", "active": False, "components": [
             {"type": "SpriteRenderer", "sprite": "Sprites/Level/DismountArrow",
              "sortingOrder": 200}]}]},
        # The follow rig moves; the lens on it shakes about it at hard hits.
        {"name": "Camera", "id": "camera", "position": cam["start"], "components": [
            {"type": "CameraFollow", "cam": ref("lens"), "followSpeed": 7,
             "tempFollowCurve": [[0, 0], [1, 1]],
             # The ramp editor's view: the whole ramp at its highest and the barrier, above the
             # editor's slider panel.
             "states": [cam["editor"]],
             "defaultTransition": {"time": 0.6},
             "defaultTempFollows": [cam["opening"]],
             "afterEnterZoneFollowSettings": cam["throw"],
             "groundFraming": cam["ground"],
             "resultsFraming": cam["results"]},
            # After the follow, which sets the saved zoom first: the layer's items keep the size
            # they have at that zoom. They hang under the lens, which the follow moves.
            behaviour],
         "children": [{"name": "Lens", "id": "lens", "components": [
             {"type": "Camera", "orthographicSize": 5, "backgroundColor": look["background"]},
             {"type": "CameraShake", "duration": 0.35, "amplitude": 0.04, "frequency": 16}],
             "children": [{"name": "Sky", "position": [0, 0, 20], "components": [
                 {"type": "SpriteRenderer", "sprite": f"{art}/Sky",
                  "sortingOrder": -1000}]}, holder]}]},
        showroom(),
        interface(),
        {"template": "UI/DialogWindow", "name": "Dialog Window"},
        {"template": "UI/Ads", "name": "Ads"},
    ]
    return {"name": description["scene"], "objects": objects}


# ---- props the levels build of their own ----

PROPS_LAYER = 12  # the layer of the props the rider knocks about (tools/make_props.py)
PROP_ART = "Sprites/Levels/Props"


def prop_art():
    """The art of the levels' own props, one world unit long: a wooden crate, a rope and a beam."""
    sprite("Crate", 40, 40, (
        '<rect x="2" y="2" width="36" height="36" rx="2" fill="#dda15e" stroke="#6b4226" '
        'stroke-width="3"/>'
        '<rect x="7" y="7" width="26" height="26" fill="none" stroke="#bc6c25" stroke-width="3"/>'
        '<path d="M8 8 L32 32 M32 8 L8 32" stroke="#bc6c25" stroke-width="4"/>'),
        (0.5, 0.5), ppu=40, folder=PROP_ART)
    sprite("Rope", 4, 40, '<rect x="1" y="0" width="2" height="40" fill="#6b4226"/>',
           (0.5, 1.0), ppu=40, folder=PROP_ART)
    sprite("Beam", 40, 8, (
        '<rect x="0" y="0" width="40" height="8" rx="2" fill="#6b4226"/>'
        '<rect x="0" y="1" width="40" height="2" fill="#bc6c25"/>'), (0.5, 0.5), ppu=40,
        folder=PROP_ART)


def prop_sprite(name, sprite_name, order, position=(0, 0, 0), scale=None, color=None,
                rotation=None):
    renderer = {"type": "SpriteRenderer", "sprite": f"{PROP_ART}/{sprite_name}",
                "sortingOrder": order}
    if color is not None:
        renderer["color"] = color
    o = {"name": name, "position": list(position), "components": [renderer]}
    if scale is not None:
        o["scale"] = list(scale)
    if rotation is not None:
        o["rotation"] = rotation
    return o


def crate(name, position, size=1.0, mass=3.0, friction=0.7):
    """A wooden crate of `size` world units a side, standing free on what holds it up."""
    return {"name": name, "layer": PROPS_LAYER, "position": list(position), "components": [
        # It moves in the plane: no sliding along Z, turning only about it.
        {"type": "Rigidbody", "mass": mass, "constraints": 56, "angularDrag": 0.3,
         "collisionDetectionMode": "continuous"},
        {"type": "BoxCollider", "size": [size, size, 1.0], "friction": friction}],
        "children": [prop_sprite("Art", "Crate", 6, scale=[size, size, 1])]}


def place(template_name, position, **extra):
    """A prop template of tools/make_props.py placed in the level."""
    o = {"template": f"Templates/Props/{template_name}", "position": list(position)}
    o.update(extra)
    return o


def frozen_stickmen(name, feet, unit="Unit", extra_children=()):
    """Stickmen standing frozen in their pose, their feet at the given points, until the rider
    or a prop touches one (the pyramid's stickman), under the controller that steadies them."""
    ids = [f"{unit.lower()}{i}" for i in range(len(feet))]
    return {"name": name, "components": [
        {"type": "PyramidLevelController", "targets": ["#" + i for i in ids]}],
        "children": [place("PyramidStickman", (x, y, 0), name=f"{unit} {i}", id=ids[i])
                     for i, (x, y) in enumerate(feet)] + list(extra_children)}
