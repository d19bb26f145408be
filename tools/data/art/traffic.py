"""The background traffic: the transport ships and their glows, the energy tank they carry, the
energy machine they visit and the train."""
from pixelart import canvas, enlarge, glow_of, outline, rgba

# (texture, base width, base height): a quarter of the texture's size.
SHIPS = (("ship_transport", 64, 24), ("ship_transport2", 48, 20), ("ship_transport3", 32, 16))


def ship_transport(width, height):
    """A flat transport hull seen from the side, nose to the right, a lit cabin window row and a
    glowing engine at the stern."""
    image = canvas(width, height)
    pixels = image.load()
    top, bottom = height // 4, height - height // 4
    for y in range(top, bottom):
        # The hull narrows towards the nose.
        nose = width - 1 - max(0, (y - top) - (bottom - top) // 2) * 2 - max(0, top + 2 - y) * 2
        for x in range(2, max(3, nose)):
            pixels[x, y] = rgba("stone" if y > top + 1 else "metal")
    for y in range(bottom - 2, bottom):
        for x in range(4, width - 6):
            pixels[x, y] = rgba("stone_dark")
    for x in range(width // 3, width - 8, 3):
        pixels[x, top + 2] = rgba("city_yellow")
    for y in range(top + 1, bottom - 1):
        pixels[1, y] = pixels[2, y] = rgba("mana_light" if y % 2 else "mana")
    return enlarge(outline(image))


def ship_transport_glow(width, height):
    """The ship's windows and engine blurred into a halo, same size."""
    return glow_of(ship_transport(width, height), threshold=200, radius=4, gain=2.0)


def energy_tank():
    """"energy_tank", 64 x 32: a cyan tank in a metal cradle, slung under a ship."""
    image = canvas(16, 8)
    pixels = image.load()
    for y in range(1, 7):
        for x in range(1, 15):
            pixels[x, y] = rgba("mana_light" if y == 2 else "mana")
    for x in (1, 5, 10, 14):
        for y in range(1, 7):
            pixels[x, y] = rgba("metal")
    return enlarge(outline(image))


def bg_energy_machine():
    """"bg_energy_machine", 256 x 256: a tower on a broad base with a glowing docking ring at the
    top, where the ships stop."""
    image = canvas(64, 64)
    pixels = image.load()
    for y in range(48, 64):
        for x in range(8, 56):
            pixels[x, y] = rgba("stone_dark" if y > 58 else "stone")
    for y in range(14, 48):
        for x in range(26, 38):
            pixels[x, y] = rgba("metal" if x < 29 else "stone")
    for y in range(20, 48, 6):
        for x in range(30, 34):
            pixels[x, y] = rgba("mana")
    for y in range(4, 14):
        for x in range(14, 50):
            if ((x - 32) / 18) ** 2 + ((y - 9) / 5) ** 2 <= 1:
                inner = ((x - 32) / 12) ** 2 + ((y - 9) / 3) ** 2 <= 1
                pixels[x, y] = rgba("mana_light" if inner else "city")
    return enlarge(outline(image))


def train():
    """"train", 512 x 128: three carriages on a rail, windows lit, a headlight at the right."""
    image = canvas(128, 32)
    pixels = image.load()
    for car in range(3):
        x0 = 2 + car * 42
        for y in range(8, 26):
            for x in range(x0, x0 + 40):
                pixels[x, y] = rgba("city" if y > 11 else "city_dark")
        for x in range(x0 + 4, x0 + 36, 6):
            for y in range(13, 17):
                pixels[x, y] = pixels[x + 1, y] = pixels[x + 2, y] = rgba("city_yellow")
        for x in (x0 + 6, x0 + 33):
            for y in range(26, 30):
                pixels[x, y] = pixels[x + 1, y] = rgba("stone_dark")
    for x in range(0, 128):
        pixels[x, 30] = rgba("metal")
    pixels[124, 20] = pixels[125, 20] = rgba("light")
    return enlarge(outline(image))


def torture_machine():
    """"torture_machine", 128 x 256: a tall coil frame with electrodes at the top and a slot at
    its left for the energy bar."""
    image = canvas(32, 64)
    pixels = image.load()
    for y in range(4, 64):
        for x in range(6, 28):
            pixels[x, y] = rgba("stone_dark" if x in (6, 27) or y > 58 else "stone")
    for y in range(10, 56, 4):
        for x in range(12, 24):
            pixels[x, y] = rgba("city_orange")
    for x in (9, 24):
        for y in range(0, 6):
            pixels[x, y] = pixels[x + 1, y] = rgba("metal")
    for y in range(8, 56):
        pixels[2, y] = pixels[3, y] = rgba("outline")
    return enlarge(outline(image))


def energy_bar_back():
    """"energy_bar_back", 32 x 128: the empty tube of a vertical energy bar."""
    image = canvas(8, 32, "shadow")
    return enlarge(outline(image))


def energy_bar_fill():
    """"energy_bar_fill", 32 x 128: the charge of a vertical energy bar, brighter at the top."""
    image = canvas(8, 32)
    pixels = image.load()
    for y in range(32):
        for x in range(1, 7):
            pixels[x, y] = rgba("mana_light" if y < 4 else "mana")
    return enlarge(image)
