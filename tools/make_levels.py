#!/usr/bin/env python3
"""Writes the levels after level 0 (content/Scenes/Level<N>.json), their art
(content/Sprites/Levels/Level<N>) and the build list (content/Scenes/build.json: the main menu,
level 0, then every level in order), from one description per level in tools/levels/level*.py.

A description is a module with a LEVEL dict (see tools/levels/level01.py):
  index, key, name      the level's number, its word key and its English name (the level strip's)
  price, money_modifier what the level costs and the factor of the money its runs pay
  goal                  None, or the goal manager: manager class, word key, reward, text, fields
  props                 the scene objects the level places (the prop templates, mostly)
  look                  what differs from level 0's look (tools/levelkit.py LOOK)
  art                   sprites of its own: (name, width, height, svg body, pivot) in art pixels
  ramp, camera, track   what differs from level 0's ramp, camera and ground
  buoyancy              True where the rider floats in the level's water
A level before the last described one that has no description yet gets a plain stand-in scene,
so every level keeps its place in the build list.
Edit a description and run this script again rather than the JSON:
    python3 tools/make_levels.py
"""
import glob
import importlib.util
import json
import os
import sys

import levelkit  # noqa: E402  (tools/levelkit.py: what every level scene is built from)
import make_ingame_ui  # noqa: E402  (the level strip's names and prices)

TOOLS = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(TOOLS, "levels")


def descriptions():
    """Every tools/levels/level*.py, in the order of its level."""
    found = []
    for path in sorted(glob.glob(os.path.join(LEVELS, "level*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        spec = importlib.util.spec_from_file_location(f"levels.{name}", path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        found.append((path, module.LEVEL))
    return sorted(found, key=lambda entry: entry[1]["index"])


def check(levels):
    """Each level has one place after level 0 and carries the name and price the level strips
    show for it, so a button always starts the level it names at the price it asks."""
    faults = []
    seen = set()
    for path, level in levels:
        where = os.path.relpath(path, os.path.dirname(TOOLS))
        index = level.get("index")
        if not isinstance(index, int) or not 1 <= index < len(make_ingame_ui.LEVEL_NAMES):
            faults.append(f"{where}: index {index!r}, expected 1 to "
                          f"{len(make_ingame_ui.LEVEL_NAMES) - 1}")
            continue
        if index in seen:
            faults.append(f"{where}: index {index} is described twice")
            continue
        seen.add(index)
        if level.get("key") != f"Level{index}":
            faults.append(f"{where}: key {level.get('key')!r}, expected 'Level{index}'")
        if level.get("name") != make_ingame_ui.LEVEL_NAMES[index]:
            faults.append(f"{where}: name {level.get('name')!r}, the level strip says "
                          f"{make_ingame_ui.LEVEL_NAMES[index]!r}")
        if level.get("price") != make_ingame_ui.LEVEL_PRICES[index]:
            faults.append(f"{where}: price {level.get('price')}, the level strip asks "
                          f"{make_ingame_ui.LEVEL_PRICES[index]}")
    prices = [level["price"] for _, level in levels]
    if prices != sorted(prices) or len(set(prices)) != len(prices):
        faults.append(f"prices do not rise with the level: {prices}")
    return faults


def money_modifiers(levels):
    """The table every level scene carries: each described level's factor in its place."""
    table = levelkit.default_money_modifiers()
    for _, level in levels:
        table[level["index"]] = level["money_modifier"]
    return table


def build(level, modifiers):
    look = dict(level.get("look", {}))
    look.setdefault("folder", f"Sprites/Levels/Level{level['index']}")
    if look["folder"] != levelkit.LEVEL_ART:  # a stand-in shows level 0's art as it is
        levelkit.look_art(levelkit.look_of({"look": look}))
    for name, width, height, body, pivot in level.get("art", []):
        levelkit.sprite(name, width, height, body, pivot, folder=look["folder"])
    description = dict(level, look=look, scene=f"Level{level['index']}",
                       money_modifiers=modifiers)
    levelkit.write_scene(description["scene"], levelkit.scene(description))


def stand_ins(levels):
    """A plain level (level 0's ground and sky, no props, no goal) for every level before the
    last described one that has no description yet, so the build list keeps each level at its
    place (scene N + 1 is level N) and every button it reaches starts a scene."""
    described = {level["index"] for _, level in levels}
    last = max(described, default=0)
    return [(None, {"index": index, "key": f"Level{index}",
                    "name": make_ingame_ui.LEVEL_NAMES[index],
                    "price": make_ingame_ui.LEVEL_PRICES[index],
                    "money_modifier": levelkit.default_money_modifiers()[index], "goal": None,
                    "props": [], "look": {"folder": levelkit.LEVEL_ART}})
            for index in range(1, last) if index not in described]


def main():
    levels = descriptions()
    faults = check(levels)
    if faults:
        sys.exit("make_levels: " + "\n  ".join(faults))
    levels = sorted(levels + stand_ins(levels), key=lambda entry: entry[1]["index"])
    modifiers = money_modifiers(levels)
    levelkit.prop_art()
    for _, level in levels:
        build(level, modifiers)
    scenes = ["MainMenu", "Level0"] + [f"Level{level['index']}" for _, level in levels]
    levelkit.write("Scenes/build.json", json.dumps({"scenes": scenes}) + "\n")


if __name__ == "__main__":
    main()
