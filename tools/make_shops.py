#!/usr/bin/env python3
"""Writes the level scene's two shop windows: content/UI/VehicleShop.json (the garage: the
catalogue's entries, the four stat bars, buy or ride, nitro) and content/UI/OutfitShop.json (the
three outfit units with their arrows and buy buttons), and the few icons only they use.

Both windows cover the screen but leave its left part open: the live preview (the vehicle at the
shop's anchor, the dressed stickman) stands in the level itself and the camera frames it there,
so a window holds a framing of its own (`previewCamera`) and its panel sits on the right. The
layout follows the in-game interface's (tools/make_ingame_ui.py): 1280 x 720 canvas units,
controls at least 40 units from the edges, big buttons for thumbs.

The windows are placed under the in-game interface's window manager by make_ingame_ui.py; a
level scene points the garage at its anchor and the outfit shop at its preview stickman (see
make_level0.py).

Run from the repository root: python3 tools/make_shops.py
"""
import json
import os

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)
import make_ingame_ui as ui
import make_outfits
import make_vehicles

from make_ingame_ui import (CREAM, NAVY, RED, SKY, TEAL, YELLOW, bind, el, icon, image, label,
                            rect, round_button, stretch, text)

GREY = "#8d99ae"
# The icons are written as the in-game interface writes its own.
write_icon = ui.write_icon


def icons():
    write_icon("ArrowLeft", '<path d="M60 26 h-36 v-14 l-22 20 l22 20 v-14 h36 z" fill="#ffffff"/>')
    write_icon("Flame", '<path d="M32 4 c4 12 18 18 18 34 a18 18 0 0 1 -36 0 c0 -9 5 -14 9 -18 '
                        'c0 7 3 11 7 12 c-3 -10 0 -20 2 -28 z" fill="#ffffff"/>')


# ---- shared parts ----

def money(id):
    return el("Money", rect((1, 1), (-170, -60), (260, 76)), [image("Button", NAVY, sliced=True)], [
        icon("Coin", rect((0, 0.5), (44, 0), (54, 54)), name="Coin"),
        label("Amount", "0 $", 36, CREAM, rect(pos=(22, 0), size=(180, 60)), "middle_right",
              id=id)])


def title(caption):
    return el("Title", rect((0, 1), (330, -70), (330, 84)), [image("Button", NAVY, sliced=True)],
              [label("Caption", caption, 50, CREAM, stretch())])


def back_button():
    # Its target, the window manager outside this template, is set where the window is placed.
    return round_button("Back", (0, 1), (90, -70), 100, RED, "ArrowLeft", "OpenInGameWindow",
                        target="#shop")


def panel(size, children, pos=(-310, -20)):
    return el("Panel", rect((1, 0.5), pos, size), [image("Panel", CREAM, sliced=True)], children)


def face(name, color, children, id, active=True):
    """One face of a many-state button: its own background under its own contents."""
    return el(name, stretch(), [], [el("Background", stretch(),
                                          [image("Button", color, sliced=True, raycast=False)])]
              + children, id=id, active=active)


def shop_button(name, pos, size, message, faces, components, id):
    return el(name, rect(pos=pos, size=size),
              [image("Button", "#ffffff", sliced=True), {"type": "Button"},
               bind("#shop", onClick=message)] + components, faces, id=id)


# ---- the garage ----

def stat_row(name, caption, y):
    return el(name, rect(pos=(0, y), size=(500, 48)), [
        {"type": "VehicleStatDisplayer", "progressBar": f"#{name}Bar",
         "valueText": f"#{name}Value", "statNameText": f"#{name}Name"}], [
        label("Name", caption, 26, NAVY, rect(pos=(-150, 0), size=(200, 44)), "middle_left",
              id=f"{name}Name"),
        el("Track", rect(pos=(75, 0), size=(190, 26)), [image("Track", SKY, sliced=True)], [
            el("Fill", stretch(), [{"type": "Image", "color": TEAL, "raycastTarget": False,
                                    "imageType": "filled", "fillMethod": "horizontal"}],
               id=f"{name}Bar")]),
        label("Value", "0", 28, NAVY, rect(pos=(210, 0), size=(80, 44)), "middle_right",
              id=f"{name}Value")], id=name)


def caption_face(name, color, sprite, caption, ink, id, size=32):
    return face(name, color, [
        icon(sprite, rect((0, 0.5), (44, 0), (50, 50)), ink),
        label("Caption", caption, size, ink, rect(pos=(26, 0), size=(170, 60)))], id)


def vehicle_shop():
    entries = [dict(e, purchaseState=0, usesNitro=False) for e in make_vehicles.CATALOGUE]
    fields = {
        "type": "VehicleShop", "stats": entries, "vehicleName": "#vehicleName",
        "vehiclePrice": "#vehiclePrice", "moneyText": "#shopMoney",
        "speedStat": "#speed", "massStat": "#mass", "suspensionStat": "#suspension",
        "powerStat": "#power", "maxSpeedValue": 0, "maxMassValue": 0,
        "maxSuspensionValue": 0, "maxPowerValue": 0,
        "nitroPurchaseButton": "#nitroButton", "vehiclePurchaseButton": "#buyButton",
        "previewCamera": {"offset": [2.3, 0.9, 0], "size": 2.9, "transition": {"time": 0.5}}}
    purchase = shop_button("Buy", (-128, -195), (236, 96), "PurchaseButtonClick", [
        caption_face("Locked", YELLOW, "Lock", "BUY", NAVY, "buyLocked"),
        caption_face("Unlocked", TEAL, "Check", "RIDE", CREAM, "buyUnlocked")],
        [{"type": "OutfitPurchaseButton", "lockedGroup": "#buyLocked",
          "unlockedGroup": "#buyUnlocked"}], "buyButton")
    nitro = shop_button("Nitro", (128, -195), (236, 96), "NitroButtonClick", [
        face("Locked", RED, [
            icon("Flame", rect((0, 0.5), (40, 0), (50, 50)), YELLOW),
            label("Caption", "NITRO", 26, CREAM, rect(pos=(30, 16), size=(150, 34))),
            label("Price", "0$", 28, YELLOW, rect(pos=(30, -18), size=(150, 34)),
                  id="nitroPrice")], "nitroLocked"),
        caption_face("Off", GREY, "Flame", "NITRO OFF", CREAM, "nitroOff", 26),
        caption_face("On", RED, "Flame", "NITRO ON", YELLOW, "nitroOn", 26),
        face("Unavailable", "#dee2e6", [
            label("Caption", "NO NITRO", 28, GREY, stretch())], "nitroUnavailable")],
        [{"type": "NitroPurchaseButton", "lockedGroup": "#nitroLocked",
          "unlockedUnusedGroup": "#nitroOff", "unlockedUsedGroup": "#nitroOn",
          "unavailableGroup": "#nitroUnavailable", "priceText": "#nitroPrice"}], "nitroButton")
    return el("Vehicle Shop", stretch(), [fields], [
        title("GARAGE"),
        money("shopMoney"),
        back_button(),
        round_button("Previous", (0, 0.5), (90, -20), 110, NAVY, "ArrowLeft", "PreviousVehicle",
                     target="#shop"),
        round_button("Next", (0, 0.5), (610, -20), 110, NAVY, "Arrow", "NextVehicle",
                     target="#shop"),
        panel((560, 580), [
            label("Name", "", 48, NAVY, rect(pos=(0, 232), size=(510, 64)), id="vehicleName"),
            label("Price", "", 38, TEAL, rect(pos=(0, 178), size=(300, 50)), id="vehiclePrice"),
            stat_row("speed", "SPEED", 110),
            stat_row("mass", "MASS", 55),
            stat_row("suspension", "SUSPENSION", 0),
            stat_row("power", "POWER", -55),
            purchase, nitro])], id="shop", active=False)


# ---- the outfit shop ----

# Unit, caption, row height, and the word the shop's arrows and buttons are named by.
UNITS = [("Head", "HEAD", 165, "Head"), ("Body", "BODY", 0, "Body"), ("Legs", "LEGS", -165, "Leg")]


def unit_row(unit, caption, y, word):
    key = unit.lower()
    buy = shop_button(f"{unit} Button", (0, y - 10), (290, 100), f"Purchase{word}Item", [
        face("Locked", YELLOW, [
            icon("Lock", rect((0, 0.5), (40, 0), (44, 44)), NAVY),
            el("Name", rect(pos=(22, 18), size=(220, 36)),
               [dict(text("", 26, NAVY), wrap=False)], id=f"{key}Locked"),
            label("Price", "", 30, RED, rect(pos=(22, -20), size=(220, 36)),
                  id=f"{key}Price")], f"{key}LockedGroup"),
        face("Unlocked", TEAL, [
            el("Name", stretch(), [dict(text("", 30, CREAM), wrap=False)], id=f"{key}Name")],
             f"{key}UnlockedGroup")],
        [{"type": "OutfitPurchaseButton", "lockedGroup": f"#{key}LockedGroup",
          "unlockedGroup": f"#{key}UnlockedGroup", "lockedText": f"#{key}Locked",
          "unlockedText": f"#{key}Name", "lockedTextPrice": f"#{key}Price"}], f"{key}Button")
    return [
        label(f"{unit} Caption", caption, 28, TEAL, rect(pos=(0, y + 58), size=(300, 34))),
        round_button(f"{unit} Previous", (0.5, 0.5), (-215, y - 10), 90, NAVY, "ArrowLeft",
                     f"Previous{word}Item", target="#shop"),
        buy,
        round_button(f"{unit} Next", (0.5, 0.5), (215, y - 10), 90, NAVY, "Arrow",
                     f"Next{word}Item", target="#shop")]


def outfit_shop():
    fields = {
        "type": "OutfitManager", "itemUnits": make_outfits.listing(),
        "purchaseButtons": [f"#{u.lower()}Button" for u, _, _, _ in UNITS],
        "moneyText": "#outfitMoney",
        "previewCamera": {"offset": [1.15, 0.95, 0], "size": 1.7, "transition": {"time": 0.5}}}
    rows = []
    for unit, caption, y, word in UNITS:
        rows += unit_row(unit, caption, y, word)
    return el("Outfit Shop", stretch(), [fields], [
        title("OUTFITS"),
        money("outfitMoney"),
        back_button(),
        panel((560, 560), rows)], id="shop", active=False)


def main():
    icons()
    ui.write("VehicleShop", vehicle_shop())
    ui.write("OutfitShop", outfit_shop())


if __name__ == "__main__":
    main()
