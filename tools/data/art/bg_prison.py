"""Level3's backgrounds, the prison works: a cold steel night, far chimneys and towers with cyan
mana lights, halls of tanks and pipes, and in front the prison's wall with its watch towers."""
from pixelart import canvas, dither, enlarge, periodic_profile, rim_light, rng

from art.bg_shapes import (HEIGHT, WIDTH, banded_sky, disc, glow, lamp, pipe, put, rect, ridge_band, skyline, stars,
                           streaks)


def sky(theme):
    """Night over the works: dark at the top, a steel-blue haze at the horizon, a pale moon on the
    left, the smoke of the chimneys drifting and a faint band of mana light."""
    image = banded_sky([(0, "outline"), (56, "night"), (150, "dusk")])
    pixels = image.load()
    stars(pixels, theme + ":stars", 70, 70)
    disc(pixels, 96, 44, 9, "light", "metal")
    streaks(pixels, theme + ":smoke", 10, (60, 150), "stone_dark", "stone")
    # The mana band: a thin wavy line of cyan with dithered light under it.
    wave = periodic_profile(theme + ":aurora", WIDTH, [(3, 14), (9, 5)])
    for x in range(WIDTH):
        y = 30 + int(wave[x])
        put(pixels, x, y, "mana")
        if x % 3:
            put(pixels, x, y + 1, "night")
    return enlarge(image)


def _smoke(pixels, x, top, source):
    """A plume leaning right from a chimney's mouth, thinning as it rises."""
    for step in range(26):
        cx, cy = x + step * 0.9 + source.random(), top - 2 - step * 1.3
        r = 1.5 + step * 0.18
        share = 0.8 - step / 34
        for dy in range(-3, 4):
            for dx in range(-4, 5):
                if dx * dx + dy * dy <= r * r and dither(int(cx + dx), int(cy + dy), share):
                    put(pixels, cx + dx, cy + dy, "stone" if dy < 0 else "stone_dark")


def far(theme):
    """Distant works: halls and tall smoking chimneys, their tops lit steel, cyan lamps on them."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    halls = skyline(pixels, theme + ":far:halls", (0, 3), (18, 44), (150, 176), "stone_dark", ("flat", "step"),
                    floor=182)
    source = rng(theme + ":far:chimneys")
    chimneys = []
    for i in range(6):
        x, width, top = i * WIDTH // 6 + source.randrange(0, 50), source.randrange(5, 9), source.randrange(86, 126)
        rect(pixels, x, top, width, HEIGHT - top, "stone_dark")
        rect(pixels, x - 1, top, width + 2, 2, "stone_dark")
        chimneys.append((x, width, top))
    rim_light(image, "stone", wrap=True)
    for x, width, top in chimneys:
        for y in range(top + 8, HEIGHT, 14):
            rect(pixels, x, y, width, 1, "shadow")
        lamp(pixels, x + width // 2 - 1, top + 5, "mana_light", "mana", 5)
        _smoke(pixels, x + width // 2, top, source)
    for x, width, top in halls:
        if source.random() < 0.5:
            rect(pixels, x + 3, top + 6, width - 6, 1, "mana")
    return enlarge(image)


def mid(theme):
    """Tanks, gantries and pipe runs on a wall of halls, darker than the far works."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    skyline(pixels, theme + ":mid:halls", (0, 2), (26, 60), (172, 192), "shadow", ("flat", "chimney"), floor=198)
    source = rng(theme + ":mid:tanks")
    for i in range(7):
        cx, r = i * WIDTH // 7 + source.randrange(0, 30), source.randrange(10, 17)
        top = 176 - r
        disc(pixels, cx, top, r, "shadow")
        rect(pixels, cx - r, top, 2 * r + 1, HEIGHT - top, "shadow")
    rim_light(image, "stone_dark", wrap=True)
    for y in (168, 184):
        pipe(pixels, 0, y + source.randrange(0, 4), WIDTH, 3, "stone_dark", "stone", "shadow")
    for i in range(12):
        x = source.randrange(WIDTH)
        pipe(pixels, x, 150 + source.randrange(0, 20), 90, 2, "stone_dark", "stone", "outline", vertical=True)
    for i in range(9):
        lamp(pixels, source.randrange(WIDTH), source.randrange(176, 230), "mana", "mana", 3)
    return enlarge(image)


def near(theme):
    """The prison's outer wall: stone courses, a walkway with barbed wire, watch towers with a
    lit cyan slit, and searchlight posts."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    base = ridge_band(pixels, theme + ":near", 200, [(2, 6), (5, 3)], "outline")
    source = rng(theme + ":near:towers")
    towers = []
    x = 20
    while x < WIDTH - 40:
        width, height = source.randrange(8, 12), source.randrange(46, 70)
        top = int(base[x]) - height
        # A narrow shaft under a wide cabin with an overhanging roof and a mast.
        rect(pixels, x, top + 10, width, height, "outline")
        rect(pixels, x - 4, top, width + 8, 11, "outline")
        rect(pixels, x - 6, top - 3, width + 12, 3, "outline")
        rect(pixels, x + width // 2, top - 12, 1, 9, "outline")
        towers.append((x, width, top))
        x += source.randrange(90, 140)
    rim_light(image, "stone_dark", "shadow", wrap=True)
    # Stone courses on the wall: a mortar line every fourth row, joints staggered.
    for x in range(WIDTH):
        for y in range(int(base[x]) + 3, HEIGHT):
            if (y - 200) % 5 == 0 or (x + (y // 5) * 4) % 11 == 0:
                put(pixels, x, y, "shadow")
    # Barbed wire: a zigzag along the wall's top on little posts.
    for x in range(WIDTH):
        y = int(base[x]) - 3 - (1 if (x // 2) % 2 else 0)
        put(pixels, x, y, "stone_dark")
        if x % 12 == 0:
            for dy in range(1, 4):
                put(pixels, x, int(base[x]) - dy, "outline")
    for x, width, top in towers:
        rect(pixels, x - 2, top + 4, width + 4, 2, "mana_light")
        glow(pixels, x + width // 2, top + 5, 10, "mana", 0.4)
        lamp(pixels, x + width // 2 - 1, top - 13, "mana_light")
        for y in range(top + 16, int(base[x]), 6):
            rect(pixels, x + 1, y, width - 2, 1, "shadow")
    return enlarge(image)


def layers(theme):
    return [("bg_sky", sky(theme)), ("bg_far", far(theme)), ("bg_mid", mid(theme)), ("bg_near", near(theme))]
