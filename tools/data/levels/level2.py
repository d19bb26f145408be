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


def cinematic_objects():
    """The murder in the valley: its floor is flat at row 6 from column 113 to 142, so the
    fleeing archer (320 units/s) is caught by the charging shield (1000 units/s) well before the
    wall. The scene's volume stands on the ledge, where a restart from its checkpoint puts the
    hero; the camera's node frames the valley with the view inside the map. Ids 4601-4605."""
    def node(column, y):
        return {"archetype": "path_node",
                "properties": {"class TransformComponent": {"Transform": {"translation": [x_of(column), y]}}}}

    def path(nodes):
        return {"class TransformComponent": {"Transform": {"translation": [0, 0]}},
                "class PathComponent": {"nodes": nodes}}

    floor = 6 * 64 - ROWS * 32
    shield = standing(140, 6, 128)
    shield["class ShieldBehaviorComponent"] = {"path_object": {"name": "valley_shield_path", "id": 4601},
                                               "Cinematic bool": True}
    volume = standing(108, 12, 128)
    volume["class TransformComponent"]["Transform"]["scale"] = [320, 128]
    volume["class Level2Cinematic"] = {
        "Triggerer Object": {"name": "enemy_patroler", "id": 20},
        "Path object camera": {"name": "murder_camera_path", "id": 4604},
        "Shield enemy to kill player": {"name": "enemy_shield", "id": 4602},
        "Extra player node": {"name": "extra_archer_node", "id": 4603},
        "Camera movement time": 2.0, "Time to start moving player and shield": 0.5,
        "Time for the player to aim": 0.2, "Time for the player to scape": 1.0,
        "Time for the camera to start moving back": 3.0, "Time for detection to occur": 1.0}
    return [
        (4601, "path", "valley_shield_path", None, path([node(126, floor + 64), node(140, floor + 64)])),
        (4602, "enemy_shield", "enemy_shield", None, shield),
        (4603, "path", "extra_archer_node", None, path([node(128, floor + 64)])),
        # The valley floor a little below the view's middle, the view's bottom inside the map.
        (4604, "path", "murder_camera_path", None, path([node(132, floor + 200)])),
        (4605, "Level2Cinematic", "Level2Cinematic", None, volume),
    ]


OBJECTS += cinematic_objects()
