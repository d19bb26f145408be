"""Menus: the buttons, each in a normal and a highlighted picture with its label."""
from pixelart import canvas, enlarge, outline, rgba

# Every button any menu names, by its name in the menu, with the label it shows.
BUTTONS = [
    ("play", "PLAY"), ("htp", "HOW TO PLAY"), ("options", "OPTIONS"), ("credits", "CREDITS"),
    ("exit", "EXIT"), ("volume_up", "VOLUME +"), ("volume_down", "VOLUME -"),
    ("fullscreen", "FULL SCREEN"), ("back_to_main", "BACK"), ("back", "BACK"),
    ("slot_1", "SLOT 1"), ("slot_2", "SLOT 2"), ("slot_3", "SLOT 3"), ("StartNewGame", "NEW GAME"),
    ("Level1", "LEVEL 1"), ("Level2", "LEVEL 2"), ("Level3", "LEVEL 3"), ("Level4", "LEVEL 4"),
    ("Level5", "LEVEL 5"), ("Level6", "LEVEL 6"), ("delete_slot", "DELETE"), ("resume", "RESUME"),
    ("restart_level", "RESTART"), ("restart_checkpoint", "CHECKPOINT"), ("pause_htp", "HOW TO PLAY"),
    ("return_to_menu", "MAIN MENU"), ("yes", "YES"), ("no", "NO"),
]

# A 3 x 5 pixel font: each glyph is five rows of three columns.
FONT = {
    "A": ["###", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": ["###", "#..", "#..", "#..", "###"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": ["###", "#..", "#.#", "#.#", "###"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "L": ["#..", "#..", "#..", "#..", "###"], "M": ["#.#", "###", "###", "#.#", "#.#"],
    "N": ["##.", "#.#", "#.#", "#.#", "#.#"], "O": ["###", "#.#", "#.#", "#.#", "###"],
    "P": ["###", "#.#", "###", "#..", "#.."], "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "S": ["###", "#..", "###", "..#", "###"], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"], "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "W": ["#.#", "#.#", "###", "###", "#.#"], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"], "3": ["##.", "..#", ".#.", "..#", "##."],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "##.", "..#", "##."],
    "6": [".##", "#..", "###", "#.#", "###"], "+": ["...", ".#.", "###", ".#.", "..."],
    "-": ["...", "...", "###", "...", "..."], " ": ["...", "...", "...", "...", "..."],
}


def _label(pixels, text, width, height, colour):
    """Writes the text centred, one column between letters."""
    left = (width - (4 * len(text) - 1)) // 2
    top = (height - 5) // 2
    for index, letter in enumerate(text):
        for row, line in enumerate(FONT[letter]):
            for column, mark in enumerate(line):
                if mark == "#":
                    pixels[left + 4 * index + column, top + row] = rgba(colour)


def button(text, highlighted, width=80, height=20):
    """A menu button, 320 x 80: a bevelled stone plate with its label; highlighted, the plate
    glows mana cyan and the label turns light."""
    image = canvas(width, height)
    pixels = image.load()
    face, lit, dark, ink = (("mana", "mana_light", "night", "light") if highlighted
                            else ("stone_dark", "stone", "shadow", "metal"))
    for y in range(1, height - 1):
        for x in range(1, width - 1):
            edge = min(x - 1, y - 1, width - 2 - x, height - 2 - y)
            if edge == 0:
                pixels[x, y] = rgba(lit if x == 1 or y == 1 else dark)
            else:
                pixels[x, y] = rgba(face)
    _label(pixels, text, width, height, ink)
    return enlarge(outline(image))


def textures():
    """(name, picture) for every button: "btn_<name>" and "btn_<name>_hl"."""
    pictures = []
    for name, text in BUTTONS:
        pictures.append(("btn_" + name, button(text, False)))
        pictures.append(("btn_" + name + "_hl", button(text, True)))
    return pictures
