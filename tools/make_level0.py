#!/usr/bin/env python3
"""Writes level 0 (content/Scenes/Level0.json), the build list and the level's flat vector art
(content/Sprites/Level); tools/make_menu.py builds the main menu on top of it. Edit this script and run it again rather than
the JSON."""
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
# The level's goal: fly this far past the barrier. A marker stands on the ground there.
GOAL_DISTANCE = 18


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
    generated.record(path)


def sprite(name, width, height, body, pivot, ppu=PPU, svg_scale=3):
    """svg_scale rasterises the art finer than its pixels per unit, so it stays sharp in the close
    shots of the throw and the landing."""
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}">{body}</svg>\n')
    write(f"Sprites/Level/{name}.svg", svg)
    write(f"Sprites/Level/{name}.sprite.json",
          json.dumps({"pivot": list(pivot), "pixelsPerUnit": ppu, "svgScale": svg_scale}) + "\n")


def art():
    # Sky: a soft gradient with a low sun and a few clouds, drawn behind everything.
    sprite("Sky", 400, 225, (
        '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#5fa8d3"/><stop offset="0.25" stop-color="#5fa8d3"/><stop offset="0.7" stop-color="#bde0fe"/>'
        '<stop offset="1" stop-color="#fdf0d5"/></linearGradient></defs>'
        '<rect width="400" height="225" fill="url(#g)"/>'
        '<circle cx="300" cy="150" r="26" fill="#ffd166" opacity="0.9"/>'
        '<g fill="#ffffff" opacity="0.85">'
        '<ellipse cx="80" cy="50" rx="34" ry="10"/><ellipse cx="100" cy="44" rx="20" ry="10"/>'
        '<ellipse cx="230" cy="70" rx="28" ry="8"/><ellipse cx="345" cy="40" rx="24" ry="7"/>'
        '</g>'), (0.5, 0.5), ppu=6)
    # Hills: two layers of rolling green, the far one paler.
    sprite("Hills", 800, 200, (
        '<path d="M0 200 L0 120 Q100 60 200 110 T400 100 T600 90 T800 120 L800 200 Z" '
        'fill="#a7c957"/>'
        '<path d="M0 200 L0 160 Q120 110 260 150 T520 140 T800 160 L800 200 Z" '
        'fill="#6a994e"/>'), (0.5, 0.0))
    # Ground: grass over earth, tiled along the level.
    sprite("Ground", 400, 40, (
        '<rect width="400" height="40" fill="#9c6644"/>'
        '<rect width="400" height="8" fill="#386641"/>'
        '<g fill="#7f5539">' + "".join(
            f'<circle cx="{x}" cy="{22 + (x * 7) % 12}" r="3"/>' for x in range(15, 400, 37)) +
        '</g>'), (0.5, 1.0))
    # Earth under the ground strip, deep enough for the widest shot.
    sprite("Earth", 400, 200, (
        '<rect width="400" height="200" fill="#9c6644"/>'
        '<g fill="#7f5539">' + "".join(
            f'<circle cx="{x}" cy="{20 + (x * 13) % 170}" r="{3 + x % 3}"/>'
            for x in range(11, 400, 23)) +
        '</g>'), (0.5, 1.0))
    # The ramp's side: planks over a frame, drawn on the slope's unit shape.
    w = int((SLOPE_RUN + SLOPE_TOP) * PPU)
    h = 200
    run = int(SLOPE_RUN * PPU)
    def top(px):  # the incline's top edge in art pixels
        x = px / PPU - (SLOPE_RUN + SLOPE_TOP)
        return h - profile(x) * h if px > w - run else 0.0
    edge = " ".join(f"L{px} {top(px):.1f}" for px in range(w - run, w + 1, 10))
    sprite("RampSlope", w, h, (
        f'<path d="M0 {h} L0 0 {edge} L{w} {h} Z" fill="#dda15e" stroke="#6b4226" '
        'stroke-width="6"/>'
        + "".join(f'<line x1="{x}" y1="{h}" x2="{x}" y2="{top(x) + 4:.1f}" '
                  'stroke="#bc6c25" stroke-width="5"/>' for x in range(60, w - 30, 80))),
        (1.0, 0.0))
    # The barrier: a striped block, nine-sliced so it grows with the ramp.
    sprite("Barrier", 40, 40, (
        '<rect width="40" height="40" rx="4" fill="#e63946" stroke="#1d3557" stroke-width="4"/>'
        '<path d="M4 30 L30 4 M10 36 L36 10" stroke="#f1faee" stroke-width="6"/>'), (0.5, 0.0))
    # The dismount arrow, pointing along +x from its pivot.
    sprite("DismountArrow", 80, 30, (
        '<path d="M0 10 L52 10 L52 0 L80 15 L52 30 L52 20 L0 20 Z" fill="#ffb703" '
        'stroke="#1d3557" stroke-width="3"/>'), (0.0, 0.5))
    # The parallax layer's items: a soft cloud and a far blue range of mountains.
    sprite("Cloud", 240, 90, (
        '<g fill="#ffffff" opacity="0.9"><ellipse cx="120" cy="60" rx="110" ry="26"/>'
        '<ellipse cx="85" cy="45" rx="50" ry="32"/><ellipse cx="150" cy="38" rx="58" ry="36"/>'
        '</g>'), (0.5, 0.5))
    sprite("Mountains", 600, 160, (
        '<path d="M0 160 L70 70 L130 110 L220 20 L310 100 L380 50 L470 115 L540 60 L600 100 '
        'L600 160 Z" fill="#8ecae6" opacity="0.8"/>'
        '<path d="M190 52 L220 20 L250 50 L235 45 L220 55 L205 46 Z" fill="#ffffff"/>'), (0.5, 0.5))
    # The zone line: a chequered flag pole.
    sprite("ZoneFlag", 30, 120, (
        '<rect x="2" y="0" width="4" height="120" fill="#1d3557"/>'
        '<rect x="6" y="4" width="22" height="16" fill="#ffffff" stroke="#1d3557"/>'
        '<rect x="6" y="4" width="11" height="8" fill="#1d3557"/>'
        '<rect x="17" y="12" width="11" height="8" fill="#1d3557"/>'), (0.1, 0.0))
    # The goal marker: a post with a pennant, and a stripe set into the grass at its foot.
    sprite("GoalMarker", 40, 50, (
        '<rect x="2" y="44" width="36" height="5" rx="2" fill="#ffb703" stroke="#1d3557" '
        'stroke-width="1.5"/>'
        '<rect x="18" y="3" width="4" height="42" fill="#1d3557"/>'
        '<path d="M22 3 L38 9.5 L22 16 Z" fill="#ffb703" stroke="#1d3557" stroke-width="1.5"/>'),
        (0.5, 0.12))


# The shops' preview spots, left of the ramp and out of the run's sight: the garage, where the
# vehicle shop shows its vehicle, and the dressing corner, where the outfit shop's stickman stands.
GARAGE_X = -110.0
DRESSING_X = -124.0


def showroom_art():
    sprite("Garage", 760, 440, (
        '<rect x="20" y="60" width="720" height="380" fill="#e9d8a6" stroke="#1d3557" '
        'stroke-width="8"/>'
        '<path d="M0 70 L380 4 L760 70 Z" fill="#ae2012" stroke="#1d3557" stroke-width="8" '
        'stroke-linejoin="round"/>'
        '<rect x="90" y="130" width="580" height="310" fill="#6c584c" stroke="#1d3557" '
        'stroke-width="8"/>'
        + "".join(f'<line x1="94" y1="{y}" x2="666" y2="{y}" stroke="#5a4a3f" stroke-width="6"/>'
                  for y in range(160, 300, 30)) +
        '<rect x="300" y="80" width="160" height="36" rx="6" fill="#ffb703" stroke="#1d3557" '
        'stroke-width="6"/>'), (0.5, 0.0), ppu=125)
    sprite("Dressing", 300, 420, (
        '<rect x="10" y="10" width="280" height="410" rx="10" fill="#f1faee" stroke="#1d3557" '
        'stroke-width="8"/>'
        '<rect x="10" y="10" width="280" height="40" rx="10" fill="#e63946" stroke="#1d3557" '
        'stroke-width="8"/>'
        '<path d="M20 50 Q60 230 30 420 L10 420 L10 50 Z M280 50 Q240 230 270 420 L290 420 '
        'L290 50 Z" fill="#e63946" stroke="#1d3557" stroke-width="6"/>'
        '<ellipse cx="150" cy="190" rx="70" ry="110" fill="#a8dadc" stroke="#1d3557" '
        'stroke-width="8"/>'
        '<path d="M110 130 Q130 110 160 105" fill="none" stroke="#ffffff" stroke-width="10" '
        'stroke-linecap="round"/>'), (0.5, 0.0), ppu=150)
    sprite("ShowroomFloor", 400, 60, (
        '<rect width="400" height="60" fill="#9c6644"/>'
        '<rect width="400" height="12" fill="#386641"/>'
        '<rect y="12" width="400" height="4" fill="#2d5233"/>'), (0.5, 1.0), ppu=40)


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


def parallax(camera_id, prefix):
    """The CameraParallax behaviour for the camera object and its item holder (a child of the
    camera): the items start at random places in the view and wrap round it."""
    items = [{"name": f"{name} {i}", "id": f"{prefix}Item{i}", "scale": [scale, scale, 1],
              "components": [{"type": "SpriteRenderer", "sprite": f"Sprites/Level/{name}",
                              "sortingOrder": order}]}
             for i, (name, scale, _, order) in enumerate(PARALLAX_ITEMS)]
    behaviour = {"type": "CameraParallax", "cam": ref(camera_id),
                 "itemsHolder": ref(prefix + "Holder"), "scrollSpeed": 10, "items": [
                     {"root": ref(f"{prefix}Item{i}"), "scrollFactor": factor,
                      "clampBoxBounds": [CLOUD_SIZE[0] * scale, CLOUD_SIZE[1] * scale]}
                     for i, (_, scale, factor, _) in enumerate(PARALLAX_ITEMS)]}
    holder = {"name": "Parallax", "id": prefix + "Holder", "children": items}
    return behaviour, holder


def level0():
    hills = [{"name": "Hills", "position": [x, -0.2, 6], "scale": [1, 1, 1], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Level/Hills", "sortingOrder": -900}]}
        for x in range(-60, 420, 40)]
    ground_art = [{"name": "Art", "position": [x, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Level/Ground", "sortingOrder": -50}]}
        for x in range(-60, 420, 20)] + [
        {"name": "Earth", "position": [x, -2, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Level/Earth", "sortingOrder": -51}]}
        for x in range(-60, 420, 20)]
    modifiers = [1.0] + [round(1.0 + 0.15 * i, 2) for i in range(1, 20)]
    # Riders and their vehicles pass through each other; everything else collides.
    masks = [0xFFFFFFFF] * 12
    masks[RIDER_LAYER] &= ~(1 << VEHICLE_LAYER)
    masks[VEHICLE_LAYER] &= ~(1 << RIDER_LAYER)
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
            # distance readout in flight and the results framing.
            {"type": "RunFeedback", "shakeDamage": 1500, "fullShakeDamage": 6000,
             "fractureNoteIcon": "FractureMoney", "fractureNoteOffset": [0, 1.4, 0]}]},
        {"name": "Race Statistics", "components": [
            {"type": "RaceStatsManager", "LevelMoneyModifiers": modifiers,
             "rampBarrier": ref("barrier")}]},
        {"name": "Level0Goal", "components": [
            {"type": "Level0GoalManager", "targetDistance": GOAL_DISTANCE,
             "goal": {"goalName": "Level0Goal", "goalReward": 100,
                      "goalDisplayName": f"Fly {GOAL_DISTANCE} m"}}]},
        {"name": "Goal Marker", "position": [BARRIER_X + GOAL_DISTANCE, 0, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Level/GoalMarker", "sortingOrder": -34}],
         "children": [{"name": "Label", "position": [0, 2.55, 0], "components": [
             {"type": "TextMesh", "text": f"{GOAL_DISTANCE} m", "fontSize": 48,
              "characterSize": 0.009, "color": "#1d3557", "sortingOrder": -33}]}]},
        {"name": "Map", "id": "map", "components": [
            {"type": "MapEditorManager", "vehicleSpawnPosition": ref("spawn"),
             "minVehiclePosition": ref("spawn"), "maxVehiclePosition": ref("spawn"),
             "ramp": ref("ramp"), "dismountArrow": ref("arrow"),
             "zoneEnterLine": ref("zoneLine")}],
         "children": [
            {"name": "Ramp", "id": "ramp", "components": [
                {"type": "Ramp", "minSlopeHeight": 0.9, "maxSlopeHeight": 1.1,
                 "barrierRelativeHeight": -0.7, "rampSlope": ref("slope"),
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
                 "position": [BARRIER_X, 0, 0], "components": [
                    {"type": "BoxCollider", "size": [0.5, 1, 4], "center": [0, 0.5, 0],
                     "friction": 0.6}],
                 "children": [
                    {"name": "Art", "id": "barrierArt", "components": [
                        {"type": "SpriteRenderer", "sprite": "Sprites/Level/Barrier",
                         "drawMode": "sliced", "size": [0.5, 1], "sortingOrder": -30}]}]}]},
            {"name": "Zone Line", "id": "zoneLine", "position": [ZONE_LINE_X, 0, 0],
             "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Level/ZoneFlag",
                             "sortingOrder": -35}]}]},
        {"template": "Vehicles/VehicleManager", "id": "vehicles", "name": "Vehicles"},
        {"name": "Ground", "layer": GROUND_LAYER, "position": [170, -1, 0], "components": [
            {"type": "BoxCollider", "size": [480, 2, 4], "friction": 0.8}],
         "children": [{"name": "Tiles", "position": [-170, 1, 0], "children": ground_art}]},
        {"name": "Scenery", "children": hills},
        {"name": "Dismount Arrow", "id": "arrow", "components": [
            {"type": "DismountArrow", "root": ref("arrow"), "graphicsHolder": ref("arrowArt"),
             "followPositionOffset": [0, 1.6, 0], "progressSpeed": 3.0,
             "minAngle": 0, "maxAngle": 80}],
         "children": [{"name": "Art", "id": "arrowArt", "active": False, "components": [
             {"type": "SpriteRenderer", "sprite": "Sprites/Level/DismountArrow",
              "sortingOrder": 200}]}]},
        # The follow rig moves; the lens on it shakes about it at hard hits.
        {"name": "Camera", "id": "camera", "position": [-27, 12, -10], "components": [
            {"type": "CameraFollow", "cam": ref("lens"), "followSpeed": 7,
             "tempFollowCurve": [[0, 0], [1, 1]],
             # The ramp editor's view: the whole ramp at its highest and the barrier, above the
             # editor's slider panel.
             "states": [{"center": [-12, 3.7, 0], "size": 12}],
             "defaultTransition": {"time": 0.6},
             # The opening shot of a run: a wide look ahead of the vehicle down the ramp.
             "defaultTempFollows": [{
                 "targetCamSize": 10, "offset": [5.73, 0, 0], "delayBeforeFollow": 0,
                 "inTransitionTime": 1.5, "followTime": 2, "outTransitionTime": 1}],
             # The throw: close on the rider's chest, a little ahead of it, zooming in during
             # the slow motion; in flight the view widens just enough to keep the ground in it,
             # and closes again for the landing.
             "afterEnterZoneFollowSettings": {
                 "targetCamSize": 3.2, "offset": [1.8, 0.7, 0], "inTransitionTime": 0.25,
                 "followTime": 3.4e38, "outTransitionTime": 0.5, "keepGroundInView": True},
             "groundFraming": {"groundLayers": 1 << GROUND_LAYER, "headroom": 2.8,
                               "groundMargin": 1.4, "maxCamSize": 13, "probeDistance": 80,
                               "keepInside": 0.4},
             # The results: the rested rider left of the results panel, above the level strip.
             "resultsFraming": {"offset": [4.3, 0.6, 0], "size": 3.6,
                                "transition": {"time": 0.8}}},
            # After the follow, which sets the saved zoom first: the layer's items keep the size
            # they have at that zoom. They hang under the lens, which the follow moves.
            parallax("lens", "level")[0]],
         "children": [{"name": "Lens", "id": "lens", "components": [
             {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#5fa8d3"},
             {"type": "CameraShake", "duration": 0.35, "amplitude": 0.04, "frequency": 16}],
             "children": [{"name": "Sky", "position": [0, 0, 20], "components": [
                 {"type": "SpriteRenderer", "sprite": "Sprites/Level/Sky",
                  "sortingOrder": -1000}]}, parallax("lens", "level")[1]]}]},
        showroom(),
        interface(),
        {"template": "UI/DialogWindow", "name": "Dialog Window"},
        {"template": "UI/Ads", "name": "Ads"},
    ]
    return {"name": "Level0", "objects": objects}


def main():
    art()
    showroom_art()
    write("Scenes/Level0.json", json.dumps(level0(), indent=1) + "\n")
    write("Scenes/build.json", json.dumps({"scenes": ["MainMenu", "Level0"]}) + "\n")


if __name__ == "__main__":
    main()
