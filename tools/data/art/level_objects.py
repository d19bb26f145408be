"""Level objects: things the player meets and uses (they glow mana cyan)."""
from pixelart import enlarge, from_map, glow_of, outline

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
