"""Wall crawlers: the rolling shell with its red eye, the spiked ring spinning round it and the
dust it kicks up.

The crawler is 16 x 16 before enlargement (64 x 64): a round armoured shell in the city's metal,
lit from the top left, with a red eye and a plate seam that the game turns as it rolls. The
ring ("wall_enemy_out") is drawn on the same cell, so it lies centred round the shell."""
import math

from pixelart import Sheet, canvas, enlarge, outline, rgba

CELL = 16
CENTRE = 7.5


def _shell(pixels, frame):
    """The shell: metal plates, the seam across them and the eye, pulsing over four frames."""
    for y in range(CELL):
        for x in range(CELL):
            dx, dy = x - CENTRE, y - CENTRE
            if dx * dx + dy * dy > 5.2 ** 2:
                continue
            lit = dx + dy < -3.5
            shade = dx + dy > 3.5
            role = "metal" if lit else "stone_dark" if shade else "stone"
            if abs(dx - dy) < 0.8:
                role = "shadow"
            pixels[x, y] = rgba(role)
    eye = ("danger", "cloak", "cloak", "danger")[frame]
    for x, y in ((9, 6), (10, 6), (9, 7), (10, 7)):
        pixels[x, y] = rgba(eye)
    pixels[10, 6] = rgba("light" if frame in (1, 2) else "cloak")


def crawl():
    """"Crawler_Crawl": 4 frames of the shell, its eye flaring and dimming."""
    image = canvas(CELL * 4, CELL)
    for frame in range(4):
        cell = canvas(CELL, CELL)
        _shell(cell.load(), frame)
        image.paste(outline(cell), (frame * CELL, 0))
    return Sheet(enlarge(image), 4, 1, 4, [0.12])


def out_part():
    """"wall_enemy_out": eight spikes on a thin ring, see-through where the shell lies."""
    image = canvas(CELL, CELL)
    pixels = image.load()
    for step in range(8):
        angle = step * math.pi / 4
        for reach in (5.6, 6.5, 7.4):
            x = int(round(CENTRE + math.cos(angle) * reach))
            y = int(round(CENTRE + math.sin(angle) * reach))
            if 0 <= x < CELL and 0 <= y < CELL:
                pixels[x, y] = rgba("metal" if reach < 7 else "light")
    for step in range(32):
        angle = step * math.pi / 16
        x = int(round(CENTRE + math.cos(angle) * 5.6))
        y = int(round(CENTRE + math.sin(angle) * 5.6))
        if pixels[x, y][3] == 0:
            pixels[x, y] = rgba("stone")
    return enlarge(outline(image))


def dust():
    """"crawler_dust", 16 x 16: a soft grey puff (the crawler's dust is drawn untinted)."""
    image = canvas(4, 4)
    pixels = image.load()
    for y in range(4):
        for x in range(4):
            corner = x in (0, 3) and y in (0, 3)
            if not corner:
                pixels[x, y] = rgba("metal" if x + y < 3 else "stone", 200)
    return enlarge(image)


def textures():
    """(name, picture or Sheet) of every crawler texture."""
    return [("Crawler_Crawl", crawl()), ("wall_enemy_out", out_part()), ("crawler_dust", dust())]
