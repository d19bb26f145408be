"""Moving platforms: a stone slab with a mana strip that lights when the platform travels, and
the city's metal deck with its two engine pods."""
from pixelart import canvas, enlarge, glow_of, outline, rgba

# Base sizes before the 4x enlargement: big 64 x 8 (256 x 32), small 32 x 8 (128 x 32).
SIZES = {"big": 64, "small": 32}


def _slab(width, lit):
    """A slab: a stone body, a darker underside and a strip of runes along its face that is cyan
    when lit and dull when resting."""
    image = canvas(width, 8)
    px = image.load()
    for x in range(1, width - 1):
        px[x, 1] = rgba("metal")
        for y in (2, 3):
            px[x, y] = rgba("stone")
        px[x, 4] = rgba("mana_light" if lit and x % 4 else "mana") if lit else rgba("night" if x % 4 else "stone_dark")
        px[x, 5] = rgba("stone_dark")
    for x in range(3, width - 3):
        px[x, 6] = rgba("shadow")
    return enlarge(outline(image))


def platform(size, lit):
    """"moving_platform_<size>" (lit) and "moving_platform_inactive_<size>" (resting)."""
    return _slab(SIZES[size], lit)


def platform_glow(size):
    """"moving_platform_<size>_glow": the lit rune strip blurred into a halo."""
    return glow_of(platform(size, True), threshold=200, radius=5, gain=2.0)


def city_platform(size):
    """"city_platform_<size>": a purple metal deck with an orange warning stripe."""
    width = SIZES[size]
    image = canvas(width, 8)
    px = image.load()
    for x in range(1, width - 1):
        px[x, 1] = rgba("metal")
        px[x, 2] = rgba("city")
        px[x, 3] = rgba("city_orange" if (x // 3) % 2 else "city_dark")
        px[x, 4] = rgba("city")
        px[x, 5] = rgba("city_dark")
    for x in range(4, width - 4, 6):
        px[x, 4] = rgba("city_yellow")
    return enlarge(outline(image))


def textures():
    """Every platform picture, named as the platform looks them up."""
    out = []
    for size in ("big", "small"):
        out += [("moving_platform_" + size, platform(size, True)),
                ("moving_platform_inactive_" + size, platform(size, False)),
                ("moving_platform_%s_glow" % size, platform_glow(size)),
                ("city_platform_" + size, city_platform(size))]
    return out
