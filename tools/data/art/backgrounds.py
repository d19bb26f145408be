"""The four parallax backgrounds of a level: "bg_sky", "bg_far", "bg_mid", "bg_near".

Each is 2048 x 1024 (512 x 256 before enlargement) and seamless left to right: every profile
wraps at the width and every feature wraps round it (columns taken modulo the width).
Silhouettes get darker and more detailed towards the front; their rims catch the light from the
top left. A background is centred on its layer's origin, so with the layer's camera there row 128
of the base picture lies on the screen's centre line."""
import math

from pixelart import canvas, dither, enlarge, periodic_profile, rgba, rim_light, rng

WIDTH, HEIGHT = 512, 256


# The deep forest's blue-green: its wooded hills turn green under cyan-lit crests, the far range
# keeps its blue. Other forest themes keep the dusk green.
MID_COLOURS = {"level2": ("forest", "mana")}


def _column(image, x, top, colour):
    """Fills base column x from row `top` down to the bottom."""
    pixels = image.load()
    ink = rgba(colour)
    for y in range(max(0, int(top)), HEIGHT):
        pixels[x % WIDTH, y] = ink


def sky(theme):
    """Opaque: night at the top through dusk to a pale horizon, dithered between bands, with
    stars, a moon high on the left (where the light comes from) and thin drifting clouds."""
    from art.bg_shapes import banded_sky
    image = banded_sky([(0, "night"), (48, "dusk"), (104, "sky")])
    pixels = image.load()
    source = rng(theme + ":stars")
    for _ in range(140):
        x, y = source.randrange(WIDTH), int(source.random() ** 1.6 * 90)
        pixels[x, y] = rgba("light" if source.random() < 0.35 else "sky")
    # Moon: a full disc with a darker lower-right crescent.
    cx, cy, r = 240, 58, 11
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                shaded = math.hypot(x - cx + 4, y - cy + 4) > r
                pixels[x, y] = rgba("sky" if shaded else "light")
    # Clouds: long flat streaks with a lit upper edge, wrapped across the seam.
    for i in range(9):
        length, y = source.randrange(40, 110), source.randrange(52, 120)
        x0 = source.randrange(WIDTH)
        body, edge = ("dusk", "sky") if y > 96 else ("night", "dusk")
        for dx in range(length):
            thickness = int(4 * math.sin(math.pi * dx / length)) + 1
            for dy in range(thickness):
                pixels[(x0 + dx) % WIDTH, y + dy] = rgba(edge if dy == 0 else body)
    return enlarge(image)


def _hills(seed, base, octaves, colour):
    """A picture filled below a seamless ridge line (rows `base` minus the profile) and the
    ridge's row per column."""
    image = canvas(WIDTH, HEIGHT)
    ridge = [base - h for h in periodic_profile(seed, WIDTH, octaves)]
    for x in range(WIDTH):
        _column(image, x, ridge[x], colour)
    return image, ridge


def far(theme):
    """Distant mountains: one pale ridge, little detail, snow lit on the left-facing slopes."""
    image, ridge = _hills(theme + ":far", 168, [(4, 56), (11, 20), (29, 5)], "dusk")
    pixels = image.load()
    for x in range(WIDTH):
        top = int(ridge[x])
        if top < 128 and ridge[(x + 1) % WIDTH] < ridge[x]:
            # Snow on the slopes that face the light: a few rows under the crest.
            for y in range(top, min(HEIGHT, top + 3 + (128 - top) // 6)):
                pixels[x, y] = rgba("sky")
        # Haze: the foot of the range fades towards the hills in front.
        for y in range(max(top, 150), HEIGHT):
            if dither(x, y, min(1.0, (y - 150) / 30)):
                pixels[x, y] = rgba("night")
    rim_light(image, "sky", wrap=True)
    return enlarge(image)


def _pine(image, x, ground, height, colour):
    """A stacked-triangle pine standing on `ground`, drawn into the base picture."""
    pixels = image.load()
    ink = rgba(colour)
    tiers = max(2, height // 7)
    for y in range(int(ground - height), int(ground) + 1):
        t = y - (ground - height)
        tier_t = (t % (height / tiers)) / (height / tiers)
        half = int((0.5 + tier_t) * (1 + t * 0.28))
        for dx in range(-half, half + 1):
            if 0 <= y < HEIGHT:
                pixels[(x + dx) % WIDTH, y] = ink


def mid(theme):
    """Forested hills: a darker ridge crowned with pine silhouettes."""
    body, rim = MID_COLOURS.get(theme, ("night", "dusk"))
    image, ridge = _hills(theme + ":mid", 190, [(3, 34), (8, 14), (23, 4)], body)
    source = rng(theme + ":mid:trees")
    x = 0
    while x < WIDTH:
        height = source.randrange(12, 26)
        _pine(image, x, ridge[x % WIDTH] + 2, height, body)
        x += source.randrange(5, 14)
    rim_light(image, rim, wrap=True)
    return enlarge(image)


def _broadleaf(image, x, ground, height, source, leaves="forest_dark"):
    """A near tree: a trunk with two branches and a crown of overlapping leaf clumps, the lit ones
    in `leaves`."""
    pixels = image.load()
    ink = rgba("outline")
    trunk = max(2, height // 12)
    for y in range(int(ground - height * 0.6), int(ground) + 1):
        for dx in range(-trunk // 2, trunk - trunk // 2 + 1):
            pixels[(x + dx) % WIDTH, min(HEIGHT - 1, y)] = ink
    for side in (-1, 1):
        by = int(ground - height * (0.45 + 0.1 * source.random()))
        for t in range(height // 4):
            pixels[(x + side * t) % WIDTH, by - t // 2] = ink
    clumps = [(0, -height, height // 3)]
    for _ in range(6):
        clumps.append((source.randrange(-height // 3, height // 3 + 1),
                       -height + source.randrange(height // 6, height // 2), source.randrange(height // 7, height // 4)))
    lit = rgba(leaves)
    for cx, cy, r in clumps:
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if dx * dx + dy * dy <= r * r:
                    y = int(ground + cy + dy)
                    if 0 <= y < HEIGHT:
                        # The upper-left part of each clump catches the light, dithered.
                        towards = math.hypot(dx + r * 0.45, dy + r * 0.45) / r
                        px = (x + cx + dx) % WIDTH
                        pixels[px, y] = lit if towards < 0.75 and dither(px, y, 0.75 - towards) else ink


def near(theme):
    """The darkest, most detailed band: a near ridge with broadleaf trees, pines and grass
    blades, its rims lit dark green from the top left and shaded on the far side."""
    image, ridge = _hills(theme + ":near", 206, [(2, 22), (7, 10), (31, 3)], "forest_dark")
    source = rng(theme + ":near:trees")
    x = 8
    while x < WIDTH:
        if source.random() < 0.45:
            _broadleaf(image, x, ridge[x % WIDTH] + 1, source.randrange(36, 60), source)
            x += source.randrange(40, 70)
        else:
            _pine(image, x, ridge[x % WIDTH] + 2, source.randrange(24, 44), "outline")
            x += source.randrange(18, 34)
    pixels = image.load()
    for x in range(WIDTH):
        top = int(ridge[x])
        # Grass blades on the crest, one to four pixels tall.
        if source.random() < 0.6:
            for dy in range(1, source.randrange(2, 5)):
                if top - dy >= 0 and pixels[x, top - dy][3] == 0:
                    pixels[x, top - dy] = rgba("forest_dark")
        # Darker earth under the grass line, with a dithered edge.
        for y in range(top + 6, HEIGHT):
            if dither(x, y, min(1.0, (y - top - 6) / 10)):
                pixels[x, y] = rgba("outline")
    rim_light(image, "forest", "shadow", wrap=True)
    return enlarge(image)


def layers(theme):
    """The four pictures of a theme, back to front, as (texture name, picture). The forest's
    (Levels 1 and 2, the sandbox) are drawn here; the built places have a module each."""
    from art import bg_city, bg_machine, bg_prison
    built = {"level3": bg_prison.layers, "level4": bg_city.outskirts, "level5": bg_city.heart,
             "level6": bg_machine.layers}
    if theme in built:
        return built[theme](theme)
    return [("bg_sky", sky(theme)), ("bg_far", far(theme)), ("bg_mid", mid(theme)), ("bg_near", near(theme))]
