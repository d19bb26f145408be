#!/usr/bin/python3
"""Common ground of the data generators: the palette, the 4x pixel-art enlargement and
deterministic writers for PNG images and JSON tables.

Every generator imports this module, so that a rerun writes the same bytes: PNGs carry no
time stamps or text chunks, JSON is written with one fixed formatting."""
import json
import os
import random

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(REPO, "data")

# The one palette of the game (24 colours), by role.
PALETTE = {
    "outline": "#1a1423", "shadow": "#3b2d4a",
    "night": "#2b3a67", "dusk": "#496a9e", "sky": "#9cc4e4",
    "forest_dark": "#1f3d2b", "forest": "#2f6b3a", "leaf": "#5aa35a", "leaf_light": "#a8d672",
    "earth_dark": "#3e2a1e", "earth": "#6b4a2f", "wood": "#a0714a", "wood_light": "#d9a66c",
    "stone_dark": "#3c3f4a", "stone": "#6d7282", "metal": "#a7adbb",
    "city_dark": "#3a2452", "city": "#6e3b8f", "city_orange": "#f28c28", "city_yellow": "#ffd166",
    "mana": "#2ec4d6", "mana_light": "#a6f0ff",
    "danger": "#c0392b", "cloak": "#ff6b5b",
    "light": "#f4f1ea",
}

SCALE = 4  # pixel art is drawn on a 16-pixel grid and enlarged 4x (nearest neighbour)


def rgba(name, alpha=255):
    """A palette colour (by role name, or a '#rrggbb' string) as an RGBA tuple."""
    value = PALETTE.get(name, name)
    value = value.lstrip("#")
    return (int(value[0:2], 16), int(value[2:4], 16), int(value[4:6], 16), alpha)


def rng(seed):
    """A seeded random source: generators never use the global one."""
    return random.Random(seed)


def enlarge(image, factor=SCALE):
    """Nearest-neighbour enlargement of a pixel-art image."""
    from PIL import Image
    return image.resize((image.width * factor, image.height * factor), Image.NEAREST)


def save_png(image, relative_path):
    """Writes an image under data/ (a forward-slash path relative to data/) with no metadata."""
    path = os.path.join(DATA, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    clean = image.copy()
    clean.info = {}
    clean.save(path, format="PNG", optimize=False, compress_level=9)
    return path


def data_path(relative_path):
    """The game's form of a data path: backslashes, relative to the repository root."""
    return "data\\" + relative_path.replace("/", "\\")


def write_json(relative_path, value):
    """Writes a JSON table under data/ with the data set's fixed formatting."""
    path = os.path.join(DATA, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        json.dump(value, out, indent=4, ensure_ascii=False)
        out.write("\n")
    return path
