"""Doors and the switches that open them: metal slabs lit by a mana seam, and pedestals that glow
while their door is held open."""
from pixelart import canvas, enlarge, glow_of, outline, rgba


def _rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[x, y] = rgba(colour)


def _half(plate, rib, seam):
    """One half of a door, 16 x 32 base: a plate with two ribs, rivets in the corners and a lit
    seam at both ends, so the same picture serves the top and the bottom half."""
    image = canvas(16, 32)
    pixels = image.load()
    _rect(pixels, 1, 0, 15, 32, plate)
    for x in (4, 11):
        _rect(pixels, x, 3, x + 1, 29, rib)
    for x, y in ((2, 3), (13, 3), (2, 28), (13, 28)):
        pixels[x, y] = rgba("light")
    _rect(pixels, 1, 0, 15, 2, seam)
    _rect(pixels, 1, 30, 15, 32, seam)
    _rect(pixels, 1, 0, 2, 32, "metal")
    _rect(pixels, 14, 0, 15, 32, "shadow")
    return enlarge(image)


def door_half():
    """"door_half", 64 x 128: a steel half with its mana seams."""
    return _half("stone", "stone_dark", "mana")


def door_half_glow():
    """"door_half_glow": the seams' light, blurred, same size."""
    return glow_of(door_half(), threshold=180, radius=5, gain=2.2)


def door_city():
    """"door_city", 64 x 128: a city half in dark violet with orange hazard seams."""
    return _half("city", "city_dark", "city_orange")


def door_frame():
    """"door_frame", 64 x 256: the posts and lintels the halves slide out of; open in the middle,
    so an open door shows what lies behind it."""
    image = canvas(16, 64)
    pixels = image.load()
    _rect(pixels, 0, 0, 2, 64, "stone_dark")
    _rect(pixels, 14, 0, 16, 64, "stone_dark")
    _rect(pixels, 0, 0, 16, 2, "metal")
    _rect(pixels, 0, 62, 16, 64, "metal")
    for y in range(6, 60, 8):
        pixels[0, y] = rgba("mana")
        pixels[15, y] = rgba("mana")
    return enlarge(image)


def _pedestal(light, top):
    image = canvas(16, 16)
    pixels = image.load()
    _rect(pixels, 3, 9, 13, 15, "stone")
    _rect(pixels, 3, 14, 13, 15, "stone_dark")
    _rect(pixels, 5, 6, 11, 9, "metal")
    _rect(pixels, 6, 4, 10, 6, top)
    pixels[7, 4] = rgba(light)
    pixels[6, 11] = rgba(light)
    pixels[9, 11] = rgba(light)
    return enlarge(outline(image))


def switch():
    """"switch", 64 x 64: a stone pedestal with a mana button on top."""
    return _pedestal("mana_light", "mana")


def switch_glow():
    """"switch_glow": the button's light, blurred, same size."""
    return glow_of(switch(), threshold=180, radius=5, gain=2.2)


def switch_back():
    """"switch_back", 64 x 64: the soft halo drawn behind a switch."""
    image = canvas(64, 64)
    pixels = image.load()
    for y in range(64):
        for x in range(64):
            distance = ((x - 31.5) ** 2 + (y - 20) ** 2) ** 0.5
            if distance < 22:
                r, g, b, _ = rgba("mana")
                pixels[x, y] = (r, g, b, int(90 * (1 - distance / 22)))
    return image


def switch_city():
    """"switch_city", 64 x 64: the city's pedestal, violet with an orange button."""
    image = _pedestal("city_yellow", "city_orange")
    return image


def switch_gear():
    """"switch_gear", 32 x 32: an orange cog turning beside a city switch."""
    image = canvas(8, 8)
    pixels = image.load()
    _rect(pixels, 2, 1, 6, 7, "city_orange")
    _rect(pixels, 1, 2, 7, 6, "city_orange")
    for x, y in ((3, 0), (4, 7), (0, 4), (7, 3)):
        pixels[x, y] = rgba("city_yellow")
    _rect(pixels, 3, 3, 5, 5, "city_dark")
    return enlarge(outline(image))
