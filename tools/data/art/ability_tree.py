"""The ability trees: the forest shrine (an old tree with a mana crystal in its hollow) and its
city twin (a metal mast with lamps), each a two-cell sheet, asleep then awake, over a "back" ring
that lights up behind it, with the glows of the awake look. Lit from the top left."""
import math

from pixelart import Sheet, canvas, enlarge, glow_of, outline, rgba, rim_light

WIDTH, HEIGHT = 32, 48
BACK = 48

# Role names by look: (forest asleep, forest awake, city asleep, city awake).
LOOKS = {
    False: {"trunk": ("earth_dark", "earth", "wood"), "crown": ("shadow", "forest_dark", "forest"),
            "crystal": ("stone", "stone_dark", "shadow"), "vein": "earth_dark"},
    True: {"trunk": ("earth_dark", "earth", "wood"), "crown": ("forest", "leaf", "leaf_light"),
           "crystal": ("mana", "mana_light", "light"), "vein": "mana"},
}
CITY_LOOKS = {
    False: {"mast": ("stone_dark", "stone", "metal"), "lamp": "shadow", "core": ("stone_dark", "stone")},
    True: {"mast": ("stone_dark", "stone", "metal"), "lamp": "city_yellow", "core": ("city_orange", "city_yellow")},
}


def _forest_tree(awake):
    """One cell of the forest tree: roots, a twisted trunk with its hollow, a round crown."""
    look = LOOKS[awake]
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    dark, base, lit = (rgba(c) for c in look["trunk"])
    for y in range(18, 46):
        sway = int(round(1.5 * math.sin((y - 18) / 5.0)))
        half = 3 + (2 if y > 40 else 0) + (1 if y > 43 else 0)
        for x in range(16 + sway - half, 16 + sway + half):
            shade = lit if x < 16 + sway - half + 2 else dark if x >= 16 + sway + half - 2 else base
            pixels[x, y] = shade
    for root in (-1, 1):
        for step in range(7):
            x, y = 16 + root * (4 + step), 45 - step // 3
            pixels[x, y] = base
    crown = [rgba(c) for c in look["crown"]]
    for y in range(2, 24):
        for x in range(2, WIDTH - 2):
            d = ((x - 16) / 13.5) ** 2 + ((y - 12) / 10.5) ** 2
            bump = 0.12 * math.sin(x * 1.3) * math.cos(y * 1.1)
            if d + bump < 1.0:
                side = (x - 16) + (y - 12)
                tone = 2 if side < -9 else 0 if side > 6 else 1
                pixels[x, y] = crown[tone]
    # The hollow and its crystal.
    for y in range(27, 35):
        for x in range(14, 19):
            pixels[x, y] = rgba("outline")
    core = [rgba(c) for c in look["crystal"]]
    for y, row in enumerate((".A.", "ABm", "ABm", ".B.", ".m.")):
        for x, mark in enumerate(row):
            if mark != ".":
                pixels[15 + x, 28 + y] = core["ABm".index(mark)]
    if awake:
        vein = rgba(look["vein"])
        for y in range(36, 45, 2):
            pixels[16 + int(round(1.5 * math.sin((y - 18) / 5.0))), y] = vein
        for x, y in ((6, 8), (25, 7), (11, 4), (22, 15), (8, 16), (27, 12)):
            pixels[x, y] = rgba("mana_light")
    return outline(image)


def _city_tree(awake):
    """One cell of the city tree: a riveted mast on a base, a ring of lamps and a core."""
    look = CITY_LOOKS[awake]
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    dark, base, lit = (rgba(c) for c in look["mast"])
    for y in range(6, 46):
        half = 2 if y < 40 else 5
        for x in range(16 - half, 16 + half):
            pixels[x, y] = lit if x == 16 - half else dark if x == 16 + half - 1 else base
    for y in range(10, 30):
        for x in range(4, 28):
            d = ((x - 16) / 11.5) ** 2 + ((y - 19) / 9.5) ** 2
            if 0.72 < d < 1.0:
                pixels[x, y] = lit if x + y < 30 else base
    lamp = rgba(look["lamp"])
    for angle in range(0, 360, 45):
        a = math.radians(angle)
        pixels[int(round(16 + 11 * math.cos(a))), int(round(19 + 9 * math.sin(a)))] = lamp
    core_dark, core_lit = (rgba(c) for c in look["core"])
    for y in range(16, 23):
        for x in range(13, 19):
            pixels[x, y] = core_lit if (x + y) % 3 else core_dark
    return outline(rim_light(image, "light" if awake else "metal"))


def _back(awake, city):
    """One cell of the ring behind a tree: standing stones (or city panels) that light up."""
    image = canvas(BACK, BACK)
    pixels = image.load()
    if city:
        tone = rgba("city" if awake else "city_dark")
    else:
        tone = rgba("mana" if awake else "stone_dark")
    for angle in range(0, 360, 30):
        a = math.radians(angle)
        cx, cy = 24 + 20 * math.cos(a), 24 + 20 * math.sin(a)
        for y in range(int(cy) - 1, int(cy) + 2):
            for x in range(int(cx) - 1, int(cx) + 2):
                if 0 <= x < BACK and 0 <= y < BACK:
                    pixels[x, y] = tone
    return outline(image)


def _sheet(draw):
    sheet = canvas(2 * WIDTH, HEIGHT)
    sheet.paste(draw(False), (0, 0))
    sheet.paste(draw(True), (WIDTH, 0))
    return Sheet(enlarge(sheet), cols=2, rows=1, frames=2, times=[1.0])


def _back_sheet(city):
    sheet = canvas(2 * BACK, BACK)
    sheet.paste(_back(False, city), (0, 0))
    sheet.paste(_back(True, city), (BACK, 0))
    return Sheet(enlarge(sheet), cols=2, rows=1, frames=2, times=[1.0])


def textures():
    """(name, picture or Sheet) of every tree texture, for the main table."""
    return [
        ("ability_tree", _sheet(_forest_tree)),
        ("ability_tree_glow", glow_of(enlarge(_forest_tree(True)), threshold=180, radius=6, gain=1.8)),
        ("ability_tree_back", _back_sheet(False)),
        ("ability_tree_back_glow", glow_of(enlarge(_back(True, False)), threshold=100, radius=6, gain=2.0)),
        ("city_ability_tree", _sheet(_city_tree)),
        ("city_ability_tree_back", _back_sheet(True)),
    ]
