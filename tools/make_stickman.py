#!/usr/bin/env python3
"""Writes the stickman's content: the template (animated model, ragdoll, poses, joint tables)
and its animation clips and controller.

The two models are authored to coincide in the initialisation pose: every ragdoll limb sits on
its animated limb with the same position and rotation, so the measured placement offsets are zero
and the ragdoll can take over any animated pose without a jump.

Limb frames. Each limb's origin is its joint with the parent limb. The root spine0 is turned 90
degrees about Z (its up axis points along -X), the other limbs are turned 0 or 180 degrees from
their parents; the sprites and colliders sit on an "Art" child turned back so the art is drawn
as it is painted. The hinge springs are steered from the limbs' local angles, so these rest angles
keep every joint's target inside -180..180: upper limbs rest at a local 0, forearms and feet at a
local 180.

Run from the repository root: python3 tools/make_stickman.py
"""
import json
import math
import os

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")

# name, parent, joint position in the standing pose (world, feet on y = 0), local rest angle,
# sprite, collider
LIMBS = [
    ("spine0", None, (0.0, 0.95), 90, "Pelvis", ("box", (0.0, 0.1), (0.17, 0.22))),
    ("spine1", "spine0", (0.0, 1.15), 0, "Belly", ("box", (0.0, 0.1), (0.16, 0.2))),
    ("spine2", "spine1", (0.0, 1.35), 0, "Chest", ("box", (0.0, 0.1), (0.18, 0.2))),
    ("head", "spine2", (0.0, 1.55), 0, "Head", ("sphere", (0.0, 0.2), 0.13)),
    ("rarm1", "spine2", (0.01, 1.5), 0, "ArmUpper", ("capsule", (0.0, -0.15), 0.045, 0.39)),
    ("rarm2", "rarm1", (0.01, 1.2), 180, "ArmLower", ("capsule", (0.0, -0.17), 0.055, 0.42)),
    ("larm1", "spine2", (-0.01, 1.5), 0, "ArmUpper", ("capsule", (0.0, -0.15), 0.045, 0.39)),
    ("larm2", "larm1", (-0.01, 1.2), 180, "ArmLower", ("capsule", (0.0, -0.17), 0.055, 0.42)),
    ("rleg1", "spine0", (0.02, 0.95), 0, "LegUpper", ("capsule", (0.0, -0.21), 0.06, 0.54)),
    ("rleg2", "rleg1", (0.02, 0.53), 0, "LegLower", ("capsule", (0.0, -0.21), 0.052, 0.52)),
    ("rleg3", "rleg2", (0.02, 0.11), 180, "Foot", ("box", (0.08, -0.075), (0.27, 0.07))),
    ("lleg1", "spine0", (-0.02, 0.95), 0, "LegUpper", ("capsule", (0.0, -0.21), 0.06, 0.54)),
    ("lleg2", "lleg1", (-0.02, 0.53), 0, "LegLower", ("capsule", (0.0, -0.21), 0.052, 0.52)),
    ("lleg3", "lleg2", (-0.02, 0.11), 180, "Foot", ("box", (0.08, -0.075), (0.27, 0.07))),
]
TABLE_ORDER = ["head", "spine0", "spine1", "spine2", "rarm1", "rarm2", "larm1", "larm2",
               "rleg1", "rleg2", "rleg3", "lleg1", "lleg2", "lleg3"]
MASS = {"head": 0.694, "spine0": 1.1174, "spine1": 1.6327, "spine2": 1.5956, "rarm1": 0.2707,
        "rarm2": 0.19, "larm1": 0.2707, "larm2": 0.19, "rleg1": 1.4165, "rleg2": 0.433,
        "rleg3": 0.7, "lleg1": 1.4165, "lleg2": 0.433, "lleg3": 0.7}
ORDER = {"head": 45, "spine0": 0, "spine1": 15, "spine2": 30, "rarm1": 60, "rarm2": 75,
         "larm1": -30, "larm2": -45, "rleg1": 15, "rleg2": 30, "rleg3": 45, "lleg1": -15,
         "lleg2": -30, "lleg3": -45}
GROUND_LAYER = 8
# Solver passes of the limb bodies' hinge points and of their contacts: the world's own (the
# springs and stops take 30 of their own). More passes carry the whole trunk's momentum into the
# first limb down within the substep it lands in, and a flat-footed fall of two units breaks both
# ankles; in substeps the limits hold at the world's passes.
SOLVER_ITERATIONS = 8
# Substeps of the world's step while a limb is awake (half of them at rest, all in a fast fall):
# with the whole step at once a hard landing pushes joints tens of degrees past their limits and
# limbs up to 0.18 units into the ground.
SUBSTEPS = 8
# The limbs spin as if a little heavier than their shapes: light forearms, feet and the head
# between the heavy trunk and the ground otherwise get pushed past their joint limits.
INERTIA_SCALE = 2
STICKMAN_LAYER = 9

# Hinge limits, degrees from the rest angle, for a stickman facing +X. Positive turns are
# counter-clockwise: forwards for arms and thighs, backwards for the knees.
LIMITS_RIGHT = {
    "head": (-40, 35), "spine1": (-40, 20), "spine2": (-40, 20),
    "rarm1": (-70, 170), "rarm2": (-5, 150), "larm1": (-70, 170), "larm2": (-5, 150),
    "rleg1": (-30, 120), "rleg2": (-150, 5), "rleg3": (-35, 40),
    "lleg1": (-30, 120), "lleg2": (-150, 5), "lleg3": (-35, 40),
}

FREQUENCIES = {  # state: (spring, damper) for the trunk; limbs take a share of it
    "weak_4_joint": (1.5, 0.05), "weak_3_joint": (3, 0.08), "weak_2_joint": (6, 0.1),
    "weak_1_joint": (10, 0.15), "weak_0_joint": (16, 0.2), "default_joint": (25, 0.3),
    "strong_0_joint": (40, 0.4), "strong_1_joint": (60, 0.5), "strong_2_joint": (90, 0.6),
}
LIMB_SHARE = {"head": 0.5, "spine0": 1.0, "spine1": 1.0, "spine2": 1.0, "arm1": 0.35,
              "arm2": 0.2, "leg1": 0.8, "leg2": 0.5, "leg3": 0.2}


def share(name):
    for key, value in LIMB_SHARE.items():
        if key in name:
            return value
    return 1.0


def by_name(name):
    return next(l for l in LIMBS if l[0] == name)


def world_angle(name, angles):
    """World Z angle of a limb from the local angles of its chain."""
    total = 0.0
    while name is not None:
        total += angles[name]
        name = by_name(name)[1]
    return total


def rotate(v, degrees):
    r = math.radians(degrees)
    return (v[0] * math.cos(r) - v[1] * math.sin(r), v[0] * math.sin(r) + v[1] * math.cos(r))


REST = {l[0]: l[3] for l in LIMBS}


def rest_local_position(name):
    """A limb's joint in its parent's frame, from the standing pose."""
    limb = by_name(name)
    parent = limb[1]
    if parent is None:
        return limb[2]
    p = by_name(parent)[2]
    d = (limb[2][0] - p[0], limb[2][1] - p[1])
    return rotate(d, -world_angle(parent, REST))


def forward_kinematics(angles, root=(0.0, 0.95)):
    """World joint positions and angles of every limb for a set of local angles."""
    world = {}
    for name, parent, _, _, _, _ in LIMBS:
        local = rest_local_position(name)
        if parent is None:
            world[name] = (root, angles[name])
        else:
            pp, pa = world[parent]
            off = rotate(local, pa)
            world[name] = ((pp[0] + off[0], pp[1] + off[1]), pa + angles[name])
    return world


def r3(v):
    return [round(v[0], 5), round(v[1], 5), 0]


def collider_component(shape, angle):
    """The collider of a limb in the limb's own frame; the shape is given in the art's frame, which is
    turned by -angle from the limb (angle is always a quarter turn here)."""
    center = r3(rotate(shape[1], -angle))
    quarter = round(angle / 90) % 2 == 1
    kind = shape[0]
    if kind == "box":
        w, h = shape[2]
        if quarter:
            w, h = h, w
        return {"type": "BoxCollider", "center": center, "size": [w, h, 0.2], "friction": 0.7}
    if kind == "sphere":
        return {"type": "SphereCollider", "center": center, "radius": shape[2], "friction": 0.7}
    return {"type": "CapsuleCollider", "center": center, "radius": shape[2], "height": shape[3],
            "direction": 0 if quarter else 1, "friction": 0.7}


def art(sprite, angle, order):
    return {"name": "Art", "rotation": round(-angle, 5), "components": [
        {"type": "SpriteRenderer", "sprite": f"Sprites/Stickman/{sprite}", "sortingOrder": order}]}


def animated_model():
    nodes = {}
    for name, parent, _, angle, sprite, _ in LIMBS:
        w = world_angle(name, REST)
        node = {"name": name, "id": f"a_{name}", "position": r3(rest_local_position(name)),
                "rotation": angle,
                "components": [{"type": "StickmanAnimationLimb", "limbName": name}],
                "children": [art(sprite, w, ORDER[name])]}
        nodes[name] = node
        if parent is not None:
            nodes[parent]["children"].append(node)
    return nodes["spine0"]


def ragdoll_limbs():
    world = forward_kinematics(REST)
    limbs = []
    for name, parent, _, _, sprite, collider in LIMBS:
        pos, angle = world[name]
        components = [
            {"type": "Rigidbody", "mass": MASS[name], "angularDrag": 0.2, "drag": 0.02,
             "maxAngularVelocity": 10, "solverIterations": SOLVER_ITERATIONS,
             "substeps": SUBSTEPS,
             "inertiaScale": INERTIA_SCALE,
             # A thrown stickman lands at over 20 units/s: swept, so no limb sinks in.
             "collisionDetectionMode": "continuous", "constraints": 56},
            {"type": "StickmanPhysicsLimb", "limbName": name, "rb": f"#r_{name}",
             "physicsLimbType": "root" if parent is None else "child",
             "spriteRenderer": f"#r_{name}_art", "normalLimbColor": [1, 1, 1, 1]},
        ]
        if parent is not None:
            lo, hi = LIMITS_RIGHT[name]
            components.insert(1, {
                "type": "HingeJoint", "connectedBody": f"#r_{parent}", "anchor": [0, 0, 0],
                "axis": [0, 0, 1], "autoConfigureConnectedAnchor": True,
                "breakForce": "Infinity", "breakTorque": "Infinity",
                "useSpring": True, "spring": {"spring": 25, "damper": 0.3, "targetPosition": 0},
                "useLimits": True, "limits": {"min": lo, "max": hi}})
            components[2]["hj"] = f"#r_{name}"
        components.append(collider_component(collider, angle))
        # The ragdoll draws at the animated order divided by 5, truncated toward zero.
        art_node = art(sprite, angle, int(ORDER[name] / 5))
        art_node["id"] = f"r_{name}_art"
        limbs.append({"name": name, "id": f"r_{name}", "layer": STICKMAN_LAYER,
                      "position": r3(pos), "rotation": round(angle, 5),
                      "components": components, "children": [art_node]})
    return limbs


def pose_record(name, angles, group="right"):
    """A pose as the pose library stores it: offsets from spine0 in world space and turns from
    spine0's up direction (spine0 itself: its world rotation)."""
    world = forward_kinematics(angles)
    root_pos, root_angle = world["spine0"]
    entries = []
    for limb in MODEL_ORDER:
        pos, angle = world[limb]
        if limb == "spine0":
            entries.append({"limbName": limb, "limbLocation": {"position": [0, 0, 0],
                                                               "rotation": round(root_angle % 360, 4)}})
        else:
            entries.append({"limbName": limb, "limbLocation": {
                "position": r3((pos[0] - root_pos[0], pos[1] - root_pos[1])),
                "rotation": round((angle - root_angle) % 360, 4)}})
    return {"poseName": name, "angleJointsGroup": group, "limbsLocations": entries}


MODEL_ORDER = ["spine0", "spine1", "spine2", "head", "rarm1", "rarm2", "larm1", "larm2",
               "rleg1", "rleg2", "rleg3", "lleg1", "lleg2", "lleg3"]


def posed(**changes):
    angles = dict(REST)
    for k, v in changes.items():
        angles[k] = REST[k] + v
    return angles


POSES = {
    "default": posed(),
    # hands forward on the handlebar, thighs level, shins down to the pegs
    "bike": posed(spine1=-10, spine2=-10, rarm1=70, rarm2=30, larm1=65, larm2=35,
                  rleg1=85, rleg2=-80, rleg3=-5, lleg1=80, lleg2=-75, lleg3=-5),
    # seated upright, arms to the wheel, legs out in front
    "car": posed(spine1=5, rarm1=60, rarm2=40, larm1=55, larm2=45,
                 rleg1=90, rleg2=-40, rleg3=-20, lleg1=85, lleg2=-40, lleg3=-20),
    # standing on a board: knees bent, arms out for balance
    "board": posed(spine1=-8, spine2=-6, rarm1=40, rarm2=20, larm1=-35, larm2=15,
                   rleg1=25, rleg2=-45, rleg3=20, lleg1=20, lleg2=-40, lleg3=20),
}


# The hinge springs are solved implicitly over a 0.02 s step; a soft row whose
# step * spring + damper is small diverges, so every joint keeps at least this much of it.
MIN_SPRING_ROW = 0.35
STEP = 0.02


def frequency_groups():
    groups = []
    for state, (spring, damper) in FREQUENCIES.items():
        entries = []
        for n in TABLE_ORDER:
            k = spring * share(n)
            c = max(damper * share(n), MIN_SPRING_ROW - STEP * k)
            entries.append({"limbName": n, "spring": round(k, 4), "damper": round(c, 4)})
        groups.append({"stateName": state, "jointsFrequencies": entries})
    return groups


def angle_groups():
    def group(name, mirror):
        angles = []
        for n in TABLE_ORDER:
            if n == "spine0":
                angles.append({"limbName": n, "min": 0, "max": 0, "useLimits": False})
                continue
            lo, hi = LIMITS_RIGHT[n]
            if mirror:
                lo, hi = -hi, -lo
            angles.append({"limbName": n, "min": lo, "max": hi, "useLimits": True})
        return {"groupName": name, "angles": angles}
    return [group("right", False), group("left", True)]


def template():
    model = {"name": "Model", "id": "model", "components": [
        {"type": "Animator", "controller": "Animations/Stickman/Controller"},
        {"type": "StickmanAnimationController",
         "animationLimbs": [f"#a_{n}" for n in MODEL_ORDER],
         "posesHolder": {"poses": [pose_record(k, v) for k, v in POSES.items()]},
         "currentAppliedPoseName": "default",
         "customTransitions": [
             {"startStunt": "stunt_tuck", "endStunt": "stunt_spread",
              "transitionAnimation": "stunt_tuck_to_spread", "transitionTime": 0.25}]},
        {"type": "StickmanAnimationCallbacks", "physicsAnimation": "#stickman",
         "animationController": "#model", "physicsController": "#ragdoll"},
    ], "children": [animated_model()]}
    ragdoll = {"name": "Ragdoll", "id": "ragdoll", "components": [
        {"type": "StickmanPhysicsController",
         "physicsLimbs": [f"#r_{n}" for n in TABLE_ORDER],
         "torqueControllPhysicsLimbs": ["#r_spine1", "#r_spine2"],
         "groundedLayerMask": 1 << GROUND_LAYER,
         "jointsFrequencyConditions": [
             {"stateValue": "weak_4_joint", "minAirTimeNeeded": 99, "minGroundTimeNeeded": 1.0},
             {"stateValue": "weak_2_joint", "minAirTimeNeeded": 99, "minGroundTimeNeeded": 0.3},
             {"stateValue": "strong_0_joint", "minAirTimeNeeded": 0.4, "minGroundTimeNeeded": 99},
             {"stateValue": "default_joint", "minAirTimeNeeded": 0, "minGroundTimeNeeded": 99}],
         "jointsFrequencyGroups": frequency_groups(),
         "jointsAngles": angle_groups(),
         "grabMask": 1 << 10, "grabRadius": 0.12, "grabBreakForce": 900, "grabBreakTorque": 900,
         "grabLimbs": [{"limb": "#r_rarm2", "grabPoint": "#r_rarm2_hand"},
                       {"limb": "#r_larm2", "grabPoint": "#r_larm2_hand"}],
         "collisionDamageParameters": {
             "minCollisionDamageThreshold": 100, "maxCollisionDamage": 1100,
             "maxDamageColor": [0.95, 0.18, 0.15, 1], "normalLimbColor": [1, 1, 1, 1],
             "colorLerpCurve": [[0, 0.35], [1, 1]]}}],
        "children": ragdoll_limbs()}
    for limb in ragdoll["children"]:
        if limb["name"] in ("rarm2", "larm2"):
            hand = rotate((0.0, -0.29), -limb["rotation"])
            limb["children"].append({"name": "Hand", "id": f"r_{limb['name']}_hand",
                                     "position": r3(hand)})
    root = {"name": "Stickman", "id": "stickman", "components": [
        {"type": "StickmanPlayer", "physicsAnimationController": "#stickman",
         "disableLimbsSelfCollisions": True, "autoInitialize": True, "maxHealth": 100},
        {"type": "StickmanPhysicsAnimation", "stickmanPlayer": "#stickman",
         "animationController": "#model", "physicsController": "#ragdoll"}],
        "children": [model, ragdoll]}
    return {"object": root}


# ---- animations ----

def path_of(name):
    chain = []
    while name is not None:
        chain.append(name)
        name = by_name(name)[1]
    return "/".join(reversed(chain))


def clip(length, loop, poses, events=None, times=None):
    """A clip through a list of poses (dicts of local angle offsets), evenly spaced or at times."""
    times = times or [length * i / (len(poses) - 1) for i in range(len(poses))]
    curves = []
    names = sorted({k for p in poses for k in p if k != "bob"})
    for name in names:
        keys = [[round(t, 4), round(REST[name] + p.get(name, 0), 3)] for t, p in zip(times, poses)]
        curves.append({"path": path_of(name), "property": "rotation.z", "keys": keys})
    if any("bob" in p for p in poses):
        y0 = rest_local_position("spine0")[1]
        curves.append({"path": "spine0", "property": "position.y",
                       "keys": [[round(t, 4), round(y0 + p.get("bob", 0), 4)]
                                for t, p in zip(times, poses)]})
    out = {"length": length, "loop": loop, "curves": curves}
    if events:
        out["events"] = events
    return out


STAND = {"rarm1": 4, "larm1": -4, "rarm2": 6, "larm2": 6}
CLIPS = {
    "standing_idle": clip(2.0, True, [
        dict(STAND, spine2=0, bob=0), dict(STAND, spine2=-2, rarm1=7, larm1=-2, bob=-0.01),
        dict(STAND, spine2=0, bob=0)]),
    "run": clip(0.6, True, [
        dict(spine1=-12, rarm1=-45, rarm2=80, larm1=50, larm2=70, rleg1=50, rleg2=-20,
             lleg1=-25, lleg2=-80, bob=0),
        dict(spine1=-12, rarm1=50, rarm2=70, larm1=-45, larm2=80, rleg1=-25, rleg2=-80,
             lleg1=50, lleg2=-20, bob=0.04),
        dict(spine1=-12, rarm1=-45, rarm2=80, larm1=50, larm2=70, rleg1=50, rleg2=-20,
             lleg1=-25, lleg2=-80, bob=0)]),
    "stunt_stretch_0": clip(0.4, False, [
        dict(rarm1=0, larm1=0, rleg1=0, lleg1=0),
        dict(rarm1=160, larm1=150, rarm2=5, larm2=5, rleg1=-15, lleg1=-10, spine1=10, spine2=10)]),
    "jump_up": clip(0.7, False, [
        dict(), dict(spine1=-25, rleg1=70, rleg2=-110, lleg1=70, lleg2=-110, rarm1=-50,
                     larm1=-50, bob=-0.2),
        dict(rarm1=160, larm1=160, rleg1=0, lleg1=0, bob=0)],
        events=[{"time": 0.55, "function": "JumpCallback"}]),
    "jump_forward": clip(0.7, False, [
        dict(), dict(spine1=-35, spine2=-10, rleg1=80, rleg2=-110, lleg1=80, lleg2=-110,
                     rarm1=-60, larm1=-60, bob=-0.22),
        dict(spine1=-20, rarm1=120, larm1=110, rleg1=-10, lleg1=-5, bob=0)],
        events=[{"time": 0.55, "function": "JumpCallback"}]),
    "stunt_tuck": clip(0.5, False, [
        dict(), dict(spine1=-35, spine2=-30, head=-25, rarm1=60, rarm2=120, larm1=60, larm2=120,
                     rleg1=115, rleg2=-140, lleg1=110, lleg2=-140)]),
    "stunt_spread": clip(0.5, False, [
        dict(), dict(spine1=15, spine2=10, head=15, rarm1=150, larm1=-60, rleg1=45, lleg1=-25,
                     rleg2=-5, lleg2=-5)]),
    "stunt_tuck_to_spread": clip(0.6, False, [
        dict(spine1=-35, spine2=-30, head=-25, rarm1=60, rarm2=120, larm1=60, larm2=120,
             rleg1=115, rleg2=-140, lleg1=110, lleg2=-140),
        dict(spine1=0, rarm1=100, larm1=20, rleg1=60, lleg1=40, rleg2=-60, lleg2=-60),
        dict(spine1=15, spine2=10, head=15, rarm1=150, larm1=-60, rleg1=45, lleg1=-25,
             rleg2=-5, lleg2=-5)]),
    "joints_default": {"length": 1.0, "loop": True, "curves": []},
}

CONTROLLER = {
    "parameters": [{"name": "stunt_transition_speed", "value": 1 / 0.35},
                   {"name": "RunSpeed", "value": 1},
                   {"name": "JumpFromPositionDirection", "value": 0}],
    "layers": [
        {"name": "Motion", "defaultState": "standing_idle", "states": [
            {"name": "standing_idle", "clip": "Animations/Stickman/standing_idle"},
            {"name": "run", "clip": "Animations/Stickman/run", "speedParameter": "RunSpeed"},
            {"name": "stunt_stretch_0", "clip": "Animations/Stickman/stunt_stretch_0"},
            {"name": "jump_from_position_blend",
             "blend": {"parameter": "JumpFromPositionDirection",
                       "motions": [{"clip": "Animations/Stickman/jump_up", "threshold": 0},
                                   {"clip": "Animations/Stickman/jump_forward", "threshold": 1}]},
             "exit": {"to": "stunt_stretch_0", "exitTime": 1, "duration": 0.2}},
            {"name": "stunt_tuck", "clip": "Animations/Stickman/stunt_tuck"},
            {"name": "stunt_spread", "clip": "Animations/Stickman/stunt_spread"},
            {"name": "stunt_tuck_to_spread", "clip": "Animations/Stickman/stunt_tuck_to_spread",
             "speedParameter": "stunt_transition_speed", "speed": 0.6,
             "exit": {"to": "stunt_spread", "exitTime": 1, "duration": 0.1}}]},
        {"name": "JointsFrequency", "weight": 0, "defaultState": "default", "states": [
            {"name": "default", "clip": "Animations/Stickman/joints_default"}]},
    ],
}


def write(relative, document):
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")
    generated.record(relative)


def preview_model():
    """The animated model alone, standing idle: the outfit shop dresses it. Its sprites draw in the
    ragdoll's order, as the player wears the same items on the ragdoll."""
    model = animated_model()

    def physics_order(node):
        for child in node.get("children", []):
            if child["name"] == "Art":
                limb = node["name"]
                child["components"][0]["sortingOrder"] = int(ORDER[limb] / 5)
            else:
                physics_order(child)
    physics_order(model)
    return {"object": {"name": "StickmanModel", "id": "model", "components": [
        {"type": "Animator", "controller": "Animations/Stickman/Controller"},
        {"type": "StickmanAnimationController",
         "animationLimbs": [f"#a_{n}" for n in MODEL_ORDER],
         "posesHolder": {"poses": [pose_record("default", POSES["default"])]},
         "currentAppliedPoseName": "default"}],
        "children": [model]}}


def main():
    write("Templates/Stickman/Stickman.json", template())
    write("Templates/Stickman/StickmanModel.json", preview_model())
    for name, document in CLIPS.items():
        write(f"Animations/Stickman/{name}.json", document)
    write("Animations/Stickman/Controller.json", CONTROLLER)


if __name__ == "__main__":
    main()
