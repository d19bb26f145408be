"""Shapes the built backgrounds share (the prison works, the city, the machine): skies of colour
bands, blocks of towers with lit windows, pipes, gears and lamps, all on the 512 x 256 base picture
of backgrounds.py and wrapped round its width, so every picture stays seamless left to right."""
import math

from pixelart import canvas, dither, periodic_profile, rgba, rng

WIDTH, HEIGHT = 512, 256


def put(pixels, x, y, colour, alpha=255):
    """One base pixel, the column wrapped round the width; rows outside the picture are dropped."""
    if 0 <= y < HEIGHT:
        pixels[int(x) % WIDTH, int(y)] = rgba(colour, alpha)


def rect(pixels, x0, y0, width, height, colour):
    """A filled rectangle from (x0, y0), wrapped left to right."""
    for y in range(int(y0), int(y0 + height)):
        for x in range(int(x0), int(x0 + width)):
            put(pixels, x, y, colour)


def banded_sky(bands, fade=24):
    """An opaque sky of colour bands (start row, colour) from the top, each band dithering into
    the next over its last `fade` rows."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            colour = bands[0][1]
            for i, (start, name) in enumerate(bands):
                if y >= start:
                    colour = name
                    if i + 1 < len(bands) and y > bands[i + 1][0] - fade:
                        share = (y - (bands[i + 1][0] - fade)) / fade
                        if dither(x, y, share):
                            colour = bands[i + 1][1]
            pixels[x, y] = rgba(colour)
    return image


def ridge_band(pixels, seed, base, octaves, colour):
    """A band filled from a seamless ridge line (row `base` minus a periodic profile) down to the
    foot; returns the ridge's row per column."""
    ridge = [base - h for h in periodic_profile(seed, WIDTH, octaves)]
    for x in range(WIDTH):
        for y in range(int(ridge[x]), HEIGHT):
            put(pixels, x, y, colour)
    return ridge


def stars(pixels, seed, count, depth, colours=("light", "sky")):
    """Scattered stars, thicker towards the top."""
    source = rng(seed)
    for _ in range(count):
        x, y = source.randrange(WIDTH), int(source.random() ** 1.6 * depth)
        put(pixels, x, y, colours[0] if source.random() < 0.35 else colours[1])


def disc(pixels, cx, cy, r, colour, shade=None):
    """A disc (moon, sun); with a shade colour its lower right is a darker crescent, the light
    coming from the top left."""
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if math.hypot(x - cx, y - cy) <= r:
                shaded = shade and math.hypot(x - cx + r * 0.36, y - cy + r * 0.36) > r
                put(pixels, x, y, shade if shaded else colour)


def streaks(pixels, seed, count, rows, body, edge):
    """Long flat cloud or smoke streaks with a lit upper edge, wrapped across the seam."""
    source = rng(seed)
    for _ in range(count):
        length, y = source.randrange(40, 110), source.randrange(*rows)
        x0 = source.randrange(WIDTH)
        for dx in range(length):
            thickness = int(4 * math.sin(math.pi * dx / length)) + 1
            for dy in range(thickness):
                put(pixels, x0 + dx, y + dy, edge if dy == 0 else body)


def glow(pixels, cx, cy, r, colour, strength=0.6):
    """A soft dithered halo round a light, densest at its centre; drawn only over what is already
    there, so it never shows outside a silhouette or over an empty sky of another picture."""
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = math.hypot(x - cx, y - cy) / max(1, r)
            if d < 1 and 0 <= y < HEIGHT and pixels[x % WIDTH, y][3] and dither(x, y, (1 - d) * strength):
                put(pixels, x, y, colour)


def windows(pixels, x0, width, top, bottom, source, lit, share, step=(3, 4), dark=None):
    """A grid of one-pixel windows on a tower's face, a share of them lit (the rest `dark`)."""
    for y in range(int(top) + 2, int(bottom), step[1]):
        for x in range(int(x0) + 1, int(x0 + width) - 1, step[0]):
            if source.random() < share:
                put(pixels, x, y, lit if isinstance(lit, str) else source.choice(lit))
            elif dark:
                put(pixels, x, y, dark)


def tower(pixels, x0, width, top, colour, source, roof="flat"):
    """A tower standing on the picture's foot: `roof` "flat", "step" (a narrower storey on top),
    "spire" (an antenna) or "chimney" (a stack off centre)."""
    rect(pixels, x0, top, width, HEIGHT - top, colour)
    if roof == "step" and width > 6:
        inset = max(1, width // 4)
        rect(pixels, x0 + inset, top - source.randrange(3, 8), width - 2 * inset, 8, colour)
    elif roof == "spire":
        mast = x0 + width // 2
        for y in range(int(top) - source.randrange(6, 14), int(top)):
            put(pixels, mast, y, colour)
    elif roof == "chimney":
        stack = x0 + source.randrange(1, max(2, width - 2))
        rect(pixels, stack, top - source.randrange(6, 16), 2, 16, colour)


def skyline(pixels, seed, count_range, widths, tops, colour, roofs=("flat",), floor=None):
    """Towers side by side round the whole width, with `floor` a block of low buildings from that
    row down joining their feet, so no gap between them reaches the picture's foot; returns each
    tower as (x, width, top)."""
    source = rng(seed)
    if floor is not None:
        rect(pixels, 0, floor, WIDTH, HEIGHT - floor, colour)
    placed, x = [], 0
    while x < WIDTH:
        width = source.randrange(*widths)
        top = source.randrange(*tops)
        tower(pixels, x, width, top, colour, source, source.choice(roofs))
        placed.append((x, width, top))
        x += width + source.randrange(*count_range)
    return placed


def pipe(pixels, x0, y0, length, thickness, colour, lit, shade, vertical=False):
    """A straight pipe, lit on its top (or left) side and shaded on the other, with a collar every
    so often."""
    for t in range(int(length)):
        collar = t % 24 in (0, 1)
        for i in range(thickness + (2 if collar else 0)):
            offset = i - (1 if collar else 0)
            ink = lit if offset <= 0 else shade if offset >= thickness - 1 else colour
            if vertical:
                put(pixels, x0 + offset, y0 + t, ink)
            else:
                put(pixels, x0 + t, y0 + offset, ink)


def gear(pixels, cx, cy, r, teeth, colour, hole=None, phase=0.0):
    """A gear wheel's silhouette: a disc with square teeth and, with `hole`, an axle hole."""
    for y in range(cy - r - 3, cy + r + 4):
        for x in range(cx - r - 3, cx + r + 4):
            d = math.hypot(x - cx, y - cy)
            angle = math.atan2(y - cy, x - cx) + phase
            tooth = math.cos(angle * teeth) > 0.2
            if d <= r or (tooth and d <= r + 3):
                if hole and d <= r * 0.3:
                    continue
                put(pixels, x, y, colour)


def lamp(pixels, x, y, colour, halo=None, radius=4):
    """A small light: a two-pixel lamp with, optionally, a dithered halo of `halo` round it."""
    if halo:
        glow(pixels, int(x), int(y), radius, halo, 0.5)
    put(pixels, x, y, colour)
    put(pixels, x + 1, y, colour)
