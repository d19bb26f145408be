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


def _indexed(image):
    """The image as an 8-bit palette image with per-entry alpha, or None when it holds more than
    256 colours. Lossless; the palette is sorted, so equal pictures give equal bytes."""
    from PIL import Image
    rgba_image = image.convert("RGBA")
    colours = rgba_image.getcolors(256)
    if colours is None:
        return None
    table = sorted(colour for _, colour in colours)
    index = {colour: i for i, colour in enumerate(table)}
    indexed = Image.frombytes("P", rgba_image.size, bytes(index[c] for c in rgba_image.getdata()))
    indexed.putpalette([channel for colour in table for channel in colour[:3]])
    return indexed, bytes(colour[3] for colour in table)


def save_png(image, relative_path):
    """Writes an image under data/ (a forward-slash path relative to data/) with no metadata.
    Pixel art of at most 256 colours is stored with a palette (the decoder expands it to RGBA),
    which keeps the big backgrounds small."""
    path = os.path.join(DATA, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    packed = _indexed(image)
    if packed is None:
        clean = image.convert("RGBA")
        clean.info = {}
        clean.save(path, format="PNG", optimize=False, compress_level=9)
    else:
        indexed, alphas = packed
        indexed.save(path, format="PNG", optimize=False, compress_level=9, transparency=alphas)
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


# Drawing helpers shared by the art families.

def canvas(width, height, fill=None):
    """A base-resolution RGBA picture (before enlargement), transparent unless filled."""
    from PIL import Image
    return Image.new("RGBA", (width, height), rgba(fill) if fill else (0, 0, 0, 0))


def from_map(rows, key):
    """A base picture from a character map: one string per row, each character a key of `key`
    (palette role names); "." is transparent."""
    image = canvas(len(rows[0]), len(rows))
    pixels = image.load()
    for y, row in enumerate(rows):
        for x, char in enumerate(row):
            if char != ".":
                pixels[x, y] = rgba(key[char])
    return image


def outline(image, colour="outline"):
    """Rings every opaque shape with a one-pixel line (4-neighbourhood), in place, so every
    sprite gets the same dark outline."""
    width, height = image.size
    source = image.load()
    solid = [[source[x, y][3] > 0 for x in range(width)] for y in range(height)]
    ink = rgba(colour)
    for y in range(height):
        for x in range(width):
            if solid[y][x]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and 0 <= ny < height and solid[ny][nx]:
                    source[x, y] = ink
                    break
    return image


def rim_light(image, light, shade=None, wrap=False):
    """Lights the edges that face the one light (top left) and, with a shade colour, darkens the
    edges facing away. Run it before outline(). With wrap the picture is treated as seamless
    left to right, so a tiling background keeps its rims across the seam."""
    width, height = image.size
    source = image.load()
    solid = [[source[x, y][3] > 0 for x in range(width)] for y in range(height)]

    def empty(x, y):
        if wrap:
            x %= width
        if not (0 <= x < width and 0 <= y < height):
            return False
        return not solid[y][x]

    lit, dark = rgba(light), rgba(shade) if shade else None
    for y in range(height):
        for x in range(width):
            if not solid[y][x]:
                continue
            if empty(x - 1, y) or empty(x, y - 1):
                source[x, y] = lit
            elif dark and (empty(x + 1, y) or empty(x, y + 1)):
                source[x, y] = dark
    return image


BAYER4 = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))


def dither(x, y, amount):
    """Ordered 4x4 dithering: true for the share `amount` (0..1) of pixels around (x, y), so two
    palette colours blend without adding a third."""
    return BAYER4[y % 4][x % 4] < amount * 16


def periodic_profile(seed, width, octaves):
    """A smooth random height profile that wraps at `width` (seamless left to right): octaves
    are (number of control points, amplitude) pairs; the control points divide the width."""
    import math
    source = rng(seed)
    layers = [(count, amplitude, [source.random() for _ in range(count)]) for count, amplitude in octaves]
    profile = []
    for x in range(width):
        value = 0.0
        for count, amplitude, points in layers:
            t = x * count / width
            i, f = int(t), t - int(t)
            s = (1 - math.cos(math.pi * f)) / 2
            value += (points[i % count] * (1 - s) + points[(i + 1) % count] * s) * amplitude
        profile.append(value)
    return profile


def glow_of(image, threshold=170, radius=6, gain=1.6):
    """A "<name>_glow" texture: the bright parts of an enlarged sprite, blurred and brightened,
    on the same grid (the glow of cell n lies in cell n)."""
    from PIL import Image, ImageFilter
    source = image.convert("RGBA")
    bright = Image.new("RGBA", source.size, (0, 0, 0, 0))
    pixels, target = source.load(), bright.load()
    for y in range(source.height):
        for x in range(source.width):
            r, g, b, a = pixels[x, y]
            if a > 0 and max(r, g, b) >= threshold:
                target[x, y] = (r, g, b, a)
    blurred = bright.filter(ImageFilter.GaussianBlur(radius))
    out = blurred.load()
    for y in range(blurred.height):
        for x in range(blurred.width):
            r, g, b, a = out[x, y]
            out[x, y] = tuple(min(255, int(c * gain)) for c in (r, g, b)) + (min(255, int(a * gain)),)
    return blurred


def sheet_glow(image, cols, rows, **glow):
    """The glow of a sheet, made cell by cell so that no cell's glow spills into a neighbour:
    the same grid as the sheet (glow_of's options apply to every cell)."""
    from PIL import Image
    width, height = image.width // cols, image.height // rows
    out = Image.new("RGBA", image.size, (0, 0, 0, 0))
    for row in range(rows):
        for col in range(cols):
            box = (col * width, row * height, (col + 1) * width, (row + 1) * height)
            out.paste(glow_of(image.crop(box), **glow), box[:2])
    # A glow is soft light: 256 colours lose nothing visible and let the PNG keep a palette.
    return out.quantize(256, method=Image.FASTOCTREE).convert("RGBA")


class Sheet:
    """An animation sheet as its drawing code made it: the picture, its grid (frames left to right,
    row by row from the top-left cell) and the frame times (one for all frames, or one each)."""

    def __init__(self, image, cols, rows, frames, times):
        if image.width % cols or image.height % rows:
            raise ValueError("%dx%d is not a whole grid of %d x %d" % (image.width, image.height, cols, rows))
        if frames > cols * rows or len(times) not in (1, frames):
            raise ValueError("%d frames, %d times do not fit %d x %d cells" % (frames, len(times), cols, rows))
        self.image, self.cols, self.rows, self.frames, self.times = image, cols, rows, frames, list(times)


def sheets_with_glows(sheets, glow):
    """(name, Sheet) of each (name, drawing) pair followed by its "<name>_glow", made by `glow`."""
    out = []
    for name, draw in sheets:
        sheet = draw()
        out.append((name, sheet))
        out.append((name + "_glow", glow(sheet)))
    return out


class Texture:
    """One manifest entry of a texture table: the texture name, its group folder under
    data/textures/ and what the drawing code made (a picture, or a Sheet with its grid)."""

    def __init__(self, name, group, drawn):
        self.name, self.group = name, group
        self.sheet = drawn if isinstance(drawn, Sheet) else None
        self.image = drawn.image if self.sheet else drawn

    @property
    def relative_path(self):
        return "textures/%s/%s.png" % (self.group, self.name)


def write_texture_table(relative_path, unload_all, textures, extra_animations=()):
    """Saves every texture's PNG and writes its table: [name, path] pairs in manifest order and
    one animation record, named like its sheet, per sheet, then the extra animation records."""
    pairs, animations = [], []
    for texture in textures:
        save_png(texture.image, texture.relative_path)
        pairs.append([texture.name, data_path(texture.relative_path)])
        sheet = texture.sheet
        if sheet:
            animations.append({"name": texture.name, "rows": sheet.rows, "cols": sheet.cols,
                               "frames": sheet.frames, "time_array": sheet.times, "texturemap": texture.name})
    animations.extend(extra_animations)
    table = {"UnloadAll": unload_all, "Textures": {"Texture": pairs}, "Animations": {"Animation": animations}}
    return write_json(relative_path, table)
