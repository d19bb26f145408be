"""The loading screen: its backdrop and the spinner in the corner."""
import math

from pixelart import Sheet, canvas, dither, enlarge, periodic_profile, rgba

SPINNER_FRAMES = 8


def background():
    """"loading_bg", 1280 x 720: a dark night sky fading into dusk near the bottom, a dithered
    band between the two and a forest silhouette along the bottom edge."""
    width, height = 320, 180
    image = canvas(width, height)
    pixels = image.load()
    treeline = periodic_profile(7, width, [(8, 0.6), (23, 0.4)])
    for y in range(height):
        t = y / (height - 1)
        for x in range(width):
            top = height - 18 - int(treeline[x] * 14)
            if y >= top:
                pixels[x, y] = rgba("outline")
            elif t < 0.3 and not dither(x, y, t / 0.3):
                pixels[x, y] = rgba("outline")
            elif t < 0.55 or (t < 0.75 and not dither(x, y, (t - 0.55) / 0.2)):
                pixels[x, y] = rgba("shadow")
            else:
                pixels[x, y] = rgba("night")
    return enlarge(image)


def spinner():
    """"loading_spinner": 8 cells of 64 x 64 in one row, a ring of eight mana beads whose lit bead
    goes round clockwise, one step a frame, with a fading trail of two."""
    sheet = canvas(64 * SPINNER_FRAMES, 64)
    for f in range(SPINNER_FRAMES):
        cell = canvas(16, 16)
        pixels = cell.load()
        for bead in range(SPINNER_FRAMES):
            angle = math.pi / 2 - bead * 2 * math.pi / SPINNER_FRAMES
            x = int(round(7.5 + 5.5 * math.cos(angle) - 0.5))
            y = int(round(7.5 - 5.5 * math.sin(angle) - 0.5))
            behind = (f - bead) % SPINNER_FRAMES
            colour = {0: "light", 1: "mana_light", 2: "mana"}.get(behind, "dusk")
            for dx in (0, 1):
                for dy in (0, 1):
                    pixels[x + dx, y + dy] = rgba(colour)
        sheet.paste(enlarge(cell), (64 * f, 0))
    return Sheet(sheet, cols=SPINNER_FRAMES, rows=1, frames=SPINNER_FRAMES, times=[0.08])
