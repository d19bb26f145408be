"""Enemies: the patroling gunner's sheets, its turret and chassis halves, its view cone and the
enemies' life bar.

The patroler is 32 x 32 before enlargement (128 x 128) and faces right (the game mirrors it): a
low hull on two treads, a domed turret with a barrel and a red lamp at the hull's front, in the
metal greys of the city, lit from the top left. The turret and the two chassis halves share the
body's cell, so that the parts drawn while it aims lie exactly over the body drawn at rest."""
import math

from art import enemies_shield
from pixelart import Sheet, canvas, enlarge, outline, rgba, sheet_glow, sheets_with_glows

CELL = 32
TURRET = (16, 15)  # the dome's centre, the turret's pivot
# Turret aim angles in degrees (0 = ahead, positive up), one per "Patroler_top" frame.
AIM_STEPS = (-75, -45, -17, 0, 17, 45, 75)
LAMP = (26, 19)


def _treads(pixels, offset, x0=3, x1=29):
    """The two treads' band along the bottom, its links moved by `offset` pixels."""
    for y in range(24, 30):
        for x in range(x0, x1):
            edge = y in (24, 29) or x in (x0, x1 - 1)
            link = (x + offset) % 3 == 0
            pixels[x, y] = rgba("stone_dark" if edge else "shadow" if link else "stone_dark")
    for cx in (7, 12, 17, 22, 26):
        if x0 <= cx < x1:
            for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
                pixels[cx + dx - 1, 26 + dy] = rgba("metal" if dx + dy == 0 else "stone")


def _hull(pixels, x0=4, x1=28, dark=0):
    """The hull over the treads: a lit top edge, a city-purple band and the shade below."""
    for y in range(17, 24):
        for x in range(x0, x1):
            if (x - x0 < 24 - y and x0 == 4) or (x1 - 1 - x < 24 - y - 3 and x1 == 28):
                continue
            role = "metal" if y == 17 else "city" if y in (20, 21) else "stone" if y < 22 else "stone_dark"
            pixels[x, y] = _darken(rgba(role), dark)


def _lamp(pixels, on):
    x, y = LAMP
    pixels[x, y] = rgba("cloak" if on else "danger")
    pixels[x - 1, y] = rgba("danger" if on else "earth_dark")


def _darken(colour, amount):
    r, g, b, a = colour
    return (int(r * (1 - amount)), int(g * (1 - amount)), int(b * (1 - amount)), a)


def _turret(pixels, angle, flash=False, dark=0.0):
    """The dome and its barrel along the angle."""
    cx, cy = TURRET
    for y in range(cy - 5, cy + 3):
        for x in range(cx - 6, cx + 7):
            if (x - cx) ** 2 + ((y - cy) * 1.3) ** 2 <= 36 and y <= cy + 2:
                lit = (x - cx) + (y - cy) < -3
                pixels[x, y] = _darken(rgba("metal" if lit else "stone"), dark)
    rad = math.radians(angle)
    for step in range(4, 14):
        x = int(round(cx + math.cos(rad) * step))
        y = int(round(cy - math.sin(rad) * step))
        for dx, dy in ((0, 0), (0, 1)) if abs(angle) < 45 else ((0, 0), (1, 0)):
            if 0 <= x + dx < CELL and 0 <= y + dy < CELL:
                pixels[x + dx, y + dy] = _darken(rgba("stone_dark" if dy or dx else "metal"), dark)
    if flash:
        tip = (cx + math.cos(rad) * 15, cy - math.sin(rad) * 15)
        for y in range(CELL):
            for x in range(CELL):
                d = math.hypot(x - tip[0], y - tip[1])
                if d <= 2.6:
                    pixels[x, y] = rgba("light" if d < 1.2 else "city_yellow" if d < 2 else "city_orange")
    # The eye slit, where the cone starts.
    pixels[cx + 3, cy - 2] = rgba("mana_light" if dark == 0 else "night")


def _cell(draw):
    image = canvas(CELL, CELL)
    draw(image.load())
    return outline(image)


def _sheet(cells, times):
    image = canvas(CELL * len(cells), CELL)
    for index, cell in enumerate(cells):
        image.paste(cell, (index * CELL, 0))
    return Sheet(enlarge(image), len(cells), 1, len(cells), times)


def _body(offset, lamp_on, angle=0, dark=0.0, sink=0):
    def draw(pixels):
        _treads(pixels, offset)
        _hull(pixels, dark=dark)
        _turret(pixels, angle, dark=dark)
        _lamp(pixels, lamp_on)
    return _sink(_cell(draw), sink)


def _sink(image, sink):
    """The cell moved down by `sink` pixels, its bottom rows cut off."""
    if not sink:
        return image
    moved = canvas(CELL, CELL)
    moved.paste(image.crop((0, 0, CELL, CELL - sink)), (0, sink))
    return moved


def idle():
    """"Patroler_Idle": 4 frames, the lamp pulsing."""
    return _sheet([_body(0, on) for on in (True, True, False, True)], [0.25])


def walk():
    """"Patroler_Walk": 6 frames, the tread links rolling forward."""
    return _sheet([_body(-frame, frame % 2 == 0) for frame in range(6)], [0.1])


def die():
    """"Patroler_Die": 6 frames, the barrel sagging, the hull darkening and settling."""
    return _sheet([_body(0, False, angle=-frame * 8, dark=frame * 0.08, sink=frame // 2) for frame in range(6)],
                  [0.12])


def top(flash=False):
    """"Patroler_top" (and with the muzzle flash "Patroler_top_shoot"): the turret alone, one frame
    per aim step."""
    return _sheet([_cell(lambda pixels, a=angle: _turret(pixels, a, flash)) for angle in AIM_STEPS], [0.1])


def bot(front):
    """"Patroler_bot_front" and "Patroler_bot_back": the chassis's front or back half (the hull and
    treads right or left of the pivot), one frame per aim step."""
    def draw(pixels):
        x0, x1 = (16, 29) if front else (3, 16)
        _treads(pixels, 0, x0, x1)
        _hull(pixels, max(x0, 4), min(x1, 28))
        if front:
            _lamp(pixels, True)
    return _sheet([_cell(draw) for _ in AIM_STEPS], [0.1])


def glow(sheet):
    """A sheet's glow: the lamp and the eye."""
    return Sheet(sheet_glow(sheet.image, sheet.cols, sheet.rows, threshold=200, radius=4, gain=2.0),
                 sheet.cols, sheet.rows, sheet.frames, sheet.times)


def view_range(size=128):
    """"enemy_view_range", 128 x 128: a pale mana-blue light, strongest along the middle row and at
    the centre (the eye), softening towards the right and left edges and the top and bottom."""
    image = canvas(size, size)
    pixels = image.load()
    r, g, b, _ = rgba("mana_light")
    half = size / 2.0
    for y in range(size):
        for x in range(size):
            along = abs(x + 0.5 - half) / half
            across = abs(y + 0.5 - half) / half
            alpha = (1 - along) ** 0.7 * (1 - 0.6 * across ** 2)
            pixels[x, y] = (r, g, b, int(round(255 * max(0.0, alpha))))
    return image


def life_bar(part):
    """The enemies' life bar, 64 x 8: "life_bar_back" (a dark slot), "life_bar_fill" (a red fill,
    lit along its top) and "life_bar_front" (a metal frame, see-through inside)."""
    image = canvas(64, 8)
    pixels = image.load()
    for y in range(8):
        for x in range(64):
            edge = x in (0, 63) or y in (0, 7)
            if part == "back":
                pixels[x, y] = rgba("outline" if edge else "shadow", 230)
            elif part == "fill" and not edge:
                pixels[x, y] = rgba("cloak" if y == 1 else "danger")
            elif part == "front" and edge:
                pixels[x, y] = rgba("metal" if y == 0 or x == 0 else "stone_dark")
    return image


SHEETS = (("Patroler_Idle", idle), ("Patroler_Walk", walk), ("Patroler_Die", die))


def textures():
    """(name, picture or Sheet) of every enemy texture."""
    parts = [("Patroler_top", top()), ("Patroler_top_shoot", top(True)),
             ("Patroler_bot_front", bot(True)), ("Patroler_bot_back", bot(False)),
             ("enemy_view_range", view_range())]
    bars = [("life_bar_" + part, life_bar(part)) for part in ("back", "fill", "front")]
    shield = sheets_with_glows(enemies_shield.SHEETS, glow)
    return sheets_with_glows(SHEETS, glow) + parts + bars + shield


# The drone: 24 x 24 before enlargement (96 x 96), facing left (the game mirrors it to face
# right): a round metal shell with the eye at its front, twin rotors on top. Its gun is a
# separate picture, 12 x 6, pointing right; the game turns it towards the hero.
DRONE_CELL = 24


def _drone_body(pixels, frame, dark=0.0, tilt=0, broken=False):
    cx, cy = 12, 13 + tilt // 2
    for y in range(DRONE_CELL):
        for x in range(DRONE_CELL):
            d = ((x - cx) ** 2) / 64.0 + ((y - cy) ** 2) / 36.0
            if d <= 1.0:
                lit = (x - cx) + (y - cy) < -4
                band = y == cy + 1
                colour = "metal" if lit else "stone_dark" if band else "stone"
                pixels[x, y] = _darken(rgba(colour), dark)
    # The rotors' mast and blades: they spin by frame, and hang bent on a wreck.
    for y in range(cy - 8, cy - 5):
        pixels[cx, y] = _darken(rgba("stone_dark"), dark)
    span = (8, 5, 2, 5)[frame % 4]
    for dx in range(-span, span + 1):
        y = cy - 8 + (abs(dx) // 3 if broken else 0)
        if 0 <= cx + dx < DRONE_CELL:
            pixels[cx + dx, y] = _darken(rgba("light" if abs(dx) == span else "metal"), dark)
    # The eye at the front (left), a slit that glows while it lives.
    for dy in (-1, 0):
        pixels[cx - 6, cy + dy] = rgba("night" if broken else "cloak")
        pixels[cx - 5, cy + dy] = rgba("night" if broken else "danger")
    if broken:
        for x, y in ((cx + 2, cy - 2), (cx + 3, cy - 1), (cx + 1, cy + 2), (cx + 4, cy + 3)):
            pixels[x, y] = rgba("outline")


def _drone_sheet(cells, times):
    image = canvas(DRONE_CELL * len(cells), DRONE_CELL)
    for index, cell in enumerate(cells):
        image.paste(cell, (index * DRONE_CELL, 0))
    return Sheet(enlarge(image), len(cells), 1, len(cells), times)


def _drone_cell(draw):
    image = canvas(DRONE_CELL, DRONE_CELL)
    draw(image.load())
    return outline(image)


def drone_idle():
    """"Drone_Idle": 4 frames, the rotors spinning."""
    return _drone_sheet([_drone_cell(lambda p, f=frame: _drone_body(p, f)) for frame in range(4)], [0.08])


def drone_die():
    """"Drone_Die": 4 frames, the shell darkening and cracking as it falls; the wreck shows the
    third (frame count - 2)."""
    return _drone_sheet([_drone_cell(lambda p, f=frame: _drone_body(p, f, dark=f * 0.15, tilt=f, broken=f >= 1))
                         for frame in range(4)], [0.15])


def drone_barrel():
    """"Drone_barrel", 12 x 6: a short gun pointing right, its mount on the left."""
    image = canvas(12, 6)
    pixels = image.load()
    for y in range(1, 5):
        for x in range(1, 5):
            pixels[x, y] = rgba("metal" if y == 1 else "stone")
    for x in range(5, 11):
        pixels[x, 2] = rgba("metal")
        pixels[x, 3] = rgba("stone_dark")
    pixels[10, 2] = rgba("light")
    return enlarge(outline(image))


def drone_textures():
    """(name, picture or Sheet) of the drone's textures."""
    sheets = [("Drone_Idle", drone_idle()), ("Drone_Die", drone_die())]
    return sheets + [("Drone_barrel", drone_barrel())]
