"""Levels 4 and 5: the city. The outskirts under a sunset, the forest giving way to the skyline;
the city heart at night, dense towers full of lit windows under a purple sky."""
from pixelart import canvas, enlarge, rim_light, rng

from art import backgrounds
from art.bg_shapes import (HEIGHT, WIDTH, banded_sky, disc, glow, lamp, put, rect, ridge_band, skyline, stars,
                           streaks, windows)

WARM_WINDOWS = ("city_yellow", "city_yellow", "city_orange")


def _layers(theme, sky, far, mid, near):
    return [("bg_sky", sky(theme)), ("bg_far", far(theme)), ("bg_mid", mid(theme)), ("bg_near", near(theme))]


# The outskirts at sunset.

def sunset_sky(theme):
    """Dusk above, orange to yellow at the horizon, the low sun on the left with a ring of light
    and long clouds lit orange from below."""
    image = banded_sky([(0, "night"), (44, "dusk"), (92, "city"), (136, "city_orange"),
                               (178, "city_yellow")])
    pixels = image.load()
    stars(pixels, theme + ":stars", 30, 40)
    disc(pixels, 120, 150, 22, "city_yellow")
    disc(pixels, 120, 150, 17, "light")
    streaks(pixels, theme + ":clouds", 11, (70, 160), "city", "city_orange")
    return enlarge(image)


def sunset_far(theme):
    """The city far off: a row of purple towers and spires, their left rims caught by the sun,
    a few windows already lit."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    low = skyline(pixels, theme + ":far:low", (0, 4), (10, 26), (160, 184), "city", ("flat", "step"), floor=188)
    high = skyline(pixels, theme + ":far:high", (20, 60), (8, 16), (104, 150), "city", ("spire", "step", "flat"))
    rim_light(image, "city_orange", wrap=True)
    source = rng(theme + ":far:windows")
    for x, width, top in low + high:
        windows(pixels, x, width, top, HEIGHT, source, "city_yellow", 0.12)
    return enlarge(image)


def sunset_mid(theme):
    """Wooded hills at the city's edge: pines with houses and pylons between them."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    ridge = ridge_band(pixels, theme + ":mid", 196, [(3, 26), (8, 10), (23, 3)], "city_dark")
    source = rng(theme + ":mid:trees")
    houses = []
    x = 0
    while x < WIDTH:
        if source.random() < 0.18:
            width, height = source.randrange(10, 18), source.randrange(8, 14)
            ground = int(ridge[x % WIDTH]) + 2
            rect(pixels, x, ground - height, width, height + 2, "city_dark")
            for step in range(width // 2 + 2):
                rect(pixels, x - 1 + step, ground - height - step // 2 - 1, width + 2 - 2 * step, 1, "city_dark")
            houses.append((x, width, ground - height))
            x += width + source.randrange(3, 8)
        else:
            backgrounds._pine(image, x % WIDTH, ridge[x % WIDTH] + 2, source.randrange(12, 24), "city_dark")
            x += source.randrange(5, 12)
    rim_light(image, "city", wrap=True)
    for x, width, top in houses:
        windows(pixels, x, width, top, top + 8, source, "city_yellow", 0.5, step=(4, 4))
    return enlarge(image)


def sunset_near(theme):
    """The nearest band: broadleaf trees and pines along a ridge, brick houses with chimneys and
    a line of power poles with sagging wires."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    ridge = ridge_band(pixels, theme + ":near", 208, [(2, 18), (7, 8), (31, 2)], "outline")
    source = rng(theme + ":near:things")
    houses = []
    x = 8
    while x < WIDTH - 30:
        pick = source.random()
        ground = int(ridge[x]) + 1
        if pick < 0.35:
            width, height = source.randrange(22, 34), source.randrange(16, 24)
            rect(pixels, x, ground - height, width, height + 2, "outline")
            for step in range(width // 2 + 3):
                rect(pixels, x - 2 + step, ground - height - step * 2 // 3 - 1, width + 4 - 2 * step, 1, "outline")
            rect(pixels, x + width - 7, ground - height - 12, 3, 8, "outline")
            houses.append((x, width, ground - height))
            x += width + source.randrange(14, 30)
        elif pick < 0.7:
            backgrounds._broadleaf(image, x, ground, source.randrange(34, 54), source, "earth_dark")
            x += source.randrange(36, 60)
        else:
            backgrounds._pine(image, x, ground + 1, source.randrange(24, 40), "outline")
            x += source.randrange(16, 30)
    poles = list(range(0, WIDTH, 64))
    for pole in poles:
        rect(pixels, pole, int(ridge[pole]) - 44, 2, 46, "outline")
        rect(pixels, pole - 4, int(ridge[pole]) - 42, 10, 1, "outline")
    rim_light(image, "earth", "shadow", wrap=True)
    for pole in poles:
        # A wire sags between this pole and the next.
        top, after = int(ridge[pole]) - 42, int(ridge[(pole + 64) % WIDTH]) - 42
        for t in range(64):
            sag = 6 * (1 - ((t - 32) / 32) ** 2)
            put(pixels, pole + t, top + (after - top) * t / 64 + sag, "outline")
    for x, width, top in houses:
        # Brick courses and two lit windows.
        for y in range(top + 2, top + 22, 3):
            for bx in range(x + 1 + (y // 3 % 2) * 2, x + width - 1, 4):
                put(pixels, bx, y, "earth_dark")
        for wx in (x + 4, x + width - 9):
            rect(pixels, wx, top + 6, 4, 5, "city_orange")
            rect(pixels, wx + 1, top + 6, 2, 2, "city_yellow")
    return enlarge(image)


def outskirts(theme):
    """Level4: forest turning into the city, under a sunset."""
    return _layers(theme, sunset_sky, sunset_far, sunset_mid, sunset_near)


# The city heart at night.

def night_sky(theme):
    """A deep purple night: stars, a moon on the left and the city's glow at the horizon."""
    image = banded_sky([(0, "outline"), (52, "city_dark"), (150, "city")])
    pixels = image.load()
    stars(pixels, theme + ":stars", 110, 80, ("light", "metal"))
    disc(pixels, 70, 40, 10, "light", "metal")
    streaks(pixels, theme + ":clouds", 7, (60, 130), "city_dark", "city")
    return enlarge(image)


def night_far(theme):
    """The skyline across the river: tall towers and spires, every one with its windows."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    towers = skyline(pixels, theme + ":far", (0, 3), (10, 26), (96, 168), "city_dark", ("flat", "step", "spire"),
                    floor=174)
    rim_light(image, "city", wrap=True)
    source = rng(theme + ":far:windows")
    for x, width, top in towers:
        windows(pixels, x, width, top, HEIGHT, source, WARM_WINDOWS, 0.16, dark="shadow")
        if source.random() < 0.4:
            lamp(pixels, x + width // 2, top - 2, "danger")
    return enlarge(image)


def night_mid(theme):
    """Closer blocks: wider towers with more lit windows, water tanks and red warning lamps."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    towers = skyline(pixels, theme + ":mid", (0, 4), (18, 40), (134, 186), "shadow", ("flat", "chimney", "spire"),
                    floor=192)
    source = rng(theme + ":mid:tanks")
    for x, width, top in towers:
        if width > 26 and source.random() < 0.5:
            tank = x + source.randrange(2, width - 10)
            rect(pixels, tank, top - 9, 8, 6, "shadow")
            rect(pixels, tank + 1, top - 3, 1, 3, "shadow")
            rect(pixels, tank + 6, top - 3, 1, 3, "shadow")
    rim_light(image, "city", wrap=True)
    for x, width, top in towers:
        windows(pixels, x + 1, width - 2, top, HEIGHT, source, WARM_WINDOWS, 0.28, step=(3, 3), dark="city_dark")
        lamp(pixels, x + 1, top - 1, "danger")
    return enlarge(image)


def night_near(theme):
    """Rooftops in front: parapets, vents, antennas and neon signs glowing orange and cyan."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    roofs = skyline(pixels, theme + ":near", (0, 1), (36, 80), (176, 206), "outline", ("flat", "chimney"))
    source = rng(theme + ":near:things")
    for x, width, top in roofs:
        rect(pixels, x - 1, top - 2, width + 2, 2, "outline")
        for antenna in range(source.randrange(0, 3)):
            ax = x + source.randrange(2, width - 2)
            height = source.randrange(8, 22)
            rect(pixels, ax, top - height, 1, height, "outline")
            rect(pixels, ax - 2, top - height + 3, 5, 1, "outline")
    rim_light(image, "city_dark", "shadow", wrap=True)
    for x, width, top in roofs:
        for y in range(top + 6, HEIGHT, 8):
            rect(pixels, x + 2, y, width - 4, 1, "shadow")
        windows(pixels, x + 2, width - 4, top + 8, HEIGHT, source, WARM_WINDOWS, 0.1, step=(5, 8))
        if source.random() < 0.6:
            # A neon sign on the parapet: a lit bar in a dark frame with a halo.
            colour = source.choice(("city_orange", "cloak", "mana"))
            sx = x + source.randrange(3, max(4, width - 16))
            rect(pixels, sx - 1, top - 9, 14, 6, "outline")
            rect(pixels, sx, top - 8, 12, 4, colour)
            rect(pixels, sx + 1, top - 7, 10, 2, "light" if colour != "mana" else "mana_light")
            glow(pixels, sx + 6, top - 3, 10, colour, 0.35)
    return enlarge(image)


def heart(theme):
    """Level5: the city heart at night."""
    return _layers(theme, night_sky, night_far, night_mid, night_near)
