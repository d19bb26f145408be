"""Pick-ups: mana orbs, the droppers that refill the bar, the floating item unlockers, the
level's collectible with its rocks, the bullseye, and the control explanations drawn for the
keyboard and for the pad."""
import math

from art.menus import FONT
from pixelart import canvas, enlarge, from_map, glow_of, outline, rgba

ORB = [
    "................",
    "................",
    "................",
    "................",
    "......MMMM......",
    ".....MBBBMM.....",
    "....MBAABMMn....",
    "....MBABBMMn....",
    "....MBBBMMMn....",
    "....MMBMMMnn....",
    ".....MMMMnn.....",
    "......nnnn......",
    "................",
    "................",
    "................",
    "................",
]
ORB_KEY = {"A": "light", "B": "mana_light", "M": "mana", "n": "night"}


def mana_orb():
    """"mana_orb", 64 x 64: a small cyan orb with a pale core, lit from the top left."""
    return enlarge(outline(from_map(ORB, ORB_KEY)))


DROPPER = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "......A.........",
    ".....ABm........",
    ".....ABm..A.....",
    "..A..ABMm.Bm....",
    ".AB..ABMm.BMm...",
    ".ABm.ABMm.BMm...",
    "..BmABBMMmBm....",
    "...BABBMMmm.....",
    "..SSSSSSSSSSs...",
    ".SLLLLLLLLLLLs..",
    ".SLMMMMMMMMMTs..",
    "..SLLLLLLLLTs...",
    "...sSLLLLTss....",
    ".....SLLTs......",
    ".....SLTTs......",
    ".....SLTTs......",
    ".....SLTTs......",
    ".....SLTTs......",
    ".....SLTTs......",
    ".....SLTTs......",
    "....SLLTTTs.....",
    "...SLLLTTTTs....",
    "..SLLLLTTTTTs...",
    "..ssssssssssss..",
    "................",
    "................",
    "................",
]
DROPPER_KEY = {"A": "light", "B": "mana_light", "M": "mana", "m": "night",
               "S": "metal", "L": "stone", "T": "stone_dark", "s": "shadow"}


def mana_dropper():
    """"mana_dropper", 64 x 128: a stone font whose basin holds mana crystals."""
    return enlarge(outline(from_map(DROPPER, DROPPER_KEY)))


CITY_DROPPER = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "....SSSSSSSS....",
    "...SCCCCCCCCs...",
    "...SCBBBBBBCs...",
    "...SCBMMMMBCs...",
    "...SCBMMMMBCs...",
    "...SCBMMMMBCs...",
    "...SCBMMMMBCs...",
    "...SCBMMMMBCs...",
    "...SCBBBBBBCs...",
    "...SOCOCOCOCs...",
    "...SCCCCCCCCs...",
    "....SDDDDDDs....",
    ".....SDDDDs.....",
    ".....SDDDDs.....",
    ".....SDDDDs.....",
    ".....SDDDDs.....",
    ".....SDDDDs.....",
    "....SDDDDDDs....",
    "...SCCCCCCCCs...",
    "..SOOOOOOOOOOs..",
    "..ssssssssssss..",
    "................",
    "................",
    "................",
]
CITY_DROPPER_KEY = {"S": "metal", "C": "city", "D": "city_dark", "O": "city_orange", "B": "mana_light",
                    "M": "mana", "s": "shadow"}


def mana_dropper_city():
    """"mana_dropper_city", 64 x 128: a purple metal tank with a window onto its mana."""
    return enlarge(outline(from_map(CITY_DROPPER, CITY_DROPPER_KEY)))


def mana_dropper_pipe():
    """"mana_dropper_pipe", 16 x 64: the feed pipe that hangs over a city dropper."""
    image = canvas(4, 16)
    px = image.load()
    for y in range(16):
        px[1, y] = rgba("metal")
        px[2, y] = rgba("stone" if y % 5 else "city_orange")
    return enlarge(outline(image))


# Each unlocker shows its arrow in the arrow's own colour inside a golden ring.
UNLOCKER_COLOURS = {"sticky": "leaf_light", "explosive": "cloak", "dash": "mana_light", "mana": "mana"}
UNLOCKER = [
    "................",
    ".....YYYYYY.....",
    "...YYnnnnnnYY...",
    "..YnnnnnnnXXnY..",
    "..YnnnnnnnXXnY..",
    ".YnnnnnnnXnnnnY.",
    ".YnnnnnnXnnnnnY.",
    ".YnnnnnXnnnnnnY.",
    ".YnnnnXnnnnnnnY.",
    ".YnnnXnnnnnnnnY.",
    ".YnnXnnnnnnnnnY.",
    "..YWXnnnnnnnnY..",
    "..YnWnnnnnnnnY..",
    "...YYnnnnnnYY...",
    ".....YYYYYY.....",
    "................",
]


def item_unlocker(kind):
    """"item_unlocker_<kind>", 64 x 64: a dark orb in a golden ring holding the arrow it gives."""
    key = {"Y": "city_yellow", "n": "night", "X": UNLOCKER_COLOURS[kind], "W": "wood_light"}
    return enlarge(outline(from_map(UNLOCKER, key)))


def item_unlocker_glow(kind):
    """"item_unlocker_<kind>_glow": the ring and the arrow blurred into a warm halo."""
    return glow_of(item_unlocker(kind), threshold=160, radius=6, gain=2.0)


COLLECTIBLE = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "......YYYY......",
    ".....YAAAYO.....",
    ".....YAAYYO.....",
    ".....YAYYYO.....",
    ".....YYYYOO.....",
    "......OOOO......",
    "................",
    "................",
    "................",
    "................",
    "................",
]


def collectible_orb():
    """"collectible_orb", 64 x 64: a small golden orb; its rocks circle it as children."""
    return enlarge(outline(from_map(COLLECTIBLE, {"A": "light", "Y": "city_yellow", "O": "city_orange"})))


def collectible_rock():
    """"collectible_rock", 24 x 24: one of the stones that ring the collectible."""
    rows = ["..LL..", ".LLLT.", "LLLTTs", "LLTTTs", ".TTTs.", "..ss.."]
    return enlarge(outline(from_map(rows, {"L": "stone", "T": "stone_dark", "s": "shadow"})))


def bullseye():
    """"bullseye", 64 x 64: a wooden target of red and pale rings with a red heart."""
    image = canvas(16, 16)
    px = image.load()
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - 7.5, y - 7.5)
            if d > 6.6:
                continue
            ring = int(d / 1.65)
            px[x, y] = rgba(("danger", "light", "danger", "wood")[min(ring, 3)])
    return enlarge(outline(image))


def bullseye_glow():
    """"bullseye_glow": the pale rings blurred, so a target glows softly where it hangs."""
    return glow_of(bullseye(), threshold=200, radius=4, gain=1.6)


# The control explanations: one cell 40 x 24 (160 x 96 once enlarged) per frame.
EXPLAIN_W, EXPLAIN_H = 40, 24
GLYPHS = dict(FONT, Q=["###", "#.#", "#.#", "###", "..#"])


def _text(px, text, left, top, colour):
    for index, letter in enumerate(text):
        for row, line in enumerate(GLYPHS[letter]):
            for column, mark in enumerate(line):
                if mark == "#":
                    px[left + 4 * index + column, top + row] = rgba(colour)


def _key(px, x, y, label, pressed, width=None):
    """A key cap with its label; pressed, it sinks a pixel and lights mana cyan."""
    width = width or 4 * len(label) + 3
    drop = 1 if pressed else 0
    face = "mana" if pressed else "stone"
    for j in range(9):
        for i in range(width):
            edge = i in (0, width - 1) or j in (0, 8)
            px[x + i, y + j + drop] = rgba("outline" if edge else face)
    if not pressed:
        for i in range(1, width - 1):
            px[x + i, y + 9] = rgba("shadow")
    _text(px, label, x + (width - (4 * len(label) - 1)) // 2, y + 2 + drop, "light")


def _mouse(px, x, y, left, right):
    """A mouse 9 x 13 with either button lit."""
    for j in range(13):
        for i in range(9):
            edge = i in (0, 8) or j in (0, 12)
            if (i, j) in ((0, 0), (8, 0), (0, 12), (8, 12)):
                continue
            px[x + i, y + j] = rgba("outline" if edge or (j == 5) or (i == 4 and j < 5) else "metal")
    for j in range(1, 5):
        for i in range(1, 4):
            if left:
                px[x + i, y + j] = rgba("mana")
            if right:
                px[x + 4 + i, y + j] = rgba("mana")


def _button(px, cx, cy, label, pressed):
    """A round pad button with its letter."""
    for j in range(-4, 5):
        for i in range(-4, 5):
            d = math.hypot(i, j)
            if d <= 4.3:
                px[cx + i, cy + j] = rgba("outline" if d > 3.4 else ("mana" if pressed else "stone_dark"))
    _text(px, label, cx - 1 - 2 * (len(label) - 1), cy - 2, "light")


def _stick(px, cx, cy, dx, dy):
    """A thumb stick seen from above, its knob pushed by (dx, dy)."""
    for j in range(-5, 6):
        for i in range(-5, 6):
            if math.hypot(i, j) <= 5.3:
                px[cx + i, cy + j] = rgba("outline" if math.hypot(i, j) > 4.4 else "stone_dark")
    for j in range(-2, 3):
        for i in range(-2, 3):
            if math.hypot(i, j) <= 2.3:
                px[cx + dx + i, cy + dy + j] = rgba("mana" if (dx, dy) != (0, 0) else "metal")


def _arrow_mark(px, x, y, colour, direction=1):
    """A small arrow flying right (or left) that says what the keys do."""
    for i in range(7):
        px[x + direction * i, y] = rgba(colour)
    for k in (1, 2):
        px[x + direction * (6 - k), y - k] = rgba(colour)
        px[x + direction * (6 - k), y + k] = rgba(colour)


def _up_mark(px, x, y, colour):
    for j in range(6):
        px[x, y - j] = rgba(colour)
    for k in (1, 2):
        px[x - k, y - 5 + k] = rgba(colour)
        px[x + k, y - 5 + k] = rgba(colour)


def _frame(kind, device, frame):
    """One cell of an explanation."""
    image = canvas(EXPLAIN_W, EXPLAIN_H)
    px = image.load()
    for j in range(EXPLAIN_H):
        for i in range(EXPLAIN_W):
            edge = i in (0, EXPLAIN_W - 1) or j in (0, EXPLAIN_H - 1)
            px[i, j] = rgba("outline" if edge else "night", 255 if edge else 200)
    kb = device == "kb"
    on = frame % 2 == 1
    if kind == "explain_move":
        left = frame < 2
        if kb:
            _key(px, 6, 7, "A", left and on)
            _key(px, 27, 7, "D", not left and on)
        else:
            _stick(px, 12, 12, (-3 if left else 3) if on else 0, 0)
        _arrow_mark(px, 28 if not kb else 20, 11, "mana_light", -1 if left else 1)
    elif kind == "explain_jump":
        if kb:
            _key(px, 5, 7, "SPACE", on, width=23)
        else:
            _button(px, 14, 12, "A", on)
        _up_mark(px, 33, 16 - (3 if on else 0), "mana_light")
    elif kind in ("explain_aim", "explain_sticky", "explain_explosive", "explain_mana", "explain_dash"):
        colour = {"explain_aim": "wood_light", "explain_sticky": "leaf_light", "explain_explosive": "cloak",
                  "explain_mana": "mana", "explain_dash": "mana_light"}[kind]
        aiming = kind == "explain_aim" and frame >= 1
        shooting = on if kind != "explain_aim" else frame == 3
        if kb:
            _mouse(px, 8, 6, shooting and kind != "explain_dash" or (kind == "explain_dash" and frame == 0),
                   aiming and not shooting)
        elif kind == "explain_dash":
            _key(px, 5, 7, "LB", frame == 0)
        else:
            _key(px, 5, 3, "LT", aiming and not shooting)
            _key(px, 5, 13, "RT", shooting)
        _arrow_mark(px, 24, 11 - (2 if aiming and not shooting else 0), colour)
    elif kind == "explain_possess":
        if kb:
            _key(px, 4, 7, "E", not on)
            _key(px, 15, 7, "Q", on)
            _key(px, 26, 7, "S", on)
        else:
            _button(px, 12, 12, "X", not on)
            _button(px, 27, 12, "B", on)
    elif kind == "explain_arrows":
        if kb:
            _key(px, 3, 7, "TAB", not on)
            _key(px, 19, 7, "1", on)
            _key(px, 28, 7, "4", on)
        else:
            _button(px, 11, 12, "Y", not on)
            _stick(px, 28, 12, 3 if on else 0, 0)
    return image


# Every explanation the "control_explain" archetype lists, with its frame count (the grid of
# "explain_2" or "explain_4").
EXPLANATIONS = [("explain_move", 4), ("explain_jump", 2), ("explain_aim", 4), ("explain_sticky", 2),
                ("explain_possess", 2), ("explain_explosive", 2), ("explain_dash", 4), ("explain_mana", 2),
                ("explain_arrows", 2)]


def explanation(kind, device):
    """"<kind>_kb" or "<kind>_pad": its frames side by side, 160 x 96 each."""
    frames = dict(EXPLANATIONS)[kind]
    sheet = canvas(EXPLAIN_W * frames, EXPLAIN_H)
    for frame in range(frames):
        sheet.paste(_frame(kind, device, frame), (EXPLAIN_W * frame, 0))
    return enlarge(sheet)


# Animations that keep each explanation's own sheet: the sheets of one frame count share a grid.
ANIMATIONS = [{"name": "explain_%d" % frames, "rows": 1, "cols": frames, "frames": frames,
               "time_array": [0.5], "texturemap": ""} for frames in (2, 4)]


def textures():
    """Every pick-up picture, named as the archetypes and the explanations name them."""
    out = [("mana_orb", mana_orb()), ("mana_orb_glow", glow_of(mana_orb(), threshold=160, radius=5, gain=2.2)),
           ("mana_dropper", mana_dropper()),
           ("mana_dropper_glow", glow_of(mana_dropper(), threshold=180, radius=6, gain=2.0)),
           ("mana_dropper_city", mana_dropper_city()), ("mana_dropper_pipe", mana_dropper_pipe()),
           ("collectible_orb", collectible_orb()),
           ("collectible_orb_glow", glow_of(collectible_orb(), threshold=150, radius=7, gain=2.4)),
           ("collectible_rock", collectible_rock()), ("bullseye", bullseye()), ("bullseye_glow", bullseye_glow())]
    for kind in UNLOCKER_COLOURS:
        out += [("item_unlocker_" + kind, item_unlocker(kind)), ("item_unlocker_%s_glow" % kind,
                                                                 item_unlocker_glow(kind))]
    for kind, _ in EXPLANATIONS:
        for device in ("kb", "pad"):
            # Plain pictures: "explain_2" and "explain_4" give them their grid.
            out.append(("%s_%s" % (kind, device), explanation(kind, device)))
    return out
