"""Menus: the buttons, each in a normal and a highlighted picture with its label; the main menu's
backdrop, titles, panels, chosen-slot plates, progress icons and the confirmation questions."""
from pixelart import canvas, dither, enlarge, outline, rgba, rng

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
    "Q": ["###", "#.#", "#.#", "###", "..#"], "?": ["##.", "..#", ".#.", "...", ".#."],
    "J": ["..#", "..#", "..#", "#.#", "###"],
}


def _label(pixels, text, width, height, colour, top=None, size=1):
    """Writes the text centred (vertically too unless a top row is given), one column between
    letters; size 2 draws every font pixel as 2 x 2."""
    left = (width - size * (4 * len(text) - 1)) // 2
    top = (height - 5 * size) // 2 if top is None else top
    for index, letter in enumerate(text):
        for row, line in enumerate(FONT[letter]):
            for column, mark in enumerate(line):
                if mark != "#":
                    continue
                for dy in range(size):
                    for dx in range(size):
                        pixels[left + size * (4 * index + column) + dx, top + size * row + dy] = rgba(colour)


def _plate(width, height, face, lit, dark, alpha=255):
    """A bevelled plate, lit from the top left."""
    image = canvas(width, height)
    pixels = image.load()
    for y in range(1, height - 1):
        for x in range(1, width - 1):
            edge = min(x - 1, y - 1, width - 2 - x, height - 2 - y)
            if edge == 0:
                pixels[x, y] = rgba(lit if x == 1 or y == 1 else dark)
            else:
                pixels[x, y] = rgba(face, alpha)
    return image


def button(text, highlighted, width=80, height=20, look=None):
    """A menu button, 320 x 80: a bevelled stone plate with its label; highlighted, the plate
    glows mana cyan and the label turns light."""
    face, lit, dark, ink = look or (("mana", "mana_light", "night", "light") if highlighted
                                    else ("stone_dark", "stone", "shadow", "metal"))
    image = _plate(width, height, face, lit, dark)
    _label(image.load(), text, width, height, ink)
    return enlarge(outline(image))


def textures():
    """(name, picture) for every button: "btn_<name>" and "btn_<name>_hl"; and the five
    questions of the confirmation window, which the levels' pause menu asks too."""
    pictures = []
    for name, text in BUTTONS:
        pictures.append(("btn_" + name, button(text, False)))
        pictures.append(("btn_" + name + "_hl", button(text, True)))
    return pictures + [(name + "confirmation_menu_bg", question(text)) for name, text in QUESTIONS]


# The window's questions by texture prefix.
QUESTIONS = [
    ("game_exit_", "QUIT THE GAME?"), ("back_to_main_", "BACK TO THE MAIN MENU?"),
    ("level_restart_", "RESTART THE LEVEL?"), ("restart_from_check_", "BACK TO THE CHECKPOINT?"),
    ("delete_slot_", "DELETE THIS SLOT?"),
]

# The titles of the main menu's screens.
TITLES = [("options", "OPTIONS"), ("htp", "HOW TO PLAY"), ("credits", "CREDITS"), ("slots", "SAVE SLOTS"),
          ("paused", "PAUSED")]


def question(text, width=160, height=60):
    """The confirmation window's plate, 640 x 240: the question across its top, room below for
    the "yes" and "no" buttons."""
    image = _plate(width, height, "night", "dusk", "shadow")
    _label(image.load(), text, width, height, "light", top=12, size=2 if 8 * len(text) < width - 8 else 1)
    return enlarge(outline(image))


def title(text, width=120, height=20):
    """A screen's title, 480 x 80: large letters on a dark plate."""
    image = _plate(width, height, "city_dark", "city", "shadow")
    _label(image.load(), text, width, height, "city_yellow", size=2)
    return enlarge(outline(image))


def panel(width=200, height=150):
    """The translucent plate behind a screen's buttons and texts, 800 x 600."""
    return enlarge(outline(_plate(width, height, "outline", "stone", "shadow", alpha=190)))


# The pause menu's how-to-play page: a control, its keys, its pad button.
CONTROLS = [
    ("WALK", "A D", "STICK"), ("JUMP", "SPACE", "A"), ("AIM", "RIGHT MOUSE", "R STICK"),
    ("SHOOT", "LEFT MOUSE", "RT"), ("ARROWS", "TAB 1 TO 4", "Y"), ("POSSESS", "E", "X"),
    ("LEAVE", "S", "B"), ("PAUSE", "ESC", "START"),
]


def htp_page(width=240, height=150):
    """The pause menu's how-to-play page, 960 x 600: a title and a row per control in three
    columns (the control, the keys, the pad)."""
    image = _plate(width, height, "night", "dusk", "shadow")
    pixels = image.load()
    _label(pixels, "HOW TO PLAY", width, height, "city_yellow", top=8, size=2)
    for row, (action, keys, pad) in enumerate(CONTROLS):
        top = 30 + 12 * row
        for column, (words, colour) in enumerate(((action, "light"), (keys, "metal"), (pad, "mana_light"))):
            left = (12, 90, 190)[column]
            _label(pixels, words, 2 * left + len(words) * 4 - 1, height, colour, top=top)
    return enlarge(outline(image))


def slot_selected(number):
    """A chosen slot's button, 320 x 80: the plate in the city's warm orange."""
    return button("SLOT %d" % number, False, look=("city_orange", "city_yellow", "earth_dark", "outline"))


def _disc(size, paint):
    """A round picture: paint(x, y, distance from the centre) gives each pixel's colour or None."""
    image = canvas(size, size)
    pixels = image.load()
    middle = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            colour = paint(x, y, ((x - middle) ** 2 + (y - middle) ** 2) ** 0.5)
            if colour is not None:
                pixels[x, y] = colour
    return image


def bullseye_icon(size=12):
    """A level's bullseye count beside it, 48 x 48: rings round a red centre."""
    rings = ("danger", "light", "danger", "light", "danger", "light")
    return enlarge(outline(_disc(size, lambda x, y, d: rgba(rings[int(d)]) if d <= size / 2.0 - 0.5 else None)))


def orb_icon(size=12):
    """The level's collectible, 48 x 48: a mana orb with a highlight."""
    def paint(x, y, distance):
        if distance > size / 2.0 - 1:
            return None
        return rgba("mana_light" if (x - 3.5) ** 2 + (y - 3.5) ** 2 < 3 else "mana")
    return enlarge(outline(_disc(size, paint)))


def orb_light(size=16):
    """The soft light round a taken collectible, 64 x 64."""
    def paint(x, y, distance):
        share = distance / (size / 2.0)
        return rgba("mana_light", int(200 * (1 - share) ** 2)) if share < 1 else None
    return enlarge(_disc(size, paint))


def backdrop(width=320, height=180):
    """The main menu's backdrop, 1280 x 720: a dusk sky over the city's far roofs, with stars."""
    image = canvas(width, height)
    pixels = image.load()
    bands = ["outline", "night", "night", "dusk"]
    for y in range(height):
        band = min(len(bands) - 1, y * len(bands) // height)
        for x in range(width):
            within = (y * len(bands) % height) / height
            pick = band if band == 0 or not dither(x, y, 1 - within) else band - 1
            pixels[x, y] = rgba(bands[pick])
    stars = rng(40)
    for _ in range(60):
        pixels[stars.randrange(width), stars.randrange(height // 2)] = rgba("light" if stars.random() < 0.3 else "sky")
    roofs = rng(41)
    x = 0
    while x < width:
        wide, tall = roofs.randrange(10, 28), roofs.randrange(14, 46)
        for column in range(x, min(width, x + wide)):
            for y in range(height - tall, height):
                lit = (column - x) % 4 == 1 and (y - height + tall) % 5 == 2 and roofs.random() < 0.25
                pixels[column, y] = rgba("city_yellow" if lit else "city_dark")
        x += wide + roofs.randrange(0, 4)
    return enlarge(image)


def screen_textures():
    """(name, picture) of what the main menu's archetypes name: every state binds archetypes, so
    these go to the main table."""
    return [("menu_backdrop", backdrop()), ("menu_panel", panel())] + [
        ("menu_title_" + name, title(text)) for name, text in TITLES] + [
        ("slot_bullseye_icon", bullseye_icon()), ("slot_orb_icon", orb_icon()), ("slot_orb_light", orb_light()),
        ("pause_htp_page", htp_page())]


def menu_textures():
    """(name, picture) of the main menu's own table: what only its code names."""
    return [("Slot%d_SelectedHighlight" % n, slot_selected(n)) for n in (1, 2, 3)]
