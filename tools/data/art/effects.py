"""Effects: soft lights and particle dots."""
import math

from pixelart import canvas, dither, enlarge, rgba


def glow_orb(size=32):
    """A 128 x 128 pixel-art glow for additive drawing: dithered rings from a white-cyan core
    to a transparent rim (additive blending adds colour times alpha, so the rim fades out)."""
    image = canvas(size, size)
    pixels = image.load()
    centre = (size - 1) / 2
    rings = [(0.22, "light", 255), (0.42, "mana_light", 230), (0.68, "mana", 170), (1.0, "mana", 70)]
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - centre, y - centre) / (size / 2)
            if d > 1.0:
                continue
            for i, (edge, role, alpha) in enumerate(rings):
                if d <= edge:
                    # Dither the outer quarter of each ring into the next one.
                    inner = rings[i - 1][0] if i else 0.0
                    share = (d - inner) / (edge - inner)
                    if i + 1 < len(rings) and share > 0.75 and dither(x, y, (share - 0.75) * 4):
                        role, alpha = rings[i + 1][1], rings[i + 1][2]
                    elif i + 1 == len(rings) and share > 0.6 and dither(x, y, (share - 0.6) * 2.5):
                        break
                    pixels[x, y] = rgba(role, alpha)
                    break
    return enlarge(image)
