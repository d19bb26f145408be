"""Tiles: the 16 x 8 "tileset" sheet and the repeating "tile_fill" of solid ground.

The sheet follows the id table of gen_maps.py: id = sheet row * 16 + column, sheet row 0 the top
row of the picture (the cell a sprite sheet's frame 0 names). Each kind's variants follow the
neighbour bits gen_maps.py lists for it, bit i set when neighbour i is of the same kind:
    row 0  ids 1-15   dressing (tufts, flowers, rocks, roots, signs)
    row 1  ids 16-31  ground: bits north, east, south, west
    row 2  ids 32-35  spikes: bits west, east
    row 3  ids 48-51  dash barriers: bits north, south
    row 4  ids 64-67  rails: bits west, east
    row 5  ids 80-95  metal: bits north, east, south, west
    row 6  ids 96-103 platforms (wood, stone: single, left end, middle, right end), 104-106 props
Ground and rails are drawn over the fill (their collision values are masked), so the ground's
inside is left transparent and only its open edges are drawn; every other kind is opaque where
it is solid. The fill is seamless both ways."""
import math

from pixelart import Sheet, canvas, dither, enlarge, from_map, outline, rgba, rng

from art import tile_themes

CELL, COLS, ROWS = 16, 16, 8
NORTH, EAST, SOUTH, WEST = "n", "e", "s", "w"


def _open_sides(variant, bits):
    """The sides whose neighbour is of another kind, for a variant number over the given bits."""
    return {side for index, side in enumerate(bits) if not variant & (1 << index)}


def _hash(*values):
    """A small deterministic hash of integers, for per-pixel variation that needs no state."""
    h = 2166136261
    for v in values:
        h = ((h ^ (v & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    return h


def ground(variant, theme=None):
    """Ground: grass along an open top (a built theme's cap there instead), a lit rim on an open
    west side, shade on open east and south sides, each closed by the outline at the cell's edge;
    the inside shows the fill."""
    sides = _open_sides(variant, (NORTH, EAST, SOUTH, WEST))
    image = canvas(CELL, CELL)
    pixels = image.load()
    lit, shade = (theme["west"], theme["shade"]) if theme else ("earth", "shadow")

    def put(x, y, colour):
        pixels[x, y] = rgba(colour)

    for y in range(CELL):
        for x in range(CELL):
            if WEST in sides and x <= 2:
                if x == 0:
                    put(x, y, "outline")
                elif x == 1 or dither(x, y, 0.5):
                    put(x, y, lit)
            if EAST in sides and x >= 13:
                if x == 15:
                    put(x, y, "outline")
                elif x == 14 or dither(x, y, 0.5):
                    put(x, y, shade)
            if SOUTH in sides and y >= 12:
                if y == 15:
                    put(x, y, "outline")
                elif y == 14 or (y == 13 and dither(x, y, 0.5)) or (y == 12 and dither(x, y, 0.25)):
                    put(x, y, shade)
    if NORTH in sides and theme:
        theme["cap"](put, variant, _hash)
        for x in (0, 15):
            if (WEST if x == 0 else EAST) in sides:
                for y in range(0, 5):
                    put(x, y, "outline")
    elif NORTH in sides:
        for x in range(CELL):
            put(x, 0, "outline")
            put(x, 1, "leaf_light")
            put(x, 2, "leaf")
            put(x, 3, "forest")
            # Grass strands hang over the earth below, two or three pixels long.
            drop = _hash(variant, x) % 5
            if drop >= 2:
                put(x, 4, "forest")
            if drop == 4:
                put(x, 5, "forest_dark")
            if x % 5 == 2:
                put(x, 1, "light" if x % 2 else "leaf_light")
        if WEST in sides:
            for y in range(0, 5):
                put(0, y, "outline")
        if EAST in sides:
            for y in range(0, 5):
                put(15, y, "outline")
            put(14, 2, "forest")
            put(14, 3, "forest_dark")
    return image


def metal(variant, theme=None):
    """Metal plates: one riveted plate per cell, a seam where a plate meets its east or south
    neighbour, lit open top and west edges, shaded open bottom and east edges. A built theme
    gives the plate's body, sheen, seam and highlight colours."""
    sides = _open_sides(variant, (NORTH, EAST, SOUTH, WEST))
    body, sheen, seam, shine = theme["metal"] if theme else ("stone", "metal", "stone_dark", "light")
    image = canvas(CELL, CELL, body)
    pixels = image.load()
    for y in range(CELL):
        for x in range(CELL):
            # A faint diagonal sheen across the plate.
            if 9 <= (x + y) % 16 <= 10:
                pixels[x, y] = rgba(sheen) if dither(x, y, 0.5) else rgba(body)
    for t in range(CELL):
        if EAST not in sides:
            pixels[15, t] = rgba(seam)
        if SOUTH not in sides:
            pixels[t, 15] = rgba(seam)
    for t in range(CELL):
        if NORTH in sides:
            pixels[t, 0] = rgba("outline")
            pixels[t, 1] = rgba(shine if t < 8 else sheen)
        if WEST in sides:
            pixels[0, t] = rgba("outline")
            pixels[1, t] = rgba(sheen)
        if SOUTH in sides:
            pixels[t, 15] = rgba("outline")
            pixels[t, 14] = rgba(seam)
        if EAST in sides:
            pixels[15, t] = rgba("outline")
            pixels[14, t] = rgba(seam)
    if NORTH in sides and WEST in sides:
        pixels[1, 1] = rgba(shine)
    for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
        pixels[x, y] = rgba(shine)
        pixels[x + 1, y] = rgba(seam)
        pixels[x, y + 1] = rgba(seam)
        pixels[x + 1, y + 1] = rgba("shadow")
    return image


def spikes(variant):
    """Deadly spikes standing on an iron strip at the cell's foot: two blades a cell, lit on
    their left, red at the tips; an open end closes the strip."""
    sides = _open_sides(variant, (WEST, EAST))
    image = canvas(CELL, CELL)
    pixels = image.load()
    for centre in (4, 12):
        for y in range(2, 12):
            half = 3.0 * (y - 2) / 9
            for x in range(CELL):
                if abs(x - centre) <= half + 0.01:
                    colour = "metal" if x < centre else "stone"
                    if y <= 5:
                        colour = "cloak" if x <= centre and y <= 3 else "danger"
                    pixels[x, y] = rgba(colour)
    for x in range(CELL):
        pixels[x, 12] = rgba("metal")
        pixels[x, 13] = rgba("stone")
        pixels[x, 14] = rgba("stone_dark")
        pixels[x, 15] = rgba("outline")
    outline(image)
    if WEST in sides:
        for y in range(12, 16):
            pixels[0, y] = rgba("outline")
    if EAST in sides:
        for y in range(12, 16):
            pixels[15, y] = rgba("outline")
    return image


def barrier(variant):
    """A dash barrier: a translucent column of mana energy with bright streaks, closed by an
    emitter housing at each open end (top, bottom)."""
    sides = _open_sides(variant, (NORTH, SOUTH))
    image = canvas(CELL, CELL)
    pixels = image.load()
    for y in range(CELL):
        for x in range(3, 13):
            if x in (3, 12):
                pixels[x, y] = rgba("mana_light", 210)
            elif (x + y // 2) % 5 == 0 or (x * 3 + y) % 11 == 0:
                pixels[x, y] = rgba("mana_light", 170)
            else:
                pixels[x, y] = rgba("mana", 110 if dither(x, y, 0.5) else 80)

    def housing(top):
        rows = range(0, 4) if top else range(12, 16)
        for y in rows:
            for x in range(1, 15):
                edge = y == (0 if top else 15) or x in (1, 14)
                lit = y == (1 if top else 12) or x == 2
                pixels[x, y] = rgba("outline" if edge else "metal" if lit else "stone_dark")
        lamp_y = 2 if top else 13
        for x in range(6, 10):
            pixels[x, lamp_y] = rgba("mana_light" if x < 8 else "mana")

    if NORTH in sides:
        housing(True)
    if SOUTH in sides:
        housing(False)
    return image


def rail(variant):
    """A rail: an iron grating with a top and a bottom bar and upright bars between, the fill
    showing through; an open end gets a post."""
    sides = _open_sides(variant, (WEST, EAST))
    image = canvas(CELL, CELL)
    pixels = image.load()
    for x in range(CELL):
        for y, colour in ((0, "outline"), (1, "metal"), (2, "stone"), (3, "outline"),
                          (12, "outline"), (13, "metal"), (14, "stone"), (15, "outline")):
            pixels[x, y] = rgba(colour)
    for x0 in (2, 6, 10, 14):
        for y in range(4, 12):
            pixels[x0 - 1, y] = rgba("outline")
            pixels[x0, y] = rgba("metal")
            pixels[x0 + 1, y] = rgba("stone_dark")
    for side, xs in ((WEST, (0, 1, 2)), (EAST, (13, 14, 15))):
        if side in sides:
            for y in range(CELL):
                for x in xs:
                    edge = x in (0, 15) or y in (0, 15)
                    pixels[x, y] = rgba("outline" if edge else "metal" if x == xs[1] else "stone_dark")
    return image


# Dressing: small pictures on a cell's floor (or hanging from its ceiling), from character maps.
DRESSING_KEY = {"o": "outline", "g": "leaf_light", "G": "leaf", "f": "forest", "F": "forest_dark",
                "r": "danger", "R": "cloak", "y": "city_yellow", "Y": "city_orange", "l": "light",
                "s": "stone", "S": "stone_dark", "m": "metal", "h": "shadow", "w": "wood_light",
                "W": "wood", "e": "earth", "E": "earth_dark", "c": "mana_light", "C": "mana"}


def _from_rows(rows):
    """A 16 x 16 dressing cell from a map of at most 16 rows, aligned to the cell's foot."""
    image = canvas(CELL, CELL)
    image.paste(from_map(rows, DRESSING_KEY), (0, CELL - len(rows)))
    return image


def _hanging(rows):
    """A dressing cell aligned to the cell's top (roots and vines under a ceiling)."""
    image = canvas(CELL, CELL)
    image.paste(from_map(rows, DRESSING_KEY), (0, 0))
    return image


DRESSING = [
    # 1 small grass tuft
    _from_rows(["......g.........", "...g..gG..g.....", "...Gg.GG.gG.....", "....GGfGGG......"]),
    # 2 tall grass
    _from_rows(["..g.......g.....", "..G...g...G..g..", "..Gg..G..gG..G..", ".gGG.gGg.GGg.Gg.",
                ".GfG.GfG.GfGGfG.", "..fGGGfGGGfGGf.."]),
    # 3 red flowers
    _from_rows(["...R.......R....", "..RrR.....RrR...", "...G...R...G....", "...G..RrR..G....",
                "...GG..G..GG....", "....GGGGGGG....."]),
    # 4 yellow flowers
    _from_rows(["......l.........", ".....lyl...l....", "..l...G...lyl...", ".lyl..G....G....",
                "..G...GG...G....", "..GG.GGGGGGG...."]),
    # 5 pebbles
    _from_rows(["....sS.....s....", "...ssSS...sSS...", "...SSSh..SSShh.."]),
    # 6 rock
    _from_rows(["......ss........", "....sssSS.......", "...sssSSSS......", "..ssSSSSSSh.....",
                "..sSSSSSShh.....", ".SSSSSShhhh....."]),
    # 7 mushrooms
    _from_rows([".....RRR........", "....RlRrR.......", "...RrrrrrR..RR..", ".....ww....RrrR.",
                ".....ww.....ww..", "....wwW.....wW.."]),
    # 8 fern
    _from_rows(["........g.......", "..g....gG...g...", "...G..gG...G....", "....GgG..gG.....",
                ".g...GG.GG...g..", "..GG..GfG..GG...", "....GGfFfGG....."]),
    # 9 hanging roots
    _hanging(["eEeEEeEeEEeEeEEe", ".E.e..E.E..e.E..", ".E....E.E....E..", ".e.....E.....e..",
              "......E.......e.", "......e........."]),
    # 10 hanging vines
    _hanging(["GfGfGGfGfGGfGfGG", ".G...G...fG..G..", ".g...G....G..g..", ".....g....G.....",
              "..........g.....", "..........g....."]),
    # 11 stump
    _from_rows(["....wWWWWw......", "...WwwwwwwW.....", "...eWWWWWWe.....", "...eeEeEeeE.....",
                "...eeEeEeeE.....", "..eeeEeEeeEE...."]),
    # 12 bones
    _from_rows(["................", "....ll...l......", "...lSl..lll.....", "...lll...l..l.l.",
                "..........llllll"]),
    # 13 mana crystal shards
    _from_rows(["......c.........", ".....cC....c....", ".....cC...cC....", "..c..cCC..cC....",
                ".cC.ccCC.ccC....", "SSSSSSSSSSSSS..."]),
    # 14 lantern post
    _from_rows(["......SSS.......", ".....SyyyS......", ".....SylyS......", ".....SyyyS......",
                "......SSS.......", ".......S........", ".......S........", ".......S........",
                ".......S........", "......SSS......."]),
    # 15 sign pointing right
    _from_rows(["...wwwwwww......", "...WlllllWW.....", "...WwwwwwwWW....", "...WWWWWWWW.....",
                "......W.........", "......W.........", "......W.........", ".....eWe........"]),
]


def platform(kind, variant, theme=None):
    """A thin platform along the cell's top: `kind` "wood" (planks on beams; in a built theme a
    girder of its colours) or "stone" (a slab), `variant` 0 single, 1 left end, 2 middle, 3 right
    end."""
    image = canvas(CELL, CELL)
    pixels = image.load()
    left_open, right_open = variant in (0, 1), variant in (0, 3)
    top, lit, body, dark = ((0, "wood_light", "wood", "earth") if kind == "wood"
                            else (0, "metal", "stone", "stone_dark"))
    if kind == "wood" and theme:
        lit, body, dark = theme["girder"]
    for y in range(top, top + 6):
        for x in range(CELL):
            if (x == 0 and left_open) or (x == 15 and right_open) or y in (top, top + 5):
                colour = "outline"
            elif y == top + 1 or (x == 1 and left_open):
                colour = lit
            elif y == top + 4:
                colour = dark
            else:
                colour = body
                if kind == "wood" and x % 8 == 7:
                    colour = dark
                if kind == "stone" and dither(x, y, 0.2):
                    colour = dark
            pixels[x, y] = rgba(colour)
    # A bracket under each end.
    if kind == "wood":
        for x in ([3] if left_open else []) + ([12] if right_open else []):
            for y in range(6, 10):
                pixels[x - 1, y] = rgba("outline")
                pixels[x, y] = rgba("wood")
                pixels[x + 1, y] = rgba("outline")
            pixels[x, 10] = rgba("outline")
    return image


def chain():
    """A hanging chain, links alternating face-on and edge-on, seamless top to bottom."""
    image = canvas(CELL, CELL)
    pixels = image.load()
    for y in range(CELL):
        if y % 4 < 3:
            pixels[7, y] = rgba("outline")
            pixels[9, y] = rgba("outline")
            if y % 4 == 0:
                pixels[8, y] = rgba("metal")
        else:
            pixels[8, y] = rgba("metal")
            pixels[9, y] = rgba("stone")
    return image


def pipe(vertical):
    """An iron pipe across the cell, lit on its top (or left) side, a collar in the middle."""
    image = canvas(CELL, CELL)
    pixels = image.load()
    profile = ["outline", "metal", "stone", "stone", "stone_dark", "outline"]
    for t in range(CELL):
        for i, colour in enumerate(profile):
            collar = 6 <= t <= 9
            if collar and 0 < i < 5:
                colour = "metal" if i < 3 else "stone_dark"
            at = 5 + i
            if vertical:
                pixels[at, t] = rgba(colour)
            else:
                pixels[t, at] = rgba(colour)
    return image


def _cells(theme=None):
    """Every drawn cell as (id, 16 x 16 picture)."""
    cells = [(1 + i, picture) for i, picture in enumerate(DRESSING)]
    cells += [(16 + v, ground(v, theme)) for v in range(16)]
    cells += [(32 + v, spikes(v)) for v in range(4)]
    cells += [(48 + v, barrier(v)) for v in range(4)]
    cells += [(64 + v, rail(v)) for v in range(4)]
    cells += [(80 + v, metal(v, theme)) for v in range(16)]
    cells += [(96 + v, platform("wood", v, theme)) for v in range(4)]
    cells += [(100 + v, platform("stone", v)) for v in range(4)]
    cells += [(104, chain()), (105, pipe(False)), (106, pipe(True))]
    return cells


def tileset(theme=None):
    """"tileset", 1024 x 512: 16 x 8 cells of 64, cell 0 empty. Returns the Sheet; its record is
    the grid only (every cell a frame, never played). `theme` names the level whose accent it
    takes; None (and a level of the forest) is the forest's."""
    sheet = canvas(CELL * COLS, CELL * ROWS)
    for tile_id, picture in _cells(tile_themes.theme_of(theme)):
        sheet.paste(picture, ((tile_id % COLS) * CELL, (tile_id // COLS) * CELL))
    return Sheet(enlarge(sheet), cols=COLS, rows=ROWS, frames=COLS * ROWS, times=[0.0])


def fill(size=64, seed="tile_fill", theme=None):
    """"tile_fill", 256 x 256, seamless both ways: dark earth with lighter strata, roots and
    stones lit from the top left. Every feature wraps round the edges (coordinates modulo the
    size) and the strata are periodic, so copies side by side or stacked show no seam. A built theme draws its own fill."""
    built = tile_themes.theme_of(theme)
    if built:
        return enlarge(built["fill"](size, seed))
    image = canvas(size, size, "earth_dark")
    pixels = image.load()
    source = rng(seed)
    phases = [source.uniform(0, 2 * math.pi) for _ in range(4)]
    for y in range(size):
        for x in range(size):
            a = 2 * math.pi * x / size
            b = 2 * math.pi * y / size
            wave = (math.sin(b * 3 + math.sin(a * 2 + phases[0]) * 1.2 + phases[1]) * 0.6
                    + math.sin(a + b * 2 + phases[2]) * 0.3 + math.sin(a * 4 - b + phases[3]) * 0.1)
            if wave > 0.35 and dither(x, y, min(1.0, (wave - 0.35) * 3)):
                pixels[x, y] = rgba("earth")
            elif wave < -0.6 and dither(x, y, 0.5):
                pixels[x, y] = rgba("shadow")

    def put(x, y, colour):
        pixels[x % size, y % size] = rgba(colour)

    # Roots: thin wandering lines.
    for _ in range(6):
        x, y = source.randrange(size), source.randrange(size)
        dx = source.choice((-1, 1))
        for _ in range(source.randrange(8, 18)):
            put(x, y, "earth")
            put(x, y + 1, "earth_dark")
            x += dx if source.random() < 0.7 else 0
            y += 1 if source.random() < 0.5 else 0
    # Stones: small rounded blobs, lit at the top left, shaded and outlined at the bottom right.
    for _ in range(14):
        cx, cy = source.randrange(size), source.randrange(size)
        rx, ry = source.uniform(1.5, 3.6), source.uniform(1.2, 2.6)
        for dy in range(-4, 5):
            for dx in range(-5, 6):
                d = (dx / rx) ** 2 + (dy / ry) ** 2
                if d <= 1.0:
                    lit = dx + dy < -rx * 0.6
                    dark = dx + dy > rx * 0.5
                    put(cx + dx, cy + dy, "stone" if lit else "shadow" if dark else "stone_dark")
                elif d <= 1.6 and dx + dy > 0:
                    put(cx + dx, cy + dy, "outline")
    # Pebbles.
    for _ in range(40):
        x, y = source.randrange(size), source.randrange(size)
        put(x, y, source.choice(("earth", "stone_dark", "wood")))
    return enlarge(image)
