#!/usr/bin/env python3
"""Writes content/UI/CrossPromo.json: the cross-promotion window with its four layouts (a video
and an interstitial notification, each horizontal and vertical), the manager that brings the
promotion files down, the remote settings check and the app-services start-up.

Nothing here names a server: the promotion server is a launch setting (--promo-server or
WRECKWAY_PROMO_SERVER), and without one the window never opens and no request is made.

The layouts are made for the 1280 x 720 landscape canvas of the other windows. Each notification
sits on a dark shade over the whole screen; its close button (top right) and its open button
fade it out again.

Run from the repository root: python3 tools/make_crosspromo.py
"""
import json

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)
from make_ingame_ui import (CREAM, NAVY, RED, SHADE, TEAL, bind, canvas_root, el, icon,
                            image, label, rect, stretch)

TARGET = "#crossPromo"


def close_button(pos, prefix):
    return el("Close", rect(pos=pos, size=(76, 76)), [
        image("Circle", RED), {"type": "Button"}, bind(TARGET, onClick="HideNotification")], [
        icon("Cross", rect(size=(40, 40)), CREAM)], id=prefix + "Close")


def open_button(pos, size, prefix):
    return el("Open", rect(pos=pos, size=size), [
        image("Button", TEAL, sliced=True), {"type": "Button"},
        bind(TARGET, onClick="HideNotification")], [
        label("Label", "Get it", 40, CREAM, stretch())], id=prefix + "Open")


def app_lines(prefix, icon_pos, icon_size, text_pos, width, align="center"):
    """The promoted app's icon, name and developer. The name's box has room for two lines above
    its first line's place, so a name too long for one line grows upwards instead of running
    over the developer line."""
    x, y = text_pos
    return [
        el("App Icon", rect(pos=icon_pos, size=(icon_size, icon_size)),
           [dict(image(None, "#ffffff", raycast=False), preserveAspect=True)], id=prefix + "Icon"),
        label("App Name", "", 34, NAVY, rect(pos=(x, y + 15), size=(width, 80)), "lower_" + align,
              id=prefix + "Name"),
        label("Developer", "", 24, NAVY, rect(pos=(x, y - 50), size=(width, 36)),
              "middle_" + align, id=prefix + "Developer")]


def notification(name, prefix, panel, children):
    return el(name, stretch(), [], [
        el("Shade", stretch(), [image(None, SHADE)]),
        el("Panel", rect(size=panel), [image("Panel", CREAM, sliced=True)], children)],
        id=prefix + "Root", active=False)


def video_notification(name, prefix, panel, video_pos, video_size, column_x):
    w, h = panel
    return notification(name, prefix, panel, [
        el("Video", rect(pos=video_pos, size=video_size), [
            image(None, "#ffffff", raycast=False), {"type": "VideoPlayer", "loop": True}],
           id=prefix + "Video"),
        *app_lines(prefix, (column_x, h / 2 - 125), 150, (column_x, h / 2 - 270), 340),
        open_button((column_x, -h / 2 + 90), (260, 96), prefix),
        close_button((w / 2 - 30, h / 2 - 30), prefix)])


def interstitial_notification(name, prefix, panel, picture_pos, picture_size, row_y):
    w, h = panel
    text_width = w - 170 - 260  # between the icon and the open button
    return notification(name, prefix, panel, [
        el("Picture", rect(pos=picture_pos, size=picture_size),
           [dict(image(None, "#ffffff", raycast=False), preserveAspect=True)],
           id=prefix + "Picture"),
        *app_lines(prefix, (-w / 2 + 90, row_y), 110, (-w / 2 + 170 + text_width / 2, row_y + 20),
                   text_width, "left"),
        open_button((w / 2 - 130, row_y), (200, 90), prefix),
        close_button((w / 2 - 30, h / 2 - 30), prefix)])


def video_target(prefix):
    return {"videoPlayer": f"#{prefix}Video", "appIconImage": f"#{prefix}Icon",
            "appNameText": f"#{prefix}Name", "developerNameText": f"#{prefix}Developer",
            "closeButton": f"#{prefix}Close", "openButton": f"#{prefix}Open",
            "notificationRoot": f"#{prefix}Root", "videoRenderer": f"#{prefix}Video"}


def interstitial_target(prefix):
    return {"interstitialImage": f"#{prefix}Picture", "appIconImage": f"#{prefix}Icon",
            "appNameText": f"#{prefix}Name", "developerNameText": f"#{prefix}Developer",
            "closeButton": f"#{prefix}Close", "openButton": f"#{prefix}Open",
            "notificationRoot": f"#{prefix}Root"}


def cross_promo():
    window = canvas_root("Cross Promo Canvas", 20, [{
        "type": "CrossPromoCanvas",
        "horizontalVideoTarget": video_target("hv"),
        "verticalVideoTarget": video_target("vv"),
        "horizontalInterstitialTarget": interstitial_target("hi"),
        "verticalInterstitialTarget": interstitial_target("vi")}], [
        video_notification("Horizontal Video", "hv", (1140, 620), (-180, 0), (720, 405), 370),
        video_notification("Vertical Video", "vv", (760, 680), (-160, 0), (320, 569), 190),
        interstitial_notification("Horizontal Interstitial", "hi", (1140, 620), (0, 70),
                                  (1080, 420), -215),
        interstitial_notification("Vertical Interstitial", "vi", (760, 680), (0, 110),
                                  (700, 400), -245)], id="crossPromo")
    return {"name": "Cross Promo", "children": [
        window,
        {"name": "Cross Promo Manager", "id": "crossPromoManager",
         "components": [{"type": "CrossPromoManager", "automaticStart": True}]},
        {"name": "Game Initializer", "components": [
            {"type": "GameInitializer", "crossPromoManager": "#crossPromoManager",
             "checkAtStart": True}]},
        {"name": "App Services", "components": [{"type": "appServicesCtrl"}]}]}


def main():
    generated.write_text("UI/CrossPromo.json", json.dumps({"object": cross_promo()}, indent=1,
                                                         ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
