"""The prison works' own props (Level3): steel and mana cyan."""
import math

from pixelart import canvas, enlarge, outline, rgba


def fan():
    """"fan": a wall fan, 64 x 64, turned by the gear's rotation: a round steel housing, four
    blades and a cyan hub. Round, so that only the blades seem to move."""
    image = canvas(16, 16)
    pixels = image.load()
    for y in range(16):
        for x in range(16):
            dx, dy = x - 7.5, y - 7.5
            r = math.hypot(dx, dy)
            angle = math.atan2(dy, dx)
            if 6.5 <= r < 8:
                pixels[x, y] = rgba("stone_dark" if dx + dy > 0 else "metal")
            elif r < 1.6:
                pixels[x, y] = rgba("mana_light")
            elif r < 6.5 and math.cos(2 * (angle - r * 0.15)) > 0.55:
                pixels[x, y] = rgba("stone" if dx - dy > 0 else "metal")
            elif r < 6.5:
                pixels[x, y] = rgba("outline", 200)
    return enlarge(outline(image))
