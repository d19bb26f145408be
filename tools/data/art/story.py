"""The story screen: the tall back and front pictures the camera glides down, the hero's glow and
the closing sign.

"Back" and "Front" are 1280 x 3600 (320 x 900 before enlargement) and centred on the story's
origin: base row r lies at world y = (450 - r) * 4. The story's cameras show the back picture
through a camera at 0.6 x (main y - 720) and the front one at (main y - 720) (both keep following
a tile map's middle, and the story has no map: 720 below), so the main camera's three stops
("top" y 1440, "mid" y 0, "bot" y -1440) see these base rows:

    stop    back picture        front picture
    top     252 .. 432          180 .. 360
    mid     468 .. 648          540 .. 720
    bot     684 .. 864          (below the picture: nothing)

The back picture runs from the night sky through the forest (the hero's small figure at the
middle of the "mid" view) down to the city, where the hero's glow stands at "bot". The front
picture holds near clouds at the sides of the "top" view and leaves framing the "mid" view, with
mana motes that glow ("Front_glow")."""
import math
import os

from pixelart import REPO, canvas, dither, enlarge, glow_of, outline, periodic_profile, rgba, rim_light, rng

WIDTH, HEIGHT = 320, 900
# The middle of the "top" view on the back picture: flat night sky, the colour a test reads back.
TOP_CENTRE = (160, 342)
SIGN_TEXT = "Thanks for playing"
FONT = os.path.join(REPO, "data", "fonts", "DejaVuSans-Bold.ttf")


def _sky_colour(x, y):
    """Night above, dusk from row 380 and the pale horizon from 430, dithered between bands; the
    rows round the "top" view's middle stay one flat colour."""
    bands = [(0, "outline"), (180, "night"), (380, "dusk"), (430, "sky")]
    colour = bands[0][1]
    for i, (start, name) in enumerate(bands):
        if y >= start:
            colour = name
            if i + 1 < len(bands) and y > bands[i + 1][0] - 20 and dither(x, y, (y - bands[i + 1][0] + 20) / 20):
                colour = bands[i + 1][1]
    return colour


def _stars(pixels, source):
    """Stars in the night, none near the middle column of the "top" view."""
    for _ in range(260):
        x, y = source.randrange(WIDTH), source.randrange(0, 372)
        if abs(x - TOP_CENTRE[0]) < 40 and abs(y - TOP_CENTRE[1]) < 40:
            continue
        pixels[x, y] = rgba("light" if source.random() < 0.3 else "mana_light")


def _moon(pixels, cx, cy, radius):
    for y in range(cy - radius, cy + radius + 1):
        for x in range(cx - radius, cx + radius + 1):
            d = math.hypot(x - cx, y - cy)
            if d <= radius:
                # Lit from the top left; a crater or two.
                shade = "light" if (x - cx) + (y - cy) < radius * 0.6 else "sky"
                if math.hypot(x - cx - 3, y - cy + 2) < 2 or math.hypot(x - cx + 2, y - cy - 4) < 1.5:
                    shade = "metal"
                pixels[x, y] = rgba(shade)


def _ridge(image, seed, base, amplitude, colour, light=None, octaves=((5, 0.6), (17, 0.4))):
    """A silhouette filled from its profile (around row `base`) to the picture's bottom."""
    profile = periodic_profile(seed, WIDTH, list(octaves))
    layer = canvas(WIDTH, HEIGHT)
    pixels = layer.load()
    for x in range(WIDTH):
        for y in range(int(base - profile[x] * amplitude), HEIGHT):
            pixels[x, y] = rgba(colour)
    if light:
        rim_light(layer, light)
    image.alpha_composite(layer)


def _trees(image, source, row, count, colour, light, height):
    """Pine silhouettes standing on `row`, lit on their left flank."""
    layer = canvas(WIDTH, HEIGHT)
    pixels = layer.load()
    for _ in range(count):
        cx = source.randrange(WIDTH)
        tall = height + source.randrange(-height // 3, height // 3 + 1)
        for dy in range(tall):
            # Tiers of branches: each widens, then the next starts narrower.
            half = int((dy % max(1, tall // 3) + dy // 2) * 0.45) + 1
            for dx in range(-half, half + 1):
                x, y = (cx + dx) % WIDTH, row - tall + dy
                if 0 <= y < HEIGHT:
                    pixels[x, y] = rgba(light if dx == -half else colour)
        for dy in range(3):
            pixels[cx % WIDTH, min(HEIGHT - 1, row + dy)] = rgba("earth_dark")
    image.alpha_composite(layer)


def _hero(pixels, x, foot):
    """The hero's tiny figure: a red cloak, a light face, the bow on the back."""
    figure = ["..o..", ".olo.", ".oco.", "occco", "occco", ".ccc.", ".o.o.", ".o.o."]
    key = {"o": "outline", "l": "light", "c": "cloak"}
    for dy, line in enumerate(figure):
        for dx, char in enumerate(line):
            if char != ".":
                pixels[x - 2 + dx, foot - len(figure) + dy] = rgba(key[char])


def _city(image, source):
    """The city below the forest: haze, two rows of buildings with lit windows and the great
    machine in the middle, its red lamp on top."""
    pixels = image.load()
    for y in range(660, HEIGHT):
        for x in range(WIDTH):
            t = (y - 660) / 60
            if y < 720 and not dither(x, y, t):
                continue
            pixels[x, y] = rgba("city_dark")
    for layer_index, (skyline, colour, lit) in enumerate(((730, "city", "city_orange"), (770, "shadow", "city_yellow"))):
        x = 0
        while x < WIDTH:
            width = source.randrange(10, 26)
            top = skyline - source.randrange(0, 40 - layer_index * 12)
            for bx in range(x, min(WIDTH, x + width)):
                for by in range(top, HEIGHT):
                    pixels[bx, by] = rgba(colour)
            for wy in range(top + 3, HEIGHT - 4, 5):
                for wx in range(x + 2, min(WIDTH, x + width) - 2, 4):
                    if source.random() < 0.35:
                        pixels[wx, wy] = rgba(lit)
                        pixels[wx, wy + 1] = rgba(lit)
            x += width + source.randrange(1, 4)
    # The machine: a tower of stone and metal behind the street where the hero's glow stands.
    for y in range(690, HEIGHT):
        half = 9 if y > 720 else 5
        for x in range(160 - half, 160 + half + 1):
            edge = x in (160 - half, 160 + half)
            pixels[x, y] = rgba("outline" if edge else ("metal" if x < 160 else "stone"))
    for y in range(686, 691):
        for x in range(158, 163):
            pixels[x, y] = rgba("danger")
    # The street under the glow ("bot" is base row 810).
    for y in range(816, HEIGHT):
        for x in range(WIDTH):
            pixels[x, y] = rgba("stone_dark" if y > 817 else "stone")


def back():
    """"Back": from the night sky to the city, opaque."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            pixels[x, y] = rgba(_sky_colour(x, y))
    source = rng(1801)
    _stars(pixels, source)
    _moon(pixels, 62, 290, 11)
    # The forest world: far mountains, then ever darker hills and trees towards the city.
    _ridge(image, 31, 470, 50, "stone", "metal")
    _ridge(image, 32, 510, 40, "forest", "leaf")
    _trees(image, source, 522, 30, "forest_dark", "forest", 22)
    _ridge(image, 33, 575, 30, "forest_dark", "forest", ((4, 0.7), (13, 0.3)))
    _trees(image, source, 600, 20, "outline", "forest_dark", 32)
    # The ledge at the middle of the "mid" view, where the hero looks out.
    pixels = image.load()
    for y in range(558, 568):
        inset = max(0, y - 562)
        for x in range(140 + inset, 181 - inset):
            pixels[x, y] = rgba("leaf" if y == 558 else ("earth" if y < 561 else "earth_dark"))
    _hero(pixels, 160, 558)
    _ridge(image, 34, 640, 22, "earth_dark", "earth", ((6, 0.5), (19, 0.5)))
    _city(image, source)
    return enlarge(image)


def _cloud(pixels, source, cx, cy, width):
    """A puff of light and sky, shaded at the bottom."""
    for _ in range(width // 3):
        px = cx + source.randrange(-width // 2, width // 2)
        py = cy + source.randrange(-4, 5)
        radius = source.randrange(5, 10)
        for y in range(py - radius, py + radius + 1):
            for x in range(px - radius, px + radius + 1):
                if 0 <= x < WIDTH and 0 <= y < HEIGHT and math.hypot(x - px, y - py) <= radius:
                    pixels[x, y] = rgba("sky" if y > py + radius // 3 else "light")


def _motes(source):
    """Where the mana motes float in the "mid" view, away from its middle."""
    motes = []
    while len(motes) < 22:
        x, y = source.randrange(WIDTH), source.randrange(545, 715)
        if abs(x - 160) > 60:
            motes.append((x, y))
    return motes


def _front_base():
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    source = rng(1802)
    # Clouds at both sides of the "top" view and wisps the camera passes through below it.
    for cx, cy, width in ((20, 220, 70), (300, 250, 80), (40, 330, 60), (285, 345, 70), (160, 420, 90)):
        _cloud(pixels, source, cx, cy, width)
    # Bushes of leaves framing the "mid" view from both edges.
    leaves = canvas(WIDTH, HEIGHT)
    ink = leaves.load()
    for side in (0, 1):
        for _ in range(34):
            y0 = source.randrange(550, 712)
            reach = int(34 * math.sin(math.pi * (y0 - 545) / 170)) + 6
            x0 = source.randrange(0, reach)
            if side:
                x0 = WIDTH - 1 - x0
            radius = source.randrange(6, 13)
            for y in range(y0 - radius, y0 + radius + 1):
                for x in range(x0 - radius, x0 + radius + 1):
                    if 0 <= x < WIDTH and 0 <= y < HEIGHT and math.hypot(x - x0, y - y0) <= radius:
                        lit = (x - x0) + (y - y0) < -radius * 0.5
                        ink[x, y] = rgba("forest" if lit else "forest_dark")
    for _ in range(90):
        x, y = source.randrange(WIDTH), source.randrange(550, 712)
        if ink[x, y][3] and ink[x, y] == rgba("forest"):
            ink[x, y] = rgba("leaf")
    outline(leaves)
    image.alpha_composite(leaves)
    return image, _motes(source)


def _draw_motes(image, motes):
    pixels = image.load()
    for x, y in motes:
        pixels[x, y] = rgba("mana_light")
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            pixels[x + dx, y + dy] = rgba("mana")
    return image


def front():
    """"Front": near clouds and framing leaves with mana motes, transparent elsewhere."""
    image, motes = _front_base()
    return enlarge(_draw_motes(image, motes))


def front_glow():
    """"Front_glow": the motes' light, made at the base size and smoothed up to the picture's."""
    from PIL import Image
    _, motes = _front_base()
    bright = _draw_motes(canvas(WIDTH, HEIGHT), motes)
    glow = glow_of(bright, radius=2, gain=2.0)
    large = glow.resize((WIDTH * 4, HEIGHT * 4), Image.BILINEAR)
    return large.quantize(256, method=Image.FASTOCTREE).convert("RGBA")


def story_glow():
    """"story_glow", 160 x 160: the hero standing in a ring of soft mana light."""
    image = canvas(40, 40)
    pixels = image.load()
    for y in range(40):
        for x in range(40):
            d = math.hypot(x - 19.5, y - 19.5) / 20
            if d < 0.35:
                pixels[x, y] = rgba("light")
            elif d < 0.6:
                pixels[x, y] = rgba("mana_light" if not dither(x, y, (d - 0.35) / 0.5) else "mana")
            elif d < 1.0 and not dither(x, y, (d - 0.6) / 0.4):
                pixels[x, y] = rgba("mana", 160)
    _hero(pixels, 20, 26)
    return enlarge(image)


def thanks_for_playing():
    """"Thanks_for_playing", 432 x 72: the closing words in DejaVu Sans Bold, light with a dark
    rim, on nothing."""
    from PIL import Image, ImageDraw, ImageFont
    image = Image.new("RGBA", (432, 72), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # The biggest size whose words, rim included, fit with a margin.
    for size in range(56, 10, -1):
        font = ImageFont.truetype(FONT, size)
        left, top, right, bottom = draw.textbbox((0, 0), SIGN_TEXT, font=font, stroke_width=4)
        if right - left <= 416 and bottom - top <= 64:
            break
    origin = ((432 - (right - left)) // 2 - left, (72 - (bottom - top)) // 2 - top)
    draw.text(origin, SIGN_TEXT, font=font, fill=rgba("light"), stroke_width=4, stroke_fill=rgba("outline"))
    # Crisp edges: a pixel is either drawn or not.
    pixels = image.load()
    for y in range(image.height):
        for x in range(image.width):
            r, g, b, a = pixels[x, y]
            pixels[x, y] = (r, g, b, 255) if a >= 128 else (0, 0, 0, 0)
    return image.quantize(256, method=Image.FASTOCTREE).convert("RGBA")


def thanks_for_playing_glow():
    """"Thanks_for_playing_glow": the words' warm light."""
    return glow_of(thanks_for_playing(), threshold=200, radius=6, gain=1.4)


def textures():
    """(name, picture) of the story's table ("story_glow" is in the main one: the story's
    archetype binds it in every state)."""
    return [
        ("Back", back()),
        ("Front", front()),
        ("Front_glow", front_glow()),
        ("Thanks_for_playing", thanks_for_playing()),
        ("Thanks_for_playing_glow", thanks_for_playing_glow()),
    ]
