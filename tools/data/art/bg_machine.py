"""Level6: inside the final machine. A vault of girders lit red from below, far reactor columns,
gears and pipes in the halls, and pistons and cable runs in front; every lamp is red."""
from pixelart import canvas, dither, enlarge, rim_light, rng

from art.bg_shapes import HEIGHT, WIDTH, banded_sky, disc, gear, lamp, pipe, put, rect


def sky(theme):
    """The vault: darkness above, a red glow rising from the halls below, girder ribs every
    64 pixels with riveted cross beams and a row of vents lit red."""
    image = banded_sky([(0, "outline"), (64, "shadow"), (176, "city_dark")])
    pixels = image.load()
    for y in range(150, HEIGHT):
        for x in range(WIDTH):
            if dither(x, y, (y - 150) / 150):
                put(pixels, x, y, "danger")
    for rib in range(0, WIDTH, 64):
        rect(pixels, rib, 0, 5, HEIGHT, "outline")
        rect(pixels, rib + 1, 0, 1, HEIGHT, "shadow")
        for y in range(8, HEIGHT, 12):
            put(pixels, rib + 3, y, "stone_dark")
    for beam in (26, 90):
        rect(pixels, 0, beam, WIDTH, 3, "outline")
        rect(pixels, 0, beam, WIDTH, 1, "shadow")
    for vent in range(32, WIDTH, 64):
        rect(pixels, vent - 6, 50, 12, 3, "danger")
        rect(pixels, vent - 4, 51, 8, 1, "cloak")
    return enlarge(image)


def far(theme):
    """Reactor columns: tall cylinders with domed tops and banded shells, a red core window in
    each, lit red on their left rims."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    source = rng(theme + ":far")
    columns = []
    for i in range(5):
        x, width, top = i * WIDTH // 5 + source.randrange(0, 40), source.randrange(22, 34), source.randrange(96, 130)
        r = width // 2
        disc(pixels, x + r, top, r, "stone")
        rect(pixels, x, top, width + 1, HEIGHT - top, "stone")
        rect(pixels, x + r - 1, top - r - 8, 3, 8, "stone")
        columns.append((x, width, top))
    rect(pixels, 0, 196, WIDTH, HEIGHT - 196, "stone")
    rim_light(image, "danger", wrap=True)
    for x, width, top in columns:
        for y in range(top + 6, HEIGHT, 10):
            rect(pixels, x + 1, y, width - 1, 1, "stone_dark")
        rect(pixels, x + width // 2 - 2, top + 14, 5, 18, "outline")
        rect(pixels, x + width // 2 - 1, top + 15, 3, 16, "danger")
        rect(pixels, x + width // 2, top + 17, 1, 12, "cloak")
    return enlarge(image)


def mid(theme):
    """The halls: big gears turning on a wall of plates, pipes across them, red lamps."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    rect(pixels, 0, 186, WIDTH, HEIGHT - 186, "shadow")
    source = rng(theme + ":mid")
    gears = []
    for i in range(6):
        cx, r = i * WIDTH // 6 + source.randrange(0, 40), source.randrange(16, 30)
        cy = 180 - source.randrange(0, r)
        gear(pixels, cx, cy, r, source.randrange(8, 13), "stone_dark", hole=True, phase=source.random())
        gears.append((cx, cy, r))
    for i in range(8):
        x = i * WIDTH // 8 + source.randrange(0, 30)
        rect(pixels, x, 150 + source.randrange(0, 20), 6, 80, "shadow")
    rim_light(image, "danger", wrap=True)
    for cx, cy, r in gears:
        disc(pixels, cx, cy, max(2, r // 5), "danger")
    for y in (170, 204):
        pipe(pixels, 0, y, WIDTH, 4, "stone_dark", "stone", "outline")
    for x in range(0, WIDTH, 10):
        for y in range(190, HEIGHT, 12):
            put(pixels, x + (y // 12) % 2 * 5, y, "city_dark")
    for i in range(10):
        lamp(pixels, source.randrange(WIDTH), source.randrange(188, 236), "cloak", "danger", 4)
    return enlarge(image)


def near(theme):
    """Pistons and cable runs in front: heavy frames, piston rods, chains and hanging cables,
    the darkest band, rimmed red."""
    image = canvas(WIDTH, HEIGHT)
    pixels = image.load()
    rect(pixels, 0, 206, WIDTH, HEIGHT - 206, "outline")
    source = rng(theme + ":near")
    frames = []
    x = 10
    while x < WIDTH - 30:
        width, height = source.randrange(12, 20), source.randrange(36, 72)
        top = 206 - height
        # A frame: two posts and a head, a piston rod down its middle.
        rect(pixels, x, top, 4, height, "outline")
        rect(pixels, x + width - 4, top, 4, height, "outline")
        rect(pixels, x - 2, top, width + 4, 7, "outline")
        rect(pixels, x + width // 2 - 3, top + 7, 6, height // 2, "outline")
        rect(pixels, x + width // 2 - 5, top + 7 + height // 2, 10, 5, "outline")
        frames.append((x, width, top, height))
        x += width + source.randrange(20, 50)
    rim_light(image, "danger", "shadow", wrap=True)
    for x, width, top, height in frames:
        rect(pixels, x + width // 2 - 1, top + 8, 1, height // 2 - 2, "stone_dark")
        lamp(pixels, x + 1, top + 2, "cloak", "danger", 5)
    for start in range(40, WIDTH, 96):
        # A chain hangs from the vault, a hook at its end.
        length = source.randrange(50, 100)
        for y in range(length):
            put(pixels, start + (1 if y % 4 == 3 else 0), y, "outline")
            if y % 4 == 0:
                put(pixels, start + 1, y, "shadow")
        for dx, dy in ((0, 0), (0, 1), (1, 2), (2, 2), (3, 1), (3, 0)):
            put(pixels, start + dx - 1, length + dy, "outline")
    for x in range(WIDTH):
        # Hazard stripes along the floor's edge.
        put(pixels, x, 208, "city_orange" if (x // 4) % 2 else "outline")
    return enlarge(image)


def layers(theme):
    return [("bg_sky", sky(theme)), ("bg_far", far(theme)), ("bg_mid", mid(theme)), ("bg_near", near(theme))]
