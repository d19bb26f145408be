"""Props: crates, foreground dressing and animated dressing."""
import math

from pixelart import Sheet, canvas, dither, enlarge, outline, periodic_profile, rgba, rim_light, rng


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


def _blade(image, x0, base, tall, lean, thick):
    """A grass blade curving from its foot at (x0, base) to `lean` pixels aside at its tip, `thick`
    pixels wide in its lower half, drawn as a connected line (and a width to either side, for the
    seam)."""
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    points = [(x0 + lean * (t / tall) ** 2, base - t) for t in range(tall)]
    for offset in (-image.width, 0, image.width):
        shifted = [(x + offset, y) for x, y in points]
        draw.line(shifted[: tall // 2 + 1], fill=rgba("outline"), width=thick)
        draw.line(shifted[tall // 2:], fill=rgba("outline"), width=1)


def _leaves(image, x0, base, source):
    """A clump of broad leaves fanning up from one foot: each leaf a solid diamond, widest a
    little below its middle, pointing between up-left and up-right; drawn a width to either side
    as well, so a clump at the seam shows on both ends."""
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    ink = rgba("outline")
    for _ in range(source.randrange(3, 6)):
        angle = math.radians(source.uniform(-155, -25))
        length, broad = source.uniform(8, 15), source.uniform(1.5, 3.0)
        dx, dy = math.cos(angle), math.sin(angle)
        mid_x, mid_y = x0 + dx * length * 0.4, base + dy * length * 0.4
        for offset in (-image.width, 0, image.width):
            draw.polygon([(x0 + offset, base), (mid_x - dy * broad + offset, mid_y + dx * broad),
                          (x0 + dx * length + offset, base + dy * length + 1.5),
                          (mid_x + dy * broad + offset, mid_y - dx * broad)], fill=ink)


def ferns(width=128, height=32, seed="ferns"):
    """Foreground dressing, 512 x 128: a dark mound with grass clumps and broad-leaved plants rising
    from the bottom edge, seamless left to right, the mound's rim lit from the top left."""
    image = canvas(width, height)
    pixels = image.load()
    ground = periodic_profile(seed, width, [(4, 6), (16, 3)])
    source = rng(seed)
    for x in range(width):
        for y in range(int(height - 3 - ground[x]), height):
            pixels[x, y] = rgba("outline")
    # Only the mound catches the light; blades and leaves are too thin for a rim and stay dark.
    rim_light(image, "forest_dark", wrap=True)
    for _ in range(18):
        x0 = source.randrange(width)
        base = int(height - 2 - ground[x0])
        for _ in range(source.randrange(3, 7)):
            _blade(image, x0 + source.randrange(-3, 4), base, source.randrange(5, 15),
                   source.uniform(-5, 5), source.choice((1, 2)))
    for _ in range(12):
        x0 = source.randrange(width)
        _leaves(image, x0, int(height - 2 - ground[x0]), source)
    for x in range(width):
        for y in range(height - 3, height):
            if dither(x, y, 0.5):
                pixels[x, y] = rgba("shadow")
    return enlarge(image)


FLAME_FRAMES = 8


def torch_flame(frames=FLAME_FRAMES, time=0.1):
    """"torch_flame": a looping sheet of a wall torch, 8 cells of 64 x 64 in one row. The flame
    sways and flickers with a phase that runs once round per loop, so the last frame leads back
    into the first; the bracket stays still. Returns the Sheet with its grid and frame time."""
    sheet = canvas(64 * frames, 64)
    for f in range(frames):
        cell = canvas(16, 16)
        pixels = cell.load()
        phase = 2 * math.pi * f / frames
        # The flame: rows from its tip (row 2) to its foot (row 10), wider towards the foot.
        for y in range(2, 11):
            t = (y - 2) / 8
            sway = math.sin(phase + t * 2.5) * (1 - t) * 1.6
            half = 0.6 + 2.6 * math.sin(math.pi * min(1.0, t * 0.85 + 0.1)) * (0.9 + 0.15 * math.sin(phase * 2 + y))
            for x in range(16):
                dx = x - 7.5 - sway
                if abs(dx) <= half:
                    inner = abs(dx) / max(half, 0.1)
                    colour = "light" if inner < 0.35 and t > 0.4 else "city_yellow" if inner < 0.7 else "city_orange"
                    if t < 0.2 and inner > 0.4:
                        colour = "danger"
                    pixels[x, y] = rgba(colour)
        # The bracket: a wooden stick in an iron cup, lit from the top left.
        for y in range(11, 15):
            for x in range(6, 10):
                pixels[x, y] = rgba("wood_light" if x == 6 else "wood" if x < 9 else "earth")
        for x in range(5, 11):
            pixels[x, 11] = rgba("metal" if x < 8 else "stone")
            pixels[x, 12] = rgba("stone" if x < 8 else "stone_dark")
        sheet.paste(enlarge(outline(cell)), (64 * f, 0))
    return Sheet(sheet, cols=frames, rows=1, frames=frames, times=[time])


def ball(size=16):
    """A rubber ball filling its 64 x 64 box (a circle collider's diameter is its width): a red
    disc lit from the top left, shaded at the bottom right, with a light band round its middle."""
    image = canvas(size, size)
    pixels = image.load()
    centre = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x - centre, y - centre
            distance = math.hypot(dx, dy)
            if distance > centre - 0.8:
                continue
            # Light from the top left: the share of the radius towards the light.
            lit = -(dx + dy) / (2 * centre)
            colour = "cloak" if lit > 0.25 else "danger" if lit > -0.45 else "city_dark"
            if abs(dy + 0.35 * dx) < 1.0:
                colour = "light" if lit > -0.3 else "metal"
            pixels[x, y] = rgba(colour)
    pixels[int(centre) - 3, int(centre) - 4] = rgba("light")
    return enlarge(outline(image))


def stone_block(width=48, height=16):
    """A block of stone masonry, 192 x 64: courses of bricks with staggered joints, each brick lit
    on its top and left edges."""
    image = canvas(width, height)
    pixels = image.load()
    course = 5
    for y in range(1, height - 1):
        row = (y - 1) // course
        offset = 6 if row % 2 else 0
        for x in range(1, width - 1):
            in_row, in_brick = (y - 1) % course, (x - 1 + offset) % 12
            if in_row == course - 1 or in_brick == 11:
                colour = "stone_dark"
            elif in_row == 0 or in_brick == 0:
                colour = "metal"
            else:
                colour = "stone" if not dither(x, y, 0.15) else "stone_dark"
            pixels[x, y] = rgba(colour)
    return enlarge(outline(image))


def ledge(width=64, height=8):
    """A wooden ledge, 256 x 32: one thick plank, lit along its top, with a dark grain line and a
    bolt at each end."""
    image = canvas(width, height)
    pixels = image.load()
    for y in range(1, height - 1):
        for x in range(1, width - 1):
            colour = "wood_light" if y == 1 else "earth" if y == height - 2 else "wood"
            if y == 4 and x % 9 not in (0, 1):
                colour = "earth"
            pixels[x, y] = rgba(colour)
    for x in (3, width - 4):
        pixels[x, 3] = rgba("metal")
    return enlarge(outline(image))
def cloud():
    """"cloud_1": a soft far-sky cloud, 256 x 96: overlapping puffs, lit on top, shaded below."""
    image = canvas(64, 24)
    pixels = image.load()
    puffs = [(14, 15, 8), (26, 11, 10), (40, 12, 9), (51, 16, 7), (33, 17, 8)]
    for y in range(24):
        for x in range(64):
            inside = [((x - cx) ** 2 + ((y - cy) * 1.3) ** 2) ** 0.5 / r for cx, cy, r in puffs]
            if min(inside) <= 1.0 and y < 22:
                pixels[x, y] = rgba("light" if y < 12 else "sky" if y < 18 else "dusk")
    return enlarge(image)


def gear(teeth=10):
    """"gear": a foreground cog, 128 x 128: toothed rim, four spokes and a hub, dark against the
    scene in front of it."""
    image = canvas(32, 32)
    pixels = image.load()
    for y in range(32):
        for x in range(32):
            dx, dy = x - 15.5, y - 15.5
            r = (dx * dx + dy * dy) ** 0.5
            angle = math.atan2(dy, dx)
            tooth = math.cos(angle * teeth) > 0.2
            spoke = min(abs(dx), abs(dy)) < 1.6
            if r < 3 or (11 <= r < 13.5) or (13.5 <= r < 15.5 and tooth) or (r < 11 and spoke):
                pixels[x, y] = rgba("stone_dark" if dx + dy > 0 else "stone")
    return enlarge(outline(image))


def lamp():
    """"lamp": a hanging lamp, 2 cells of 64 x 64 in one row: lit, then dim. The flicker picks
    the cells, so the sheet never plays by itself."""
    sheet = canvas(128, 64)
    for f, glass in enumerate(("city_yellow", "city_dark")):
        cell = canvas(16, 16)
        pixels = cell.load()
        for y in range(0, 5):
            pixels[7, y] = rgba("metal")
        for y in range(5, 12):
            for x in range(5, 11):
                edge = x in (5, 10) or y in (5, 11)
                pixels[x, y] = rgba("stone_dark" if edge else ("light" if f == 0 and 7 <= x <= 8 and y < 9 else glass))
        sheet.paste(enlarge(outline(cell)), (64 * f, 0))
    return Sheet(sheet, cols=2, rows=1, frames=2, times=[1.0])


def floating_rock(seed="floating_rock"):
    """"floating_rock": a chunk of earth torn loose, 64 x 64: grass on top, a root tail below."""
    source = rng(seed)
    image = canvas(16, 16)
    pixels = image.load()
    for y in range(4, 14):
        half = 7 - (y - 4) * 0.6 + source.uniform(-0.5, 0.5)
        for x in range(16):
            if abs(x - 7.5) <= half:
                pixels[x, y] = rgba("leaf" if y <= 4 else "stone" if y < 8 else "stone_dark")
    return enlarge(outline(image))


def ship():
    """"ship": a small airship for the background, 128 x 64: a balloon over a gondola."""
    image = canvas(32, 16)
    pixels = image.load()
    for y in range(1, 9):
        for x in range(2, 30):
            if ((x - 16) / 14) ** 2 + ((y - 5) / 4) ** 2 <= 1:
                pixels[x, y] = rgba("city" if y > 4 else "city_orange")
    for y in range(9, 11):
        pixels[10, y] = pixels[21, y] = rgba("metal")
    for y in range(11, 14):
        for x in range(9, 23):
            pixels[x, y] = rgba("wood" if y == 11 else "earth")
    return enlarge(outline(image))


def grass_tuft():
    """"grass_tuft": a tuft of tall grass, 64 x 64, standing on its bottom edge."""
    image = canvas(16, 16)
    pixels = image.load()
    for x0, tall, lean in ((4, 9, -2), (6, 12, -1), (8, 13, 1), (10, 11, 2), (12, 8, 3)):
        for t in range(tall):
            x = int(round(x0 + lean * (t / tall) ** 2))
            pixels[x, 15 - t] = rgba("leaf_light" if t > tall * 0.6 else "leaf" if t > 2 else "forest")
    return enlarge(outline(image))


def capsule_rail():
    """"capsule_rail": a glass tube on a metal track, 256 x 32, the capsules run inside it (drawn
    behind it, seen through the glass)."""
    image = canvas(64, 8)
    pixels = image.load()
    for x in range(64):
        for y in range(1, 7):
            # The glass lets the capsules behind it show through.
            pixels[x, y] = rgba("metal") if y == 1 else rgba("stone_dark") if y == 6 else rgba("mana_light", 60)
    for x in range(0, 64, 8):
        for y in (1, 2, 5, 6):
            pixels[x, y] = rgba("stone")
    return enlarge(outline(image))


def energy_capsule():
    """"energy_capsule": a glowing capsule, 32 x 16."""
    image = canvas(8, 4)
    pixels = image.load()
    for x in range(1, 7):
        for y in range(0, 4):
            pixels[x, y] = rgba("mana_light" if y == 1 else "mana")
    pixels[0, 1] = pixels[0, 2] = pixels[7, 1] = pixels[7, 2] = rgba("mana")
    return enlarge(image)


def bug():
    """"bug": one buzzing bug, 16 x 16, facing right
    (the swarm turns each bug along its flight)."""
    image = canvas(4, 4)
    pixels = image.load()
    pixels[1, 1] = pixels[2, 1] = rgba("outline")
    pixels[3, 1] = rgba("city_yellow")
    pixels[0, 0] = pixels[1, 0] = rgba("mana_light", 160)
    pixels[1, 2] = pixels[2, 2] = rgba("mana_light", 160)
    return enlarge(image)


PIPE_FLUIDS = {"1": ("mana", "mana_light"), "2": ("city_orange", "city_yellow")}


def _pipe_cell(fluid, level, phase):
    """One 64 x 128 cell of a vertical pipe: a metal casing with a window, filled from the top down
    to `level` (0 empty, 1 full) with bands that run down with `phase`."""
    dark, bright = fluid
    cell = canvas(16, 32)
    pixels = cell.load()
    for y in range(32):
        for x in range(4, 12):
            if x in (4, 11):
                pixels[x, y] = rgba("stone" if x == 4 else "stone_dark")
            elif y < 28 * level:
                pixels[x, y] = rgba(bright if (y + phase) % 6 == 0 else dark)
            else:
                pixels[x, y] = rgba("night")
    for y in (0, 31):
        for x in range(3, 13):
            pixels[x, y] = rgba("metal")
    return enlarge(outline(cell))


def fluid_pipe(kind, sheet):
    """The pipe sheets of a set ("1" mana, "2" molten): "Fluid_Down" (6 cells, filling),
    "Fluid_Up" (6 cells drawn empty to full, the game plays it backwards to empty) and
    "Fluid_Flow" (4 cells of full flow, looping), cells of 64 x 128 in one row."""
    fluid = PIPE_FLUIDS[kind]
    frames = 4 if sheet == "Flow" else 6
    image = canvas(64 * frames, 128)
    for f in range(frames):
        level = 1.0 if sheet == "Flow" else f / (frames - 1)
        image.paste(_pipe_cell(fluid, level, f * 3 % 6 if sheet == "Flow" else 0), (64 * f, 0))
    return Sheet(image, cols=frames, rows=1, frames=frames, times=[0.1])
