"""The hero: the player's sheets, their glows and the bow's arrow.

The hero is 16 x 32 before enlargement (64 x 128), faces right (the game mirrors it), wears a red
cloak and hood over a leather tunic and is lit from the top left. Each frame is a pose of one
small skeleton: hip, torso lean, legs and arms as (angle from straight down, positive forward;
bend at the knee or elbow), the cloak's trail and the bow. Shapes are filled into a material map,
shaded by material (lit towards the light, dark away from it) and outlined in dark purple.

The bow-drawing parts share the body's cell: "Player_top" (torso, head, arms and bow at the
seven aim steps, from straight down to straight up) lies over "Player_bot" (the legs and the
whole cloak, which the top covers from the waist up) at the same hip."""
import math

from pixelart import Sheet, canvas, enlarge, glow_of, outline, rgba, rng, sheet_glow, sheets_with_glows

WIDTH, HEIGHT = 16, 32
GROUND = 30.0  # the soles' lower edge, on the collider's foot
HIP = (8.0, 19.0)
THIGH, SHIN, UPPER_ARM, FOREARM, TORSO = 5.0, 4.8, 3.6, 3.4, 7.6

# Material -> (lit, base, dark): the lit colour faces the light, the dark one faces away.
MATERIALS = {
    "cloak": ("cloak", "danger", "city_dark"),
    "skin": ("light", "wood_light", "wood"),
    "tunic": ("wood", "earth", "earth_dark"),
    "belt": ("earth_dark", "earth_dark", "outline"),
    "buckle": ("city_yellow", "city_yellow", "city_orange"),
    "pants": ("stone", "stone_dark", "shadow"),
    "pants_back": ("stone_dark", "shadow", "shadow"),
    "boot": ("earth", "earth_dark", "shadow"),
    "boot_back": ("earth_dark", "shadow", "shadow"),
    "sleeve": ("wood", "earth", "earth_dark"),
    "sleeve_back": ("earth", "earth_dark", "earth_dark"),
    "bow": ("wood_light", "wood", "earth"),
    "string": ("light", "light", "metal"),
    "eye": ("outline", "outline", "outline"),
}
# Upper-body aim angles in degrees (0 = ahead, positive up), one per "Player_top" frame.
AIM_STEPS = (-75, -45, -17, 0, 17, 45, 75)


def _unit(angle_from_down):
    a = math.radians(angle_from_down)
    return math.sin(a), math.cos(a)


class Figure:
    """A material map of the 16 x 32 cell; later shapes cover earlier ones."""

    def __init__(self):
        self.cells = {}

    def _put(self, x, y, material, part):
        if 1 <= x < WIDTH - 1 and 1 <= y < HEIGHT - 1:
            self.cells[(x, y)] = (material, part)

    def disc(self, centre, radius, material, part):
        cx, cy = centre
        for y in range(HEIGHT):
            for x in range(WIDTH):
                if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius:
                    self._put(x, y, material, part)

    def segment(self, p, q, width, material, part):
        (px, py), (qx, qy) = p, q
        dx, dy = qx - px, qy - py
        length2 = dx * dx + dy * dy or 1e-9
        for y in range(HEIGHT):
            for x in range(WIDTH):
                cx, cy = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((cx - px) * dx + (cy - py) * dy) / length2))
                if math.hypot(cx - px - t * dx, cy - py - t * dy) <= width / 2:
                    self._put(x, y, material, part)

    def polygon(self, points, material, part):
        for y in range(HEIGHT):
            for x in range(WIDTH):
                cx, cy, inside = x + 0.5, y + 0.5, False
                for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                    if (ay > cy) != (by > cy) and cx < ax + (cy - ay) * (bx - ax) / (by - ay):
                        inside = not inside
                if inside:
                    self._put(x, y, material, part)

    def pixel(self, x, y, material, part):
        self._put(int(round(x)), int(round(y)), material, part)

    def render(self, parts=("top", "bot"), keep=None):
        """The base picture of the chosen parts: shaded by material, outlined. `keep` (x, y) ->
        bool drops pixels (a dissolving body)."""
        chosen = {key: material for key, (material, part) in self.cells.items()
                  if part in parts and (keep is None or keep(*key))}
        image = canvas(WIDTH, HEIGHT)
        pixels = image.load()
        for (x, y), material in chosen.items():
            lit, base, dark = MATERIALS[material]
            if (x - 1, y) not in chosen or (x, y - 1) not in chosen:
                colour = lit
            elif (x + 1, y) not in chosen or (x, y + 1) not in chosen:
                colour = dark
            else:
                colour = base
            pixels[x, y] = rgba(colour)
        return outline(image)


def _leg(hip, angle, bend):
    """Knee, ankle and toe of a leg whose thigh points `angle` degrees forward of straight down
    and whose shin bends back by `bend` degrees."""
    ux, uy = _unit(angle)
    knee = (hip[0] + ux * THIGH, hip[1] + uy * THIGH)
    sx, sy = _unit(angle - bend)
    ankle = (knee[0] + sx * SHIN, knee[1] + sy * SHIN)
    # The foot points forward, square to the shin.
    shin = math.radians(angle - bend)
    fx, fy = math.cos(shin), -math.sin(shin)
    toe = (ankle[0] + fx * 2.2, ankle[1] + fy * 2.2)
    return knee, ankle, toe


def _arm(shoulder, angle, bend):
    ux, uy = _unit(angle)
    elbow = (shoulder[0] + ux * UPPER_ARM, shoulder[1] + uy * UPPER_ARM)
    fx, fy = _unit(angle + bend)
    return elbow, (elbow[0] + fx * FOREARM, elbow[1] + fy * FOREARM)


def _lowest(hip, legs):
    """The lowest point a leg reaches below the hip (its sole's lower edge)."""
    low = 0.0
    for angle, bend in legs:
        knee, ankle, toe = _leg(hip, angle, bend)
        low = max(low, knee[1] + 1.0 - hip[1], ankle[1] + 1.0 - hip[1], toe[1] + 1.0 - hip[1])
    return low


def _bow(figure, grip, facing, half=4.5, bulge=1.4, string_to=None, string_bend=0.0):
    """A bow held at `grip`, its limbs square to `facing` (a unit vector, the shot's direction),
    bending towards it; the string runs between the tips, to `string_to` when drawn."""
    fx, fy = facing
    px, py = -fy, fx  # square to the shot
    points = []
    for i in range(-6, 7):
        t = i / 6
        along = bulge * (1 - t * t)
        points.append((grip[0] + px * half * t + fx * along, grip[1] + py * half * t + fy * along))
    top, bottom = points[0], points[-1]
    if string_to is None:
        middle = (grip[0] - fx * (0.6 - string_bend), grip[1] - fy * (0.6 - string_bend))
    else:
        middle = string_to
    figure.segment(top, middle, 0.9, "string", "top")
    figure.segment(middle, bottom, 0.9, "string", "top")
    for a, b in zip(points, points[1:]):
        figure.segment(a, b, 1.3, "bow", "top")
    figure.disc(grip, 1.0, "skin", "top")


def pose(hip=HIP, lean=0.0, head=(0.0, 0.0), breath=0, legs=((-6, 6), (6, 4)), arms=((-8, 18), (10, 22)),
         cloak=(2.0, 0.0), ground=True, aim=None, draw=None, string_bend=0.0, bow=True):
    """One frame's figure. `legs` and `arms` are (back, front) pairs of (angle, bend); `cloak` is
    how far the hem trails back and how high it lifts; with `ground` the hip drops or rises so the
    lowest foot stands on the ground. With `aim` (degrees, 0 ahead) the front arm holds the bow out
    along the shot and the back hand draws the string (to `draw`, a hand position, when given)."""
    figure = Figure()
    hip = (hip[0], GROUND - _lowest(hip, legs)) if ground else hip
    lx, ly = math.sin(math.radians(lean)), -math.cos(math.radians(lean))
    neck = (hip[0] + lx * TORSO, hip[1] + ly * TORSO + breath)
    shoulder = (neck[0] + 0.6, neck[1] + 1.0)
    back_shoulder = (neck[0] - 1.0, neck[1] + 0.8)
    head_centre = (neck[0] + 0.9 + head[0] + lx * 0.8, neck[1] - 3.0 + head[1])

    # The cloak hangs from the shoulders behind everything; its hem trails back and lifts.
    flow, lift = cloak
    hem_y = hip[1] + 5.0 - lift
    figure.polygon([(back_shoulder[0] - 0.8, back_shoulder[1] - 1.2), (neck[0] + 1.5, neck[1] - 0.2),
                    (hip[0] + 1.0, hem_y - 1.5), (hip[0] - 0.8 - flow * 0.5, hem_y + 0.5),
                    (hip[0] - 2.6 - flow, hem_y - 0.8 - flow * 0.5),
                    (back_shoulder[0] - 2.4 - flow * 0.5, (back_shoulder[1] + hem_y) / 2)],
                   "cloak", "cloak")

    # The far arm (darker), then both legs, the far one darker, the near one over it.
    if aim is None:
        elbow, hand = _arm(back_shoulder, *arms[0])
        figure.segment(back_shoulder, elbow, 1.9, "sleeve_back", "top")
        figure.segment(elbow, hand, 1.8, "sleeve_back", "top")
        figure.disc(hand, 0.9, "skin", "top")
    for (angle, bend), suffix in ((legs[0], "_back"), (legs[1], "")):
        knee, ankle, toe = _leg(hip, angle, bend)
        figure.segment(hip, knee, 2.4, "pants" + suffix, "bot")
        figure.segment(knee, ankle, 2.1, "pants" + suffix, "bot")
        figure.segment(ankle, toe, 2.0, "boot" + suffix, "bot")
        figure.disc(((ankle[0] * 2 + toe[0]) / 3, (ankle[1] * 2 + toe[1]) / 3), 1.1, "boot" + suffix, "bot")
        figure.disc(hip, 1.3, "pants" + suffix, "bot")

    # Torso: the tunic, a belt at the hip, the cloak's mantle over the shoulders.
    figure.segment(hip, neck, 4.4, "tunic", "top")
    figure.segment((hip[0] - 2.0, hip[1]), (hip[0] + 2.2, hip[1]), 1.2, "belt", "top")
    figure.pixel(hip[0] + 1.0, hip[1] - 0.5, "buckle", "top")
    mantle = ((back_shoulder[0] - 0.6, back_shoulder[1] + 0.4), (shoulder[0] + 0.6, shoulder[1]))
    figure.segment(*mantle, 2.6, "cloak", "top")

    def draw_head():
        # A hood with a short point at the back, the face turned ahead under its brim.
        cx, cy = head_centre
        figure.disc((cx, cy), 3.2, "cloak", "top")
        figure.segment((cx - 1.0, cy - 0.5), (cx - 3.4, cy + 1.4), 1.8, "cloak", "top")
        for y in range(HEIGHT):
            for x in range(WIDTH):
                if x + 0.5 >= cx - 0.2 and math.hypot(x + 0.5 - cx - 1.0, y + 0.5 - cy - 0.9) <= 2.3:
                    figure.pixel(x, y, "skin", "top")
        figure.pixel(cx + 1.4, cy + 0.2, "eye", "top")

    # Aiming up, the bow passes behind the head, which keeps the face readable.
    head_in_front = aim is not None and aim > 10
    if not head_in_front:
        draw_head()

    # Front arm (with the bow at rest, or out along the shot) and, when aiming, the drawing arm.
    if aim is None:
        elbow, hand = _arm(shoulder, *arms[1])
        figure.segment(shoulder, elbow, 1.9, "sleeve", "top")
        figure.segment(elbow, hand, 1.8, "sleeve", "top")
        if bow:
            fx, fy = _unit(arms[1][0] + arms[1][1])
            _bow(figure, hand, (fy, -fx) if fy >= 0 else (-fy, fx), half=4.2, bulge=1.2)
        else:
            figure.disc(hand, 0.9, "skin", "top")
    else:
        facing = (math.cos(math.radians(aim)), -math.sin(math.radians(aim)))
        # Aiming up, the bow goes out ahead of the face rather than over it.
        up = max(0.0, math.sin(math.radians(aim)))
        reach = 5.2 + 2.2 * up
        grip = (shoulder[0] + facing[0] * reach + 0.8 * up, shoulder[1] + facing[1] * reach + 0.3 * up)
        pull = draw if draw is not None else (shoulder[0] + facing[0] * 0.6, shoulder[1] + facing[1] * 0.6)
        elbow = (back_shoulder[0] - facing[0] * 1.6, back_shoulder[1] - facing[1] * 1.6 + 1.0)
        figure.segment(back_shoulder, elbow, 1.9, "sleeve_back", "top")
        figure.segment(elbow, pull, 1.8, "sleeve_back", "top")
        figure.segment(shoulder, grip, 1.9, "sleeve", "top")
        # A steep shot turns the bow's limbs level: shorter, so they stay inside the cell.
        half = 4.5 - 1.2 * abs(math.sin(math.radians(aim)))
        _bow(figure, grip, facing, half=half, string_to=pull if draw is None else None, string_bend=string_bend)
        figure.disc(pull, 0.9, "skin", "top")
    if head_in_front:
        draw_head()
    return figure


def _frames(figures, parts=("top", "bot", "cloak"), keeps=None):
    """A one-row sheet (two rows above 8 frames) of 64 x 128 cells from figures."""
    count = len(figures)
    cols = count if count <= 8 else (count + 1) // 2
    rows = 1 if count <= 8 else 2
    sheet = canvas(WIDTH * cols, HEIGHT * rows)
    for i, figure in enumerate(figures):
        keep = keeps[i] if keeps else None
        sheet.paste(figure.render(parts, keep), ((i % cols) * WIDTH, (i // cols) * HEIGHT))
    return enlarge(sheet), cols, rows


def _sheet(figures, times, parts=("top", "bot", "cloak"), keeps=None):
    image, cols, rows = _frames(figures, parts, keeps)
    return Sheet(image, cols=cols, rows=rows, frames=len(figures), times=times)


def idle():
    """"Player_Idle", 4 frames, looping: breathing, the shoulders and head sinking a pixel and
    rising again, the cloak's hem swaying."""
    figures = [pose(breath=b, cloak=(c, 0.0), arms=((-8, 18 + 4 * b), (10, 22 + 4 * b)))
               for b, c in ((0, 1.6), (0, 2.0), (1, 2.3), (1, 1.9))]
    return _sheet(figures, [0.3])


def run():
    """"Player_Run", 8 frames, looping: a run cycle; each leg swings through a stride, its knee
    folding high as it passes under the body, the arms swinging against the legs, the body low
    at each footfall and the cloak streaming."""
    figures = []
    for f in range(8):
        p = 2 * math.pi * f / 8

        def leg(phase):
            return 40 * math.sin(phase), 12 + 80 * max(0.0, math.cos(phase))

        figures.append(pose(lean=10, legs=(leg(p + math.pi), leg(p)),
                            arms=((34 * math.sin(p), 60), (-34 * math.sin(p), 70)),
                            cloak=(4.5 + 0.8 * math.sin(2 * p), 1.5 + 0.7 * math.cos(2 * p))))
    return _sheet(figures, [0.08])


def jump():
    """"Player_Jump", 3 frames: the crouch before the spring, the launch stretched out, and the
    tuck in the air with the cloak dragging below."""
    figures = [
        pose(lean=18, legs=((20, 85), (45, 100)), arms=((-45, 30), (-30, 30)), cloak=(2.5, 1.0)),
        pose(hip=(8.0, 18.0), ground=False, lean=4, legs=((-18, 6), (8, 14)), arms=((150, 10), (95, 25)),
             cloak=(1.0, -2.5)),
        pose(hip=(8.0, 17.5), ground=False, lean=8, legs=((25, 95), (60, 110)), arms=((70, 40), (50, 50)),
             cloak=(3.0, -2.0)),
    ]
    return _sheet(figures, [0.06, 0.1, 0.2])


def land():
    """"Player_Land", 3 frames: the squash of the impact (deep crouch, head down, cloak billowing
    up), rising through a half crouch to nearly standing."""
    figures = [
        pose(lean=24, head=(0.3, 0.6), legs=((28, 105), (55, 115)), arms=((35, 30), (45, 30)), cloak=(1.0, 3.0)),
        pose(lean=12, legs=((10, 55), (30, 65)), arms=((10, 25), (25, 25)), cloak=(1.5, 1.5)),
        pose(lean=4, legs=((-2, 15), (12, 18)), arms=((-4, 20), (12, 22)), cloak=(1.8, 0.5)),
    ]
    return _sheet(figures, [0.06, 0.08, 0.1])


def _aim_legs(step):
    """The archer's stance for aim step 0..6: wider and lower when aiming down, braced back when
    aiming up."""
    t = (step - 3) / 3.0
    return ((-20 - 6 * t, 14 - 6 * t), (18 - 5 * t, 10 + 8 * max(0.0, -t)))


def _aim_pose(step, **extra):
    # The torso leans back a little to aim up and forward to aim down.
    aim = AIM_STEPS[step]
    return pose(ground=False, aim=aim, lean=-aim * (0.2 if aim > 0 else 0.1), legs=_aim_legs(step),
                cloak=(2.2 + 0.6 * step / 6, 0.0), **extra)


def idle_aim():
    """"Player_Idle_Aim", 3 frames: the bow comes up from the side and the string is drawn, ending
    in the level aim of "Player_top" over "Player_bot"."""
    figures = [
        pose(legs=((-12, 10), (12, 8)), arms=((-20, 30), (45, 30)), cloak=(2.0, 0.0)),
        pose(ground=False, aim=-20, legs=((-16, 12), (15, 9)), cloak=(2.1, 0.0),
             draw=(HIP[0] + 1.0, HIP[1] - 5.0)),
        _aim_pose(3),
    ]
    return _sheet(figures, [0.06])


def _dissolve(share, seed):
    """Keeps each pixel unless the seeded per-pixel value falls under `share`."""
    def keep(x, y):
        return ((x * 73 + y * 151 + seed * 37) * 2654435761 >> 7) % 100 >= share * 100
    return keep


def _shards(image, share, seed):
    """Scatters red and light sparks over a dissolving frame (base picture, in place), more and
    higher as the body breaks up."""
    source = rng("hero shards %d %g" % (seed, share))
    pixels = image.load()
    for i in range(int(16 * share)):
        x = source.randrange(2, WIDTH - 2)
        y = source.randrange(int(22 - 14 * share), 29)
        pixels[x, y] = rgba(("cloak", "light", "city_yellow", "danger")[i % 4])
    return image


def _death(figures, times, seed):
    """A death sheet: the falling poses, then the last one breaking up into sparks."""
    last = figures[-1]
    cells = [f.render() for f in figures]
    for share in (0.45, 0.85):
        cells.append(_shards(last.render(keep=_dissolve(share, seed)), share, seed))
    sheet = canvas(WIDTH * len(cells), HEIGHT)
    for i, cell in enumerate(cells):
        sheet.paste(cell, (i * WIDTH, 0))
    return Sheet(enlarge(sheet), cols=len(cells), rows=1, frames=len(cells), times=times)


def die_front():
    """"Player_Die_Front", 6 frames: struck, the knees buckle, it falls to its knees and folds
    forward, then breaks up into sparks."""
    figures = [
        pose(lean=-12, legs=((-8, 12), (10, 15)), arms=((140, 20), (120, 30)), cloak=(1.0, 1.5), bow=False),
        pose(lean=12, legs=((15, 80), (40, 90)), arms=((30, 20), (40, 20)), cloak=(1.5, 1.0), bow=False),
        pose(hip=(7.0, HIP[1]), lean=28, legs=((20, 110), (45, 130)), arms=((60, 10), (70, 10)),
             cloak=(1.0, 0.5), bow=False),
        pose(hip=(6.0, HIP[1]), lean=52, head=(0.0, 0.8), legs=((25, 115), (45, 135)), arms=((90, 5), (95, 5)),
             cloak=(0.5, 2.0), bow=False),
    ]
    return _death(figures, [0.1], seed=1)


def die_back():
    """"Player_Die_Back", 6 frames: thrown back, it staggers, sits down hard and sinks back, then
    breaks up into sparks."""
    figures = [
        pose(lean=-18, legs=((-15, 10), (20, 10)), arms=((60, 20), (80, 20)), cloak=(0.5, 2.0), bow=False),
        pose(hip=(8.5, HIP[1]), lean=-28, legs=((-20, 40), (35, 20)), arms=((40, 30), (70, 40)),
             cloak=(0.0, 2.5), bow=False),
        pose(hip=(9.0, HIP[1]), lean=-34, legs=((70, 60), (85, 50)), arms=((-20, 10), (10, 20)),
             cloak=(0.0, 1.5), bow=False),
        pose(hip=(10.0, HIP[1]), lean=-55, head=(0.0, 0.6), legs=((80, 40), (90, 30)), arms=((-40, 10), (-10, 10)),
             cloak=(0.0, 0.5), bow=False),
    ]
    return _death(figures, [0.1], seed=2)


def top():
    """"Player_top", 7 frames, never played: the upper body drawing the bow at each aim step,
    frame 0 straight down to frame 6 straight up."""
    return _sheet([_aim_pose(step) for step in range(7)], [0.1], parts=("top",))


def top_release():
    """"Player_top_release", 3 frames: the string snaps forward and quivers as the drawing hand
    opens and falls back."""
    figures = [
        _aim_pose(3, draw=(HIP[0] - 3.5, HIP[1] - 7.5)),
        _aim_pose(3, draw=(HIP[0] - 3.0, HIP[1] - 6.5), string_bend=1.0),
        _aim_pose(3, draw=(HIP[0] - 2.0, HIP[1] - 4.5)),
    ]
    return _sheet(figures, [0.08], parts=("top",))


def bot():
    """"Player_bot", 7 frames (one per aim step): the legs' stance and the cloak behind."""
    return _sheet([_aim_pose(step) for step in range(7)], [0.1], parts=("bot", "cloak"))


def glow(sheet):
    """The "_glow" of a sheet: the glow of each cell made inside that cell, so none spills into a
    neighbour (same grid)."""
    return sheet_glow(sheet.image, sheet.cols, sheet.rows, threshold=180, radius=5, gain=1.6)


def arrow(head=("metal", "stone", "stone_dark", "light")):
    """"arrow", 64 x 12, pointing right: a red-fletched shaft with an iron head; the head's four
    colours (bright, mid, dark, tip) tell the arrow kinds apart."""
    bright, mid, dark, tip = head
    image = canvas(16, 3)
    pixels = image.load()
    for x in range(1, 13):
        pixels[x, 0] = rgba("outline")
        pixels[x, 1] = rgba("wood_light" if x > 4 else "wood")
        pixels[x, 2] = rgba("outline")
    for x in range(1, 5):
        pixels[x, 0] = rgba("cloak" if x % 2 else "danger")
        pixels[x, 2] = rgba("danger")
    pixels[0, 1] = rgba("outline")
    for x, column in ((12, (bright, bright, mid)), (13, ("outline", bright, dark)),
                      (14, (None, tip, None)), (15, (None, "outline", None))):
        for y, colour in enumerate(column):
            if colour:
                pixels[x, y] = rgba(colour)
    return enlarge(image)


def arrow_glow():
    """"arrow_glow": the arrow's bright shaft and head blurred and brightened, same size."""
    return glow_of(arrow(), threshold=200, radius=3, gain=1.6)


def _arrow(shaft_end, fletching, head):
    """A 16 x 3 arrow pointing right, enlarged: the wooden shaft up to `shaft_end`, the fletching's
    (top odd, top even, bottom) colours and the head's columns {x: (top, middle, bottom)}."""
    image = canvas(16, 3)
    pixels = image.load()
    for x in range(1, shaft_end):
        pixels[x, 0] = rgba("outline")
        pixels[x, 1] = rgba("wood_light" if x > 4 else "wood")
        pixels[x, 2] = rgba("outline")
    for x in range(1, 5):
        pixels[x, 0] = rgba(fletching[0] if x % 2 else fletching[1])
        pixels[x, 2] = rgba(fletching[2])
    pixels[0, 1] = rgba("outline")
    for x, column in head:
        for y, colour in enumerate(column):
            if colour:
                pixels[x, y] = rgba(colour)
    return enlarge(image)


def sticky_arrow():
    """"sticky_arrow", 64 x 12: the arrow's shaft with mana-cyan fletching and a bulbous cyan
    head, the one the hero can ride."""
    return _arrow(12, ("mana", "mana_light", "mana"),
                  ((12, ("outline", "mana", "outline")), (13, ("mana", "mana_light", "mana")),
                   (14, ("outline", "light", "outline")), (15, (None, "outline", None))))


def sticky_arrow_glow():
    """"sticky_arrow_glow": the cyan head and fletching blurred and brightened, same size."""
    return glow_of(sticky_arrow(), threshold=150, radius=3, gain=1.8)


# Texture name -> drawing, in manifest order; each sheet is followed by its glow.
SHEETS = [
    ("Player_Idle", idle), ("Player_Run", run), ("Player_Jump", jump), ("Player_Land", land),
    ("Player_Idle_Aim", idle_aim), ("Player_Die_Front", die_front), ("Player_Die_Back", die_back),
    ("Player_top", top), ("Player_top_release", top_release), ("Player_bot", bot),
]


def explosive_arrow():
    """"explosive_arrow": the arrow with a glowing red charge for a head."""
    return arrow(("cloak", "danger", "outline", "city_yellow"))


def mana_arrow():
    """"mana_arrow": the arrow with a mana crystal for a head."""
    return arrow(("mana_light", "mana", "night", "light"))


# Texture name -> drawing, in manifest order; each sheet is followed by its glow.
SHEETS = [
    ("Player_Idle", idle), ("Player_Run", run), ("Player_Jump", jump), ("Player_Land", land),
    ("Player_Idle_Aim", idle_aim), ("Player_Die_Front", die_front), ("Player_Die_Back", die_back),
    ("Player_top", top), ("Player_top_release", top_release), ("Player_bot", bot),
]


def textures():
    """(name, picture or Sheet) of every hero texture: each sheet, its "_glow", then the arrows."""
    out = sheets_with_glows(SHEETS, glow) + [("arrow", arrow()), ("arrow_glow", arrow_glow()),
                                             ("sticky_arrow", sticky_arrow()), ("sticky_arrow_glow", sticky_arrow_glow())]
    for name, draw in (("explosive_arrow", explosive_arrow), ("mana_arrow", mana_arrow)):
        out += [(name, draw()), (name + "_glow", glow_of(draw(), threshold=200, radius=3, gain=1.6))]
    return out


def _darker(sheet):
    """The sheet of the second archer: the hero's poses in a night-blue shade of its colours."""
    image = sheet.image.copy()
    pixels = image.load()
    for y in range(image.height):
        for x in range(image.width):
            r, g, b, a = pixels[x, y]
            if a:
                pixels[x, y] = (r * 9 // 20, g * 9 // 20, min(255, b * 11 // 20 + 24), a)
    return Sheet(image, cols=sheet.cols, rows=sheet.rows, frames=sheet.frames, times=sheet.times)


# The second archer's animations and the poses they darken: "ExtraPlayer_<slot>" plays the sheet
# "ExtraPlayer_<slot>_Dark", whose glow is "ExtraPlayer_<slot>_glow".
EXTRA_PLAYER = [("Idle", idle), ("Idle_Aim", idle_aim), ("Run", run)]


def extra_player_textures():
    """(name, picture or Sheet) of the second archer: each dark sheet and its glow."""
    out = []
    for slot, draw in EXTRA_PLAYER:
        sheet = draw()
        out += [("ExtraPlayer_%s_Dark" % slot, _darker(sheet)), ("ExtraPlayer_%s_glow" % slot, glow(sheet))]
    return out


def extra_player_animations():
    """The animation records "ExtraPlayer_<slot>", each on its dark sheet."""
    out = []
    for slot, draw in EXTRA_PLAYER:
        sheet = draw()
        out.append({"name": "ExtraPlayer_" + slot, "rows": sheet.rows, "cols": sheet.cols, "frames": sheet.frames,
                    "time_array": sheet.times, "texturemap": "ExtraPlayer_%s_Dark" % slot})
    return out
