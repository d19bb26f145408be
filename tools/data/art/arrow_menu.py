"""The arrow choice: ring and slot icons, mana-bar pictures, the ring's plates and the slot row."""
from pixelart import Sheet, canvas, enlarge, from_map, outline, rgba

# One arrow pointing up and to the right; "H" is the head, "S" the shaft, "F" the fletching.
ARROW = [
    "..........HH",
    ".........HHH",
    "........HHH.",
    ".......SHH..",
    "......SS....",
    ".....SS.....",
    "....SS......",
    "...SS.......",
    "F.SS........",
    "FFS.........",
    "FFF.........",
    ".FF.........",
]

# The head's colour tells the arrows apart.
HEADS = {
    "arrow": "metal",
    "sticky_arrow": "leaf_light",
    "explosive_arrow": "danger",
    "dash_arrow": "sky",
    "mana_arrow": "mana_light",
}


def _arrow(kind):
    return from_map(ARROW, {"H": HEADS[kind], "S": "wood_light", "F": "light"})


def icon_bar(kind):
    """The mana bar's arrow picture, 64 x 64."""
    image = canvas(16, 16)
    image.paste(_arrow(kind), (2, 2))
    return enlarge(outline(image))


def icon_menu(kind):
    """A ring and slot icon, 128 x 64: two cells, the plain arrow and the highlighted one on a
    glowing mana ring."""
    image = canvas(32, 16)
    pixels = image.load()
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if 42 <= d <= 56:
                pixels[16 + x, y] = rgba("mana_light", 220)
    arrow = _arrow(kind)
    image.paste(arrow, (2, 2), arrow)
    image.paste(arrow, (18, 2), arrow)
    return Sheet(enlarge(outline(image)), 2, 1, 2, [0.1])


def plate(dark):
    """The stone disc under a ring icon, 64 x 64; the dark one marks an arrow out of reach."""
    image = canvas(16, 16)
    pixels = image.load()
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 56:
                lit = x + y < 12
                name = ("stone_dark" if lit else "shadow") if dark else ("metal" if lit else "stone")
                pixels[x, y] = rgba(name)
    return enlarge(outline(image))


# Tiny glyphs for the slot row: the keys "1" to "4" and the pad's four arrows.
GLYPHS = {
    "1": [".X.", "XX.", ".X.", ".X.", "XXX"],
    "2": ["XX.", "..X", ".X.", "X..", "XXX"],
    "3": ["XX.", "..X", ".X.", "..X", "XX."],
    "4": ["X.X", "X.X", "XXX", "..X", "..X"],
    "up": [".X.", "XXX", "X.X", "...", "..."],
    "right": ["X..", ".X.", "..X", ".X.", "X.."],
    "down": ["...", "...", "X.X", "XXX", ".X."],
    "left": ["..X", ".X.", "X..", ".X.", "..X"],
}


def buttons(controller):
    """The fast-slot row's backdrop, 384 x 96: four sockets with the key or pad button that
    fills and picks each slot."""
    image = canvas(96, 24)
    pixels = image.load()
    for y in range(2, 22):
        for x in range(2, 94):
            pixels[x, y] = rgba("shadow", 200)
    labels = ("up", "right", "down", "left") if controller else ("1", "2", "3", "4")
    for slot, label in enumerate(labels):
        left = 6 + slot * 23
        for y in range(4, 20):
            for x in range(left, left + 17):
                edge = x in (left, left + 16) or y in (4, 19)
                pixels[x, y] = rgba("stone" if edge else "night")
        for gy, row in enumerate(GLYPHS[label]):
            for gx, cell in enumerate(row):
                if cell == "X":
                    pixels[left + 14 + gx - 3, 15 + gy - 3] = rgba("mana_light")
    return enlarge(outline(image))


ARROWS = list(HEADS)


def textures():
    """[name, picture] of every texture of the arrow choice."""
    return [(kind + "_icon_menu", icon_menu(kind)) for kind in ARROWS] + [
        (kind + "_icon_bar", icon_bar(kind)) for kind in ARROWS] + [
        ("La_Piedra", plate(False)), ("La_Piedra_Dark", plate(True)),
        ("ArrowSelection_Buttons_Keyboard", buttons(False)),
        ("ArrowSelection_Buttons_Controller", buttons(True)),
    ]
