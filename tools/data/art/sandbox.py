"""Developer pictures for the sandbox: the test card and the ghost volume."""
from pixelart import PALETTE, canvas, dither, enlarge, outline, rgba

# Every palette colour but the outline, which frames the card anyway: 24 swatches.
CARD_ROLES = [role for role in PALETTE if role != "outline"]


def test_card(size=32):
    """A 128 x 128 test card that no flip leaves unchanged: the 24 palette colours in reading
    order from the top left, a red corner mark top left and an arrow pointing right along the
    bottom, under a light frame."""
    image = canvas(size, size)
    pixels = image.load()
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            pixels[x, y] = rgba("light" if min(x, y, size - 1 - x, size - 1 - y) == 1 else "outline")
    # Swatches: six by four cells of 4 x 3 pixels, 24 colours in palette order.
    for i, role in enumerate(CARD_ROLES):
        cx, cy = 4 + (i % 6) * 4, 6 + (i // 6) * 4
        for y in range(cy, cy + 3):
            for x in range(cx, cx + 4):
                pixels[x, y] = rgba(role)
    for y in range(2, 6):
        for x in range(2, 6):
            if x + y <= 6:
                pixels[x, y] = rgba("danger")
    # The arrow: a shaft and a head at the right.
    for x in range(4, 23):
        for y in range(25, 28):
            pixels[x, y] = rgba("city_yellow" if y == 25 else "city_orange")
    for dx in range(0, 4):
        for y in range(26 - (3 - dx), 26 + (3 - dx) + 1):
            pixels[23 + dx, y] = rgba("city_yellow" if y < 26 else "city_orange")
    return enlarge(outline(image))


def ghost_volume(width=64, height=32):
    """A trigger's box, 256 x 128: a mana-cyan frame round a thin dithered fill, so what lies
    behind it shows through (the volume's sprite is drawn half transparent as well)."""
    image = canvas(width, height)
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            if edge == 0:
                pixels[x, y] = rgba("mana")
            elif edge == 1:
                pixels[x, y] = rgba("mana_light")
            elif dither(x, y, 0.25):
                pixels[x, y] = rgba("mana")
    return enlarge(image)
