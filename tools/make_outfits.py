#!/usr/bin/env python3
"""Writes the outfit items: for each unit (head, body, legs) one template per item under
content/Outfits/<Unit>/ and its flat SVG art under content/Sprites/Outfits/.

A piece hangs under the node that carries a limb's sprite ("Art"), whose frame is the limb as it
is painted: the joint with the parent limb at the origin, +y up the painted limb, the stickman
facing +x, one world unit = 200 SVG pixels. Every piece's sprite has its pivot on that joint, so
the piece sits on its limb at a zero local placement.

Pieces draw just above their limb in the ragdoll's drawing order (the order the player wears
them in); the outfit shop's preview model draws its limbs in the same order. Outlines are bold
and colours few and strong, so an outfit still reads when the ragdoll tumbles at speed.

Run from the repository root: python3 tools/make_outfits.py
"""
import json
import os

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")
PPU = 200
INK = "#1c1d29"
LINE = 5

# The ragdoll's drawing order of each limb; a piece draws one above.
LIMB_ORDER = {"head": 9, "spine0": 0, "spine1": 3, "spine2": 6, "rarm1": 12, "rarm2": 15,
              "larm1": -6, "larm2": -9, "rleg1": 3, "rleg2": 6, "rleg3": 9, "lleg1": -3,
              "lleg2": -6, "lleg3": -9}
CHEST_PIECES = ["spine1", "spine2", "rarm1", "rarm2", "larm1", "larm2"]   # after spine0
LEGS_PIECES = ["rleg2", "rleg3", "lleg1", "lleg2", "lleg3"]               # after rleg1


class Art:
    """One piece's drawing in its limb's painted frame; written with the pivot on the joint."""

    def __init__(self, left, bottom, right, top):
        self.box = (left, bottom, right, top)
        self.items = []

    def x(self, v):
        return (v - self.box[0]) * PPU

    def y(self, v):
        return (self.box[3] - v) * PPU

    def pts(self, points):
        return " ".join(f"{self.x(px):.1f},{self.y(py):.1f}" for px, py in points)

    def poly(self, points, fill, stroke=INK, width=LINE, extra=""):
        self.items.append(f'<polygon points="{self.pts(points)}" fill="{fill}" stroke="{stroke}" '
                          f'stroke-width="{width}" stroke-linejoin="round"{extra}/>')

    def rect(self, x0, y0, x1, y1, fill, radius=0.0, stroke=INK, width=LINE, extra=""):
        self.items.append(
            f'<rect x="{self.x(x0):.1f}" y="{self.y(y1):.1f}" width="{(x1 - x0) * PPU:.1f}" '
            f'height="{(y1 - y0) * PPU:.1f}" rx="{radius * PPU:.1f}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{width}"{extra}/>')

    def circle(self, c, r, fill, stroke=INK, width=LINE, extra=""):
        self.items.append(f'<circle cx="{self.x(c[0]):.1f}" cy="{self.y(c[1]):.1f}" '
                          f'r="{r * PPU:.1f}" fill="{fill}" stroke="{stroke}" '
                          f'stroke-width="{width}"{extra}/>')

    def line(self, a, b, color=INK, width=LINE):
        self.items.append(f'<line x1="{self.x(a[0]):.1f}" y1="{self.y(a[1]):.1f}" '
                          f'x2="{self.x(b[0]):.1f}" y2="{self.y(b[1]):.1f}" stroke="{color}" '
                          f'stroke-width="{width}" stroke-linecap="round"/>')

    def path(self, d, fill, stroke=INK, width=LINE):
        """d uses world points written as (x y) pairs inside {}: "M{0 0.1} L{0.1 0.2} Z"."""
        out, i = "", 0
        while i < len(d):
            if d[i] == "{":
                j = d.index("}", i)
                px, py = (float(v) for v in d[i + 1:j].split())
                out += f"{self.x(px):.1f} {self.y(py):.1f}"
                i = j + 1
            else:
                out += d[i]
                i += 1
        self.items.append(f'<path d="{out}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" '
                          f'stroke-linejoin="round"/>')

    def write(self, name):
        left, bottom, right, top = self.box
        w, h = int(round((right - left) * PPU)), int(round((top - bottom) * PPU))
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
               f'viewBox="0 0 {w} {h}">\n' + "".join(f"  {i}\n" for i in self.items) + "</svg>\n")
        folder = os.path.join(CONTENT, "Sprites", "Outfits")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".svg"), "w") as f:
            f.write(svg)
        pivot = [round(-left / (right - left), 4), round(-bottom / (top - bottom), 4)]
        with open(os.path.join(folder, name + ".sprite.json"), "w") as f:
            json.dump({"pivot": pivot, "pixelsPerUnit": PPU, "svgScale": 2}, f)
            f.write("\n")
        generated.record(os.path.join(folder, name + ".svg"))
        generated.record(os.path.join(folder, name + ".sprite.json"))
        return f"Sprites/Outfits/{name}"


# ---- limb shapes, in the painted frame ----

def trunk(a, fill, top=0.245, bottom=-0.045, half_top=0.1, half_bottom=0.092):
    """A sleeve of cloth over one trunk piece (pelvis, belly or chest)."""
    a.path(f"M{{{-half_top} {top}}} L{{{half_top} {top}}} L{{{half_bottom} {bottom}}} "
           f"L{{{-half_bottom} {bottom}}} Z", fill)


def tube(a, fill, top, bottom, half, radius=0.03):
    a.rect(-half, bottom, half, top, fill, radius)


def upper_arm(a, fill, bottom=-0.35):
    tube(a, fill, 0.055, bottom, 0.058)


def lower_arm(a, fill, bottom=-0.22):
    tube(a, fill, 0.055, bottom, 0.058)


def thigh(a, fill, bottom=-0.49):
    tube(a, fill, 0.07, bottom, 0.072)


def shin(a, fill, top=0.06, bottom=-0.48):
    tube(a, fill, top, bottom, 0.064)


def shoe(a, fill, sole="#f1faee", high=0.0):
    """A shoe over the painted foot (ankle at the origin, toes towards +x); high raises the
    shaft into a boot."""
    a.path(f"M{{-0.07 {0.05 + high}}} L{{0.06 {0.05 + high}}} L{{0.07 -0.02}} "
           f"Q{{0.2 -0.02}} {{0.235 -0.07}} L{{0.235 -0.125}} L{{-0.075 -0.125}} Z", fill)
    a.rect(-0.075, -0.125, 0.235, -0.095, sole, 0.012)


# ---- items ----

def piece(name, limb, sprite, show_limb=True, extra_sprites=(), kind="OutfitItem", fields=None,
          children=None, id=None):
    components = [dict({"type": kind, "targetLimbName": limb, "showParentGraphics": show_limb},
                       **(fields or {})),
                  {"type": "SpriteRenderer", "sprite": sprite,
                   "sortingOrder": LIMB_ORDER[limb] + 1}]
    node = {"name": name, "components": components}
    if id:
        node["id"] = id
    kids = [{"name": f"{name} {i}", "components": [
        {"type": "SpriteRenderer", "sprite": s, "sortingOrder": order}]}
        for i, (s, order) in enumerate(extra_sprites)]
    kids += children or []
    if kids:
        node["children"] = kids
    return node


def helmet(name, draw, show_head=True):
    a = Art(-0.2, -0.08, 0.24, 0.42)
    draw(a)
    return piece(name, "head", a.write("Head" + name), show_head, kind="HelmetItem")


def cap(a):
    a.path("M{-0.14 0.24} Q{-0.13 0.36} {0.0 0.365} Q{0.13 0.36} {0.14 0.25} Z", "#e63946")
    a.path("M{0.09 0.25} L{0.23 0.235} L{0.22 0.265} L{0.1 0.285} Z", "#e63946")
    a.circle((0.0, 0.36), 0.018, "#f1faee", width=3)


def bike_helmet(a):
    a.path("M{-0.15 0.2} Q{-0.16 0.37} {0.0 0.38} Q{0.15 0.37} {0.16 0.24} L{0.19 0.22} "
           "L{0.12 0.2} Z", "#2a9d8f")
    for x in (-0.07, 0.0, 0.07):
        a.line((x, 0.29), (x + 0.02, 0.35), "#f1faee", 6)
    a.line((-0.06, 0.21), (0.03, 0.06), INK, 4)


def viking(a):
    a.path("M{-0.16 0.23} Q{-0.15 0.38} {0.0 0.385} Q{0.15 0.38} {0.16 0.23} Z", "#adb5bd")
    a.rect(-0.17, 0.2, 0.17, 0.245, "#b08968", 0.02)
    for s in (-1, 1):
        a.path(f"M{{{0.13 * s} 0.3}} Q{{{0.24 * s} 0.3}} {{{0.2 * s} 0.41}} "
               f"Q{{{0.17 * s} 0.34}} {{{0.11 * s} 0.34}} Z", "#f1faee")


def racing(a):
    # Full face: the head's own sprite is hidden under it.
    a.circle((0.0, 0.205), 0.152, "#f77f00")
    a.path("M{0.02 0.16} L{0.155 0.16} Q{0.17 0.23} {0.15 0.27} L{0.02 0.27} Z", "#1d3557")
    a.line((-0.15, 0.24), (0.0, 0.345), "#f1faee", 9)
    a.rect(-0.04, 0.0, 0.05, 0.07, "#f77f00", 0.02)


def crown(a):
    a.poly([(-0.13, 0.3), (-0.15, 0.42), (-0.07, 0.35), (0.0, 0.43), (0.07, 0.35), (0.15, 0.42),
            (0.13, 0.3)], "#ffb703")
    for x, color in ((-0.07, "#e63946"), (0.0, "#2a9d8f"), (0.07, "#e63946")):
        a.circle((x, 0.325), 0.017, color, width=3)


def astronaut(a):
    a.circle((0.0, 0.2), 0.19, "#caf0f8", extra=' fill-opacity="0.55"')
    a.path("M{0.06 0.3} Q{0.13 0.28} {0.14 0.2}", "none", "#ffffff", 7)
    a.rect(-0.13, -0.02, 0.13, 0.04, "#f1faee", 0.02)


def chest(name, colors, details=None, sleeves="long", cape=None):
    """A shirt: pelvis, belly and chest pieces, upper sleeves and forearm pieces (long sleeves or
    cuffs)."""
    body, sleeve, trim = colors
    pieces = {}
    for limb in ("spine0", "spine1", "spine2"):
        a = Art(-0.13, -0.07, 0.13, 0.28)
        trunk(a, body)
        if details:
            details(a, limb)
        pieces[limb] = a
    for limb in ("rarm1", "larm1"):
        a = Art(-0.08, -0.38, 0.08, 0.08)
        upper_arm(a, sleeve, -0.35 if sleeves == "long" else -0.14)
        if sleeves != "long":
            a.rect(-0.058, -0.16, 0.058, -0.12, trim, 0.01)
        pieces[limb] = a
    for limb in ("rarm2", "larm2"):
        a = Art(-0.08, -0.25, 0.08, 0.08)
        if sleeves == "long":
            lower_arm(a, sleeve)
            a.rect(-0.06, -0.225, 0.06, -0.18, trim, 0.015)
        else:
            a.rect(-0.056, -0.2, 0.056, -0.15, trim, 0.015)   # a wristband
        pieces[limb] = a
    sprites = {limb: art.write(f"Body{name}_{limb}") for limb, art in pieces.items()}
    subs = []
    for limb in CHEST_PIECES:
        extra = []
        if limb == "spine2" and cape:
            c = Art(-0.42, -0.75, 0.12, 0.3)
            c.path("M{-0.08 0.25} L{0.06 0.25} L{-0.05 -0.7} L{-0.38 -0.62} Z", cape)
            extra = [(c.write(f"Body{name}_cape"), -11)]
        subs.append(piece(f"{name} {limb}", limb, sprites[limb], extra_sprites=extra,
                          id=f"{limb}"))
    fields = {f"{limb}Item": f"#{limb}" for limb in CHEST_PIECES}
    return piece(name, "spine0", sprites["spine0"], kind="ChestItem", fields=fields,
                 children=subs)


def legs(name, colors, shorts=False, boot=0.0, details=None):
    """Trousers: thighs and shins (or socks below shorts) and shoes on both legs."""
    cloth, shoe_color, trim = colors
    pieces = {}
    for limb in ("rleg1", "lleg1"):
        a = Art(-0.09, -0.52, 0.09, 0.1)
        thigh(a, cloth, -0.26 if shorts else -0.49)
        if details:
            details(a, limb)
        pieces[limb] = a
    for limb in ("rleg2", "lleg2"):
        a = Art(-0.09, -0.5, 0.09, 0.1)
        if shorts:
            shin(a, "#f1faee", -0.28, -0.47)           # long socks
            a.rect(-0.064, -0.34, 0.064, -0.31, trim, 0.0, width=3)
        else:
            shin(a, cloth)
            if details:
                details(a, limb)
        pieces[limb] = a
    for limb in ("rleg3", "lleg3"):
        a = Art(-0.1, -0.15, 0.26, 0.12 + boot)
        shoe(a, shoe_color, high=boot)
        pieces[limb] = a
    sprites = {limb: art.write(f"Legs{name}_{limb}") for limb, art in pieces.items()}
    subs = [piece(f"{name} {limb}", limb, sprites[limb], id=limb) for limb in LEGS_PIECES]
    fields = {f"{limb}Item": f"#{limb}" for limb in LEGS_PIECES}
    return piece(name, "rleg1", sprites["rleg1"], kind="LegsItem", fields=fields, children=subs)


def stripes(color):
    def draw(a, limb):
        if limb in ("spine1", "spine2", "spine0"):
            a.rect(-0.02, -0.04, 0.03, 0.24, color, 0.0, width=0)
        else:
            a.rect(0.02, -0.47, 0.045, 0.05, color, 0.0, width=0)
    return draw


def tuxedo(a, limb):
    if limb == "spine2":
        a.poly([(0.0, 0.245), (0.1, 0.245), (0.06, -0.04), (0.0, -0.04)], "#f1faee", width=3)
        a.poly([(0.03, 0.2), (0.1, 0.23), (0.1, 0.17)], "#e63946", width=3)
    elif limb == "spine1":
        a.poly([(0.0, 0.245), (0.07, 0.245), (0.04, -0.04), (0.0, -0.04)], "#f1faee", width=3)
        a.circle((0.02, 0.1), 0.012, INK, width=2)


def hero(a, limb):
    if limb == "spine2":
        a.circle((0.01, 0.12), 0.065, "#ffb703", width=4)
        a.path("M{-0.02 0.15} L{0.05 0.15} L{-0.01 0.09} L{0.04 0.09}", "none", "#e63946", 5)
    if limb == "spine0":
        a.rect(-0.093, 0.12, 0.093, 0.18, "#ffb703", 0.0, width=3)


def armor(a, limb):
    for y in (0.02, 0.1, 0.18):
        a.line((-0.08, y), (0.08, y), "#6c757d", 4)
    if limb == "spine2":
        a.circle((0.0, 0.12), 0.035, "#e9c46a", width=3)


def camo(a, limb):
    for x, y, r in ((-0.03, -0.1, 0.03), (0.02, -0.3, 0.035), (-0.02, 0.0, 0.025)):
        a.circle((x, y), r, "#3a5a40", width=0)


def gold(a, limb):
    a.line((0.035, 0.04), (0.035, -0.44), "#fff3b0", 6)


# Each unit: the first item is free and wears nothing; prices rise with the look. An item is
# (shown name, price, template name, how to build it).
def units():
    head = [("None", 0, None, None),
            ("Cap", 100, "Cap", lambda: helmet("Cap", cap)),
            ("Bike Helmet", 250, "BikeHelmet", lambda: helmet("BikeHelmet", bike_helmet)),
            ("Viking", 500, "Viking", lambda: helmet("Viking", viking)),
            ("Racing Helmet", 900, "RacingHelmet",
             lambda: helmet("RacingHelmet", racing, show_head=False)),
            ("Crown", 1500, "Crown", lambda: helmet("Crown", crown)),
            ("Astronaut", 3000, "Astronaut", lambda: helmet("Astronaut", astronaut))]
    body = [("None", 0, None, None),
            ("T-Shirt", 150, "TShirt",
             lambda: chest("TShirt", ("#e63946", "#e63946", "#f1faee"), sleeves="short")),
            ("Hoodie", 350, "Hoodie", lambda: chest("Hoodie", ("#2a9d8f", "#2a9d8f", "#1d3557"))),
            ("Racing Jacket", 700, "RacingJacket",
             lambda: chest("RacingJacket", ("#f77f00", "#f77f00", "#f1faee"), stripes("#f1faee"))),
            ("Tuxedo", 1200, "Tuxedo",
             lambda: chest("Tuxedo", ("#22223b", "#22223b", "#f1faee"), tuxedo)),
            ("Superhero", 2000, "Superhero",
             lambda: chest("Superhero", ("#3a86ff", "#3a86ff", "#e63946"), hero, cape="#e63946")),
            ("Knight Armor", 3500, "Armor",
             lambda: chest("Armor", ("#adb5bd", "#adb5bd", "#6c757d"), armor))]
    legs_unit = [("None", 0, None, None),
                 ("Jeans", 150, "Jeans", lambda: legs("Jeans", ("#457b9d", "#f1faee", "#1d3557"))),
                 ("Shorts", 300, "Shorts",
                  lambda: legs("Shorts", ("#ffb703", "#e63946", "#e63946"), shorts=True)),
                 ("Racing Pants", 600, "RacingPants",
                  lambda: legs("RacingPants", ("#f77f00", "#1d3557", "#f1faee"), boot=0.1,
                               details=stripes("#f1faee"))),
                 ("Cowboy", 1000, "Cowboy",
                  lambda: legs("Cowboy", ("#9c6644", "#6f4518", "#ffb703"), boot=0.16)),
                 ("Camo", 1600, "Camo",
                  lambda: legs("Camo", ("#588157", "#3d405b", "#3a5a40"), boot=0.12,
                               details=camo)),
                 ("Gold", 3000, "Gold",
                  lambda: legs("Gold", ("#e9c46a", "#ffb703", "#fff3b0"), boot=0.08,
                               details=gold))]
    return [("head", "Head", head), ("body", "Body", body), ("legs", "Legs", legs_unit)]


def listing():
    """The units as the outfit shop lists them: unit names, item names, prices, templates."""
    out = []
    for unit_name, folder, items in units():
        listed = []
        for i, (display, price, name, _) in enumerate(items):
            entry = {"outfitItemName": display, "outfitItemID": i, "price": price}
            if name is not None:
                entry["outfitTemplate"] = {"template": f"Outfits/{folder}/{name}"}
            listed.append(entry)
        out.append({"unitName": unit_name, "items": listed})
    return out


def write_templates():
    """Draws every item and writes its template."""
    for _, folder, items in units():
        for _, _, name, build in items:
            if build is None:
                continue
            node = build()
            path = os.path.join(CONTENT, "Outfits", folder, name + ".json")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                json.dump({"object": node}, f, indent=1)
                f.write("\n")
            generated.record(path)


def showcase(listed):
    """A sample scene: the preview model in a row, the n-th wearing the n-th item of every unit."""
    objects = [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 1.0, -10], "components": [
            {"type": "Camera", "orthographicSize": 1.6, "backgroundColor": "#8ecae6"}]},
        {"name": "Floor", "position": [-7, -0.1, 0], "components": [
            {"type": "MeshRenderer", "sortingOrder": -30,
             "grid": {"size": [14, 0.1], "columns": 1, "rows": 1},
             "material": {"color": "#6b8f47"}}]}]
    count = max(len(unit["items"]) for unit in listed)
    for n in range(count):
        x = round((n - (count - 1) / 2) * 0.75, 3)
        items = [unit["items"][n]["outfitTemplate"] for unit in listed
                 if n < len(unit["items"]) and "outfitTemplate" in unit["items"][n]]
        objects.append({"template": "Templates/Stickman/StickmanModel", "name": f"Model {n}",
                        "id": f"model{n}", "position": [x, 0, 0]})
        objects.append({"name": f"Dress {n}", "components": [
            {"type": "TestEquipment", "itemsToEquip": items, "skeletonHolder": f"#model{n}"}]})
    path = os.path.join(CONTENT, "Scenes", "OutfitShowcase.json")
    with open(path, "w") as f:
        json.dump({"name": "OutfitShowcase", "objects": objects}, f, indent=1)
        f.write("\n")
    generated.record(path)


def main():
    write_templates()
    showcase(listing())


if __name__ == "__main__":
    main()
