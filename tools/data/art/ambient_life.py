"""Ambient life: dandelion seeds, darting insects and the menu's transport ships."""
import math

from pixelart import Sheet, canvas, enlarge, outline, rgba, sheet_glow

IDLE_FRAMES = 2
IMPULSE_FRAMES = 8
# The puff sheet's frame at which the seed lets go; the game holds it there while it rises.
RELEASE_FRAME = 5


def _seed_cell(spread, sway=0.0, bright=False):
    """One 16 x 16 seed: a short stem under a round tuft of fine white hairs, `spread` (0.5 closed
    to 1.3 blown open) wide, leaning `sway` pixels at its top."""
    cell = canvas(16, 16)
    pixels = cell.load()
    for y in range(10, 15):
        x = int(round(7.5 + sway * (14 - y) / 6))
        pixels[x, y] = rgba("leaf" if y < 13 else "forest")
    centre_x, centre_y = 7.5 + sway, 7.0
    radius = 3.6 * spread
    for i in range(12):
        angle = 2 * math.pi * i / 12
        for r in range(1, int(radius) + 1):
            x = int(round(centre_x + math.cos(angle) * r))
            y = int(round(centre_y - math.sin(angle) * r * 0.9))
            if 0 <= x < 16 and 0 <= y < 16:
                tip = r == int(radius)
                pixels[x, y] = rgba("light" if tip or bright else "mana_light", 255 if tip else 200)
    pixels[int(round(centre_x)), int(centre_y)] = rgba("wood_light")
    return outline(cell)


def dandelion():
    """"dandelion": a seed at rest, 64 x 64."""
    return enlarge(_seed_cell(1.0))


def dandelion_idle():
    """"dandelion_idle": the seed swaying, 2 cells of 64 x 64 in one row, looping."""
    image = canvas(64 * IDLE_FRAMES, 64)
    for f, sway in enumerate((-0.6, 0.6)):
        image.paste(enlarge(_seed_cell(1.0, sway)), (64 * f, 0))
    return Sheet(image, cols=IDLE_FRAMES, rows=1, frames=IDLE_FRAMES, times=[0.4])


def dandelion_impulse():
    """"dandelion_impulse": a puff, 8 cells of 64 x 64: the tuft gathers (0-4), bursts open at
    frame 5, where the seed lets go, and settles (6-7)."""
    spreads = (1.0, 0.85, 0.7, 0.6, 0.55, 1.3, 1.15, 1.05)
    image = canvas(64 * IMPULSE_FRAMES, 64)
    for f, spread in enumerate(spreads):
        image.paste(enlarge(_seed_cell(spread, bright=f == RELEASE_FRAME)), (64 * f, 0))
    return Sheet(image, cols=IMPULSE_FRAMES, rows=1, frames=IMPULSE_FRAMES, times=[0.08])


def dandelion_glow():
    """"DandelionGlow": the glow over the idle sheet's grid."""
    return sheet_glow(dandelion_idle().image, IDLE_FRAMES, 1, threshold=200, radius=4, gain=1.8)


def dandelion_glow_impulse():
    """"DandelionGlowImpulse": the glow over the puff sheet's grid."""
    return sheet_glow(dandelion_impulse().image, IMPULSE_FRAMES, 1, threshold=200, radius=4, gain=1.8)


def _insect(size, body, wing):
    """A flying insect facing right: a dark segmented body with a bright head and two pale wings
    above it, in a `size` x `size` canvas (before enlargement)."""
    image = canvas(size, size)
    pixels = image.load()
    mid = size // 2
    for x in range(1, size - 2):
        pixels[x, mid] = rgba(body)
    for x in range(2, size - 3, 2):
        pixels[x, mid + 1] = rgba(body)
    pixels[size - 2, mid] = rgba("city_yellow")
    for x in range(mid - 2, mid + 1):
        for y in range(mid - 3, mid):
            if (x + y) % 2 == 0 or y == mid - 1:
                pixels[x, y] = rgba(wing, 170)
    return image


def insect_screen():
    """"insect_screen": a big insect darting past close to the eye, 64 x 64."""
    return enlarge(outline(_insect(16, "shadow", "mana_light")))


def insect_level():
    """"insect_level": a small insect among the level's objects, 32 x 32."""
    return enlarge(_insect(8, "outline", "light"))


def transport_menu():
    """"Transport_menu": a heavy cargo ship in the far sky, nose to the right, 128 x 64."""
    image = canvas(32, 16)
    pixels = image.load()
    for y in range(5, 11):
        taper = abs(y - 8)
        for x in range(3 + taper, 28 - taper // 2):
            pixels[x, y] = rgba("stone" if y < 8 else "stone_dark")
    for x in range(8, 22):
        pixels[x, 4] = rgba("metal")
    for x in range(10, 20, 3):
        pixels[x, 7] = rgba("city_yellow")
    for y in range(6, 10):
        pixels[1, y] = pixels[2, y] = rgba("mana" if y in (7, 8) else "mana_light", 200)
    for x in range(12, 18):
        pixels[x, 11] = pixels[x, 12] = rgba("stone_dark")
    return enlarge(outline(image))
