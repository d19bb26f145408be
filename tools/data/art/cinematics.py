"""The scripted scenes' pieces: the look-out point's sign and the rock that starts a scene."""
from pixelart import Sheet, canvas, enlarge, from_map, outline

LOOKOUT = [
    "................",
    "................",
    "..SSSSSSSSSSSS..",
    "..SGGGGGGGGGGS..",
    "..SGGEEEEEEGGS..",
    "..SGEEPPPPEEGS..",
    "..SGEPPPPPPEGS..",
    "..SGEPPPPPPEGS..",
    "..SGEEPPPPEEGS..",
    "..SGGEEEEEEGGS..",
    "..SGGGGGGGGGGS..",
    "..SSSSSSSSSSSS..",
    ".......WW.......",
    ".......WW.......",
    "......WWWW......",
    ".....WWWWWW.....",
]


def _lookout(lit):
    """The sign, 64 x 64: an eye on a board on a post; lit, the board burns mana light."""
    key = {"S": "metal", "W": "wood", "G": "mana" if lit else "stone_dark",
           "E": "light" if lit else "stone", "P": "night" if lit else "shadow"}
    return enlarge(outline(from_map(LOOKOUT, key)))


def lookout_sign():
    """"lookout_sign": two cells of 64 x 64, idle and lit (the hero stands at it)."""
    sheet = canvas(128, 64)
    sheet.paste(_lookout(False), (0, 0))
    sheet.paste(_lookout(True), (64, 0))
    return Sheet(sheet, cols=2, rows=1, frames=2, times=[0.1])


ROCK = [
    "................",
    "................",
    "................",
    "................",
    "......LLLL......",
    "....LLLSSSTT....",
    "...LLSSSSSSTT...",
    "..LLSSSSdSSSTT..",
    "..LSSSSSSSSSTT..",
    ".LSSSdSSSSSSSTT.",
    ".LSSSSSSSSdSSTT.",
    ".LSSSSSSSSSSSTT.",
    ".SSSSSSSSSSSSTT.",
    ".TSSSSSSSSSSTTT.",
    "..TTTTTTTTTTTT..",
    "................",
]


def breakable_rock():
    """"breakable_rock", 64 x 64: a loose boulder (the object is drawn only in tools)."""
    key = {"L": "metal", "S": "stone", "T": "stone_dark", "d": "shadow"}
    return enlarge(outline(from_map(ROCK, key)))


def textures():
    return [("lookout_sign", lookout_sign()), ("breakable_rock", breakable_rock())]
