#!/usr/bin/env python3
"""Writes the main menu (content/Scenes/MainMenu.json): the live background (level 0's ramp and
track with the menu's game controller, its two vehicles at full motor and its own slow-motion
crash, under a parallax sky), the menu page, the options panel and the level page with the strip
of 20 level buttons that stands in the world above the track.

The camera does not follow the run: it frames the barrier from a fixed place and slides up to the
level strip and back when the pages change. Run from the repository root:
python3 tools/make_menu.py
"""
import copy
import json

import generated  # noqa: F401  (tools/generated.py: the notes beside generated content)
import make_ingame_ui as ui
import make_level0 as level

CAMERA_X = 0.0     # the strip's buttons are centred on world x 0, so the camera stays there
MENU_Y = 8.0       # camera height of the menu page
LEVELS_Y = 27.0    # camera height of the level page, where the strip stands
CAMERA_SIZE = 12.0
BUTTON_SPACING = 4.0
BUTTON_ART = 0.8   # world size of a button's face at scale 1 (the strip scales it up to 4x)
STRIP_ORDER = 600  # the strip draws over the background


def ref(name):
    return "#" + name


def world_text(value, size, color, order, char=0.004, id=None, name="Text", pos=(0, 0)):
    node = {"name": name, "position": [pos[0], pos[1], 0], "components": [
        {"type": "TextMesh", "text": value, "fontSize": size, "characterSize": char,
         "color": color, "sortingOrder": order}]}
    if id:
        node["id"] = id
    return node


def world_sprite(name, sprite, order, scale=1.0, color="#ffffff", pos=(0, 0), id=None,
                 children=()):
    node = {"name": name, "position": [pos[0], pos[1], 0], "scale": [scale, scale, 1],
            "components": [{"type": "SpriteRenderer", "sprite": sprite, "color": color,
                            "sortingOrder": order}]}
    if id:
        node["id"] = id
    if children:
        node["children"] = list(children)
    return node


def level_button(i):
    """One level of the strip: its face and number, the name below, and the lock with the price
    over the face while the level is not bought."""
    ui_scale = BUTTON_ART / 0.64  # the interface button sprite is 0.64 world units across
    return {"name": f"Level {i}", "id": f"menuLevel{i}",
            "position": [BUTTON_SPACING * i, 0, 0], "components": [
                {"type": "Animator", "controller": "Animations/UI/LevelButton"},
                {"type": "ScrollButton", "levelID": i, "levelPrice": ui.LEVEL_PRICES[i],
                 "levelName": ui.LEVEL_NAMES[i], "lockedGroup": ref(f"menuLevel{i}Lock"),
                 "anim": ref(f"menuLevel{i}"), "priceTextMesh": ref(f"menuLevel{i}Price"),
                 "levelNameTextMesh": ref(f"menuLevel{i}Name")}],
            "children": [
                world_sprite("Face", "Sprites/UI/Button", STRIP_ORDER, ui_scale, ui.SKY),
                world_text(str(i + 1), 72, ui.NAVY, STRIP_ORDER + 1, 0.004, pos=(0, 0.05),
                           name="Number"),
                world_text(ui.LEVEL_NAMES[i], 40, ui.NAVY, STRIP_ORDER + 1, 0.005,
                           id=f"menuLevel{i}Name", name="Name", pos=(0, -0.6)),
                {"name": "Locked", "id": f"menuLevel{i}Lock", "children": [
                    world_sprite("Shade", "Sprites/UI/Button", STRIP_ORDER + 2, ui_scale,
                                 ui.NAVY),
                    world_sprite("Icon", "Sprites/UI/Lock", STRIP_ORDER + 3, 0.5,
                                 ui.CREAM, pos=(0, 0.1)),
                    world_text(f"{ui.LEVEL_PRICES[i]} $", 40, ui.YELLOW, STRIP_ORDER + 3,
                               0.005, id=f"menuLevel{i}Price", name="Price",
                               pos=(0, -0.25))]}]}


def level_strip():
    count = len(ui.LEVEL_NAMES)
    return {"name": "Level Strip", "position": [0, LEVELS_Y - 0.5, 0], "children": [
        {"name": "Scroller", "components": [
            {"type": "ScrollController",
             "scrollZone": [BUTTON_SPACING * count * 2 + 40, 7],
             "buttons": [ref(f"menuLevel{i}") for i in range(count)],
             "scaleModifier": 4, "selectedButtonMinDst": 1.5, "scaleChangeDst": 7.5,
             "animTime": 0.7, "buttonSize": [BUTTON_ART * 4, BUTTON_ART * 4]}]}]
        + [level_button(i) for i in range(count)]}


def menu_slider(name, pos, id, message):
    node = ui.slider(name, pos, id, message)
    slider = node["components"][1]
    slider.update({"minValue": 5, "maxValue": 25})
    node["components"][2]["target"] = ref("mainMenu")
    return node


def menu_button(name, transform, color, message, children=(), id=None):
    return ui.button(name, transform, "Button", color, message, target=ref("mainMenu"),
                     children=children, id=id)


def round_menu_button(name, anchor, pos, size, color, sprite, message, caption):
    return ui.round_button(name, anchor, pos, size, color, sprite, message, caption,
                           target=ref("mainMenu"))


def money_panel(id, anchor, pos):
    return ui.el("Money", ui.rect(anchor, pos, (300, 80)),
                 [ui.image("Panel", ui.CREAM, sliced=True, raycast=False)], [
        ui.icon("Coin", ui.rect((0, 0.5), (46, 0), (52, 52)), name="Coin"),
        ui.label("Amount", "0 $", 40, ui.NAVY, ui.rect(pos=(24, 0), size=(220, 64)),
                 "middle_right", id=id)])


def menu_page():
    return ui.el("Menu Page", ui.stretch(), [], [
        ui.el("Title", ui.rect((0.5, 1), (0, -175), (1100, 120)), [dict(
            ui.text("Stickman Wreckway", 88, ui.NAVY), font="Fonts/Default")]),
        money_panel("menuMoney", (0, 1), (200, -70)),
        # Above the barrier, not over it: the menu's own crash is the show beneath the button.
        menu_button("Play", ui.rect((0.5, 0.5), (0, 40), (380, 130)), ui.RED, "ShowLevels", [
            ui.icon("Play", ui.rect((0, 0.5), (80, 0), (80, 80)), ui.CREAM),
            ui.label("Caption", "PLAY", 60, ui.CREAM, ui.rect(pos=(30, 0), size=(260, 100)))],
            id="play"),
        round_menu_button("Options", (0, 0), (120, 120), 140, ui.NAVY, "Wrench", "ShowOptions",
                          "OPTIONS"),
        round_menu_button("Social", (1, 0), (-120, 120), 140, ui.TEAL, "Star",
                          "OpenFaceBookButton", "NEWS")], id="menuPage")


def option_row(caption, y, control):
    return [ui.label(caption + " Label", caption, 36, ui.NAVY,
                     ui.rect(pos=(-165, y), size=(260, 60)), "middle_left"), control]


def options_panel():
    sound = menu_button("Sound", ui.rect(pos=(120, 110), size=(220, 76)), ui.TEAL, "SwitchSound", [
        ui.label("On", "ON", 36, ui.CREAM, ui.stretch(), id="soundOn"),
        ui.label("Off", "OFF", 36, ui.CREAM, ui.stretch(), id="soundOff")])
    blood = ui.el("Blood", ui.rect(pos=(120, 10), size=(220, 76)), [
        ui.image("Button", ui.RED, sliced=True), {"type": "Button"},
        {"type": "BloodSwitchButton", "text": ref("bloodLabel")},
        ui.bind(ref("bloodButton"), onClick="OnClick")], [
        ui.label("Label", "OFF", 36, ui.CREAM, ui.stretch(), id="bloodLabel")], id="bloodButton")
    rows = (option_row("Sound", 110, sound) + option_row("Blood", 10, blood) +
            option_row("Camera", -90, menu_slider("Camera Size", (120, -90), "cameraSize",
                                                  "SetCameraSize")))
    return ui.el("Options", ui.stretch(), [ui.image(None, ui.SHADE)], [
        ui.el("Panel", ui.rect(size=(640, 420)), [ui.image("Panel", ui.CREAM, sliced=True)], [
            ui.label("Title", "Options", 48, ui.NAVY, ui.rect(pos=(0, 170), size=(400, 60)))]
            + rows + [
            ui.button("Close", ui.rect((1, 1), (-20, -20), (90, 90)), "Circle", ui.NAVY,
                      "HideOptions", target=ref("mainMenu"), children=[
                          ui.icon("Cross", ui.rect(size=(50, 50)), ui.CREAM)])])],
        id="options", active=False)


def level_page():
    return ui.el("Level Page", ui.stretch(), [], [
        ui.button("Back", ui.rect((0, 1), (100, -80), (120, 120)), "Circle", ui.NAVY, "ShowMenu",
                  target=ref("mainMenu"), children=[
                      ui.icon("Home", ui.rect(size=(64, 64)), ui.CREAM)]),
        ui.label("Heading", "Choose a level", 56, ui.NAVY,
                 ui.rect((0.5, 1), (0, -80), (700, 80))),
        money_panel("levelMoney", (1, 1), (-200, -80)),
        ui.label("Hint", "Drag the strip, tap the level in the middle", 30, ui.NAVY,
                 ui.rect((0.5, 0), (0, 70), (900, 50)))], id="levelPage", active=False)


def menu_canvas():
    canvas = ui.canvas_root("Main Menu", 10, [
        {"type": "MainMenuCanvas", "moneyText": ref("menuMoney"),
         "levelMoneyText": ref("levelMoney"), "bloodSwitchButton": ref("bloodButton"),
         "enemyController": ref("enemy"), "menuCamera": ref("menuCamera"),
         "targetY": LEVELS_Y, "menuGroup": ref("menuPage"),
         "levelButtonsGroup": ref("levelPage"), "optionsMenuRoot": ref("options"),
         "soundOnImage": ref("soundOn"), "soundOffImage": ref("soundOff"),
         "musicAudioSource": ref("music"),
         "levelsButtons": [ref(f"menuLevel{i}") for i in range(len(ui.LEVEL_NAMES))],
         "cameraSizeSlider": ref("cameraSize"),
         # The default build has no host: the button opens the fallback address.
         "socialPageHost": "", "socialPageFallback": "https://www.facebook.com/"}],
        [menu_page(), level_page(), options_panel()], id="mainMenu")
    return canvas


def background():
    """Level 0's world, run by the menu's game controller: no interface of its own, no goal and
    no following camera."""
    objects = []
    for obj in copy.deepcopy(level.level0()["objects"]):
        name = obj.get("name")
        if name in ("Camera", "Interface", "Dialog Window", "Level0Goal"):
            continue
        if name == "Game Controller":
            controller = obj["components"][0]
            controller["isInMenu"] = True
            controller["menuWarningIndicator"] = ref("warning")
            controller.pop("cam", None)
            obj["components"] = [controller]
        objects.append(obj)
    # The second vehicle, with nobody on it, races away along the flat track past the barrier.
    objects.append({"template": "Vehicles/Car", "id": "enemy", "name": "Enemy Vehicle",
                    "position": [6, 1.2, 1.5]})
    objects.append(world_sprite("Warning", "Sprites/Level/Warning", 300, 1.0, pos=(0.3, 3.2),
                                id="warning"))
    objects[-1]["active"] = False
    return objects


def camera():
    behaviour, holder = level.parallax("menuCamera", "menu")
    return {"name": "Menu Camera", "id": "menuCamera", "tag": "MainCamera",
            "position": [CAMERA_X, MENU_Y, -10], "components": [
                {"type": "Camera", "orthographicSize": CAMERA_SIZE, "backgroundColor": "#8ecae6"},
                behaviour],
            "children": [holder]}


def warning_sprite():
    level.sprite("Warning", 80, 70, (
        '<path d="M40 4 L76 66 L4 66 Z" fill="#ffb703" stroke="#1d3557" stroke-width="5" '
        'stroke-linejoin="round"/>'
        '<rect x="36" y="22" width="8" height="26" rx="3" fill="#1d3557"/>'
        '<circle cx="40" cy="56" r="5" fill="#1d3557"/>'), (0.5, 0.0))


def main_menu():
    return {"name": "MainMenu", "objects": background() + [
        camera(),
        level_strip(),
        {"name": "Music", "id": "music", "components": [
            {"type": "AudioSource", "clip": "Sounds/background-music", "loop": True,
             "playOnAwake": True, "volume": 0.35}]},
        menu_canvas(),
        {"template": "UI/DialogWindow", "name": "Dialog Window"},
        {"template": "UI/Ads", "name": "Ads"}]}


def main():
    warning_sprite()
    level.write("Scenes/MainMenu.json",
                json.dumps(main_menu(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
