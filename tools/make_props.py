#!/usr/bin/env python3
"""Writes the level props: their flat vector art (content/Sprites/Props), their templates
(content/Templates/Props), the fire effect, the score and giant animations
(content/Animations/Props) and one small test scene per prop (content/Scenes/props-*.json; not in
the build list: the runner loads them by name). Edit this script and run it again rather than the
JSON.

Run from the repository root: python3 tools/make_props.py
"""
import copy
import json
import math
import os

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)
import make_level0  # noqa: E402  (the head-on scene is level 0 with a second vehicle)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")
PPU = 100  # art pixels per world unit

# Layers. The stickman's limbs, the props it knocks about and the pyramid's stickmen sit apart:
# a pyramid stickman wakes only when something of the player's or a prop touches it, never when
# its neighbours or the ground do.
GROUND = 8
STICKMAN = 9
VEHICLE = 11
PROPS = 12
PYRAMID = 13
GRAVITY = 9.81

# The palette every prop is painted from.
NAVY = "#1d3557"
RED = "#e63946"
CREAM = "#f1faee"
SKY = "#a8dadc"
BLUE = "#457b9d"
YELLOW = "#ffb703"
ORANGE = "#fb8500"
GREEN = "#2a9d8f"
GREY = "#8d99ae"
STEEL = "#c9d1dc"
WOOD = "#bc6c25"
DARK = "#2b2d42"


def bit(*layers):
    return sum(1 << layer for layer in layers)


write_json = generated.write_json
write_text = generated.write_text


# ---- art ----

def sprite(name, width, height, body, pivot):
    """A flat SVG of width x height world units, drawn in art pixels (PPU per unit)."""
    w, h = round(width * PPU), round(height * PPU)
    write_text(f"Sprites/Props/{name}.svg",
               f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
               f'viewBox="0 0 {w} {h}">{body}</svg>\n')
    write_json(f"Sprites/Props/{name}.sprite.json",
               {"pivot": list(pivot), "pixelsPerUnit": PPU, "svgScale": 2})


BOARD_RADIUS = 1.2
# Score rings of the board, innermost first: (half-height from the centre, points, label colour).
SCORE_SPACES = [(0.2, 10, RED), (0.5, 5, BLUE), (1.0, 1, NAVY)]


BOARD_FILLS = [(BOARD_RADIUS, NAVY), (1.0, CREAM), (0.75, SKY), (0.5, BLUE), (0.35, CREAM),
               (0.2, RED), (0.08, YELLOW)]


def board_rings():
    c = BOARD_RADIUS * PPU
    return "".join(f'<circle cx="{c}" cy="{c}" r="{r * PPU:.0f}" fill="{col}"/>'
                   for r, col in BOARD_FILLS)


def board_right_half():
    """The rings' right halves, as half discs (the rasteriser knows no clip paths)."""
    c = BOARD_RADIUS * PPU
    return "".join(f'<path d="M{c} {c - r * PPU:.0f} A{r * PPU:.0f} {r * PPU:.0f} 0 0 1 {c} '
                   f'{c + r * PPU:.0f} Z" fill="{col}"/>' for r, col in BOARD_FILLS)


def draw_art():
    c = BOARD_RADIUS * PPU
    d = 2 * BOARD_RADIUS
    # Dart board: concentric rings facing the camera; its front half is drawn again over a
    # stuck stickman so the torso seems to sink into the board.
    sprite("DartBoard", d, d, board_rings() +
           f'<circle cx="{c}" cy="{c}" r="{c - 4}" fill="none" stroke="{DARK}" stroke-width="8"/>',
           (0.5, 0.5))
    sprite("DartBoardFront", d, d,
           board_right_half() +
           f'<path d="M{c} 4 A{c - 4} {c - 4} 0 0 1 {c} {2 * c - 4}" fill="none" '
           f'stroke="{DARK}" stroke-width="8"/>', (0.5, 0.5))
    sprite("Easel", 1.6, 2.6, (
        f'<path d="M80 0 L10 260 M80 0 L150 260 M80 0 L95 260" stroke="{WOOD}" '
        f'stroke-width="12" stroke-linecap="round" fill="none"/>'
        f'<rect x="20" y="150" width="120" height="12" rx="5" fill="{WOOD}"/>'), (0.5, 0.0))
    # Football and its tee.
    pent = " ".join(f"{35 + 13 * math.sin(a):.1f},{35 - 13 * math.cos(a):.1f}"
                    for a in [i * 2 * math.pi / 5 for i in range(5)])
    sprite("Football", 0.7, 0.7, (
        f'<circle cx="35" cy="35" r="33" fill="{CREAM}" stroke="{DARK}" stroke-width="4"/>'
        f'<polygon points="{pent}" fill="{DARK}"/>' + "".join(
            f'<circle cx="{35 + 27 * math.sin(a):.1f}" cy="{35 - 27 * math.cos(a):.1f}" r="7" '
            f'fill="{DARK}"/>' for a in [(i + 0.5) * 2 * math.pi / 5 for i in range(5)])),
           (0.5, 0.5))
    sprite("Tee", 0.6, 0.4, f'<path d="M10 40 L50 40 L36 0 L24 0 Z" fill="{ORANGE}" '
           f'stroke="{DARK}" stroke-width="3"/>', (0.5, 0.0))
    # The goal seen from the side: the mouth on the left, the net slanting to the back.
    sprite("Goal", 2.6, 2.5, (
        f'<g stroke="{GREY}" stroke-width="2" opacity="0.8">' + "".join(
            f'<line x1="{x}" y1="10" x2="{x + 60 * (250 - 10) / 250:.0f}" y2="250"/>'
            for x in range(20, 200, 20)) + "".join(
            f'<line x1="10" y1="{y}" x2="{200 + 50 * y / 250:.0f}" y2="{y}"/>'
            for y in range(30, 250, 22)) + '</g>'
        f'<rect x="4" y="0" width="14" height="250" rx="4" fill="{CREAM}" stroke="{DARK}" '
        'stroke-width="3"/>'
        f'<path d="M10 6 L200 6 L252 246" fill="none" stroke="{CREAM}" stroke-width="12" '
        'stroke-linecap="round"/>'), (0.0, 0.0))
    # Basketball hoop: pole, backboard, rim and net, the rim reaching out to the left.
    sprite("BasketballHoop", 2.4, 4.6, (
        f'<rect x="196" y="60" width="22" height="400" fill="{GREY}" stroke="{DARK}" '
        'stroke-width="3"/>'
        f'<rect x="160" y="0" width="36" height="160" rx="6" fill="{CREAM}" stroke="{DARK}" '
        'stroke-width="5"/>'
        f'<rect x="168" y="70" width="20" height="50" fill="none" stroke="{RED}" '
        'stroke-width="5"/>'
        f'<path d="M10 120 L150 120 L130 200 L30 200 Z" fill="none" stroke="{CREAM}" '
        'stroke-width="4"/>'
        f'<path d="M45 120 L60 200 M80 120 L80 200 M115 120 L100 200 M20 160 L140 160" '
        f'stroke="{CREAM}" stroke-width="3"/>'
        f'<rect x="0" y="112" width="162" height="14" rx="7" fill="{ORANGE}" stroke="{DARK}" '
        'stroke-width="3"/>'), (1.0, 0.0))
    # The slam-dunk hoop: a giant rim on a gantry, lit up.
    sprite("SlamDunkHoop", 3.6, 6.0, (
        f'<path d="M330 600 L330 40 L300 40" stroke="{NAVY}" stroke-width="26" fill="none"/>'
        f'<path d="M330 600 L270 600" stroke="{NAVY}" stroke-width="26"/>'
        f'<rect x="268" y="0" width="44" height="230" rx="8" fill="{YELLOW}" stroke="{DARK}" '
        'stroke-width="6"/>'
        f'<path d="M278 40 L302 40 M278 190 L302 190" stroke="{RED}" stroke-width="10"/>'
        f'<path d="M10 150 L262 150 L225 280 L45 280 Z" fill="none" stroke="{CREAM}" '
        'stroke-width="5"/>'
        f'<path d="M70 150 L95 280 M135 150 L135 280 M200 150 L175 280 M30 215 L245 215" '
        f'stroke="{CREAM}" stroke-width="4"/>'
        f'<rect x="0" y="140" width="272" height="20" rx="10" fill="{RED}" stroke="{DARK}" '
        'stroke-width="4"/>'), (0.92, 0.0))
    # A ring seen edge on: the half behind the stickman and the half in front of it, white so
    # the ring's colours tint them.
    rx, ry, sw = 35, 130, 18
    for name, sweep in (("RingBack", 0), ("RingFront", 1)):
        sprite(name, 0.9, 2.8, (
            f'<path d="M45 {140 - ry} A{rx} {ry} 0 0 {sweep} 45 {140 + ry}" fill="none" '
            f'stroke="{DARK}" stroke-width="{sw + 8}" stroke-linecap="round"/>'
            f'<path d="M45 {140 - ry} A{rx} {ry} 0 0 {sweep} 45 {140 + ry}" fill="none" '
            f'stroke="#ffffff" stroke-width="{sw}" stroke-linecap="round"/>'), (0.5, 0.5))
    # Flames: the fire effect's particle.
    sprite("Flame", 0.4, 0.5, (
        f'<path d="M20 50 C2 40 4 22 20 0 C36 22 38 40 20 50 Z" fill="{ORANGE}"/>'
        f'<path d="M20 48 C11 42 12 32 20 18 C28 32 29 42 20 48 Z" fill="{YELLOW}"/>'),
           (0.5, 0.3))
    # Explosive barrel.
    sprite("Barrel", 0.8, 1.1, (
        f'<rect x="3" y="3" width="74" height="104" rx="10" fill="{RED}" stroke="{DARK}" '
        'stroke-width="5"/>'
        f'<rect x="3" y="22" width="74" height="8" fill="{DARK}"/>'
        f'<rect x="3" y="80" width="74" height="8" fill="{DARK}"/>'
        f'<path d="M40 38 L60 72 L20 72 Z" fill="{YELLOW}" stroke="{DARK}" stroke-width="3" '
        'stroke-linejoin="round"/>'
        f'<path d="M40 48 L40 62" stroke="{DARK}" stroke-width="4" stroke-linecap="round"/>'
        f'<circle cx="40" cy="67" r="2.5" fill="{DARK}"/>'), (0.5, 0.5))
    # Piston: base block, rod (stretched along its X from the base) and head plate.
    stripes = "".join(f'<path d="M{x} 60 L{x + 20} 20 L{x + 34} 20 L{x + 14} 60 Z" '
                      f'fill="{DARK}"/>' for x in range(0, 120, 28))
    sprite("PistonBase", 1.2, 0.6, (
        f'<rect x="0" y="0" width="120" height="60" rx="6" fill="{GREY}"/>'
        f'<rect x="0" y="20" width="120" height="40" fill="{YELLOW}"/>{stripes}'
        f'<rect x="2" y="2" width="116" height="56" rx="6" fill="none" stroke="{DARK}" '
        'stroke-width="4"/>'), (0.5, 0.5))
    sprite("PistonRod", 1.0, 0.26, (
        f'<rect x="0" y="2" width="100" height="22" fill="{STEEL}" stroke="{DARK}" '
        'stroke-width="3"/>'
        f'<rect x="0" y="7" width="100" height="4" fill="#ffffff" opacity="0.7"/>'), (0.0, 0.5))
    sprite("PistonHead", 1.4, 0.3, (
        f'<rect x="2" y="2" width="136" height="26" rx="5" fill="{NAVY}" stroke="{DARK}" '
        'stroke-width="4"/>'
        f'<rect x="10" y="8" width="120" height="6" rx="3" fill="{SKY}"/>'), (0.5, 0.5))
    # Speed-up zone: a glowing strip and chevrons, white so the zone's colours tint them.
    sprite("SpeedStrip", 1.0, 1.0, f'<rect x="2" y="2" width="96" height="96" rx="12" '
           f'fill="{YELLOW}" fill-opacity="0.4" stroke="{ORANGE}" stroke-width="4"/>',
           (0.5, 0.5))
    sprite("SpeedArrow", 0.6, 0.7, f'<path d="M5 5 L35 35 L5 65 L22 65 L55 35 L22 5 Z" '
           f'fill="#ffffff" stroke="{DARK}" stroke-width="4" stroke-linejoin="round"/>',
           (0.5, 0.5))
    # The giant: a huge stickman whose right arm swings the cage.
    sprite("Giant", 3.0, 7.0, (
        f'<g stroke="{NAVY}" stroke-width="34" stroke-linecap="round" fill="none">'
        '<path d="M150 260 L150 470"/><path d="M150 470 L90 690"/>'
        '<path d="M150 470 L215 690"/><path d="M150 300 L230 420"/></g>'
        f'<circle cx="150" cy="170" r="78" fill="{CREAM}" stroke="{NAVY}" stroke-width="18"/>'
        f'<path d="M115 150 L135 158 M185 150 L165 158" stroke="{NAVY}" stroke-width="10" '
        'stroke-linecap="round"/>'
        f'<path d="M125 205 Q150 190 175 205" stroke="{NAVY}" stroke-width="9" fill="none"/>'
        f'<rect x="118" y="440" width="64" height="24" rx="8" fill="{RED}"/>'), (0.5, 0.0))
    sprite("GiantArm", 2.4, 0.5, (
        f'<path d="M25 25 L200 25" stroke="{NAVY}" stroke-width="34" stroke-linecap="round"/>'
        f'<circle cx="212" cy="25" r="22" fill="{CREAM}" stroke="{NAVY}" stroke-width="10"/>'),
           (25 / 240, 0.5))
    bars = "".join(f'<rect x="{x}" y="10" width="10" height="230" fill="{GREY}" stroke="{DARK}" '
                   'stroke-width="2"/>' for x in range(40, 240, 40))
    sprite("Cage", 2.5, 2.5, (
        f'<rect x="5" y="5" width="240" height="240" fill="{DARK}" opacity="0.12"/>{bars}'
        f'<rect x="0" y="0" width="250" height="16" rx="5" fill="{GREY}" stroke="{DARK}" '
        'stroke-width="3"/>'
        f'<rect x="0" y="234" width="250" height="16" rx="5" fill="{GREY}" stroke="{DARK}" '
        'stroke-width="3"/>'), (0.5, 0.5))
    door = "".join(f'<rect x="2" y="{y}" width="20" height="8" fill="{GREY}"/>'
                   for y in range(10, 230, 30))
    sprite("CageDoor", 0.24, 2.4, (
        f'<rect x="6" y="0" width="12" height="240" fill="{YELLOW}" stroke="{DARK}" '
        f'stroke-width="3"/>{door}'), (0.5, 1.0))
    sprite("Chain", 0.12, 1.0, "".join(
        f'<rect x="2" y="{y}" width="8" height="16" rx="4" fill="none" stroke="{DARK}" '
        'stroke-width="3"/>' for y in range(0, 100, 14)), (0.5, 0.0))
    # Bowling pin and lane.
    sprite("BowlingPin", 0.44, 1.3, (
        f'<path d="M22 2 C33 2 33 30 28 40 C44 62 42 110 34 128 L10 128 C2 110 0 62 16 40 '
        f'C11 30 11 2 22 2 Z" fill="{CREAM}" stroke="{DARK}" stroke-width="3"/>'
        f'<path d="M16 30 L28 30 M15 38 L29 38" stroke="{RED}" stroke-width="5"/>'), (0.5, 0.0))
    sprite("Lane", 1.0, 0.3, (
        f'<rect x="0" y="0" width="100" height="30" fill="{WOOD}"/>'
        f'<rect x="0" y="0" width="100" height="6" fill="#dda15e"/>'
        f'<path d="M25 6 L25 30 M75 6 L75 30" stroke="#9c6644" stroke-width="2"/>'), (0.5, 1.0))
    # Health bar: a dark back and a white fill the bar tints.
    sprite("HealthbarBack", 1.0, 0.2, f'<rect x="0" y="0" width="100" height="20" rx="6" '
           f'fill="{DARK}"/>', (0.0, 0.0))
    sprite("HealthbarFill", 1.0, 0.2, '<rect x="3" y="3" width="94" height="14" rx="4" '
           'fill="#ffffff"/>', (0.0, 0.0))
    # Conveyor belt: stripes the belt's texture scrolls; frame and rollers.
    write_text("Sprites/Props/BeltStripes.svg", (
        '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">'
        f'<rect width="64" height="32" fill="{DARK}"/>'
        f'<path d="M8 4 L24 16 L8 28 M36 4 L52 16 L36 28" stroke="{YELLOW}" stroke-width="6" '
        'fill="none"/></svg>\n'))
    sprite("BeltFrame", 1.0, 0.5, (
        f'<rect x="0" y="10" width="100" height="30" rx="14" fill="{GREY}" stroke="{DARK}" '
        'stroke-width="4"/>'), (0.5, 0.5))
    # Pressure plate and a sand bag for the health bar to float over.
    sprite("Plate", 1.2, 0.24, (
        f'<rect x="0" y="8" width="120" height="16" rx="4" fill="{DARK}"/>'
        f'<rect x="10" y="0" width="100" height="12" rx="4" fill="{RED}" stroke="{DARK}" '
        'stroke-width="3"/>'), (0.5, 0.0))
    sprite("SandBag", 0.9, 1.6, (
        f'<rect x="40" y="0" width="10" height="20" fill="{DARK}"/>'
        f'<rect x="5" y="18" width="80" height="140" rx="30" fill="{WOOD}" stroke="{DARK}" '
        'stroke-width="5"/>'
        f'<path d="M10 60 L80 60 M10 110 L80 110" stroke="#9c6644" stroke-width="6"/>'),
           (0.5, 1.0))
    # Scenery shared by the prop scenes.
    sprite("Floor", 1.0, 1.0, (
        '<rect width="100" height="100" fill="#9c6644"/>'
        '<rect width="100" height="18" fill="#386641"/>'), (0.5, 1.0))
    sprite("Wall", 1.0, 1.0, (f'<rect width="100" height="100" fill="{GREY}"/>'
                              f'<rect x="3" y="3" width="94" height="94" fill="none" '
                              f'stroke="{DARK}" stroke-width="6"/>'), (0.5, 0.5))
    sprite("Pool", 1.0, 1.0, (f'<rect width="100" height="100" fill="{BLUE}" opacity="0.55"/>'
                              f'<rect width="100" height="6" fill="{SKY}"/>'), (0.5, 0.5))


# ---- objects ----

def node(name, position=None, components=None, children=None, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = list(position)
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def art(name, sprite_name, order, position=None, color=None, **extra):
    renderer = {"type": "SpriteRenderer", "sprite": f"Sprites/Props/{sprite_name}",
                "sortingOrder": order}
    if color is not None:
        renderer["color"] = color
    return node(name, position, [renderer], **extra)


def box(size, center=(0, 0, 0), trigger=False, friction=None, bounciness=None):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    if friction is not None:
        c["friction"] = friction
    if bounciness is not None:
        c["bounciness"] = bounciness
    return c


def body(mass, kinematic=False, **extra):
    # Every prop body moves in the plane: no sliding along Z, turning only about it.
    b = {"type": "Rigidbody", "mass": mass, "isKinematic": kinematic, "constraints": 56,
         "collisionDetectionMode": "continuous"}
    b.update(extra)
    return b


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [alpha]


def result_label(text, position, colour):
    """A label that pops up when its animator plays "showResult". Until then it is too small to
    see: content may not hold a zero scale, so it starts at a thousandth."""
    return node("Result", position, [
        {"type": "Animator", "controller": "Animations/Props/ResultLabel"}], [
        node("Label", None, [{"type": "TextMesh", "text": text, "fontSize": 64,
                              "characterSize": 0.008, "color": colour, "sortingOrder": 300}],
             id="label", scale=[0.001, 0.001, 1])], id="result")


def template(name, root):
    write_json(f"Templates/Props/{name}.json", {"object": root})


def place(template_name, position, **extra):
    o = {"template": f"Templates/Props/{template_name}", "position": list(position)}
    o.update(extra)
    return o


# ---- animations ----

def animations():
    pop = [[0, 0], [0.12, 1.35], [0.22, 0.95], [0.3, 1.0], [1.6, 1.0], [1.9, 0]]
    write_json("Animations/Props/ResultIdle.json", {"length": 0.1, "loop": True, "curves": [
        {"path": "Label", "property": p, "keys": [[0, 0], [0.1, 0]]}
        for p in ("scale.x", "scale.y")]})
    write_json("Animations/Props/ResultShow.json", {"length": 1.9, "loop": False, "curves": [
        {"path": "Label", "property": p, "keys": pop} for p in ("scale.x", "scale.y")] + [
        {"path": "Label", "property": "position.y", "keys": [[0, 0], [1.9, 0.6]]}]})
    write_json("Animations/Props/ResultLabel.json", {"layers": [
        {"name": "Base", "defaultState": "idle", "states": [
            {"name": "idle", "clip": "Animations/Props/ResultIdle"},
            {"name": "showResult", "clip": "Animations/Props/ResultShow", "loop": False}]}]})
    # The giant swings the cage to and fro.
    write_json("Animations/Props/GiantSwing.json", {"length": 3.0, "loop": True, "curves": [
        {"path": "Arm", "property": "rotation.z",
         "keys": [[0, 180], [0.75, 196], [2.25, 164], [3.0, 180]]}]})
    write_json("Animations/Props/Giant.json", {"layers": [
        {"name": "Base", "defaultState": "swing", "states": [
            {"name": "swing", "clip": "Animations/Props/GiantSwing"}]}]})


# ---- templates ----

def flames(order):
    return {"type": "ParticleSystem", "sortingOrder": order, "looping": True, "duration": 1,
            "rateOverTime": 14, "startLifetime": {"min": 0.3, "max": 0.5},
            "startSize": {"min": 0.16, "max": 0.3}, "startSpeed": {"min": 0.3, "max": 0.9},
            "startRotation": {"min": -15, "max": 15}, "gravityModifier": -0.35,
            "endSizeFactor": 0.25, "sprite": "Sprites/Props/Flame",
            "shape": {"shape": "circle", "radius": 0.07}, "maxParticles": 16,
            "colorOverLifetime": [{"time": 0, "color": [1, 1, 0.8, 1]},
                                  {"time": 0.5, "color": [1, 0.7, 0.3, 0.9]},
                                  {"time": 1, "color": [0.9, 0.2, 0.1, 0]}]}


def fire_template():
    # The fire a burning limb carries (water finds it by its marker), and the flames that lick
    # along a burning ring (which water leaves alone).
    template("Fire", node("Fire", None, [{"type": "FireFX"}, flames(60)]))
    template("RingFlame", node("RingFlame", None, [flames(45)]))


def dart_board():
    spaces = [{"dstFromCentre": d, "scoreAmount": points, "color": rgba(colour)}
              for d, points, colour in SCORE_SPACES]
    template("DartBoard", node("DartBoard", None, [
        box((0.2, 2 * BOARD_RADIUS, 4)),
        {"type": "BowTarget", "checkCollider": "#board", "overlayBowTargetPart": "#front",
         "scoreText": "#label", "scoreCanvasAnimation": "#result", "centrePoint": "#centre",
         "scoreSpaces": spaces, "connectionMask": bit(STICKMAN),
         "connectionVelocityThreshold": 30}], [
        art("Board", "DartBoard", -20),
        art("Front", "DartBoardFront", 40, id="front"),
        node("Centre", (0, 0, 0), id="centre"),
        art("Easel", "Easel", -25, (0.1, -2.5, 0)),
        result_label("", (0, 1.7, 0), rgba(NAVY))], id="board", layer=PROPS))


def football():
    template("Football", node("SoccerBall", None, [
        body(0.45, kinematic=True, angularDrag=0.3),
        {"type": "SphereCollider", "radius": 0.35, "bounciness": 0.55, "friction": 0.5},
        {"type": "SoccerBall", "ballRB": "#ball", "activateMask": bit(STICKMAN),
         "activationDelay": 0, "focusCameraAfterActivate": True, "triggerCollider": "#reach"}], [
        node("Reach", None, [{"type": "SphereCollider", "radius": 0.9, "isTrigger": True}],
             id="reach", layer=PROPS),
        art("Art", "Football", 10)], id="ball", layer=PROPS))
    # The goal's mouth faces left; the ball entering the trigger inside scores.
    template("SoccerGoal", node("SoccerGoal", None, None, [
        art("Frame", "Goal", -15),
        node("Crossbar", None, [box((2.1, 0.12, 4), (1.05, 2.44, 0))], layer=GROUND),
        node("Net", None, [box((0.1, 2.4, 4), (2.48, 1.2, 0), bounciness=0.1)], layer=GROUND),
        node("Mouth", None, [box((1.9, 2.2, 4), (1.3, 1.15, 0), trigger=True),
                             {"type": "SoccerGoals", "goalCanvasAnimation": "#result"}]),
        result_label("GOAL!", (1.2, 3.2, 0), rgba(RED))]))


def hoop(name, pole, backboard, rim_tip, basket, label):
    """A hoop reaching left from its pole: (size, centre) of the pole, the backboard, the rim's
    tip and the basket's trigger under the rim, measured off the art; the label above it."""
    def part(part_name, shape, **extra):
        return node(part_name, None, [box(shape[0], shape[1], **extra)], layer=GROUND)
    template(name, node(name, None, None, [
        art("Art", name, -15),
        part("Pole", pole), part("Backboard", backboard),
        part("RimTip", rim_tip, bounciness=0.3),
        node("Basket", None, [box(*basket, trigger=True),
                              {"type": "BasketballRing", "activateMask": bit(STICKMAN),
                               "goalCanvasAnimation": "#result"}]),
        result_label(*label)]))


def hoops():
    hoop("BasketballHoop", ((0.22, 4.0, 4), (-0.33, 2.0, 0)), ((0.36, 1.6, 4), (-0.62, 3.8, 0)),
         ((0.14, 0.14, 4), (-2.33, 3.41, 0)), ((1.2, 0.4, 4), (-1.6, 3.05, 0)),
         ("SCORE!", (-1.6, 5.1, 0), rgba(ORANGE)))
    hoop("SlamDunkHoop", ((0.26, 5.6, 4), (-0.01, 2.8, 0)), ((0.44, 2.3, 4), (-0.41, 4.85, 0)),
         ((0.2, 0.2, 4), (-3.21, 4.5, 0)), ((2.0, 0.5, 4), (-1.95, 4.1, 0)),
         ("SLAM DUNK!", (-1.9, 6.5, 0), rgba(RED)))


RING_COLOURS = {"frontDefaultColor": rgba(BLUE), "backDefaultColor": rgba(NAVY),
                "frontActivatedColor": rgba(YELLOW), "backActivatedColor": rgba(ORANGE)}
FIRE_RING_COLOURS = {"frontDefaultColor": rgba(RED), "backDefaultColor": rgba("#9d0208"),
                     "frontActivatedColor": rgba(YELLOW), "backActivatedColor": rgba(ORANGE)}


def rings():
    def ring(name, kind, colours, extra_fields, extra_children):
        fields = {"type": kind, "front": "#front", "back": "#back",
                  "activationMask": bit(STICKMAN)}
        fields.update(colours)
        fields.update(extra_fields)
        template(name, node(name, None, [box((0.3, 2.3, 4), trigger=True), fields], [
            art("Back", "RingBack", -20, color=colours["backDefaultColor"], id="back"),
            art("Front", "RingFront", 40, color=colours["frontDefaultColor"], id="front")] +
            extra_children, layer=PROPS))
    ring("Ring", "SimpleRing", RING_COLOURS, {}, [])
    # Flames lick along the burning ring.
    tongues = [{"template": "Templates/Props/RingFlame", "name": f"Flame{i}",
               "position": [round(0.3 * math.sin(a), 3), round(1.25 * math.cos(a), 3), 0]}
              for i, a in enumerate([k * math.pi / 4 for k in range(8)])]
    ring("FireRing", "FiredRing", FIRE_RING_COLOURS,
         {"fireParticlesCount": 3, "fireParticleTemplate": {"template": "Templates/Props/Fire"}},
         tongues)


def barrel():
    template("ExplosiveBarrel", node("ExplosiveBarrel", None, [
        body(4.0, angularDrag=0.5),
        box((0.78, 1.08, 0.8), friction=0.7),
        {"type": "ExplosiveBarrel", "explosionDamage": 40, "explosionForce": 2,
         "explosionRadius": 4, "explosionChainRadius": 3, "explosionUpwardsModifier": 0.5,
         "explosionMask": bit(STICKMAN, PROPS), "explosionBlockMask": bit(GROUND),
         "explosionStartMask": bit(STICKMAN, PROPS), "minRelativeVelocity": 5}], [
        art("Art", "Barrel", 5)], layer=PROPS))


PISTON_REACH = 3.0


def piston():
    # Points up from its base; turn the placed piston to aim it. The head's slide joint runs
    # along the piston's Y axis; the rod is drawn along its own X, turned to point up. The rod is
    # only drawn: the head and the base are what things hit.
    template("Piston", node("Piston", None, [
        {"type": "Piston", "startExtensionLength": 0, "targetExtensionLength": PISTON_REACH,
         "extensionForce": 2500, "extensionSmooth": 120, "extensionUseDelay": 0.5,
         "activateOnCollision": True, "autoReturnAfterExtension": True, "autoReturnDelay": 3,
         "pistonHead": "#head", "pistonBase": "#base", "pistonJoint": "#head",
         "pistonHeadCollider": "#head", "pistonBaseCollider": "#base", "pistonRodT": "#rod", "pistonBaseT": "#base",
         "pistonHeadT": "#head"}], [
        node("Base", None, [body(50, kinematic=True), box((1.2, 0.6, 1))],
             [art("Art", "PistonBase", 6)], id="base", layer=GROUND),
        node("Rod", None, None, [art("Art", "PistonRod", 4)], id="rod", rotation=90),
        node("Head", (0, 0.45, 0), [
            body(5, useGravity=False, angularDrag=1),
            box((1.4, 0.3, 1), friction=0.8),
            {"type": "ConfigurableJoint", "connectedBody": "#base", "axis": [1, 0, 0],
             "secondaryAxis": [0, 1, 0], "xMotion": "locked", "yMotion": "free",
             "zMotion": "locked", "angularXMotion": "locked", "angularYMotion": "locked",
             "angularZMotion": "locked"},
            {"type": "ColliderEventSender", "eventType": "reusable",
             "collisionMask": bit(STICKMAN, PROPS),
             "collisionEvent": [{"target": "#piston", "method": "OnPistonHeadCollision"}]}],
             [art("Art", "PistonHead", 7)], id="head", layer=PROPS)], id="piston"))


def speed_up():
    arrows = [art(f"Arrow{i}", "SpeedArrow", -14, (round(-1.125 + 0.75 * i, 3), 0, 0),
                  id=f"arrow{i}") for i in range(4)]
    template("SpeedUp", node("SpeedUp", None, [
        {"type": "SpeedUp", "force": 35, "maxRbVelocityMagnitude": 20,
         "forceMode": "acceleration", "forceMask": bit(STICKMAN, PROPS), "arrowsCount": 4,
         "arrowsSpacing": 0.75, "zoneCollider": "#zone", "arrows": [f"#arrow{i}" for i in range(4)],
         "arrowColor1": [1, 1, 1, 0.35], "arrowColor2": rgba(YELLOW), "animationSpeed": 0.2,
         "animationRepeatDelay": 1}], [
        node("Zone", None, [box((1, 1, 1), trigger=True)],
             [art("Strip", "SpeedStrip", -15)], id="zone", scale=[6, 1.6, 4])] + arrows))


def giant():
    shoulder = (0.1, 4.2)
    hand = (shoulder[0] - 1.87, shoulder[1])
    hinge = 1.45  # above the cage's centre
    cage_centre = (hand[0], hand[1] - hinge)
    template("GiantWithCage", node("GiantWithCage", None, [
        {"type": "Animator", "controller": "Animations/Props/Giant"}], [
        art("Body", "Giant", -30),
        node("Arm", (*shoulder, 0), None, [
            art("Art", "GiantArm", -29), node("Hand", (1.87, 0, 0), id="hand")],
             rotation=180),
        node("Anchor", (*hand, 0), [body(1, kinematic=True)], id="anchor"),
        node("Cage", (*cage_centre, 0), [
            body(20, angularDrag=2),
            {"type": "HingeJoint", "connectedBody": "#anchor", "anchor": [0, hinge, 0],
             "axis": [0, 0, 1], "autoConfigureConnectedAnchor": True},
            {"type": "GiantCage", "cageAnchorTarget": "#hand", "cageAnchor": "#anchor",
             "anchorPosOffset": [0, 0, 0], "stickmanMask": bit(STICKMAN), "cageDoor": "#door",
             "animSpeed": 1, "startLocRotation": -90, "endLocRotation": 0,
             "giantStickmanAnim": "#giant"}], [
            art("Art", "Cage", -18),
            art("Chain", "Chain", -19, (0, 1.2, 0), scale=[1, 0.25, 1]),
            node("Floor", None, [box((2.5, 0.16, 2), (0, -1.17, 0))]),
            node("Roof", None, [box((2.5, 0.16, 2), (0, 1.17, 0))]),
            node("Back", None, [box((0.16, 2.5, 2), (1.17, 0, 0))]),
            node("Door", (-1.17, 1.2, 0), [box((0.16, 2.35, 2), (0, -1.18, 0))],
                 [art("Art", "CageDoor", 30)], id="door", rotation=-90),
            node("Inside", None, [box((1.7, 1.8, 2), (0.15, -0.05, 0), trigger=True)])],
             id="cage", layer=PROPS)], id="giant"))


def small_props():
    template("BowlingPin", node("BowlingPin", None, [
        body(1.5, angularDrag=0.2),
        {"type": "CapsuleCollider", "radius": 0.2, "height": 1.3, "center": [0, 0.65, 0],
         "direction": 1, "friction": 0.5}], [art("Art", "BowlingPin", 5)], layer=PROPS))
    template("Healthbar", node("Healthbar", None, None, [
        art("Back", "HealthbarBack", 150, scale=[1.6, 1, 1], id="back"),
        node("Bar", None, [
            {"type": "SpriteRenderer", "sprite": "Sprites/Props/HealthbarFill",
             "sortingOrder": 151, "color": rgba(GREEN)},
            {"type": "WorldHealthbar", "healthbarBackground": "#back",
             "aboveSpriteRenderer": "#bar", "belowSpriteRenderer": "#back",
             "followOffset": [0, 1.0, 0], "smoothTime": 0.3, "percistence": 0.01}],
             id="bar", scale=[1.6, 1, 1])]))
    template("ConveyorBelt", node("ConveyorBelt", None, [box((6.0, 0.4, 2), (0, 0, 0),
                                                             friction=1.0)], [
        art("Frame", "BeltFrame", -12, scale=[6.3, 1, 1]),
        node("Belt", (-3.0, -0.16, 0), [
            {"type": "MeshRenderer", "sortingOrder": -11, "grid": {"size": [6.0, 0.32]},
             "material": {"mainTexture": "Sprites/Props/BeltStripes", "mainTextureScale": [12, 1]}},
            {"type": "MoveTexture", "speed": 0.8}])], layer=GROUND))
    template("PressurePlate", node("PressurePlate", None, [
        box((1.2, 0.24, 2), (0, 0.12, 0)),
        {"type": "ColliderEventSender", "eventType": "single", "collisionMask": bit(STICKMAN)}],
        [art("Art", "Plate", 5)], layer=PROPS))


def pyramid_stickman():
    """The stickman of the pyramid: the game's stickman with its limbs on the pyramid layer and
    the unit that freezes it until it is touched."""
    with open(os.path.join(CONTENT, "Templates/Stickman/Stickman.json")) as f:
        stickman = json.load(f)["object"]
    stickman = copy.deepcopy(stickman)
    stickman["name"] = "PyramidStickman"

    def relayer(o):
        if o.get("layer") == STICKMAN:
            o["layer"] = PYRAMID
        for child in o.get("children", []):
            relayer(child)
    relayer(stickman)
    stickman["components"].append({
        "type": "StickmanPyramidUnit", "player": "#stickman", "physics": "#ragdoll",
        "activateMask": bit(STICKMAN, PROPS)})
    template("PyramidStickman", stickman)


def templates():
    fire_template()
    dart_board()
    football()
    hoops()
    rings()
    barrel()
    piston()
    speed_up()
    giant()
    small_props()
    pyramid_stickman()


# ---- test scenes ----

STICKMAN_TEMPLATE = {"template": "Templates/Stickman/Stickman"}
# The stickman's root stands at its feet; its pelvis (spine0, the pivot of a throw) is this high.
PELVIS = 0.95


def ground(left, right, top=0.0):
    width = right - left
    centre = (left + right) / 2
    return node("Ground", (centre, top - 1, 0), [box((width, 2, 4), friction=0.8)],
                [art("Art", "Floor", -100, (0, 1, 0), scale=[width, 2, 1])], layer=GROUND)


def wall(name, centre, size):
    return node(name, (*centre, 0), [box((*size, 4), friction=0.8)],
                [art("Art", "Wall", -60, scale=[*size, 1])], layer=GROUND)


def camera(centre, size, colour="#bde0fe"):
    return node("Camera", (*centre, -10), [
        {"type": "Camera", "orthographicSize": size, "backgroundColor": colour}])


def director(spawn=None, velocity=(0, 0, 0), angle=0.0, delay=0.0):
    fields = {"type": "PropsSceneDirector", "launchVelocity": list(velocity),
              "launchAngle": angle, "launchDelay": delay}
    if spawn is not None:
        fields["stickmanTemplate"] = STICKMAN_TEMPLATE
        fields["spawnPosition"] = list(spawn)
    return node("Director", None, [fields])


def goal(kind, name, reward, text, **fields):
    manager = {"type": kind, "goal": {"goalName": name, "goalReward": reward,
                                      "goalDisplayName": text}}
    manager.update(fields)
    return node("Goal", None, [manager])


def scene(name, objects):
    write_json(f"Scenes/props-{name}.json", {"name": f"props-{name}", "objects": objects})


def ballistic(start, velocity, t):
    return (start[0] + velocity[0] * t, start[1] + velocity[1] * t - 0.5 * GRAVITY * t * t)


def scenes():
    # Dart board: the stickman flies head first at the board, its torso just under the bull.
    board = (8.0, 2.5)
    scene("dartboard", [
        director((4.5, board[1] - 0.1 - PELVIS + 0.03, 0), (35, 0, 0), -90, 0.6),
        goal("LevelGoalManager", "BullseyeGoal", 150, "Hit the bullseye"),
        ground(-10, 30),
        place("DartBoard", (*board, 0)),
        camera((6.5, 2.4), 3.2)])
    # Football: the stickman runs into the ball on its tee and knocks it into the goal.
    scene("football", [
        director((2.0, 0, 0), (16, 3.5, 0), 0, 0.3),
        goal("LevelGoalManager", "FootballGoal", 150, "Score a goal"),
        ground(-10, 40),
        node("Tee", (6.0, 0, 0), [box((0.4, 0.4, 2), (0, 0.2, 0))], [art("Art", "Tee", 2)],
             layer=GROUND),
        place("Football", (6.0, 0.75, 0)),
        place("SoccerGoal", (13.0, 0, 0)),
        camera((8.5, 2.6), 4.2)])
    # Basketball: the stickman dives through the hoop.
    hoop_x = 10.0
    scene("hoop", [
        director((2.0, 2.0, 0), (5.9, 6.4, 0), 0, 0.3),
        goal("LevelGoalManager", "BasketGoal", 150, "Score a basket"),
        ground(-10, 30),
        place("BasketballHoop", (hoop_x, 0, 0)),
        camera((6.5, 3.3), 4.0)])
    scene("slamdunk", [
        director((1.5, 2.0, 0), (7.7, 7.6, 0), 0, 0.3),
        goal("LevelGoalManager", "DunkGoal", 200, "Slam dunk"),
        ground(-10, 30),
        place("SlamDunkHoop", (12.0, 0, 0)),
        camera((7.0, 3.9), 4.6)])
    # Rings: three rings on the stickman's flight, the middle one burning.
    start, v = (1.5, 1.6 + PELVIS), (14.0, 8.0)
    ring_at = [ballistic(start, v, t) for t in (0.3, 0.55, 0.8)]
    scene("rings", [
        director((start[0], start[1] - PELVIS, 0), (*v, 0), -90, 0.3),
        goal("Level5GoalManager", "RingsGoal", 150, "Fly through every ring"),
        ground(-10, 40),
        place("Ring", (round(ring_at[0][0], 2), round(ring_at[0][1], 2), 0), name="Ring A"),
        place("FireRing", (round(ring_at[1][0], 2), round(ring_at[1][1], 2), 0),
              name="Fire Ring"),
        place("Ring", (round(ring_at[2][0], 2), round(ring_at[2][1], 2), 0), name="Ring B"),
        camera((8.5, 3.2), 4.4)])
    # Fire: the stickman catches fire in a burning ring, lands on a stickman that catches it in
    # turn, and rolls on into water that puts its own flames out.
    spread = {"type": "FireSpreadable", "fireParticlesCount": 4,
              "fireParticleTemplate": {"template": "Templates/Props/Fire"}}
    scene("fire", [
        director((1.0, 1.2, 0), (7, 3.15, 0), -90, 0.3),
        ground(-10, 40),
        place("FireRing", (4.0, 2.6, 0), name="Fire Ring"),
        dict(STICKMAN_TEMPLATE, name="Victim", id="victim", position=[8.0, 0, 0],
             components=[dict(spread, player="#victim")]),
        node("Water", (13.5, 0.6, 0), [box((1, 1, 1), trigger=True), {"type": "Level10Water"}],
             [art("Art", "Pool", 50)], scale=[6, 1.2, 4], tag="Water"),
        camera((8.0, 2.2), 4.0)])
    # Barrels: a stack the stickman crashes into, another behind a wall exactly 3 from the
    # stack's last barrel: shielded from the blast and too far for the chain.
    barrels = [(8.0, 0.55), (9.0, 0.55), (10.0, 0.55), (8.5, 1.64), (9.5, 1.64), (14.0, 0.55)]
    scene("barrels", [
        director((2.0, 0.3, 0), (20, 2, 0), -90, 0.3),
        ground(-10, 40),
        wall("Blast Wall", (11.5, 1.5), (0.4, 3.0))] +
        [place("ExplosiveBarrel", (x, y, 0), name=f"Barrel {i}")
         for i, (x, y) in enumerate(barrels)] + [
        camera((8.0, 2.4), 4.2)])
    # Pistons: one punching up from the floor under the falling stickman, one out of a wall.
    scene("piston", [
        director((6.0, 3.0, 0), (0, -1, 0), 0, 0.8),
        ground(-10, 40),
        place("Piston", (6.0, 0.3, 0), name="Floor Piston"),
        wall("Piston Wall", (14.5, 3.0), (1.0, 6.0)),
        place("Piston", (13.7, 1.5, 0), name="Wall Piston", rotation=90),
        camera((8.5, 3.6), 4.6)])
    # Speed-up zone: a slow slide across the zone leaves it fast.
    scene("speedup", [
        director((1.0, 0.2, 0), (6, 0.5, 0), -90, 0.3),
        ground(-10, 60),
        place("SpeedUp", (7.0, 0.8, 0)),
        node("Crate", (2.6, 0.3, 0), [body(2), box((0.6, 0.6, 0.6), friction=0.05)],
             [art("Art", "Wall", 3, scale=[0.6, 0.6, 1])], layer=PROPS),
        camera((8.0, 2.4), 4.2)])
    # The giant: the stickman flies into the swinging cage, which locks it in.
    scene("giant", [
        director((1.5, 1.0, 0), (12.5, 6.5, 0), -90, 0.3),
        goal("LevelGoalManager", "CageGoal", 200, "Get caught in the cage"),
        ground(-10, 40),
        place("GiantWithCage", (10.0, 0, 0)),
        camera((7.0, 3.6), 4.4)])
    # Bowling: six pins along the lane; the goal is every pin knocked off its spot.
    pins = [(10.0 + 0.7 * i, 0.0) for i in range(6)]
    scene("bowling", [
        director((2.0, -0.25, 0), (24, 0.8, 0), -90, 0.3),
        goal("Level13GoalManager", "BowlingGoal", 150, "Knock every pin over",
             pins=[f"#pin{i}" for i in range(len(pins))]),
        ground(-10, 40),
        node("Lane", (11.5, 0, 0), None, [art("Art", "Lane", -90, scale=[14, 1, 1])])] +
        [place("BowlingPin", (x, y, 0), name=f"Pin {i}", id=f"pin{i}")
         for i, (x, y) in enumerate(pins)] + [
        camera((9.0, 2.0), 3.6)])
    # The pyramid: fifteen stickmen, five rows on each other's shoulders, frozen until touched.
    units = []
    for row, count in enumerate((5, 4, 3, 2, 1)):
        for k in range(count):
            units.append((round(10.0 + 0.8 * (k - (count - 1) / 2), 3), round(1.6 * row, 3)))
    scene("pyramid", [
        director((2.0, 0.6, 0), (18, 3.5, 0), -90, 0.3),
        node("Pyramid", None, [{"type": "PyramidLevelController",
                                "targets": [f"#unit{i}" for i in range(len(units))]}]),
        ground(-10, 40)] +
        [place("PyramidStickman", (x, y, 0), name=f"Unit {i}", id=f"unit{i}")
         for i, (x, y) in enumerate(units)] + [
        camera((8.5, 4.4), 5.0)])
    # Gadgets: a plate that sets off a piston and drains the sand bag's health bar, a conveyor
    # belt, and a health bar floating over the bag.
    scene("gadgets", [
        director((2.0, 0.6, 0), (9, 2, 0), -90, 0.3),
        ground(-10, 40),
        place("ConveyorBelt", (4.5, 0.2, 0)),
        place("PressurePlate", (9.0, 0, 0), id="plate", overrides={"": {"ColliderEventSender": {
            "collisionEvent": [{"target": "#piston", "method": "StartUse"},
                               {"target": "Healthbar/Bar", "method": "SetValue",
                                "argument": 0.25}]}}}),
        place("Piston", (11.0, 0.3, 0), id="piston"),
        node("SandBag", (14.0, 3.2, 0), None, [art("Art", "SandBag", 0)], id="bag"),
        place("Healthbar", (14.0, 4.0, 0), name="Healthbar", overrides={"Bar": {
            "WorldHealthbar": {"followTarget": "#bag"}}}),
        camera((9.0, 2.6), 4.2)])
    head_on()


def head_on():
    """Level 0 with a second vehicle coming the other way, which starts at the player's first
    gas."""
    level = make_level0.level0()
    level["name"] = "props-headon"
    level["objects"].append({"template": "Vehicles/Car", "name": "Oncoming Car", "id": "oncoming",
                             "position": [70, 0.6, 0], "rotation": [0, 180, 0]})
    level["objects"].append(node("HeadOn", None, [
        {"type": "Level19Controller", "targetVehicle": "#oncoming"}]))
    level["objects"].append(director())
    write_json("Scenes/props-headon.json", level)


def main():
    draw_art()
    animations()
    templates()
    scenes()


if __name__ == "__main__":
    main()
