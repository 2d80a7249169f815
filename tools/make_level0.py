#!/usr/bin/env python3
"""Writes level 0 (content/Scenes/Level0.json) and the flat vector art every level shares
(content/Sprites/Level: the ramp, barrier, arrow, flags, showroom and level 0's own look), on the
pieces of tools/levelkit.py; tools/make_menu.py builds the main menu on top of it and
tools/make_levels.py the other levels. Edit this script and run it again rather than the JSON."""
import levelkit  # noqa: E402  (tools/levelkit.py: what every level scene is built from)
from levelkit import PPU, SLOPE_RUN, SLOPE_TOP, profile, sprite, write  # noqa: F401
from levelkit import parallax  # noqa: F401  (the main menu's sky uses level 0's)

# The level's goal: fly this far past the barrier. A marker stands on the ground there.
GOAL_DISTANCE = 18
BARRIER_X = levelkit.BARRIER_X


def art():
    levelkit.look_art(levelkit.LOOK)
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


def goal_marker(distance):
    """A post with a pennant at the goal distance past the barrier, its distance written on it."""
    return {"name": "Goal Marker", "position": [BARRIER_X + distance, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Level/GoalMarker", "sortingOrder": -34}],
        "children": [{"name": "Label", "position": [0, 2.55, 0], "components": [
            {"type": "TextMesh", "text": f"{distance} m", "fontSize": 48,
             "characterSize": 0.009, "color": "#1d3557", "sortingOrder": -33}]}]}


# Level 0: the ramp, the track and a distance to fly; everything else is the kit's defaults.
LEVEL = {
    "index": 0,
    "scene": "Level0",
    "goal": {"manager": "Level0GoalManager", "object": "Level0Goal", "name": "Level0Goal",
             "reward": 100, "text": f"Fly {GOAL_DISTANCE} m",
             "fields": {"targetDistance": GOAL_DISTANCE}},
    "props": [goal_marker(GOAL_DISTANCE)],
}


def level0():
    return levelkit.scene(LEVEL)


def main():
    art()
    showroom_art()
    levelkit.write_scene("Level0", level0())


if __name__ == "__main__":
    main()
