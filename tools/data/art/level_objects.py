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
