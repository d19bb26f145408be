"""Level3's prison top and shaft, the stage of its cinematic: the rock on the walkway and the
scene's volume over it, the torture machine in its cage, the seven pipes down the shaft, the
final machine's picture at its bottom, the four doors of the side hall and the scene's paths.
level3.py appends OBJECTS to its own; ids 4701-4799.

The timing: a pipe waits 0.5 s and flows 1.0 s, so the pipes keep the pace of the 1.5 s legs and
the camera passes each pipe while it flows; the last leg takes 1.8 s so that the sixth pipe has
emptied before the machine's charge begins.

The framing: the scene's bars leave the view's middle 1280 x 576 (at 0.8 of 720), so the last
descent node and the doors view stand at row 6, where the machine (rows 3-8, its bar in the
lower half) and the doors (rows 3-6) show whole between the bars, the view still inside the map."""

from grid import Grid, ref

COLUMNS, ROWS = 180, 60
PIPE_ROWS = (48, 42, 36, 30, 24, 18, 12)
DESCENT_ROWS = (46, 40, 34, 28, 22, 6)
DOOR_COLUMNS = (132, 136, 140, 144)
DOORS_VIEW_ROW = 6
PIPE_WAIT = 0.5
FLOW = 1.0
LEGS = (1.5, 1.5, 1.5, 1.5, 1.5, 1.8)
ORDINALS = ("first", "second", "third", "fourth", "fifth", "sixth", "seventh")

GRID = Grid(COLUMNS, ROWS)
x_of, y_of, standing = GRID.x_of, GRID.y_of, GRID.standing


def at(column, y, **transform):
    return GRID.at(x_of(column), y, **transform)


def path(cells):
    return GRID.path([(x_of(column), y_of(row)) for column, row in cells])


ROCK = ref("breakable_rock", 4701)
PRISON = ref("torture_machine", 4702)
PIPES = [ref("energy_pipe_%d" % (i + 1), 4703 + i) for i in range(7)]
MACHINE = ref("final_machine_prop", 4710)
DOORS = [ref("prison_door_%d" % (i + 1), 4711 + i) for i in range(4)]
CAMERA_PATH = ref("prison_camera_path", 4715)
DESCENT = ref("prison_descent_path", 4716)
DOORS_VIEW = ref("prison_doors_view", 4717)


def pipe(index):
    properties = at(120, y_of(PIPE_ROWS[index]))
    properties["class FluidPipeComponent"] = {"pipe_type": 1 if index < 4 else 2}
    return properties


def scene():
    labels = {
        "Triggerer Object": ROCK,
        "Path object camera": CAMERA_PATH,
        "Camera movement time": 2.0,
        "Prison": PRISON,
        "Time between electrowaves": 2.0,
        "How much time before the bar change the particles play": 0.3,
        "General velocity factor (smaller = faster)": 1.0,
    }
    for leg, time in enumerate(LEGS):
        labels["Descend time %d" % (leg + 1)] = time
    labels["Path to descend:"] = DESCENT
    labels["Time for the pipes flow to go"] = FLOW
    for index, ordinal in enumerate(ORDINALS):
        labels[ordinal.capitalize() + " energy pipe"] = PIPES[index]
        labels["Time for %s pipe" % ordinal] = PIPE_WAIT
    labels.update({
        "Final machine": MACHINE,
        "Time that passes before the charge": 2.0,
        "Time waiting after the charging is done": 2.0,
        "Doors location": DOORS_VIEW,
    })
    for index, door in enumerate(DOORS):
        labels["Door %d" % (index + 1)] = door
    labels["Time between doors start closing"] = 0.3
    # The volume covers the rock's cell.
    properties = standing(108, 47, 64, scale=[64, 64])
    properties["class Level3Cinematic"] = labels
    return properties


def torture_machine():
    properties = at(118, y_of(50))
    # The scene gives the prison its waves; the machine makes none of its own.
    properties["class TortureMachineComponent"] = {"True to not emit particles automatically": True}
    return properties


OBJECTS = [
    (ROCK["id"], "breakable_rock", ROCK["name"], None, standing(108, 47, 64)),
    (PRISON["id"], "torture_machine", PRISON["name"], None, torture_machine()),
] + [(PIPES[i]["id"], "fluid_pipe", PIPES[i]["name"], None, pipe(i)) for i in range(7)] + [
    (MACHINE["id"], "final_machine_prop", MACHINE["name"], None, standing(120, 3, 384)),
] + [(DOORS[i]["id"], "door", DOORS[i]["name"], None, standing(column, 3, 256))
     for i, column in enumerate(DOOR_COLUMNS)] + [
    (CAMERA_PATH["id"], "path", CAMERA_PATH["name"], None, path([(118, 50)])),
    (DESCENT["id"], "path", DESCENT["name"], None, path([(120, row) for row in DESCENT_ROWS])),
    (DOORS_VIEW["id"], "path", DOORS_VIEW["name"], None, path([(138, DOORS_VIEW_ROW)])),
    (4718, "Level3Cinematic", "Level3Cinematic", None, scene()),
]
