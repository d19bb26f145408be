"""Props: crates and foreground dressing."""
from pixelart import canvas, dither, enlarge, outline, periodic_profile, rgba, rim_light, rng


def _box(frame_light, frame, frame_dark, body, body_dark, nail):
    """A 16 x 16 box: a bevelled frame (lit top and left), planks with dark seams, a diagonal
    brace from the top left and nails in the corners."""
    image = canvas(16, 16)
    pixels = image.load()
    for y in range(1, 15):
        for x in range(1, 15):
            if x <= 2 or y <= 2 or x >= 13 or y >= 13:
                # The bottom and right of the frame face away from the light.
                if x >= 13 or y >= 13:
                    pixels[x, y] = rgba(frame_dark)
                else:
                    pixels[x, y] = rgba(frame_light if x == 1 or y == 1 else frame)
            else:
                pixels[x, y] = rgba(body_dark if (y - 3) % 3 == 2 else body)
    for t in range(3, 13):
        pixels[t, t] = rgba(frame_light)
        if t + 1 <= 12:
            pixels[t + 1, t] = rgba(frame)
            pixels[t, t + 1] = rgba(frame_dark)
    for x, y in ((2, 2), (13, 2), (2, 13), (13, 13)):
        pixels[x, y] = rgba(nail)
    return image


def crate():
    """A wooden crate, 64 x 64."""
    return enlarge(outline(_box("wood_light", "wood_light", "wood", "earth", "earth_dark", "metal")))


def crate_metal():
    """A riveted metal crate with a mana-cyan band (things the player can use glow cyan), 64 x 64."""
    image = _box("metal", "metal", "stone", "stone_dark", "shadow", "light")
    pixels = image.load()
    for x in range(3, 13):
        if pixels[x, 8] != rgba("metal"):
            pixels[x, 8] = rgba("mana")
    return enlarge(outline(image))


def ferns(width=128, height=32, seed="ferns"):
    """Foreground dressing, 512 x 128: dark grass and fern fronds rising from the bottom edge,
    seamless left to right, rims lit from the top left."""
    image = canvas(width, height)
    pixels = image.load()
    ground = periodic_profile(seed, width, [(4, 6), (16, 3)])
    source = rng(seed)
    for x in range(width):
        for y in range(int(height - 4 - ground[x]), height):
            pixels[x, y] = rgba("outline")
    for _ in range(34):
        x0, tall = source.randrange(width), source.randrange(8, 26)
        lean = source.choice((-1, 1)) * source.uniform(0.2, 0.7)
        for t in range(tall):
            x, y = int(x0 + lean * t * t / tall) % width, height - 4 - t
            pixels[x, y] = rgba("outline")
            # Fronds: short leaves every other pixel, longer near the base.
            if t % 2 == 0 and t < tall - 2:
                reach = max(1, (tall - t) // 4)
                for side in (-1, 1):
                    for r in range(1, reach + 1):
                        pixels[(x + side * r) % width, y - r // 2] = rgba("outline")
    for x in range(width):
        for y in range(height - 3, height):
            if dither(x, y, 0.5):
                pixels[x, y] = rgba("shadow")
    rim_light(image, "forest_dark", wrap=True)
    return enlarge(image)
