"""The city checkpoint: a metal beacon post whose mana lamp rises out of its housing when taken."""
from pixelart import enlarge, from_map, outline

# 16 x 32 base pixels: a glass slot down the post's front, where the lamp slides: sunk near its
# foot until the checkpoint is taken, then halfway up.
POST = [
    "................",
    "................",
    ".....SSSSSS.....",
    "....SMMMMMMs....",
    "....SMTTTTMs....",
] + ["....SMTggTMs...."] * 23 + [
    "....SMOOOOMs....",
    "...SCCYYYYCCs...",
    "..SLLLLLLLLLLs..",
    "................",
]
POST_KEY = {"S": "metal", "M": "stone", "T": "stone_dark", "g": "night", "s": "shadow",
            "O": "city_orange", "C": "city", "Y": "city_yellow", "L": "city_dark"}

# 16 x 16 base pixels: the lamp, a cyan capsule in the cell's upper part, lit from the top left.
LAMP = [
    "................",
    "......SSSS......",
    ".....SABMMs.....",
    ".....ABBMMm.....",
    ".....ABBMMm.....",
    ".....ABMMMm.....",
    ".....ABMMMm.....",
    ".....BBMMmm.....",
    ".....SMMmms.....",
    "......SSSS......",
] + ["................"] * 6
LAMP_KEY = {"S": "metal", "s": "shadow", "A": "light", "B": "mana_light", "M": "mana", "m": "night"}


def checkpoint_city():
    """"checkpoint_city", 64 x 128: the beacon post, sunset-orange band at its foot, an empty slot."""
    return enlarge(outline(from_map(POST, POST_KEY)))


def checkpoint_city_top():
    """"checkpoint_city_top", 64 x 64: the mana lamp that slides up the post's slot."""
    return enlarge(outline(from_map(LAMP, LAMP_KEY)))



def textures():
    """The beacon's pictures, by texture name."""
    return [("checkpoint_city", checkpoint_city()), ("checkpoint_city_top", checkpoint_city_top())]
