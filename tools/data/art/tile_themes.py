"""The built places' looks for the tileset and its fill (Levels 3 to 6); the forest's own are in
tiles.py. A theme gives the colours of the ground's rims, the cap drawn along an open top, the
metal plates' and the girder platforms' colours, and the fill behind the ground. The tile ids and
what each kind is stay the same in every theme; only the drawing changes."""
import math

from pixelart import canvas, dither, rgba, rng

CELL = 16


def _cap_steel(put, variant, hash_of):
    """Riveted steel edging: a lit plate along the top with a rivet every four pixels."""
    for x in range(CELL):
        put(x, 0, "outline")
        put(x, 1, "light" if x < 6 else "metal")
        put(x, 2, "stone")
        put(x, 3, "stone_dark")
        put(x, 4, "shadow" if dither(x, 4, 0.5) else "stone_dark")
        if x % 4 == 2:
            put(x, 2, "metal")
            put(x, 3, "shadow")


def _cap_curb(put, variant, hash_of):
    """A concrete curb with tufts of grass left in its cracks: the forest giving way to the city."""
    for x in range(CELL):
        put(x, 0, "outline")
        put(x, 1, "metal")
        put(x, 2, "stone")
        put(x, 3, "stone")
        put(x, 4, "stone_dark")
        put(x, 5, "outline" if x % 8 == 7 else "shadow")
        if x % 8 == 7:
            put(x, 2, "stone_dark")
            put(x, 3, "stone_dark")
        if hash_of(variant, x) % 7 == 0:
            put(x, 1, "leaf")
            put(x, 2, "forest")


def _cap_hazard(put, variant, hash_of):
    """Dark city metal: a lit purple lip over a strip of yellow hazard stripes."""
    for x in range(CELL):
        put(x, 0, "outline")
        put(x, 1, "city")
        put(x, 2, "city_dark")
        stripe = (x + 8) % 8 < 4
        put(x, 3, "city_yellow" if stripe else "outline")
        put(x, 4, "city_yellow" if (x + 7) % 8 < 4 else "outline")
        put(x, 5, "outline")


def _cap_redplate(put, variant, hash_of):
    """A machine plate's edge: a thin red-lit lip, dark iron, bolts."""
    for x in range(CELL):
        put(x, 0, "outline")
        put(x, 1, "cloak" if x < 4 else "danger")
        put(x, 2, "stone_dark")
        put(x, 3, "shadow")
        put(x, 4, "outline")
        if x % 8 == 3:
            put(x, 2, "stone")
            put(x, 3, "outline")


# Fills: 64 x 64 base pictures, seamless both ways (every coordinate taken modulo the size).

def _blocks(size, seed, base, mortar, lit, block=(16, 8), marks=()):
    """Courses of blocks (stone or brick) in staggered rows: a mortar line at each block's bottom
    and right, a lit pixel row on its top-left, and `marks` (colour, share) scattered on faces."""
    image = canvas(size, size, base)
    pixels = image.load()
    source = rng(seed)
    width, height = block
    for y in range(size):
        row = y // height
        for x in range(size):
            bx = (x + (row % 2) * width // 2) % width
            by = y % height
            if by == height - 1 or bx == width - 1:
                pixels[x, y] = rgba(mortar)
            elif by == 0 or bx == 0:
                pixels[x, y] = rgba(lit)
    for colour, share in marks:
        for _ in range(int(size * size * share)):
            x, y = source.randrange(size), source.randrange(size)
            pixels[x, y] = rgba(colour)
    return image


def _fill_prison(size, seed):
    """Stone courses of the prison's walls with riveted steel bands across them."""
    image = _blocks(size, seed, "stone_dark", "shadow", "stone", (16, 8), (("shadow", 0.04), ("stone", 0.02)))
    pixels = image.load()
    for y0 in (0, size // 2):
        for x in range(size):
            for dy, colour in ((0, "outline"), (1, "stone"), (2, "stone_dark"), (3, "shadow")):
                pixels[x, (y0 + dy) % size] = rgba(colour)
            if x % 8 == 4:
                pixels[x, (y0 + 1) % size] = rgba("metal")
                pixels[x, (y0 + 2) % size] = rgba("shadow")
    return image


def _fill_city_edge(size, seed):
    """Old bricks with patches of poured concrete and roots still working through them."""
    image = _blocks(size, seed, "earth_dark", "shadow", "earth", (8, 4), (("earth", 0.02), ("shadow", 0.03)))
    pixels = image.load()
    source = rng(seed + ":concrete")
    for _ in range(3):
        cx, cy, w, h = source.randrange(size), source.randrange(size), source.randrange(10, 20), source.randrange(6, 12)
        for y in range(h):
            for x in range(w):
                edge = y == 0 or x == 0
                pixels[(cx + x) % size, (cy + y) % size] = rgba(
                    "stone" if edge else "stone_dark" if not dither(cx + x, cy + y, 0.3) else "shadow")
    for _ in range(3):
        x, y = source.randrange(size), source.randrange(size)
        for _ in range(source.randrange(8, 16)):
            pixels[x % size, y % size] = rgba("earth")
            x += source.choice((-1, 0, 1))
            y += 1
    return image


def _fill_city_metal(size, seed):
    """Dark purple wall panels with bolted corners, vent grilles and thin warm light seams."""
    image = canvas(size, size, "city_dark")
    pixels = image.load()
    source = rng(seed)
    for y in range(size):
        for x in range(size):
            px, py = x % 32, y % 16
            if px == 31 or py == 15:
                pixels[x, y] = rgba("outline")
            elif px == 0 or py == 0:
                pixels[x, y] = rgba("city")
            elif dither(x, y, 0.12):
                pixels[x, y] = rgba("shadow")
    for y in range(0, size, 16):
        for x in range(0, size, 32):
            for bx, by in ((2, 2), (28, 2), (2, 12), (28, 12)):
                pixels[(x + bx) % size, (y + by) % size] = rgba("metal")
    for _ in range(3):
        x, y = source.randrange(0, size, 32), source.randrange(0, size, 16)
        for gy in range(4, 11, 2):
            for gx in range(8, 24):
                pixels[(x + gx) % size, (y + gy) % size] = rgba("outline")
    for y in range(7, size, 32):
        for x in range(size):
            if x % 32 not in (31, 0):
                pixels[x, y] = rgba("city_orange" if x % 11 else "city_yellow")
    return image


def _fill_machine(size, seed):
    """Heavy red-lit machine plates: dark iron, glowing seams, rivet rows and warning marks."""
    image = canvas(size, size, "shadow")
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            px, py = x % 32, (y + (x // 32) * 8) % 32
            if px == 31 or py == 31:
                pixels[x, y] = rgba("outline")
            elif px == 30 or py == 30:
                pixels[x, y] = rgba("danger" if dither(x, y, 0.5) else "outline")
            elif px == 0 or py == 0:
                pixels[x, y] = rgba("stone_dark")
            elif (px in (3, 27) or py in (3, 27)) and (px + py) % 4 == 0:
                pixels[x, y] = rgba("stone")
            elif math.sin(2 * math.pi * (x + y) / size * 3) > 0.92:
                pixels[x, y] = rgba("stone_dark")
    return image


THEMES = {
    "level3": {"cap": _cap_steel, "west": "stone", "shade": "shadow", "fill": _fill_prison,
               "metal": ("stone", "metal", "stone_dark", "light"), "girder": ("metal", "stone", "stone_dark")},
    "level4": {"cap": _cap_curb, "west": "wood", "shade": "shadow", "fill": _fill_city_edge,
               "metal": ("stone", "metal", "stone_dark", "light"), "girder": ("city_orange", "earth", "earth_dark")},
    "level5": {"cap": _cap_hazard, "west": "city", "shade": "outline", "fill": _fill_city_metal,
               "metal": ("city_dark", "city", "shadow", "city_yellow"), "girder": ("city", "city_dark", "shadow")},
    "level6": {"cap": _cap_redplate, "west": "danger", "shade": "outline", "fill": _fill_machine,
               "metal": ("stone_dark", "stone", "shadow", "cloak"), "girder": ("danger", "stone_dark", "shadow")},
}


def theme_of(name):
    """The built theme of that name, or None for the forest."""
    return THEMES.get(name)
