"""The shield-bearer's sheets: "Shield_Idle" (4 frames), "Shield_Walk" (6), "Shield_Charge" (4)
and "Shield_Die" (6), each with its "_glow" (the patroler's: the eye and the lamp).

32 x 32 before enlargement (128 x 128), facing right (the game mirrors it): an armoured walker on
two legs, a tall plate of shield at its front, a visor with a mana-blue eye, and a fuel tank on its
back with an amber lamp (the lamp's light is the "tank_light" child, at the back)."""
from art import enemies
from pixelart import canvas, outline, rgba

CELL = 32
LAMP = (6, 14)
EYE = (20, 8)


def _darken(colour, amount):
    return enemies._darken(colour, amount)


def _fill(pixels, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(CELL, y1)):
        for x in range(max(0, x0), min(CELL, x1)):
            pixels[x, y] = colour


def _legs(pixels, stride, dark):
    """Two legs under the hip at y 20; stride moves the front foot forward and the back foot back."""
    metal = _darken(rgba("stone"), dark)
    shade = _darken(rgba("stone_dark"), dark)
    for foot, lift in ((stride, 0), (-stride, 1 if stride else 0)):
        x = 14 + foot
        _fill(pixels, x, 20, x + 3, 27 - lift, shade)
        _fill(pixels, x - 1, 27 - lift, x + 5, 29 - lift, metal)
        pixels[x + 1, 23] = _darken(rgba("metal"), dark)


def _body(pixels, lean, dark, lamp_on):
    """The torso with its visor, the tank on its back and the lamp on the tank."""
    armour = _darken(rgba("city"), dark)
    armour_lit = _darken(rgba("metal"), dark)
    armour_dark = _darken(rgba("city_dark"), dark)
    # The tank, behind the torso.
    _fill(pixels, 4 + lean, 9, 10 + lean, 21, _darken(rgba("stone_dark"), dark))
    _fill(pixels, 5 + lean, 10, 9 + lean, 11, _darken(rgba("stone"), dark))
    x, y = LAMP
    pixels[x + lean, y] = rgba("city_yellow" if lamp_on else "city_orange") if dark < 0.3 else rgba("earth_dark")
    pixels[x + lean, y + 1] = rgba("city_orange") if dark < 0.3 else rgba("earth_dark")
    # Torso and head.
    _fill(pixels, 10 + lean, 6, 21 + lean, 21, armour)
    _fill(pixels, 10 + lean, 6, 21 + lean, 7, armour_lit)
    _fill(pixels, 10 + lean, 17, 21 + lean, 21, armour_dark)
    _fill(pixels, 15 + lean, 6, 22 + lean, 11, _darken(rgba("stone_dark"), dark))
    ex, ey = EYE
    pixels[ex + lean, ey] = rgba("mana_light") if dark == 0 else _darken(rgba("night"), dark)
    pixels[ex - 1 + lean, ey] = rgba("mana") if dark == 0 else _darken(rgba("night"), dark)


def _shield(pixels, forward, dark, drop=0):
    """The plate at the front, lit along its left edge, a rivet line down its middle."""
    plate = _darken(rgba("metal"), dark)
    edge = _darken(rgba("light"), dark)
    shade = _darken(rgba("stone"), dark)
    x0 = 22 + forward
    _fill(pixels, x0, 4 + drop, x0 + 5, 28, plate)
    _fill(pixels, x0, 4 + drop, x0 + 1, 28, edge)
    _fill(pixels, x0 + 4, 4 + drop, x0 + 5, 28, shade)
    for y in range(7 + drop, 27, 4):
        pixels[x0 + 2, y] = _darken(rgba("stone_dark"), dark)


def _cell(stride=0, lean=0, forward=0, dark=0.0, lamp_on=True, sink=0, drop=0):
    image = canvas(CELL, CELL)
    pixels = image.load()
    _legs(pixels, stride, dark)
    _body(pixels, lean, dark, lamp_on)
    _shield(pixels, forward, dark, drop)
    return enemies._sink(outline(image), sink)


def _sheet(cells, times):
    """The patroler's strip of cells: the same cell size."""
    return enemies._sheet(cells, times)


def idle():
    """"Shield_Idle": 4 frames, the lamp pulsing."""
    return _sheet([_cell(lamp_on=on) for on in (True, True, False, True)], [0.25])


def walk():
    """"Shield_Walk": 6 frames, the legs striding."""
    return _sheet([_cell(stride=s, lamp_on=i % 2 == 0) for i, s in enumerate((0, 1, 2, 0, -1, -2))], [0.1])


def charge():
    """"Shield_Charge": 4 frames, leaning in behind the shield, the legs pounding."""
    return _sheet([_cell(stride=s, lean=1, forward=1) for s in (2, 0, -2, 0)], [0.08])


def die():
    """"Shield_Die": 6 frames, the shield sagging, the body darkening and settling."""
    return _sheet([_cell(dark=i * 0.08, lamp_on=False, sink=i // 2, drop=i * 2) for i in range(6)], [0.12])


SHEETS = (("Shield_Idle", idle), ("Shield_Walk", walk), ("Shield_Charge", charge), ("Shield_Die", die))
