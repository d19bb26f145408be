"""HUD: the cursor and panels."""
from pixelart import canvas, enlarge, from_map, outline, rgba

CURSOR = [
    "L.......",
    "LL......",
    "LLL.....",
    "LLLL....",
    "LLLLL...",
    "LLLMM...",
    "LLM.....",
    "LM......",
]


def cursor():
    """The mouse cursor, 32 x 32: a light arrow whose tip is the top-left pixel, edged in mana
    cyan, outlined."""
    return enlarge(outline(from_map(CURSOR, {"L": "light", "M": "mana_light"})))


def panel(width=96, height=24):
    """A HUD panel, 384 x 96: a bevelled metal frame (lit top and left), rivets, a dark
    see-through inside and a mana gem on the left."""
    image = canvas(width, height)
    pixels = image.load()
    for y in range(1, height - 1):
        for x in range(1, width - 1):
            edge = min(x - 1, y - 1, width - 2 - x, height - 2 - y)
            if edge == 0:
                lit = x == 1 or y == 1
                pixels[x, y] = rgba("metal" if lit else "stone_dark")
            elif edge == 1:
                lit = x == 2 or y == 2
                pixels[x, y] = rgba("stone" if lit else "shadow")
            else:
                pixels[x, y] = rgba("shadow", 200)
    for x, y in ((3, 3), (width - 4, 3), (3, height - 4), (width - 4, height - 4)):
        pixels[x, y] = rgba("metal")
        pixels[x + 1, y + 1] = rgba("stone_dark")
    # The gem: a diamond, light in its upper-left facet.
    cx, cy = 12, height // 2
    for dy in range(-5, 6):
        for dx in range(-5, 6):
            if abs(dx) + abs(dy) <= 5:
                colour = "mana_light" if dx + dy < -2 else "mana" if dx + dy < 3 else "night"
                pixels[cx + dx, cy + dy] = rgba("outline" if abs(dx) + abs(dy) == 5 else colour)
    # A divider and an empty bar slot to the right of the gem.
    for y in range(5, height - 5):
        pixels[21, y] = rgba("stone_dark")
        pixels[22, y] = rgba("stone")
    for x in range(27, width - 8):
        for y in range(cy - 2, cy + 3):
            pixels[x, y] = rgba("outline" if y in (cy - 2, cy + 2) or x in (27, width - 9) else "night")
    return enlarge(outline(image))


def sound_bar(part, width=96, height=12):
    """The volume bar, 384 x 48, in three layers drawn over each other: "back" a dark slot,
    "fill" the mana-cyan level (lighter on top) that the bar cuts at the volume, "front" the
    metal frame with tick marks over both."""
    image = canvas(width, height)
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            frame = min(x, y, width - 1 - x, height - 1 - y)
            if part == "back" and frame >= 1:
                pixels[x, y] = rgba("night" if frame > 1 else "shadow")
            elif part == "fill" and frame >= 2:
                pixels[x, y] = rgba("mana_light" if y == 2 else "mana")
            elif part == "front" and frame < 2:
                pixels[x, y] = rgba("metal" if frame == 0 and y == 0 else "stone" if frame == 0 else "stone_dark")
            elif part == "front" and y == height - 3 and x % 12 == 0:
                pixels[x, y] = rgba("light", 160)
    return enlarge(outline(image) if part == "front" else image)


def _bar(width, height, inside):
    image = canvas(width, height)
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            edge = x in (0, width - 1) or y in (0, height - 1)
            pixels[x, y] = rgba("outline") if edge else inside(x, y)
    return image


def mana_bar_fill(width=96, height=12):
    """"mana_bar_fill", 384 x 48: the full mana bar, cyan with a light band along its top."""
    return enlarge(_bar(width, height, lambda x, y: rgba("mana_light" if y <= 3 else "mana")))


def mana_bar_back(width=96, height=12):
    """"mana_bar_back", 384 x 48: the empty bar behind the fill, a dark see-through slot."""
    return enlarge(_bar(width, height, lambda x, y: rgba("night" if y <= 3 else "shadow", 210)))


def mana_bar_marker(width=2, height=12):
    """"mana_bar_marker", 8 x 48: the notch at the bar's end, light edged in outline."""
    return enlarge(_bar(width + 2, height, lambda x, y: rgba("light")))
