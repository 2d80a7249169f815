#!/usr/bin/env python3
"""Writes the level scene's interface templates: content/UI/InGameCanvas.json (the in-game
interface under its window manager), content/UI/DialogWindow.json (the modal message box) and
content/UI/Ads.json (the advertising services with the built-in network's placeholder view).

The layout is made for a 16:9 phone held in landscape, 1280 x 720 canvas units. The canvas
expands to at least that in both directions, so a wider screen (up to 21:9) adds room at the
sides and a squarer one (down to 4:3) adds room above and below; nothing is ever cut off.
Every control keeps at least 40 units from the screen's edges (inside the safe area), and the
thumb controls are large: gas bottom right, the dismount control bottom left, so both can be
held at once.

Run from the repository root: python3 tools/make_ingame_ui.py
"""
import json
import os

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "content", "UI")

NAVY = "#1d3557"
CREAM = "#f1faee"
TEAL = "#2a9d8f"
RED = "#e63946"
YELLOW = "#ffb703"
SKY = "#a8dadc"
SHADE = [0, 0, 0, 0.5]

LEVEL_NAMES = ["First blood", "Boxes", "Basketball", "Pyramid", "Stickman wall", "Football",
               "Kamikaze", "Darts", "Rings", "Puppets", "Burning Rings", "Burn!", "Slam dunk",
               "Bowling", "Yacht", "Knockdown", "Cage", "Evilface", "Maze", "Crash"]
LEVEL_SPACING = 150
LEVEL_PRICES = [0, 300, 600, 1000, 1500, 2000, 2500, 3000, 4000, 5000, 6000, 7000, 8000, 9000,
                10000, 12000, 14000, 16000, 18000, 20000]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0)):
    return rect((0, 0), (0, 0), (-2 * inset[0], -2 * inset[1]), anchor_max=(1, 1))


def el(name, transform, components=(), children=(), id=None, active=True):
    node = {"name": name}
    if id:
        node["id"] = id
    if not active:
        node["active"] = False
    node["components"] = [transform] + list(components)
    if children:
        node["children"] = list(children)
    return node


def image(sprite=None, color="#ffffff", sliced=False, raycast=True):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = "Sprites/UI/" + sprite
    if sliced:
        c["imageType"] = "sliced"
    return c


def text(value, size, color=NAVY, align="middle_center"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color,
            "alignment": align, "raycastTarget": False}


def label(name, value, size, color, transform, align="middle_center", id=None):
    return el(name, transform, [text(value, size, color, align)], id=id)


def icon(sprite, transform, color="#ffffff", name="Icon", id=None, active=True):
    return el(name, transform, [image(sprite, color, raycast=False)], id=id, active=active)


def bind(target, **messages):
    return dict({"type": "ControlBinding", "target": target}, **messages)


def button(name, transform, background, color, message, target="#ingame", children=(), id=None,
           active=True, custom=False, **more):
    sliced = background != "Circle"
    control = {"type": "CustomButton"} if custom else {"type": "Button"}
    messages = dict(more)
    if message:
        messages["onClick"] = message
    components = [image(background, color, sliced=sliced), control]
    if messages:
        components.append(bind(target, **messages))
    return el(name, transform, components, children, id=id, active=active)


def round_button(name, anchor, pos, size, color, sprite, message, caption=None, target="#ingame",
                 id=None, icon_color=CREAM):
    kids = [icon(sprite, rect(pos=(0, 8 if caption else 0), size=(size * 0.5, size * 0.5)),
                 icon_color)]
    if caption:
        kids.append(label("Caption", caption, 22, icon_color,
                          rect(pos=(0, -size * 0.33), size=(size, 30))))
    return button(name, rect(anchor, pos, (size, size)), "Circle", color, message, target, kids,
                  id=id)


def wide_button(name, pos, size, color, sprite, caption, message, id=None, ink=CREAM):
    return button(name, rect(pos=pos, size=size), "Button", color, message, children=[
        icon(sprite, rect((0, 0.5), (size[1] * 0.55, 0), (size[1] * 0.5, size[1] * 0.5)), ink),
        label("Caption", caption, 34, ink, rect(pos=(size[1] * 0.3, 0),
                                                   size=(size[0] - size[1], size[1])))], id=id)


def slider(name, pos, id, message):
    return el(name, rect(pos=pos, size=(440, 56)), [
        {"type": "Slider", "fillRect": "#" + id + "Fill", "handleRect": "#" + id + "Handle",
         "targetGraphic": "#" + id + "Handle"},
        bind("#ingame", onValueChanged=message)], [
        el("Background", rect((0, 0.5), (0, 0), (0, 28), anchor_max=(1, 0.5)),
           [image("Track", SKY, sliced=True)]),
        el("Fill Area", rect((0, 0.5), (0, 0), (-28, 28), anchor_max=(1, 0.5)), [], [
            el("Fill", rect((0, 0), (0, 0), (28, 0), anchor_max=(0.5, 1)),
               [image("Track", TEAL, sliced=True, raycast=False)], id=id + "Fill")]),
        el("Handle Slide Area", stretch((28, 0)), [], [
            el("Handle", rect((0.5, 0.5), (0, 0), (64, 64)), [image("Circle", NAVY)],
               id=id + "Handle")])], id=id)


def level_button(i):
    # Centred on the panel's left edge plus its place on the strip: the panel at anchored x 0
    # centres the first level (the snap counts on it).
    return el("Level " + str(i), rect((0, 0.5), (LEVEL_SPACING * i, 0), (136, 136)), [
        image("Button", SKY, sliced=True), {"type": "Button"},
        {"type": "Animator", "controller": "Animations/UI/LevelButton"},
        {"type": "ScrollButton", "levelID": i, "levelPrice": LEVEL_PRICES[i],
         "levelName": LEVEL_NAMES[i], "lockedGroup": "#level%dLock" % i, "anim": "#level%d" % i,
         "priceText": "#level%dPrice" % i, "levelNameText": "#level%dName" % i},
        {"type": "BtnLevelsClick"}], [
        label("Number", str(i + 1), 56, NAVY, rect(pos=(0, 16), size=(120, 80))),
        # The lock covers the number and shows the price; the name stays readable below it.
        el("Locked", rect((0, 1), (0, -52), (0, 104), anchor_max=(1, 1)),
           [image("Button", NAVY, sliced=True, raycast=False)], [
            icon("Lock", rect(pos=(0, 14), size=(50, 50)), CREAM),
            label("Price", "%d $" % LEVEL_PRICES[i], 24, YELLOW,
                  rect(pos=(0, -30), size=(130, 30)), id="level%dPrice" % i)],
           id="level%dLock" % i),
        el("Name", rect((0, 0), (68, 18), (132, 30)),
           [dict(text(LEVEL_NAMES[i], 15, NAVY), wrap=False)], id="level%dName" % i)],
        id="level%d" % i)


def stat_row(caption, y, value_id):
    # Wide enough for the Russian words ("Время в воздухе:").
    return [el(caption + " Label", rect(pos=(-110, y), size=(340, 44)),
               [dict(text(caption, 30, NAVY, "middle_left"), wrap=False)], id=value_id + "Label"),
            label(caption + " Value", "0", 32, NAVY, rect(pos=(150, y), size=(220, 44)),
                  "middle_right", id=value_id)]


# The results panel's fracture map: a standing stickman of plain bars, one per limb in the order
# of the skeleton's names, coloured by the FractureMap after the run; a crack mark on each limb
# that broke. Right limbs stand on the viewer's left, as on a figure facing the player.
FRACTURE_LIMBS = [  # name, centre, size, sprite
    ("head", (0, 31), (18, 18), "Circle"), ("spine0", (0, -2), (14, 9), None),
    ("spine1", (0, 8), (14, 10), None), ("spine2", (0, 19), (14, 12), None),
    ("rarm1", (-12, 17), (7, 15), None), ("rarm2", (-12, 2), (7, 14), None),
    ("larm1", (12, 17), (7, 15), None), ("larm2", (12, 2), (7, 14), None),
    ("rleg1", (-5, -14), (7, 15), None), ("rleg2", (-5, -28), (7, 13), None),
    ("rleg3", (-9, -37), (14, 6), None), ("lleg1", (5, -14), (7, 15), None),
    ("lleg2", (5, -28), (7, 13), None), ("lleg3", (9, -37), (14, 6), None)]


def fracture_map():
    limbs, marks = [], []
    for name, centre, size, sprite in FRACTURE_LIMBS:
        limbs.append(el(name, rect(pos=centre, size=size),
                        [image(sprite, CREAM, raycast=False)], id="fracture_" + name))
        marks.append(icon("Crack", rect(pos=centre, size=(16, 16)), "#ffffff", name + " Crack",
                          id="crack_" + name, active=False))
    # On a dark card, so that an unhurt limb (cream, as the panel) still shows.
    return el("Fracture Map", rect(pos=(-256, -80), size=(76, 86)), [
        image("Button", NAVY, sliced=True, raycast=False),
        {"type": "FractureMap",
         "limbImages": ["#fracture_" + name for name, _, _, _ in FRACTURE_LIMBS],
         "crackMarks": ["#crack_" + name for name, _, _, _ in FRACTURE_LIMBS]}],
        [el("Limbs", stretch(), [], limbs), el("Cracks", stretch(), [], marks)])


def clip_button(transform=None, prefix="clip"):
    """ "Save clip", on the results and on the replay screen: films the crash of the run into the
    pictures folder; the bar in it fills while the clip is encoded. Hidden where the game has no
    clip saver."""
    return el("Save Clip", transform or rect(pos=(384, -132), size=(84, 84)), [
        image("Circle", TEAL), {"type": "Button"},
        {"type": "ClipSaveButton", "caption": "#%sCaption" % prefix,
         "progressFill": "#%sFill" % prefix, "progressBar": "#%sBar" % prefix, "barWidth": 52},
        bind("#%sSave" % prefix, onClick="SaveClipClick")], [
        icon("Video", rect(pos=(0, 12), size=(38, 38)), CREAM),
        label("Caption", "CLIP", 18, CREAM, rect(pos=(0, -16), size=(84, 24)),
              id=prefix + "Caption"),
        el("Progress", rect(pos=(0, -31), size=(52, 7)), [image("Track", NAVY, sliced=True,
                                                                 raycast=False)], [
            el("Fill", rect((0, 0), (0, 0), (0, 0), pivot=(0, 0.5), anchor_max=(0, 1)),
               [image("Track", YELLOW, sliced=True, raycast=False)], id=prefix + "Fill")],
           id=prefix + "Bar", active=False)], id=prefix + "Save")


def replay_button():
    """The results' "Replay": the replay screen plays the run again. Hidden where the game has no
    replay player."""
    # Beside "Save clip", under the menu button and clear of the level strip below.
    return el("Replay", rect(pos=(476, -132), size=(84, 84)), [
        image("Circle", NAVY), {"type": "Button"},
        bind("#replayScreen", onClick="OpenReplay")], [
        icon("Play", rect(pos=(0, 12), size=(38, 38)), CREAM),
        label("Caption", "REPLAY", 18, CREAM, rect(pos=(0, -18), size=(84, 24)),
              id="replayCaption")], id="replayOpen")


REPLAY_SPEEDS = ["1/16x", "1/8x", "1/4x", "1/2x", "1x", "2x", "4x"]
REPLAY_MARKS = 14  # a fracture at most per limb


def replay_timeline():
    """The scrubber over the whole run, with a crack mark at each fracture's moment (placed by
    the screen); its handle travels inside 28 units of either end, as the marks do."""
    marks = [icon("Crack", rect(pos=(0, 0), size=(30, 30)), RED, "Mark %d" % i,
                  id="replayMark%d" % i, active=False) for i in range(REPLAY_MARKS)]
    return el("Timeline", rect((0, 0.5), (55, 32), (-190, 56), anchor_max=(1, 0.5)), [
        {"type": "Slider", "fillRect": "#replayTimeFill", "handleRect": "#replayTimeHandle",
         "targetGraphic": "#replayTimeHandle"},
        bind("#replayScreen", onValueChanged="Scrub")], [
        el("Background", rect((0, 0.5), (0, 0), (0, 20), anchor_max=(1, 0.5)),
           [image("Track", SKY, sliced=True)]),
        el("Fill Area", rect((0, 0.5), (0, 0), (-28, 20), anchor_max=(1, 0.5)), [], [
            el("Fill", rect((0, 0), (0, 0), (28, 0), anchor_max=(0.5, 1)),
               [image("Track", TEAL, sliced=True, raycast=False)], id="replayTimeFill")]),
        el("Marks", stretch((28, 0)), [], marks),
        el("Handle Slide Area", stretch((28, 0)), [], [
            el("Handle", rect((0.5, 0.5), (0, 0), (48, 48)), [image("Circle", YELLOW)],
               id="replayTimeHandle")])], id="replayTimeline")


def replay_speed_button(i, caption):
    return button("Speed " + caption, rect((0, 0.5), (200 + 104 * i, -36), (96, 48)), "Button",
                  NAVY, "Speed%d" % i, target="#replayScreen", children=[
                      label("Caption", caption, 24, CREAM, stretch())], id="replaySpeed%d" % i)


def replay_screen():
    """The replay screen over the level: the run just finished played again from its start
    (through the game's follow camera; a drag, the wheel or a pinch moves a free camera, a
    double tap gives the follow camera back), pause and play, the speeds, the timeline, "Save
    clip" and the way back to the results. A move to a far moment shows its progress."""
    bar = el("Bar", rect((0, 0), (0, 100), (-80, 160), anchor_max=(1, 0)),
             [image("Button", [0.11, 0.2, 0.34, 0.85], sliced=True)], [
        button("Play Pause", rect((0, 0.5), (75, 0), (110, 110)), "Circle", YELLOW,
               "TogglePause", target="#replayScreen", children=[
                   icon("Play", rect(size=(56, 56)), NAVY, "Play", id="replayPlayIcon",
                        active=False),
                   icon("Pause", rect(size=(56, 56)), NAVY, "Pause", id="replayPauseIcon")]),
        replay_timeline()] + [replay_speed_button(i, c) for i, c in enumerate(REPLAY_SPEEDS)] + [
        label("Time", "0:00.0 / 0:00.0", 30, CREAM, rect((1, 0.5), (-150, -36), (260, 48)),
              "middle_right", id="replayTimeText")])
    seek = el("Seek", rect(pos=(0, 40), size=(440, 120)),
              [image("Panel", CREAM, sliced=True, raycast=False)], [
        label("Caption", "Going to the moment 0%", 30, NAVY, rect(pos=(0, 20), size=(420, 44)),
              id="replaySeekText"),
        el("Progress", rect(pos=(0, -25), size=(300, 16)),
           [image("Track", SKY, sliced=True, raycast=False)], [
            el("Fill", rect((0, 0), (0, 0), (0, 0), pivot=(0, 0.5), anchor_max=(0, 1)),
               [image("Track", TEAL, sliced=True, raycast=False)], id="replaySeekFill")])],
        id="replaySeek", active=False)
    screen = el("Replay Screen", stretch(), [], [
        el("View", stretch(), [image(None, [0, 0, 0, 0]), {"type": "ReplayCameraArea"}]),
        button("Back", rect((0, 1), (165, -70), (250, 84)), "Button", RED, "BackToResults",
               target="#replayScreen", children=[
                   icon("ArrowLeft", rect((0, 0.5), (40, 0), (40, 40)), CREAM),
                   label("Caption", "RESULTS", 28, CREAM, rect(pos=(26, 0), size=(176, 60)),
                         id="replayBackCaption")]),
        el("Title", rect((0.5, 1), (0, -70), (260, 72)), [image("Button", NAVY, sliced=True,
                                                                 raycast=False)], [
            label("Caption", "Replay", 40, CREAM, stretch(), id="replayTitle")]),
        clip_button(rect((1, 1), (-100, -80), (84, 84)), "replayClip"),
        bar, seek], id="replayRoot", active=False)
    return el("Replay", stretch(), [{
        "type": "ReplayScreen", "screenRoot": "#replayRoot", "openButton": "#replayOpen",
        "hiddenWhileOpen": ["#gameEnd", "#levelStrip", "#pauseButton", "#money", "#coinsAnim"],
        "timeline": "#replayTimeline",
        "fractureMarks": ["#replayMark%d" % i for i in range(REPLAY_MARKS)],
        "playIcon": "#replayPlayIcon", "pauseIcon": "#replayPauseIcon",
        "speedButtons": ["#replaySpeed%d" % i for i in range(len(REPLAY_SPEEDS))],
        "speedColor": NAVY, "chosenSpeedColor": TEAL, "timeText": "#replayTimeText",
        "seekGroup": "#replaySeek", "seekFill": "#replaySeekFill", "seekText": "#replaySeekText",
        "seekBarWidth": 300, "openCaption": "#replayCaption", "backCaption": "#replayBackCaption",
        "titleText": "#replayTitle"}], [screen], id="replayScreen")


def write_icon(name, body):
    """A white 64 x 64 icon of the interface, content/Sprites/UI/NAME.svg, with its sprite file."""
    folder = os.path.join(ROOT, "content", "Sprites", "UI")
    with open(os.path.join(folder, name + ".svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" '
                f'viewBox="0 0 64 64">\n  {body}\n</svg>\n')
    with open(os.path.join(folder, name + ".sprite.json"), "w") as f:
        json.dump({"pivot": [0.5, 0.5], "pixelsPerUnit": 100, "svgScale": 2}, f)
        f.write("\n")
    generated.record(os.path.join(folder, name + ".svg"))
    generated.record(os.path.join(folder, name + ".sprite.json"))


def replay_icons():
    """The icons of the fracture map, drawn here."""
    write_icon("Crack", '<path d="M36 2 l-14 22 l12 6 l-16 32 l30 -36 l-12 -6 l12 -18 z" '
                        'fill="#ffffff"/>')


def results_panel():
    rows = []
    for caption, y, vid in [("Air time:", 120, "airTime"), ("Max height:", 75, "maxHeight"),
                            ("Max distance:", 30, "maxDistance"), ("Fractures:", -15, "fractures")]:
        rows += stat_row(caption, y, vid)
    return el("Game End", stretch(), [], [
        el("Results Panel", rect(pos=(0, 50), size=(640, 440)),
           [image("Panel", CREAM, sliced=True, raycast=True)], [
            label("Title", "Race finished!", 46, NAVY, rect(pos=(0, 175), size=(560, 60)),
                  id="raceFinished")] + rows + [
            icon("Coin", rect(pos=(-120, -75), size=(60, 60)), name="Coin"),
            label("Total", "+0 $", 52, TEAL, rect(pos=(40, -75), size=(300, 64)), id="total"),
            el("Goal", rect(pos=(0, -150), size=(580, 64)), [], [
                icon("Check", rect(pos=(-250, 0), size=(56, 56)), TEAL, "Completed",
                     id="goalCompleted", active=False),
                icon("Cross", rect(pos=(-250, 0), size=(56, 56)), RED, "Failed", id="goalFailed",
                     active=False),
                label("Goal Name", "", 32, NAVY, rect(pos=(-40, 0), size=(360, 50)),
                      "middle_left", id="goalText"),
                label("Goal Reward", "", 32, TEAL, rect(pos=(200, 0), size=(160, 50)),
                      "middle_right", id="goalReward")], id="goal", active=False),
            fracture_map()]),
        round_button("Restart", (0.5, 0.5), (430, 130), 130, YELLOW, "Restart", "RestartLevel",
                     "RESTART", icon_color=NAVY),
        round_button("Main Menu", (0.5, 0.5), (430, -20), 130, RED, "Home", "MainMenuClick",
                     "MENU"),
        clip_button(),
        replay_button(),
        button("Double Reward", rect(pos=(-460, 50), size=(210, 170)), "Button", TEAL,
               "btnX2ToDie_Click", children=[
                label("Caption", "x2", 44, CREAM, rect(pos=(0, 52), size=(200, 50))),
                icon("Video", rect(pos=(0, 2), size=(64, 64)), CREAM),
                label("Amount", "+0 $", 34, YELLOW, rect(pos=(0, -52), size=(200, 44)),
                      id="x2Text")], id="x2", active=False)], id="gameEnd", active=False)


def level_strip():
    return el("Level Strip", rect((0, 0), (0, 105), (-80, 150), anchor_max=(1, 0)), [
        image("Button", [0.11, 0.2, 0.34, 0.6], sliced=True),
        {"type": "ScrollRect", "content": "#levelContent", "viewport": "#levelViewport",
         "horizontal": True, "vertical": False, "movementType": "unrestricted"},
        level_strip_snap()], [
        el("Viewport", stretch((8, 0)), [{"type": "RectMask2D"}], [
            level_strip_centre(),
            el("Content", rect((0.5, 0.5), (0, 0), (LEVEL_SPACING * len(LEVEL_NAMES), 150),
                               pivot=(0, 0.5)),
               [], [level_button(i) for i in range(len(LEVEL_NAMES))], id="levelContent")],
           id="levelViewport")], id="levelStrip", active=False)


def level_strip_snap():
    """The strip opens on the level last chosen and, let go, settles with the nearest level in
    the middle, grown a little; the snap itself keeps the panel inside the strip's ends."""
    return {"type": "ScrollSanp", "ScrollPanel": "#levelContent", "_center": "#levelCentre",
            "_RectPanel": "#levelStrip",
            "_Bttn": ["#level%d" % i for i in range(len(LEVEL_NAMES))]}


def level_strip_centre():
    return el("Centre", rect((0.5, 0.5), (0, 0), (4, 4)), [], id="levelCentre")


def preplay():
    return el("Preplay", stretch(), [], [
        button("Gas", rect((1, 0), (-170, 170), (240, 240)), "Circle", YELLOW, None, custom=True,
               children=[icon("Gas", rect(pos=(0, 18), size=(120, 120)), NAVY),
                         label("Caption", "GAS", 34, NAVY, rect(pos=(0, -78), size=(200, 40)))],
               id="gas"),
        round_button("Edit Map", (0, 0), (110, 110), 130, NAVY, "Wrench", "SwitchToMapEditMode",
                     "RAMP", id="editMapButton"),
        round_button("Vehicle Variant", (0, 0), (260, 110), 130, NAVY, "Swap",
                     "SpawnNewVehicleCompositionClick", "SWAP", id="vehicleVariant"),
        el("Shop Buttons", rect((0, 0), (485, 110), (280, 130)), [], [
            round_button("Outfit", (0.5, 0.5), (-75, 0), 130, TEAL, "Shirt", "OpenOutfitWindow",
                         "OUTFIT", target="#manager"),
            round_button("Vehicle Shop", (0.5, 0.5), (75, 0), 130, TEAL, "Car",
                         "OpenVehicleShop", "GARAGE", target="#manager")], id="shopButtons"),
        button("Coins Offer", rect((1, 1), (-170, -150), (260, 76)), "Button", TEAL,
               "GetCoinsForRewarded", target="#manager", children=[
                icon("Video", rect((0, 0.5), (44, 0), (52, 52)), CREAM),
                label("Amount", "500", 36, CREAM, rect(pos=(-8, 0), size=(120, 60)),
                      "middle_right", id="coinsOfferText"),
                icon("Coin", rect((1, 0.5), (-40, 0), (46, 46)), name="Coin")]),
        button("Dismount", rect((0, 0), (170, 170), (240, 240)), "Circle", RED, None,
               custom=True, onPointerDown="DismountPressDown",
               onPointerUp="SelectDismountDirection", children=[
                el("Arrow Root", rect(pos=(0, 10), size=(140, 140)), [], [
                    icon("Arrow", rect(pos=(30, 0), size=(90, 90)), CREAM)], id="dismountArrow"),
                label("Caption", "JUMP", 34, CREAM, rect(pos=(0, -80), size=(200, 40)))],
               id="dismount", active=False)],
        id="preplay")


def distance_readout():
    # Top centre, clear of the pause and restart buttons and of the money: the distance made so
    # far, read at a glance in flight.
    return el("Distance", rect((0.5, 1), (0, -70), (300, 100)), [
        image("Button", NAVY, sliced=True, raycast=False),
        {"type": "DistanceReadout", "valueText": "#distanceValue"}], [
        label("Caption", "DISTANCE", 22, SKY, rect(pos=(0, 30), size=(280, 28))),
        label("Value", "0.0 m", 50, CREAM, rect(pos=(0, -10), size=(280, 64)),
              id="distanceValue")])


def edit_map():
    # Only the ramp height changes the level; the launch distance has no slider of its own.
    return el("Edit Map", stretch(), [], [
        el("Sliders Panel", rect((0.5, 0), (-80, 150), (780, 120)),
           [image("Panel", CREAM, sliced=True)], [
            label("Ramp Label", "Ramp height", 32, NAVY, rect(pos=(-250, 0), size=(240, 50)),
                  "middle_left"),
            slider("Ramp Height", (120, 0), "rampSlider", "OnRampHeightSliderChange")]),
        round_button("Done", (1, 0), (-170, 170), 200, TEAL, "Check", "SwitchBackToPrePlayMode",
                     "DONE")], id="editMap", active=False)


def pause_menu():
    return el("Pause Menu", stretch(), [], [
        el("Shade", stretch(), [image(None, SHADE)]),
        el("Panel", rect(size=(480, 440)), [image("Panel", CREAM, sliced=True)], [
            label("Title", "Paused", 50, NAVY, rect(pos=(0, 150), size=(400, 64))),
            wide_button("Continue", (0, 50), (360, 88), TEAL, "Play", "Continue",
                        "ContinueMenuClick"),
            wide_button("Restart", (0, -55), (360, 88), YELLOW, "Restart", "Restart",
                        "RestartMenuClick", ink=NAVY),
            wide_button("Main Menu", (0, -160), (360, 88), RED, "Home", "Main menu",
                        "MainMenuClick")])], id="menu", active=False)


def rate_me():
    return el("Rate Me", stretch(), [], [
        el("Shade", stretch(), [image(None, SHADE)]),
        el("Panel", rect(pos=(0, 40), size=(560, 300)), [image("Panel", CREAM, sliced=True)], [
            label("Question", "Enjoying the ride? Rate the game!", 36, NAVY,
                  rect(pos=(0, 60), size=(460, 110))),
            wide_button("Rate", (0, -75), (300, 90), TEAL, "Star", "Rate", "RateMe_Click"),
            round_button("Close", (1, 1), (-20, -20), 90, RED, "Cross", "RateMe_Click_X")])],
        id="rateMe", active=False)


def in_game_canvas():
    fields = {
        "type": "InGameCanvas", "gasButton": "#gas", "rampHeightSlider": "#rampSlider", "editMapGroup": "#editMap",
        "preplayGroup": "#preplay", "menuGroup": "#menu", "playGroup": "#play",
        "gameEndGroup": "#gameEnd", "gameRateMe": "#rateMe",
        "vehicleVariantButton": "#vehicleVariant", "dismountButton": "#dismount",
        "editMapButton": "#editMapButton", "outfitMenuButton": "#shopButtons",
        "moneyText": ["#moneyText"], "dismountArrowRoot": "#dismountArrow",
        "minDismountArrowAngle": 0, "maxDismountArrowAngle": 90,
        "airTimeValueText": "#airTime", "maxHeightValueText": "#maxHeight",
        "maxDistanceValueText": "#maxDistance", "fracturesCountValueText": "#fractures",
        "totalMoneyEarnedText": "#total", "raceFinishedText": "#raceFinished",
        "airTimeStatText": "#airTimeLabel", "maxHeightStatText": "#maxHeightLabel",
        "maxDistanceStatText": "#maxDistanceLabel", "fracturesStatText": "#fracturesLabel",
        "goalGroup": "#goal", "levelGoalFailedImage": "#goalFailed",
        "levelGoalCompletedImage": "#goalCompleted", "levelGoalText": "#goalText",
        "levelGoalRewardText": "#goalReward", "UILevelInGame": "#levelStrip",
        "levelsButtons": ["#level%d" % i for i in range(len(LEVEL_NAMES))],
        "rewardedCoinsText": "#coinsAnimText", "rewardedCoinsAnimationRoot": "#coinsAnim",
        "rewaredCoinsText2": "#coinsOfferText", "BtnX2Todie": "#x2", "txtX2Todie": "#x2Text"}
    return el("In Game", stretch(), [fields], [
        # Wide enough for the largest balance ("2147483647 $") on one line.
        el("Money", rect((1, 1), (-235, -60), (390, 76)), [image("Button", NAVY, sliced=True)], [
            icon("Coin", rect((0, 0.5), (44, 0), (54, 54)), name="Coin"),
            label("Amount", "0 $", 36, CREAM, rect(pos=(22, 0), size=(310, 60)), "middle_right",
                  id="moneyText")], id="money"),
        preplay(),
        edit_map(),
        el("Play", stretch(), [], [
            round_button("Restart", (0, 1), (210, -70), 100, YELLOW, "Restart", "RestartLevel",
                         icon_color=NAVY),
            distance_readout()], id="play", active=False),
        results_panel(),
        level_strip(),
        replay_screen(),
        rate_me(),
        el("Coins Animation", rect((0.5, 1), (0, -70), (420, 96)),
           [image("Button", NAVY, sliced=True, raycast=False)], [
            icon("Coin", rect((0, 0.5), (56, 0), (64, 64)), name="Coin"),
            label("Amount", "+0 $", 54, YELLOW, rect(pos=(30, 0), size=(300, 80)),
                  id="coinsAnimText")], id="coinsAnim", active=False),
        round_button("Pause", (0, 1), (90, -70), 100, NAVY, "Pause", "PauseButtonClick",
                     id="pauseButton"),
        pause_menu()], id="ingame")


def canvas_root(name, order, components, children, id=None):
    return el(name, rect(size=(100, 100)), [
        {"type": "Canvas", "sortingOrder": order},
        {"type": "CanvasScaler", "referenceResolution": [1280, 720], "screenMatchMode": "expand"}]
        + components, children, id=id)


def dialog_button(name, pos, id):
    return el("Button " + name, rect(pos=pos, size=(220, 88)),
              [image("Button", "#ffffff", sliced=True), {"type": "Button"}], [
                  label("Label", "", 36, CREAM, stretch(), id=id + "Label")], id=id)


def dialog_window():
    return canvas_root("Dialog Window", 10, [{
        "type": "DialogWindow",
        "singleButtonGroup": {"groupRoot": "#single", "buttons": [
            {"buttonImage": "#okBtn", "buttonText": "#okBtnLabel", "buttonComponent": "#okBtn"}]},
        "doubleButtonGroup": {"groupRoot": "#double", "buttons": [
            {"buttonImage": "#yesBtn", "buttonText": "#yesBtnLabel",
             "buttonComponent": "#yesBtn"},
            {"buttonImage": "#noBtn", "buttonText": "#noBtnLabel", "buttonComponent": "#noBtn"}]},
        "canvasRoot": "#dialogRoot", "rectRoot": "#dialogBox", "dialogText": "#dialogText",
        "defaultYesColor": TEAL, "defaultNoColor": RED, "defaultNeutralColor": NAVY,
        "defaultNotificationButtonSettings": {"buttonText": "OK", "buttonColor": NAVY}}], [
        el("Dialog Root", stretch(), [], [
            el("Shade", stretch(), [image(None, SHADE)]),
            el("Box", rect(size=(560, 320)), [image("Panel", CREAM, sliced=True)], [
                label("Text", "", 44, NAVY, rect(pos=(0, 60), size=(480, 120)), id="dialogText"),
                el("Single", stretch(), [], [dialog_button("OK", (0, -85), "okBtn")], id="single"),
                el("Double", stretch(), [], [dialog_button("Yes", (-130, -85), "yesBtn"),
                                             dialog_button("No", (130, -85), "noBtn")],
                   id="double")], id="dialogBox")], id="dialogRoot", active=False)])


def ads():
    """The advertising services of the process, with the built-in network's placeholder view on
    top of every window: a dark screen, a title, the countdown and a button that skips or closes.
    A level or the menu places this template; the first copy lives on and later ones go."""
    view = canvas_root("Ad Placeholder", 100, [{
        "type": "BuiltInAdView", "root": "#adRoot", "titleText": "#adTitle",
        "countdownText": "#adCountdown", "closeButton": "#adClose", "closeText": "#adCloseLabel",
        "videoSeconds": 3}], [
        el("Ad Root", stretch(), [], [
            el("Screen", stretch(), [image(None, [0.04, 0.07, 0.13, 0.96])]),
            icon("Video", rect(pos=(0, 70), size=(180, 180)), SKY, name="Video"),
            label("Title", "Placeholder video", 56, CREAM, rect(pos=(0, 230), size=(900, 80)),
                  id="adTitle"),
            label("Countdown", "", 40, YELLOW, rect(pos=(0, -80), size=(700, 60)),
                  id="adCountdown"),
            button("Close", rect((1, 1), (-150, -80), (220, 88)), "Button", RED, None,
                   children=[label("Label", "Skip", 36, CREAM, stretch(), id="adCloseLabel")],
                   id="adClose")], id="adRoot", active=False)])
    return {"name": "Ads", "components": [{"type": "AdsManager"}, {"type": "TimeControlAds"}],
            "children": [view]}


def level_button_animations():
    """A locked level stands still; one the balance covers beats its lock, inviting a tap."""
    folder = os.path.join(ROOT, "content", "Animations", "UI")
    os.makedirs(folder, exist_ok=True)
    still = [[0, 1], [1, 1]]
    beat = [[0, 1], [0.15, 1.18], [0.3, 1], [0.9, 1]]
    clips = {
        "LevelButtonIdle": {"length": 1.0, "loop": True, "curves": [
            {"path": "Locked/Icon", "property": p, "keys": still}
            for p in ("scale.x", "scale.y")]},
        "LevelButtonCanPurchase": {"length": 0.9, "loop": True, "curves": [
            {"path": "Locked/Icon", "property": p, "keys": beat}
            for p in ("scale.x", "scale.y")]},
        "LevelButton": {"layers": [{"name": "Lock", "defaultState": "idle", "states": [
            {"name": "idle", "clip": "Animations/UI/LevelButtonIdle"},
            {"name": "canPurchase", "clip": "Animations/UI/LevelButtonCanPurchase"}]}]},
    }
    for name, doc in clips.items():
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        generated.record(os.path.join(folder, name + ".json"))


def write(name, root):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump({"object": root}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    generated.record(os.path.join(OUT, name + ".json"))


def shop_windows():
    """The two shops (tools/make_shops.py writes them) over the in-game interface. Their back
    buttons reach the window manager; a level scene points them at its preview spots."""
    back = {"Back": {"ControlBinding": {"target": "#manager"}}}
    return ({"vehicleShop": "#vehicleShop", "outfitManager": "#outfitShop"},
            [{"template": "UI/VehicleShop", "name": "Vehicle Shop", "id": "vehicleShop",
              "overrides": back},
             {"template": "UI/OutfitShop", "name": "Outfit Shop", "id": "outfitShop",
              "overrides": back}])


def main():
    # The window manager is the root: the shop and coins buttons reach it as "#manager".
    shop_fields, shops = shop_windows()
    write("InGameCanvas", canvas_root("Interface", 0, [
        dict({"type": "CanvasManager", "inGameCanvas": "#ingame"}, **shop_fields)],
        [in_game_canvas()] + shops, id="manager"))
    write("DialogWindow", dialog_window())
    replay_icons()
    write("Ads", ads())
    level_button_animations()


if __name__ == "__main__":
    main()
