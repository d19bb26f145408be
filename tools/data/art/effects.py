"""Effects: soft lights and particle dots."""
import math

from pixelart import canvas, dither, enlarge, rgba


def glow_orb(size=32):
    """A 128 x 128 pixel-art glow for additive drawing: dithered rings from a white-cyan core
    to a transparent rim (additive blending adds colour times alpha, so the rim fades out)."""
    image = canvas(size, size)
    pixels = image.load()
    centre = (size - 1) / 2
    rings = [(0.22, "light", 255), (0.42, "mana_light", 230), (0.68, "mana", 170), (1.0, "mana", 70)]
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - centre, y - centre) / (size / 2)
            if d > 1.0:
                continue
            for i, (edge, role, alpha) in enumerate(rings):
                if d <= edge:
                    # Dither the outer quarter of each ring into the next one.
                    inner = rings[i - 1][0] if i else 0.0
                    share = (d - inner) / (edge - inner)
                    if i + 1 < len(rings) and share > 0.75 and dither(x, y, (share - 0.75) * 4):
                        role, alpha = rings[i + 1][1], rings[i + 1][2]
                    elif i + 1 == len(rings) and share > 0.6 and dither(x, y, (share - 0.6) * 2.5):
                        break
                    pixels[x, y] = rgba(role, alpha)
                    break
    return enlarge(image)


DOT = [
    "..hhhh..",
    ".hLLLLh.",
    "hLLLLLLh",
    "hLLLLLLh",
    "hLLLLLLh",
    "hLLLLLLh",
    ".hLLLLh.",
    "..hhhh..",
]


def dot():
    """"fx_dot", 32 x 32: a round particle in the palette's light colour, so an emitter's
    colour ranges tint it; its outer ring is half transparent so it reads soft at any scale."""
    image = canvas(8, 8)
    pixels = image.load()
    for y, row in enumerate(DOT):
        for x, char in enumerate(row):
            if char != ".":
                pixels[x, y] = rgba("light", 255 if char == "L" else 130)
    return enlarge(image)


def spark(size=8):
    """"fx_spark", 32 x 32: a four-pointed glint, long arms across and short ones on the
    diagonals, light on a transparent ground."""
    image = canvas(size, size)
    pixels = image.load()
    middle = size // 2
    for t in range(size):
        alpha = 255 if abs(t - middle) <= 1 else 150
        pixels[t, middle] = rgba("light", alpha)
        pixels[middle, t] = rgba("light", alpha)
    for d in (-1, 1):
        pixels[middle + d, middle + d] = rgba("light", 200)
        pixels[middle + d, middle - d] = rgba("light", 200)
    pixels[middle - 1, middle] = pixels[middle, middle - 1] = rgba("light")
    return enlarge(image)


MOTE = [
    "..hh..",
    ".hLLh.",
    "hLLLLh",
    "hLLLLh",
    ".hLLh.",
    "..hh..",
]

LEAF = [
    "......L.",
    "....LLL.",
    "..LLLLh.",
    ".LLLLh..",
    ".LLhh...",
    "Lh......",
]


def _mask(rows, size):
    """A small light mask centred on a size x size canvas: "L" opaque, "h" half transparent."""
    image = canvas(size, size)
    pixels = image.load()
    top = (size - len(rows)) // 2
    left = (size - len(rows[0])) // 2
    for y, row in enumerate(rows):
        for x, char in enumerate(row):
            if char != ".":
                pixels[left + x, top + y] = rgba("light", 255 if char == "L" else 120)
    return enlarge(image)


def mote():
    """"fx_mote", 32 x 32: a soft round speck of the ambient fields, light so their colour
    ranges tint it."""
    return _mask(MOTE, 8)


def leaf():
    """"fx_leaf", 32 x 32: a slanted leaf drifting with the motes."""
    return _mask(LEAF, 8)


def flash_disc(size=16):
    """"fx_flash_disc", 64 x 64: a white disc, solid in the middle and fading to its rim, the
    flash of the hero's death."""
    image = canvas(size, size)
    pixels = image.load()
    centre = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            distance = math.hypot(x - centre, y - centre) / (size / 2)
            if distance <= 1.0:
                pixels[x, y] = rgba("light", int(255 * min(1.0, 1.6 * (1.0 - distance))))
    return enlarge(image)


def splinter():
    """"splinter", 32 x 12: a sliver of shaft, light wood with a dark split along it, so the
    emitter's colours tint it like the arrow's."""
    image = canvas(8, 3)
    pixels = image.load()
    for x in range(8):
        pixels[x, 1] = rgba("light")
        if 1 <= x <= 5:
            pixels[x, 0] = rgba("light", 170)
        if 2 <= x <= 6:
            pixels[x, 2] = rgba("stone", 200)
    return enlarge(image)


def wall_particle():
    """"Wall_Particle", 32 x 32: a square metal chip for walls of metal, lit on its top-left."""
    image = canvas(8, 8)
    pixels = image.load()
    for y in range(2, 6):
        for x in range(2, 6):
            pixels[x, y] = rgba("metal" if x + y < 7 else "stone")
    return enlarge(image)
