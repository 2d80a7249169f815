#!/usr/bin/env python3
"""Writes the vehicle catalogue: one template per vehicle (chassis, wheels that tear off, the
named parts the rider holds on to, engine loop, nitro flame, camera target and follow root), the
catalogue template with presets and compositions, the rider template with every seat pose, and
the vehicles' flat SVG art.

The seat poses come from the stickman's own pose table: the pelvis sits on the vehicle's seat and
the handlebar and foot pegs are put where that pose brings the hands and the ankles, so a rider
is jointed exactly where it already is.

Vehicles are on layer 11, riders on layer 9 and the ground on layer 8; a level's physics settings
keep layers 9 and 11 apart.

Run from the repository root: python3 tools/make_vehicles.py
"""
import json
import os

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)
import make_stickman as stickman

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")
VEHICLE_LAYER = 11
PPU = 200  # SVG pixels per world unit (drawn at twice that)

INK = "#1c1d29"
TYRE = "#2b2d3a"
HUB = "#c9ccd6"
STEEL = "#8a8f9c"
SEAT = "#3b3f4e"

FROZEN_PLANE = 8 | 16 | 32  # position Z, rotation X and Y
ROOT_HEIGHT = 0.95          # the stickman's pelvis above its root


def limb_offsets(pose):
    """Hands and ankles of a seat pose, relative to the pelvis."""
    world = stickman.forward_kinematics(stickman.POSES[pose])
    pelvis = world["spine0"][0]

    def hand(limb):
        p, angle = world[limb]
        h = stickman.rotate((0.0, -0.29), angle - stickman.world_angle(limb, stickman.REST))
        return (p[0] + h[0] - pelvis[0], p[1] + h[1] - pelvis[1])

    def joint(limb):
        p = world[limb][0]
        return (p[0] - pelvis[0], p[1] - pelvis[1])

    hand_local = {}
    for arm in ("rarm2", "larm2"):
        standing = stickman.world_angle(arm, stickman.REST)
        hand_local[arm] = stickman.rotate((0.0, -0.29), -standing)
    return {"rhand": hand("rarm2"), "lhand": hand("larm2"), "rfoot": joint("rleg3"),
            "lfoot": joint("lleg3"), "hand_anchor": hand_local}


def r(v, n=4):
    return [round(x, n) for x in v]


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


# ---- art ----

def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def write_sprite(name, width, height, body, pivot):
    folder = os.path.join(CONTENT, "Sprites", "Vehicles")
    with open(os.path.join(folder, name + ".svg"), "w") as f:
        f.write(svg(width, height, body))
    with open(os.path.join(folder, name + ".sprite.json"), "w") as f:
        json.dump({"pivot": r(pivot), "pixelsPerUnit": PPU, "svgScale": 2}, f)
        f.write("\n")
    generated.record(os.path.join(folder, name + ".svg"))
    generated.record(os.path.join(folder, name + ".sprite.json"))


def wheel_art(name, radius, rim):
    s = radius * PPU
    size = int(round(2 * s + 6))
    c = size / 2
    spokes = "".join(
        f'  <rect x="{c - 2:.1f}" y="{c - s * 0.55:.1f}" width="4" height="{s * 1.1:.1f}" '
        f'fill="{INK}" transform="rotate({a} {c:.1f} {c:.1f})"/>\n' for a in (0, 60, 120))
    body = (f'  <circle cx="{c:.1f}" cy="{c:.1f}" r="{s:.1f}" fill="{TYRE}" stroke="{INK}" '
            f'stroke-width="4"/>\n'
            f'  <circle cx="{c:.1f}" cy="{c:.1f}" r="{s * 0.62:.1f}" fill="{HUB}" stroke="{INK}" '
            f'stroke-width="3"/>\n{spokes}'
            f'  <circle cx="{c:.1f}" cy="{c:.1f}" r="{s * 0.18:.1f}" fill="{rim}" stroke="{INK}" '
            f'stroke-width="3"/>\n')
    write_sprite(name, size, size, body, (0.5, 0.5))


class Canvas:
    """World-space drawing in the chassis frame, written as an SVG whose pivot is the origin."""

    def __init__(self, left, bottom, right, top):
        self.left, self.bottom, self.right, self.top = left, bottom, right, top
        self.items = []

    def x(self, v):
        return (v - self.left) * PPU

    def y(self, v):
        return (self.top - v) * PPU

    def poly(self, points, fill, stroke=INK, width=4):
        pts = " ".join(f"{self.x(px):.1f},{self.y(py):.1f}" for px, py in points)
        self.items.append(f'  <polygon points="{pts}" fill="{fill}" stroke="{stroke}" '
                          f'stroke-width="{width}" stroke-linejoin="round"/>\n')

    def line(self, a, b, color=INK, width=8):
        self.items.append(f'  <line x1="{self.x(a[0]):.1f}" y1="{self.y(a[1]):.1f}" '
                          f'x2="{self.x(b[0]):.1f}" y2="{self.y(b[1]):.1f}" stroke="{color}" '
                          f'stroke-width="{width}" stroke-linecap="round"/>\n')

    def circle(self, c, radius, fill, stroke=INK, width=4):
        self.items.append(f'  <circle cx="{self.x(c[0]):.1f}" cy="{self.y(c[1]):.1f}" '
                          f'r="{radius * PPU:.1f}" fill="{fill}" stroke="{stroke}" '
                          f'stroke-width="{width}"/>\n')

    def write(self, name):
        w = int(round((self.right - self.left) * PPU))
        h = int(round((self.top - self.bottom) * PPU))
        pivot = ((0 - self.left) / (self.right - self.left), (0 - self.bottom) / (self.top - self.bottom))
        write_sprite(name, w, h, "".join(self.items), pivot)


# ---- vehicles ----

def flame():
    return {"type": "ParticleSystem", "rateOverTime": 70, "startLifetime": {"min": 0.15, "max": 0.3},
            "startSize": {"min": 0.12, "max": 0.22}, "startSpeed": {"min": 3, "max": 5},
            "startColor": "#ffd166", "endSizeFactor": 0.2,
            "colorOverLifetime": [{"time": 0, "color": "#fff3b0"}, {"time": 0.4, "color": "#ff8c2b"},
                                  {"time": 1, "color": "#e0402a00"}],
            "shape": {"shape": "cone", "angle": 12, "radius": 0.04, "rotation": 180},
            "sortingOrder": -22, "randomSeed": 7}


# The rider holds on to a seat frame of its own that slides along the chassis on a stiff drive
# whose force is capped: it carries the rider through every bump of the ride, but when the
# chassis stops dead at the barrier the rider keeps its speed and is thrown with it.
MOUNT = {"mass": 2.0, "spring": 20000, "damper": 900, "maximumForce": 700}


# A wheel tears off when its travel in one step drops by this much (world units): a dead stop
# from the ramp's speeds, even when the barrier stops it over two steps.
BREAK_DELTA = 0.2


def rider_mount(parts):
    locked = "locked"
    return {"name": "RiderMount", "layer": VEHICLE_LAYER, "components": [
        {"type": "Rigidbody", "mass": MOUNT["mass"], "constraints": FROZEN_PLANE,
         "interpolation": "interpolate", "automaticCenterOfMass": False},
        {"type": "ConfigurableJoint", "connectedBody": "#vehicle", "axis": [1, 0, 0],
         "secondaryAxis": [0, 1, 0], "xMotion": "free", "yMotion": locked, "zMotion": locked,
         "angularXMotion": locked, "angularYMotion": locked, "angularZMotion": locked,
         "xDrive": {"positionSpring": MOUNT["spring"], "positionDamper": MOUNT["damper"],
                    "maximumForce": MOUNT["maximumForce"]}}],
        "children": parts}


def vehicle(spec):
    name = spec["name"]
    seat = spec["seat"]
    poses = spec["riders"]
    children = [{"name": "Art", "components": [
        {"type": "SpriteRenderer", "sprite": f"Sprites/Vehicles/{name}", "sortingOrder": spec["order"]}]}]
    wheels = []
    for i, wheel in enumerate(spec["wheels"]):
        # (name, x, driven) or, for a wheel of its own size, (name, x, driven, radius, art).
        wname, x, driven = wheel[:3]
        radius = wheel[3] if len(wheel) > 3 else spec["radius"]
        art = wheel[4] if len(wheel) > 4 else spec["wheelArt"]
        # Every wheel touches the same ground: a smaller one hangs from a lower mount.
        mount = (x, spec["mount"] - (spec["radius"] - radius))
        children.append({
            "name": f"{wname}Wheel", "id": f"wheel{i}", "layer": VEHICLE_LAYER,
            "position": r((x, mount[1], 0)), "rotation": [0, 90, 0],
            "components": [{"type": "WheelCollider", "radius": radius,
                            "suspensionDistance": spec["travel"],
                            "suspensionSpring": {"spring": spec["spring"], "damper": spec["damper"],
                                                 "targetPosition": 0.5},
                            "forwardFriction": {"stiffness": spec["grip"]},
                            "sidewaysFriction": {"stiffness": 1.0}, "mass": spec["wheelMass"]}],
            "children": [{"name": "Visual", "components": [
                {"type": "SpriteRenderer", "sprite": f"Sprites/Vehicles/{art}",
                 "sortingOrder": spec["order"] + 1}]}]})
        children.append({
            "name": f"{wname}Collision", "id": f"collision{i}", "layer": VEHICLE_LAYER,
            "position": r((mount[0], mount[1] - spec["travel"] * 0.4, 0)),
            "components": [{"type": "SphereCollider", "radius": round(radius * 0.85, 4),
                            "friction": 0.8}]})
        wheels.append({"physicsWheel": f"#wheel{i}", "wheelCollision": f"#collision{i}",
                       "breakVelocityDelta": spec.get("breakDelta", BREAK_DELTA), "useMotor": driven})
    parts = []
    mount_parts = []
    for part, position in spec["parts"].items():
        mount_parts.append({"name": part, "id": f"part_{part}", "position": r((position[0], position[1], 0))})
        parts.append({"name": part, "partObject": f"#part_{part}"})
    children.append(rider_mount(mount_parts))
    children += [
        {"name": "RootPosition", "id": "rootPosition"},
        {"name": "FollowRoot", "id": "followRoot", "position": r((seat[0], seat[1] + 0.4, 0))},
        {"name": "CameraTarget", "id": "cameraTarget", "position": [0.6, 0.5, 0]},
    ]
    nitro = spec.get("nitro", 1.2)
    if nitro:
        children.append({"name": "Nitro", "id": "nitro", "active": False,
                         "position": r((spec["exhaust"][0], spec["exhaust"][1], 0)),
                         "components": [flame()]})
    collider = spec["collider"]
    controller = {
        "type": "VehicleController", "wheels": wheels, "maxMotorTorque": spec["torque"],
        "visualWheelRotation": [0, -90, 0], "followRoot": "#followRoot", "parts": parts,
        "rootPositionHolder": "#rootPosition", "cameraFollowTarget": "#cameraTarget"}
    if nitro:
        # Without a flame a vehicle never fires nitro, whatever is saved.
        controller.update({"nitroModifier": nitro, "nitroParticle": "#nitro"})
    controller.update({
        "volumeModifier": 0.09,
        "minSoundVelocity": 0.1, "maxSoundVelocity": spec["topSpeed"],
        "audioSource": "#vehicle", "velocityTrackObject": "#vehicle",
        "pitchCurve": spec["pitch"]})
    root = {"name": name, "id": "vehicle", "layer": VEHICLE_LAYER, "components": [
        {"type": "Rigidbody", "mass": spec["mass"], "angularDrag": 0.5, "constraints": FROZEN_PLANE,
         "interpolation": "interpolate", "automaticCenterOfMass": False,
         "centerOfMass": [0, spec["mount"], 0]},
        {"type": "BoxCollider", "center": [collider[0], collider[1], 0],
         "size": [collider[2], collider[3], 0.5], "friction": 0.5},
        controller,
        {"type": "AudioSource", "clip": f"Sounds/Engines/{spec['sound']}", "loop": True,
         "playOnAwake": True, "volume": 0},
    ], "children": children}
    with open(os.path.join(CONTENT, "Vehicles", name + ".json"), "w") as f:
        json.dump({"object": root}, f, indent=1)
        f.write("\n")
    generated.record(os.path.join(CONTENT, "Vehicles", name + ".json"))


def connection(part, limb, anchor=(0, 0), spring=None):
    settings = {"anchor": [anchor[0], anchor[1], 0], "axis": [0, 0, 1],
                "autoConfigureConnectedAnchor": True, "breakForce": "Infinity", "breakTorque": "Infinity",
                "enableCollision": False}
    if spring is not None:
        settings["useSpring"] = True
        settings["spring"] = {"spring": spring, "damper": spring * 0.05, "targetPosition": 0}
    return {"vehiclePartName": part, "stickmanLimbName": limb, "jointSettings": settings}


def seat_pose(pose_name, stickman_pose, seat, hands, feet):
    """hands and feet: part names for the right and left limb, or None to leave them free."""
    anchors = limb_offsets(stickman_pose)["hand_anchor"]
    joints = [connection("Seat" if seat[2] is None else seat[2], "spine0", spring=120)]
    for limb, part in zip(("rarm2", "larm2"), hands):
        if part:
            joints.append(connection(part, limb, r(anchors[limb])))
    for limb, part in zip(("rleg3", "lleg3"), feet):
        if part:
            joints.append(connection(part, limb))
    return {"poseName": pose_name, "stickmanPoseName": stickman_pose,
            "stickmanLocalPosition": r((seat[0], seat[1] - ROOT_HEIGHT, 0)),
            "jointConnections": joints}


def bike():
    seat = (-0.15, 0.38)
    o = limb_offsets("bike")
    bar, peg = add(seat, o["rhand"]), add(seat, o["rfoot"])
    c = Canvas(-0.95, -0.2, 0.95, 0.8)
    c.line((-0.65, -0.1), (peg[0], peg[1] - 0.05), STEEL, 10)
    c.line((0.65, -0.1), (bar[0] - 0.05, bar[1] - 0.02), STEEL, 10)
    c.poly([(-0.55, 0.2), (0.35, 0.28), (0.42, 0.05), (0.1, -0.08), (-0.45, 0.0)], "#e04b3a")
    c.poly([(-0.42, 0.34), (0.1, 0.36), (0.06, 0.26), (-0.45, 0.25)], SEAT)
    c.poly([(-0.85, 0.1), (-0.5, 0.16), (-0.5, 0.06), (-0.85, 0.03)], STEEL)
    c.line((bar[0] - 0.08, bar[1]), (bar[0] + 0.06, bar[1] + 0.02), INK, 12)
    c.circle(peg, 0.035, STEEL)
    c.write("Bike")
    wheel_art("BikeWheel", 0.32, "#e04b3a")
    vehicle({"name": "Bike", "seat": seat, "order": -20, "wheelArt": "BikeWheel", "radius": 0.32,
             "mount": -0.1, "travel": 0.2, "spring": 6000, "damper": 450, "grip": 1.6,
             "wheelMass": 8, "mass": 45, "torque": 90, "topSpeed": 18,
             "wheels": [("Rear", -0.65, True), ("Front", 0.65, False)],
             "collider": (0.0, 0.12, 1.2, 0.3),
             "parts": {"Seat": seat, "Handlebar": bar, "FootPeg": peg},
             "exhaust": (-0.85, 0.07), "sound": "bike", "pitch": [[0, 0.7], [1, 1.8]],
             "riders": None})
    return [seat_pose("bike_driver", "bike", (seat[0], seat[1], None),
                      ("Handlebar", "Handlebar"), ("FootPeg", "FootPeg"))]


def car():
    seat = (-0.3, 0.28)
    o = limb_offsets("car")
    wheel, pedal = add(seat, o["rhand"]), add(seat, o["rfoot"])
    c = Canvas(-1.15, -0.25, 1.15, 1.05)
    c.poly([(-1.05, 0.45), (-0.6, 0.5), (0.9, 0.5), (1.05, 0.3), (1.05, -0.05), (-1.05, -0.05)], "#3a7bd5")
    c.poly([(-0.75, 0.5), (-0.55, 0.62), (-0.35, 0.62), (-0.35, 0.5)], SEAT)
    c.poly([(0.2, 0.5), (0.45, 0.8), (0.52, 0.78), (0.32, 0.5)], "#bfe3f2")
    c.line((wheel[0] - 0.02, wheel[1] - 0.12), (0.2, 0.45), INK, 6)
    c.circle(wheel, 0.08, "none", INK, 7)
    c.circle((1.0, 0.2), 0.06, "#f2b632")
    c.write("Car")
    wheel_art("CarWheel", 0.3, "#3a7bd5")
    vehicle({"name": "Car", "seat": seat, "order": 20, "wheelArt": "CarWheel", "radius": 0.3,
             "mount": -0.12, "travel": 0.2, "spring": 9000, "damper": 650, "grip": 1.6,
             "wheelMass": 10, "mass": 70, "torque": 110, "topSpeed": 20,
             "wheels": [("Rear", -0.75, True), ("Front", 0.75, True)],
             "collider": (0.0, 0.2, 2.0, 0.5),
             "parts": {"Seat": seat, "SteeringWheel": wheel, "Pedals": pedal},
             "exhaust": (-1.1, 0.02), "sound": "car", "pitch": [[0, 0.6], [1, 1.5]],
             "riders": None})
    return [seat_pose("car_driver", "car", (seat[0], seat[1], None),
                      ("SteeringWheel", "SteeringWheel"), ("Pedals", "Pedals"))]


def cart():
    # The riders sit well behind the nose, so the driver's feet are not the first thing at the
    # barrier.
    front, back = (-0.05, 0.45), (-0.75, 0.45)
    o = limb_offsets("car")
    bar, pedal = add(front, o["rhand"]), add(front, o["rfoot"])
    grip, footrest = add(back, o["rhand"]), add(back, o["rfoot"])
    c = Canvas(-1.15, -0.25, 1.25, 1.05)
    c.poly([(-1.0, 0.36), (0.55, 0.36), (1.12, 0.12), (1.12, -0.12), (-1.0, -0.12)], "#f2b632")
    c.poly([(back[0] - 0.4, 0.36), (back[0] - 0.4, 0.62), (back[0] - 0.3, 0.62),
            (back[0] - 0.3, 0.36)], SEAT)
    c.poly([(front[0] - 0.4, 0.36), (front[0] - 0.4, 0.56), (front[0] - 0.3, 0.56),
            (front[0] - 0.3, 0.36)], SEAT)
    c.line((grip[0], grip[1]), (grip[0] + 0.05, 0.36), STEEL, 8)
    c.line((bar[0], bar[1]), (bar[0] + 0.1, 0.36), STEEL, 8)
    c.line((bar[0] - 0.08, bar[1]), (bar[0] + 0.08, bar[1]), INK, 12)
    c.line((grip[0] - 0.08, grip[1]), (grip[0] + 0.08, grip[1]), INK, 12)
    c.poly([(-0.9, 0.1), (-0.5, 0.1), (-0.5, 0.2), (-0.9, 0.2)], "#4caf7a", INK, 3)
    c.circle((1.05, 0.0), 0.05, "#e04b3a")
    c.write("Cart")
    wheel_art("CartWheel", 0.22, "#f2b632")
    vehicle({"name": "Cart", "seat": front, "order": 20, "wheelArt": "CartWheel", "radius": 0.22,
             "mount": -0.12, "travel": 0.15, "spring": 9000, "damper": 650, "grip": 1.5,
             "wheelMass": 6, "mass": 55, "torque": 55, "topSpeed": 16,
             "wheels": [("Rear", -0.8, True), ("Front", 0.8, True)],
             "collider": (0.0, 0.12, 2.0, 0.45),
             "parts": {"Seat": front, "Handlebar": bar, "Pedals": pedal,
                       "BackSeat": back, "Grip": grip, "FootRest": footrest},
             "exhaust": (-1.05, 0.1), "sound": "cart", "pitch": [[0, 0.8], [1, 1.4]],
             "riders": None})
    return [seat_pose("cart_driver", "car", (front[0], front[1], None),
                      ("Handlebar", "Handlebar"), ("Pedals", "Pedals")),
            seat_pose("cart_passenger", "car", (back[0], back[1], "BackSeat"),
                      ("Grip", "Grip"), ("FootRest", "FootRest"))]


def rocket():
    deck = 0.06
    o = limb_offsets("board")
    seat = (0.0, deck + 0.11 - o["rfoot"][1])
    mast = add(seat, o["rhand"])
    c = Canvas(-1.0, -0.2, 0.95, 1.2)
    c.poly([(-0.75, deck), (0.7, deck), (0.82, 0.0), (0.7, -0.06), (-0.75, -0.06)], "#4caf7a")
    c.poly([(-0.95, 0.12), (-0.72, 0.15), (-0.72, -0.05), (-0.95, -0.02)], STEEL)
    c.poly([(-0.98, 0.09), (-0.95, 0.12), (-0.95, -0.02), (-0.98, 0.01)], "#e04b3a")
    c.line((0.55, deck), (mast[0], mast[1]), STEEL, 8)
    c.line((mast[0] - 0.06, mast[1]), (mast[0] + 0.08, mast[1] + 0.02), INK, 12)
    c.write("RocketBoard")
    wheel_art("BoardWheel", 0.15, "#4caf7a")
    vehicle({"name": "RocketBoard", "seat": seat, "order": -20, "wheelArt": "BoardWheel",
             "radius": 0.15, "mount": -0.08, "travel": 0.12, "spring": 5000, "damper": 380,
             "grip": 1.6, "wheelMass": 4, "mass": 35, "torque": 45, "topSpeed": 22,
             # Small wheels meet the barrier low and stop over two steps: a smaller drop tears.
             "breakDelta": 0.17,
             "wheels": [("Rear", -0.5, True), ("Front", 0.5, True)],
             "collider": (0.0, 0.0, 1.5, 0.12),
             "parts": {"Seat": seat, "Mast": mast, "Deck": (0.0, deck + 0.11)},
             "exhaust": (-0.98, 0.05), "sound": "rocket", "pitch": [[0, 0.9], [1, 2.0]],
             "riders": None})
    return [seat_pose("board_rider", "board", (seat[0], seat[1], None),
                      ("Mast", None), ("Deck", "Deck"))]


def tyre_art(name, radius, rim):
    """A big knobbly tyre: the plain wheel with tread blocks around it."""
    s = radius * PPU
    size = int(round(2 * s + 16))
    c = size / 2
    blocks = "".join(
        f'  <rect x="{c - 7:.1f}" y="{c - s - 6:.1f}" width="14" height="12" rx="2" fill="{TYRE}" '
        f'stroke="{INK}" stroke-width="3" transform="rotate({a} {c:.1f} {c:.1f})"/>\n'
        for a in range(0, 360, 30))
    spokes = "".join(
        f'  <rect x="{c - 3:.1f}" y="{c - s * 0.5:.1f}" width="6" height="{s:.1f}" '
        f'fill="{INK}" transform="rotate({a} {c:.1f} {c:.1f})"/>\n' for a in (0, 45, 90, 135))
    body = (blocks +
            f'  <circle cx="{c:.1f}" cy="{c:.1f}" r="{s:.1f}" fill="{TYRE}" stroke="{INK}" '
            f'stroke-width="4"/>\n'
            f'  <circle cx="{c:.1f}" cy="{c:.1f}" r="{s * 0.55:.1f}" fill="{HUB}" stroke="{INK}" '
            f'stroke-width="4"/>\n{spokes}'
            f'  <circle cx="{c:.1f}" cy="{c:.1f}" r="{s * 0.2:.1f}" fill="{rim}" stroke="{INK}" '
            f'stroke-width="3"/>\n')
    write_sprite(name, size, size, body, (0.5, 0.5))


def monster_truck():
    # Heavy and high: big soft tyres swallow the ramp's bumps, and the mass behind the barrier
    # throws the rider high and knocks props over. No nitro fits under that hood.
    seat = (-0.3, 0.62)
    o = limb_offsets("car")
    wheel, pedal = add(seat, o["rhand"]), add(seat, o["rfoot"])
    c = Canvas(-1.45, -0.45, 1.5, 1.85)
    c.line((-0.9, 0.05), (-0.55, 0.42), STEEL, 12)
    c.line((0.9, 0.05), (0.55, 0.42), STEEL, 12)
    c.poly([(-1.3, 0.95), (1.3, 0.9), (1.35, 0.55), (1.2, 0.26), (-1.25, 0.26), (-1.35, 0.6)],
           "#7b2cbf")
    # The cab is a frame round an open window, so the driver shows through the tinted glass.
    cab = [(-0.85, 0.93), (-0.7, 1.6), (0.3, 1.6), (0.5, 0.93)]
    glass = [(-0.62, 0.98), (-0.52, 1.5), (0.22, 1.5), (0.4, 0.98)]
    ring = " ".join(f"M{' L'.join(f'{c.x(x):.1f} {c.y(y):.1f}' for x, y in outline)} Z"
                    for outline in (cab, glass))
    c.items.append(f'  <path d="{ring}" fill="#7b2cbf" fill-rule="evenodd" stroke="{INK}" '
                   f'stroke-width="4" stroke-linejoin="round"/>\n')
    c.items.append(f'  <polygon points="{" ".join(f"{c.x(x):.1f},{c.y(y):.1f}" for x, y in glass)}" '
                   f'fill="#bfe3f2" fill-opacity="0.3"/>\n')
    c.poly([(-0.85, 0.95), (-0.75, 0.95), (-0.62, 1.05), (-0.85, 1.05)], SEAT)
    c.line((wheel[0] - 0.02, wheel[1] - 0.12), (0.35, 0.95), INK, 6)
    c.circle(wheel, 0.08, "none", INK, 7)
    c.poly([(-1.28, 0.4), (1.26, 0.4), (1.23, 0.33), (-1.26, 0.33)], "#f2b632", INK, 3)
    c.circle((1.28, 0.72), 0.07, "#f2b632")
    c.write("MonsterTruck")
    tyre_art("MonsterWheel", 0.45, "#7b2cbf")
    vehicle({"name": "MonsterTruck", "seat": seat, "order": 20, "wheelArt": "MonsterWheel",
             "radius": 0.45, "mount": 0.05, "travel": 0.32, "spring": 14000, "damper": 1300,
             "grip": 1.8, "wheelMass": 18, "mass": 140, "torque": 260, "topSpeed": 16,
             "wheels": [("Rear", -0.9, True), ("Front", 0.9, True)],
             "collider": (0.0, 0.72, 2.5, 0.55),
             "parts": {"Seat": seat, "SteeringWheel": wheel, "Pedals": pedal},
             "exhaust": (-1.3, 0.6), "sound": "monster", "pitch": [[0, 0.55], [1, 1.25]],
             "breakDelta": 0.3, "nitro": None, "riders": None})
    return [seat_pose("monster_driver", "car", (seat[0], seat[1], None),
                      ("SteeringWheel", "SteeringWheel"), ("Pedals", "Pedals"))]


def dragster():
    # Long, low and light with a big driven slick at the back: the fastest thing down the ramp,
    # and with its nitro the one that flies farthest.
    seat = (-0.55, 0.2)
    o = limb_offsets("car")
    wheel, pedal = add(seat, o["rhand"]), add(seat, o["rfoot"])
    c = Canvas(-1.45, -0.3, 1.6, 1.0)
    # The tub is deep enough to hold the driver's legs.
    c.poly([(-1.2, 0.3), (-0.9, 0.36), (0.2, 0.26), (1.5, 0.06), (1.5, -0.04), (0.55, -0.1),
            (0.3, -0.22), (-0.75, -0.22), (-1.2, -0.06)], "#f2b632")
    c.poly([(-1.4, 0.55), (-1.05, 0.55), (-1.05, 0.62), (-1.4, 0.62)], "#e04b3a")
    c.line((-1.22, 0.55), (-1.15, 0.3), STEEL, 8)
    c.poly([(-0.95, 0.3), (-0.95, 0.52), (-0.85, 0.52), (-0.82, 0.3)], SEAT)
    c.line((wheel[0] - 0.02, wheel[1] - 0.1), (0.0, 0.24), INK, 6)
    c.circle(wheel, 0.07, "none", INK, 7)
    c.poly([(0.35, 0.22), (1.2, 0.1), (1.2, 0.05), (0.35, 0.12)], "#e04b3a", INK, 3)
    c.line((-0.75, 0.3), (-0.6, 0.45), STEEL, 8)
    c.write("Dragster")
    wheel_art("DragsterSlick", 0.36, "#f2b632")
    wheel_art("DragsterFrontWheel", 0.17, "#f2b632")
    vehicle({"name": "Dragster", "seat": seat, "order": 20, "wheelArt": "DragsterSlick",
             "radius": 0.36, "mount": -0.1, "travel": 0.12, "spring": 9000, "damper": 600,
             "grip": 1.8, "wheelMass": 7, "mass": 40, "torque": 170, "topSpeed": 24,
             "wheels": [("Rear", -1.0, True), ("Front", 1.2, False, 0.17, "DragsterFrontWheel")],
             "collider": (0.1, 0.1, 2.6, 0.25),
             "parts": {"Seat": seat, "SteeringWheel": wheel, "Pedals": pedal},
             "exhaust": (-0.68, 0.45), "sound": "dragster", "pitch": [[0, 0.8], [1, 2.1]],
             "nitro": 1.5, "riders": None})
    return [seat_pose("dragster_driver", "car", (seat[0], seat[1], None),
                      ("SteeringWheel", "SteeringWheel"), ("Pedals", "Pedals"))]


# The catalogue in shop order, which is also the order of the vehicle manager's presets: what the
# vehicle shop shows of each (display stats are for the eye; the physics is in the templates).
CATALOGUE = [
    {"vehicleName": "Bike", "vehicleDisplayName": "Dirt Bike", "price": 0,
     "speed": 58, "mass": 61, "suspension": 20, "power": 90,
     "canUseNitro": True, "nitroPrice": 300},
    {"vehicleName": "Car", "vehicleDisplayName": "Roadster", "price": 1500,
     "speed": 55, "mass": 90, "suspension": 20, "power": 110,
     "canUseNitro": True, "nitroPrice": 500},
    {"vehicleName": "Cart", "vehicleDisplayName": "Go-Kart Duo", "price": 3000,
     "speed": 50, "mass": 67, "suspension": 15, "power": 55,
     "canUseNitro": True, "nitroPrice": 400},
    {"vehicleName": "RocketBoard", "vehicleDisplayName": "Rocket Board", "price": 5000,
     "speed": 62, "mass": 43, "suspension": 12, "power": 45,
     "canUseNitro": True, "nitroPrice": 800},
    {"vehicleName": "MonsterTruck", "vehicleDisplayName": "Monster Truck", "price": 8000,
     "speed": 48, "mass": 176, "suspension": 32, "power": 260,
     "canUseNitro": False, "nitroPrice": 0},
    {"vehicleName": "Dragster", "vehicleDisplayName": "Dragster", "price": 12000,
     "speed": 75, "mass": 54, "suspension": 12, "power": 170,
     "canUseNitro": True, "nitroPrice": 1500},
]


def main():
    pose_sets = [
        {"vehicleName": "Bike", "poses": bike()},
        {"vehicleName": "Car", "poses": car()},
        {"vehicleName": "Cart", "poses": cart()},
        {"vehicleName": "RocketBoard", "poses": rocket()},
        {"vehicleName": "MonsterTruck", "poses": monster_truck()},
        {"vehicleName": "Dragster", "poses": dragster()},
    ]
    rider = {"template": "Templates/Stickman/Stickman", "name": "StickmanRider", "id": "rider",
             "overrides": {"": {"StickmanPlayer": {"autoInitialize": False}}},
             "components": [{"type": "VehicleRider", "stickman": "#rider",
                             "vehiclePosesSet": pose_sets}]}
    with open(os.path.join(CONTENT, "Templates", "Stickman", "StickmanRider.json"), "w") as f:
        json.dump({"object": rider}, f, indent=1)
        f.write("\n")
    generated.record(os.path.join(CONTENT, "Templates", "Stickman", "StickmanRider.json"))

    def unit(pose, driver=True, stiffness="strong_1_joint"):
        return {"isDriver": driver, "poseName": pose, "jointFrequency": stiffness}

    presets = [
        {"vehicleName": "Bike", "vehicleTemplate": {"template": "Vehicles/Bike"},
         "vehicleCompositions": [{"compositionName": "solo", "units": [unit("bike_driver")]}]},
        {"vehicleName": "Car", "vehicleTemplate": {"template": "Vehicles/Car"},
         "vehicleCompositions": [{"compositionName": "solo", "units": [unit("car_driver")]}]},
        {"vehicleName": "Cart", "vehicleTemplate": {"template": "Vehicles/Cart"},
         "vehicleCompositions": [
             {"compositionName": "pair", "units": [unit("cart_driver"),
                                                   unit("cart_passenger", False, "default_joint")]},
             {"compositionName": "solo", "units": [unit("cart_driver")]}]},
        {"vehicleName": "RocketBoard", "vehicleTemplate": {"template": "Vehicles/RocketBoard"},
         "vehicleCompositions": [{"compositionName": "solo", "units": [unit("board_rider")]}]},
        {"vehicleName": "MonsterTruck", "vehicleTemplate": {"template": "Vehicles/MonsterTruck"},
         "vehicleCompositions": [{"compositionName": "solo", "units": [unit("monster_driver")]}]},
        {"vehicleName": "Dragster", "vehicleTemplate": {"template": "Vehicles/Dragster"},
         "vehicleCompositions": [{"compositionName": "solo",
                                  "units": [unit("dragster_driver")]}]},
    ]
    assert [p["vehicleName"] for p in presets] == [e["vehicleName"] for e in CATALOGUE]
    manager = {"name": "VehicleManager", "components": [
        {"type": "VehicleManager", "presets": presets,
         "stickmanPlayerTemplate": {"template": "Templates/Stickman/StickmanRider"}}]}
    with open(os.path.join(CONTENT, "Vehicles", "VehicleManager.json"), "w") as f:
        json.dump({"object": manager}, f, indent=1)
        f.write("\n")
    generated.record(os.path.join(CONTENT, "Vehicles", "VehicleManager.json"))


if __name__ == "__main__":
    main()
