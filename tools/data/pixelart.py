#!/usr/bin/python3
"""Common ground of the data generators: the palette, the 4x pixel-art enlargement,
deterministic writers for PNG images and JSON tables, and texture tables written from what the
generators drew (a sheet's rows, columns and frames come from the code that lays it out).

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


def sheet_grid(frame_count):
    """The grid of a sheet of that many frames: one row, two rows above 8 frames."""
    if frame_count < 1:
        raise ValueError("a sheet needs at least one frame")
    rows = 1 if frame_count <= 8 else 2
    cols = (frame_count + rows - 1) // rows
    return {"rows": rows, "cols": cols, "frames": frame_count}


def make_sheet(frames):
    """Lays equal-sized frames (PIL images) out left to right, top row first, as the game reads a
    sheet; returns the image and its grid ({"rows", "cols", "frames"}), so the table's numbers
    come from what was drawn."""
    from PIL import Image
    width, height = frames[0].size
    if any(frame.size != (width, height) for frame in frames):
        raise ValueError("every frame of a sheet has the same size")
    grid = sheet_grid(len(frames))
    image = Image.new("RGBA", (width * grid["cols"], height * grid["rows"]), (0, 0, 0, 0))
    for index, frame in enumerate(frames):
        image.paste(frame, ((index % grid["cols"]) * width, (index // grid["cols"]) * height))
    return image, grid


class TextureTable:
    """One texture table (data/load/textures*.json) filled by the generators as they draw: each
    texture is saved and listed at once, each sheet with the grid it was drawn on."""

    def __init__(self, relative_path, unload_all):
        self.relative_path = relative_path  # under data/, e.g. "load/textures_sandbox.json"
        self.unload_all = unload_all
        self.textures = []
        self.animations = []

    def texture(self, name, image, relative_png):
        """Saves the image under data/ and lists it as the texture `name`."""
        if any(entry[0] == name for entry in self.textures):
            raise ValueError("texture %r is listed twice in %s" % (name, self.relative_path))
        save_png(image, relative_png)
        self.textures.append([name, data_path(relative_png)])

    def animation(self, name, frames, relative_png, times, texture=None):
        """Draws the frames into one sheet, saves it as the texture `texture` (default: `name`)
        and lists the animation; `times` is one time for all frames or one per frame."""
        times = list(times) if isinstance(times, (list, tuple)) else [times]
        if len(times) not in (1, len(frames)):
            raise ValueError("animation %r needs one time or one per frame" % name)
        image, grid = make_sheet(frames)
        texture = texture or name
        self.texture(texture, image, relative_png)
        record = {"name": name}
        record.update(grid)
        record["time_array"] = times
        record["texturemap"] = texture
        self.animations.append(record)

    def write(self, unload=None):
        """Writes the table; `unload` lists the only textures to drop on leaving the state."""
        value = {"UnloadAll": self.unload_all, "Textures": {"Texture": self.textures},
                 "Animations": {"Animation": self.animations}}
        if unload:
            value["UnloadTextures"] = list(unload)
        return write_json(self.relative_path, value)
