"""The intro: three logos, the prompts, the arrow that strikes, and the game's logo with its glow."""
from pixelart import canvas, enlarge, glow_of, outline, rgba

# A 3 x 5 capital font, enough for the intro's words.
GLYPHS = {
    "A": ["LLL", "L.L", "LLL", "L.L", "L.L"], "C": ["LLL", "L..", "L..", "L..", "LLL"],
    "D": ["LL.", "L.L", "L.L", "L.L", "LL."], "E": ["LLL", "L..", "LL.", "L..", "LLL"],
    "F": ["LLL", "L..", "LL.", "L..", "L.."], "H": ["L.L", "L.L", "LLL", "L.L", "L.L"],
    "L": ["L..", "L..", "L..", "L..", "LLL"], "M": ["L.L", "LLL", "LLL", "L.L", "L.L"],
    "N": ["LL.", "L.L", "L.L", "L.L", "L.L"], "O": ["LLL", "L.L", "L.L", "L.L", "LLL"],
    "P": ["LLL", "L.L", "LLL", "L..", "L.."], "Q": ["LLL", "L.L", "L.L", "LLL", "..L"],
    "R": ["LL.", "L.L", "LL.", "L.L", "L.L"], "S": ["LLL", "L..", "LLL", "..L", "LLL"],
    "T": ["LLL", ".L.", ".L.", ".L.", ".L."], "U": ["L.L", "L.L", "L.L", "L.L", "LLL"],
    "V": ["L.L", "L.L", "L.L", "L.L", ".L."], "Y": ["L.L", "L.L", ".L.", ".L.", ".L."],
    " ": ["..", "..", "..", "..", ".."],
}


def _text(pixels, text, x, y, colour, size=1):
    """Writes the text with its top-left corner at (x, y), each font pixel size x size."""
    for letter in text:
        glyph = GLYPHS[letter]
        for row, line in enumerate(glyph):
            for col, cell in enumerate(line):
                if cell == "L":
                    for dy in range(size):
                        for dx in range(size):
                            pixels[x + col * size + dx, y + row * size + dy] = rgba(colour)
        x += (len(glyph[0]) + 1) * size


def _width(text, size=1):
    return sum((len(GLYPHS[c][0]) + 1) * size for c in text) - size


def _word_logo(width, height, text, colour, size, mark):
    """A dark plate holding a word in the middle and a small emblem above it."""
    image = canvas(width, height)
    pixels = image.load()
    top = (height - 5 * size) // 2 + 6
    _text(pixels, text, (width - _width(text, size)) // 2, top, colour, size)
    mark(pixels, width // 2, top - 10)
    return enlarge(outline(image))


def _diamond(colour):
    def mark(pixels, cx, cy):
        for dy in range(-4, 5):
            for dx in range(-4 + abs(dy), 5 - abs(dy)):
                pixels[cx + dx, cy + dy] = rgba(colour)
    return mark


def _ring(colour):
    def mark(pixels, cx, cy):
        for dy in range(-4, 5):
            for dx in range(-4, 5):
                if 9 <= dx * dx + dy * dy <= 17:
                    pixels[cx + dx, cy + dy] = rgba(colour)
    return mark


def tarvesh():
    """"Logo_Tarvesh", 512 x 256: the first studio's word under a cyan diamond."""
    return _word_logo(128, 64, "TARVESH", "light", 3, _diamond("mana"))


def yondrel():
    """"Yondrel_LOGO", 512 x 256: the second studio's word under an orange ring."""
    return _word_logo(128, 64, "YONDREL", "city_yellow", 3, _ring("city_orange"))


def all_handmade():
    """"All_Handmade_from_scratch", 640 x 160: the line in two sizes, wood on dark."""
    image = canvas(160, 40)
    pixels = image.load()
    _text(pixels, "ALL HANDMADE", (160 - _width("ALL HANDMADE", 2)) // 2, 6, "wood_light", 2)
    _text(pixels, "FROM SCRATCH", (160 - _width("FROM SCRATCH")) // 2, 26, "light", 1)
    return enlarge(outline(image))


def prompt(word, lit):
    """"Press<Word>_<Un>Highlighted", 384 x 48: the prompt, light when lit, grey-blue when not."""
    text = "PRESS " + word.upper()
    image = canvas(96, 12)
    _text(image.load(), text, (96 - _width(text)) // 2, 3, "light" if lit else "dusk")
    return enlarge(outline(image) if lit else image)


def arrow():
    """"quellon_intro_arrow", 160 x 24: a long arrow flying to the lower right (the sprite is turned
    by nothing: its tip is at the right end)."""
    image = canvas(40, 6)
    pixels = image.load()
    for x in range(2, 34):
        pixels[x, 3] = rgba("wood")
    for x, y in ((0, 1), (1, 2), (0, 4), (1, 4), (2, 2), (2, 4)):
        pixels[x, y] = rgba("cloak")
    for dx in range(5):
        for dy in range(-2 + dx // 2, 3 - dx // 2):
            pixels[34 + dx, 3 + dy] = rgba("metal")
    return enlarge(image)


def quellon_logo():
    """"quellon_logo", 768 x 256: the game's name in big light letters with a mana underline."""
    image = canvas(192, 64)
    pixels = image.load()
    _text(pixels, "QUELLON", (192 - _width("QUELLON", 5)) // 2, 14, "light", 5)
    for x in range(30, 162):
        pixels[x, 46] = rgba("mana")
        pixels[x, 47] = rgba("mana_light" if x % 4 else "mana")
    return enlarge(outline(image))


def quellon_logo_glow():
    """"quellon_logo_glow": the bright parts of the logo, softened, the same size."""
    return glow_of(quellon_logo())
