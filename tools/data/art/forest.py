"""The deep forest's own props: the rock pile sealing the tunnel under the hill and the waterfall."""
import math

from pixelart import Sheet, canvas, dither, enlarge, outline, rgba, rim_light, rng


def tunnel_rock():
    """"tunnel_rock", 64 x 192: boulders piled up to the tunnel's roof, moss on their tops, lit
    from the top left."""
    image = canvas(16, 48)
    pixels = image.load()
    source = rng("tunnel_rock")
    # Boulders from the floor up, each a rough ellipse overlapping the one below.
    y = 47
    while y > 2:
        height = source.randint(8, 12)
        cx = 7.5 + source.uniform(-1.0, 1.0)
        cy = y - height / 2
        rx, ry = 7.2 + source.uniform(-0.4, 0.4), height / 2 + 0.6
        for py in range(max(0, int(cy - ry)), min(48, int(cy + ry) + 1)):
            for px in range(16):
                d = ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2
                if d <= 1.0:
                    light = (px - cx) / rx + (py - cy) / ry
                    colour = "metal" if light < -0.9 else "stone" if light < 0.5 else "stone_dark"
                    if dither(px, py, 0.12):
                        colour = "stone_dark"
                    pixels[px, py] = rgba(colour)
        # Moss on the boulder's crown.
        for px in range(16):
            top = int(cy - ry * math.sqrt(max(0.0, 1 - ((px - cx) / rx) ** 2))) + 1
            if 0 <= top < 48 and pixels[px, top][3] and source.random() < 0.7:
                pixels[px, top] = rgba("leaf" if px < cx else "forest")
        y -= height - 2
    return enlarge(outline(image))


WATERFALL_FRAMES = 4


def waterfall(frames=WATERFALL_FRAMES, time=0.12):
    """"waterfall", 4 cells of 128 x 256 in one row: a fall of blue-green water with light streaks
    running down one cell of the pattern per loop, foam at its foot, so the last frame leads into
    the first."""
    width, height = 32, 64
    sheet = canvas(width * 4 * frames, height * 4)
    source = rng("waterfall")
    streaks = [(source.randrange(2, width - 2), source.randrange(height), source.randint(4, 10)) for _ in range(26)]
    for f in range(frames):
        cell = canvas(width, height)
        pixels = cell.load()
        shift = f * height // frames
        for y in range(height):
            # The fall narrows a little at its lip and widens into the pool.
            half = 11 + (y > height - 10) * (y - (height - 10)) * 0.5
            for x in range(width):
                dx = x - (width - 1) / 2
                if abs(dx) > half:
                    continue
                colour = "night" if abs(dx) > half - 2 else "dusk"
                if dither(x, y + shift, 0.08):
                    colour = "mana" if colour == "dusk" else "dusk"
                pixels[x, y] = rgba(colour, 235)
        for sx, sy, length in streaks:
            for t in range(length):
                py = (sy + shift + t) % height
                if pixels[sx, py][3]:
                    pixels[sx, py] = rgba("mana_light" if t < length - 2 else "sky", 240)
        for y in range(height - 6, height):
            for x in range(width):
                if pixels[x, y][3] and source.random() < 0.55:
                    pixels[x, y] = rgba("light" if source.random() < 0.5 else "mana_light")
        rim_light(cell, "sky")
        sheet.paste(enlarge(cell), (width * 4 * f, 0))
    return Sheet(sheet, cols=frames, rows=1, frames=frames, times=[time])
