"""The colour puzzle, the glass barriers and the final machine: floor switches, hint panels, glass
in its frames, the rocks that light up and the machine with its eye and energy bars."""
from pixelart import canvas, enlarge, from_map, glow_of, outline, rgba

# The four switch colours, in solving order, and the panels that show them.
COLOURS = [("Orange", "city_orange"), ("Red", "danger"), ("Blue", "#3d7bd9"), ("Green", "leaf")]


def button(colour):
    """"Button_<Colour>", 64 x 16: a floor plate in a metal rim, its top edge lit."""
    image = canvas(16, 4)
    pixels = image.load()
    for x in range(16):
        for y in range(4):
            rim = x in (0, 15) or y == 3
            pixels[x, y] = rgba("metal" if rim else ("light" if y == 0 and 1 < x < 14 else colour))
    return enlarge(image)


def panel(fill, marks=0, mark_colour="outline"):
    """A 64 x 64 hint panel: a framed screen of one colour, with `marks` dots along its bottom so
    that the order reads without the colours too."""
    image = canvas(16, 16)
    pixels = image.load()
    for x in range(16):
        for y in range(16):
            frame = x in (0, 1, 14, 15) or y in (0, 1, 14, 15)
            pixels[x, y] = rgba("stone_dark" if frame else fill)
    for i in range(marks):
        x = 3 + i * 3
        for dx in (0, 1):
            for dy in (0, 1):
                pixels[x + dx, 10 + dy] = rgba(mark_colour)
    return enlarge(outline(image))


def panels():
    out = [("Base_Panel_On", panel("light")), ("Base_Panel_Off", panel("shadow"))]
    for number, (_, colour) in enumerate(COLOURS, start=1):
        out.append(("%d_Panel" % number, panel(colour, number, "light")))
    return out


def glass():
    """"glass_barrier", 64 x 128: a pale blue pane, see-through, with two bright streaks."""
    image = canvas(16, 32)
    pixels = image.load()
    for x in range(16):
        for y in range(32):
            streak = (x + y) % 11 in (0, 1) and 3 < y < 28
            pixels[x, y] = rgba("mana_light", 210) if streak else rgba("sky", 130)
    return enlarge(image)


def frame(wood):
    """A barrier's frame, 64 x 128, open in the middle where its glass sits: "Break_Prop_1" of
    riveted metal, "Break_Prop_2" of old wood."""
    image = canvas(16, 32)
    pixels = image.load()
    side, dark = ("wood", "earth") if wood else ("metal", "stone")
    for x in range(16):
        for y in range(32):
            if x in (0, 1, 14, 15) or y in (0, 1, 30, 31):
                pixels[x, y] = rgba(dark if (x + y) % 5 == 0 else side)
    return enlarge(outline(image))


def fx_shard():
    """"fx_shard", 16 x 16: a glass splinter for the break's burst."""
    image = from_map([
        "....",
        ".AB.",
        ".BB.",
        "..B.",
    ], {"A": "light", "B": "mana_light"})
    return enlarge(image)


ROCK = [
    "................",
    "................",
    "................",
    "......SSSS......",
    "....SSSMSSS.....",
    "...SSSSMSSSS....",
    "..SSSSMMSSSSS...",
    "..SSSSMSSSMSS...",
    ".SSSSMMSSMMSSS..",
    ".SSSSSMSMMSSSS..",
    ".SSSSSMMMSSSSS..",
    ".SSSSSSMSSSSSS..",
    "..SSSSSMSSSSS...",
    "..TTTTTTTTTTT...",
    "................",
    "................",
]


def rock_prop():
    """"rock_prop", 64 x 64: a boulder with mana veins, which its glow lights up."""
    return enlarge(outline(from_map(ROCK, {"S": "stone", "T": "stone_dark", "M": "mana"})))


def rock_prop_glow():
    return glow_of(rock_prop(), threshold=150, radius=4, gain=2.0)


def machine(broken):
    """"machine_front", 128 x 192: a tall metal body with a great eye of mana; broken, the eye is
    a dark crack with embers."""
    image = canvas(32, 48)
    pixels = image.load()
    for x in range(2, 30):
        for y in range(2, 48):
            edge = x in (2, 29) or y == 2
            pixels[x, y] = rgba("stone" if edge else ("stone_dark" if (x // 4 + y // 6) % 2 else "city_dark"))
    for x in range(8, 24):
        for y in range(10, 26):
            d = ((x - 15.5) ** 2 + (y - 17.5) ** 2) ** 0.5
            if d < 8:
                if broken:
                    crack = abs((x - 8) - (y - 10)) < 2 or abs((x - 8) + (y - 10) - 15) < 1
                    pixels[x, y] = rgba("city_orange" if crack else "outline")
                else:
                    pixels[x, y] = rgba("light" if d < 2.5 else ("mana_light" if d < 5 else "mana"))
    for y in range(32, 44, 4):
        for x in range(6, 26):
            pixels[x, y] = rgba("metal")
    return enlarge(outline(image))


def machine_glow():
    return glow_of(machine(False), threshold=150, radius=8, gain=1.8)


def energy_part(part):
    """The machine's energy bar, 32 x 128: "machine_energy_back" (the empty tube),
    "machine_energy_fill" (the charge) and "machine_energy_glow" (a soft light over it)."""
    image = canvas(8, 32)
    pixels = image.load()
    for y in range(32):
        for x in range(8):
            if part == "back":
                pixels[x, y] = rgba("metal" if x in (0, 7) else "outline")
            elif part == "fill" and 0 < x < 7:
                pixels[x, y] = rgba("mana_light" if y < 3 else "mana")
            elif part == "glow":
                pixels[x, y] = rgba("mana_light", 200 - abs(2 * x - 7) * 25)
    return enlarge(image)


def textures():
    out = [("Button_" + name, button(colour)) for name, colour in COLOURS] + panels()
    out += [("glass_barrier", glass()), ("Break_Prop_1", frame(False)), ("Break_Prop_2", frame(True)),
            ("fx_shard", fx_shard()), ("rock_prop", rock_prop()), ("rock_prop_glow", rock_prop_glow()),
            ("machine_front", machine(False)), ("machine_front_glow", machine_glow()),
            ("machine_front_broken_eye", machine(True))]
    out += [("machine_energy_" + part, energy_part(part)) for part in ("back", "fill", "glow")]
    return out
