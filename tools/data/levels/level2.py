"""Level2 "Deep forest" on tools/data/maps/level2.txt: the entrance at the left edge, the first
patroler's stretch, checkpoint 1, the thorn river, the ledge of the second patroler over the
valley, the tunnel and the exit at the right edge.

Places are map cells (column, row from the bottom); the letters of the text map mark them. The
floor's top is row 8 (y -576), the ledge's row 12 (y -320)."""

MAP = "level2"
COLUMNS, ROWS = 220, 34

CAMERAS = ["MainCamera", "HUDCamera", "ArrowMenuCamera", "SkyCamera", "FarBGCamera", "MidBGCamera",
           "NearBGCamera", "FrontBGCamera", "FarFGCamera", "NearFGCamera"]


def whole(value):
    return int(value) if value == int(value) else value


def x_of(column):
    return whole((column + 0.5) * 64 - COLUMNS * 32)


def standing(column, row, height):
    """An object of the height standing on the floor whose top is the row's bottom edge."""
    return {"class TransformComponent": {"Transform": {"translation": [x_of(column), whole(row * 64 - ROWS * 32 + height / 2)]}}}


def patrol_path(columns, row):
    """A flat path for a patroler standing on the row: its nodes at the patroler's height."""
    y = whole(row * 64 - ROWS * 32 + 56)
    nodes = [{"archetype": "path_node",
              "properties": {"class TransformComponent": {"Transform": {"translation": [x_of(c), y]}}}}
             for c in columns]
    return {"class TransformComponent": {"Transform": {"translation": [0, 0]}}, "class PathComponent": {"nodes": nodes}}


def patroler(column, row, path):
    """A patroler facing left, towards the hero coming in; its treads end 56 units below its centre."""
    properties = standing(column, row, 112)
    properties["class PatrolerBehaviorComponent"] = {"path_object": path, "looking_right": False}
    return properties


OBJECTS = [
    # "P": the hero drops in at column 2, inside the gate, and walks in to the trigger.
    (1, "red_davide", "red_davide", (2, 9), {}),
    # Before the cameras: a parallax camera reads the map's height when it starts.
    (2, "TileMap", "TileMap", None, {"class TileMapComponent": {"tilemap_file": "data\\tilemaps\\level2.json"}}),
] + [(3 + i, name, name, None, {}) for i, name in enumerate(CAMERAS)] + [
    # "E": at the right edge, on the floor that runs out of the map.
    (13, "NextLevelLoader", "NextLevelLoader", None,
     dict(standing(217, 8, 128), **{"class NextLevelLoader": {"next_level": 3}})),
    (14, "entrance_gate", "entrance_gate", None, standing(1, 8, 192)),
    (15, "LevelStarting", "LevelStarting", None,
     dict(standing(6, 8, 192), **{"class LevelStartComponent": {"collidable_object": {"name": "entrance_gate", "id": 14}}})),
    # "A": checkpoint 1, past the first patroler.
    (16, "checkpoint", "checkpoint_1", None, standing(52, 8, 128)),
    # "R": patroler 1 walks between the inner nodes of its path over columns 20-32.
    (17, "path", "patroler_1_path", None, patrol_path((20, 24, 28, 32), 8)),
    (18, "enemy_patroler", "enemy_patroler", None, patroler(26, 8, {"name": "patroler_1_path", "id": 17})),
    # "S": patroler 2 guards the ledge over the valley, columns 100-112.
    (19, "path", "patroler_2_path", None, patrol_path((100, 104, 108, 112), 12)),
    (20, "enemy_patroler", "enemy_patroler", None, patroler(106, 12, {"name": "patroler_2_path", "id": 19})),
]
