"""Level3 "Prison works" on tools/data/maps/level3.txt: the upper hall (floor top row 53) with its
door and the trapdoor's pit down to the corridor under it, the colour room and the walkway (floor
top row 47) to the prison over the shaft (columns 112-128, down to the floor top row 3), the side
hall off the shaft's bottom (129-145, rows 3-6), the corridor past the barriers and the lower works
(floor top row 9) to the exit at the right edge.

Places are map cells (column, row from the bottom). The prison block (the rock and the scene, the
prison, the pipes, the machine's picture, the side hall's doors) comes from level3_prison.py."""
import importlib.util
import os

MAP = "level3"
COLUMNS, ROWS = 180, 60

CAMERAS = ["MainCamera", "HUDCamera", "ArrowMenuCamera", "SkyCamera", "FarBGCamera", "MidBGCamera",
           "NearBGCamera", "FrontBGCamera", "FarFGCamera", "NearFGCamera"]


def whole(value):
    return int(value) if value == int(value) else value


def x_of(column):
    return whole((column + 0.5) * 64 - COLUMNS * 32)


def y_of(row):
    """The bottom edge of the row."""
    return whole(row * 64 - ROWS * 32)


def standing(column, row, height):
    """An object of the height standing on the floor whose top is the row's bottom edge."""
    return {"class TransformComponent": {"Transform": {"translation": [x_of(column), whole(y_of(row) + height / 2)]}}}


def prison_block():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level3_prison.py")
    spec = importlib.util.spec_from_file_location("level3_prison", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.OBJECTS


OBJECTS = [
    # The hero drops in at column 2, inside the gate, and walks in to the trigger.
    (1, "red_davide", "red_davide", (2, 54), {}),
    # Before the cameras: a parallax camera reads the map's height when it starts.
    (2, "TileMap", "TileMap", None, {"class TileMapComponent": {"tilemap_file": "data\\tilemaps\\level3.json"}}),
] + [(3 + i, name, name, None, {}) for i, name in enumerate(CAMERAS)] + [
    # At the right edge, on the lower works' floor that runs out of the map.
    (13, "NextLevelLoader", "NextLevelLoader", None,
     dict(standing(177, 9, 128), **{"class NextLevelLoader": {"next_level": 4}})),
    (14, "entrance_gate", "entrance_gate", None, standing(1, 53, 192)),
    (15, "LevelStarting", "LevelStarting", None,
     dict(standing(6, 53, 192), **{"class LevelStartComponent": {"collidable_object": {"name": "entrance_gate", "id": 14}}})),
    # Checkpoint 1 in the upper hall, 2 on the walkway before the prison, 3 in the lower works.
    (16, "checkpoint", "checkpoint_1", None, standing(30, 53, 128)),
    (17, "checkpoint", "checkpoint_2", None, standing(102, 47, 128)),
    (18, "checkpoint", "checkpoint_3", None, standing(155, 9, 128)),
    # On the high ledge of the lower works, up the two steps past the sniper's platform.
    (19, "Collectible", "Collectible", (175, 15), {}),
    # 1 over the upper hall's shelf, 2 in the gallery under the colour room, 3 and 4 high in the
    # lower works.
    (20, "Bullseye", "Bullseye", (20, 57), {}),
    (21, "Bullseye", "Bullseye", (72, 43), {}),
    (22, "Bullseye", "Bullseye", (158, 22), {}),
    (23, "Bullseye", "Bullseye", (172, 21), {}),
]

OBJECTS += prison_block()
