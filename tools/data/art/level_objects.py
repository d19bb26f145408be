"""Level objects: things the player meets and uses (they glow mana cyan)."""
from pixelart import Sheet, canvas, enlarge, from_map, glow_of, outline, rgba

CRYSTAL = [
    "................",
    ".......AA.......",
    "......ABMm......",
    "......ABMm......",
    ".....ABBMmm.....",
    ".....ABBMmm.....",
    "..A..ABBMmm..m..",
    ".AB..ABBMmm..Mm.",
    ".ABm.ABBMmm.BMm.",
    ".ABm.ABMMmm.BMm.",
    "..Bm..BMMm..Mm..",
    "...SSSSSSSSSSs..",
    "..SLLLLLLLLLLss.",
    "..SLTTTTTTTTTss.",
    "...ssssssssss...",
    "................",
]
CRYSTAL_KEY = {"A": "light", "B": "mana_light", "M": "mana", "m": "night",
               "S": "metal", "L": "stone", "T": "stone_dark", "s": "shadow"}


def mana_crystal():
    """"mana_crystal", 64 x 64: three cyan crystals on a stone plinth, the facets lit from the
    top left."""
    return enlarge(outline(from_map(CRYSTAL, CRYSTAL_KEY)))


def mana_crystal_glow():
    """"mana_crystal_glow": the crystal's bright facets blurred and brightened, same size."""
    return glow_of(mana_crystal(), threshold=200, radius=5, gain=2.2)


BULLET = [
    "..DDDD..",
    ".DCCCCD.",
    "DCLLCCCD",
    "DCLCCCCD",
    "DCCCCCCD",
    "DCCCCCCD",
    ".DCCCCD.",
    "..DDDD..",
]
BULLET_KEY = {"D": "danger", "C": "cloak", "L": "light"}


def bullet():
    """"bullet", 32 x 32 (shown at 24 x 24): a hot red shot with a pale highlight at its top left."""
    return enlarge(from_map(BULLET, BULLET_KEY))


def bullet_glow():
    """"bullet_glow": the shot's bright core blurred into a halo, same size."""
    return glow_of(bullet(), threshold=120, radius=4, gain=2.0)


MAP_SIGN = [
    "................",
    ".SSSSSSSSSSSSSS.",
    ".SPPPPPPPPPPPPS.",
    ".SPRRPPPPPPRRPS.",
    ".SPPRRPPPPRRPPS.",
    ".SPPPRRRRRRPPPS.",
    ".SPPPPPRRPPPPPS.",
    ".SPPPPPRRPPXPPS.",
    ".SPPPPPRRPPPPPS.",
    ".SPPPPRRRRPPPPS.",
    ".SPPPRRPPRRPPPS.",
    ".SPPPPPPPPPPPPS.",
    ".SSSSSSSSSSSSSS.",
    ".......WW.......",
    ".......WW.......",
    "......WWWW......",
]


def map_sign(level, lit):
    """"map_level<n>_on"/"_off", 64 x 64: a map board on a post, its roads in the city's colours
    for level 4 and the mana's for level 5; lit, the board glows and the marker shows."""
    roads = {4: "city_orange", 5: "mana"}[level]
    key = {"S": "metal", "W": "wood", "R": roads if lit else "stone",
           "P": "light" if lit else "stone_dark", "X": "danger" if lit else "stone_dark"}
    return enlarge(outline(from_map(MAP_SIGN, key)))


CHECKPOINT = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "......SSSS......",
    ".....SLLTTs.....",
    ".....SLTTTs.....",
    "......SLTs......",
    "......SLTs......",
    "......SLTs......",
    "......SLTs......",
    "......SLTs......",
    "......SLTs......",
    "......SLTs......",
    ".....SLLTTs.....",
    ".....SLTTTs.....",
    "....SLLLTTTs....",
    "...SLLLLTTTTs...",
    "...ssssssssss...",
    "................",
]
CHECKPOINT_KEY = {"S": "metal", "L": "stone", "T": "stone_dark", "s": "shadow"}
# The crystal that rises out of the pillar's cup, by its height above the cup in base pixels.
CHECKPOINT_CRYSTAL = [
    "..A..",
    ".ABm.",
    ".ABm.",
    "ABBMm",
    "ABMMm",
    ".BMm.",
    "..m..",
]
RAISE_FRAMES = 5


def _checkpoint(rise, lit):
    """The pillar with its crystal `rise` base pixels above the cup (0: sunk into it); a lit
    crystal burns mana cyan, an unlit one is grey stone."""
    image = from_map(CHECKPOINT, CHECKPOINT_KEY)
    key = ({"A": "light", "B": "mana_light", "M": "mana", "m": "night"} if lit else
           {"A": "metal", "B": "stone", "M": "stone_dark", "m": "shadow"})
    pixels = image.load()
    top = 16 - len(CHECKPOINT_CRYSTAL) + 1 - rise
    for y, row in enumerate(CHECKPOINT_CRYSTAL):
        for x, mark in enumerate(row):
            if mark != "." and top + y < 17:
                pixels[5 + x + 1, top + y] = rgba(key[mark])
    return enlarge(outline(image))


def checkpoint():
    """"checkpoint", 64 x 128: a stone pillar whose grey crystal sits low in its cup, not taken."""
    return _checkpoint(0, False)


def checkpoint_raise():
    """"checkpoint_raise": five cells of 64 x 128 in one row, the crystal rising out of the cup
    and lighting up; the last cell is the taken look. 0.12 s a frame."""
    sheet = canvas(64 * RAISE_FRAMES, 128)
    for frame in range(RAISE_FRAMES):
        sheet.paste(_checkpoint(frame * 2, frame >= 2), (64 * frame, 0))
    return Sheet(sheet, cols=RAISE_FRAMES, rows=1, frames=RAISE_FRAMES, times=[0.12])


def checkpoint_glow():
    """"checkpoint_glow": the raised crystal's light blurred into a halo, 64 x 128."""
    return glow_of(_checkpoint((RAISE_FRAMES - 1) * 2, True), threshold=200, radius=6, gain=2.4)
