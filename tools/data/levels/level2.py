"""Level2 "Deep forest" on tools/data/maps/level2.txt: the entrance at the left edge, the first
patroler's stretch, checkpoint 1, the thorn river and its two platforms, the ledge of the second
patroler over the valley, the tree and its shelf, the tunnel under the hill with checkpoints 2
and 3 and the second shield-bearer, and the exit at the right edge.

Places are map cells (column, row from the bottom); the letters of the text map mark them. The
floor's top is row 8 (y -576), the ledge's row 12 (y -320)."""

from grid import CAMERAS, Grid, whole

MAP = "level2"
COLUMNS, ROWS = 220, 34

GRID = Grid(COLUMNS, ROWS)
x_of, standing = GRID.x_of, GRID.standing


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
    # "A": checkpoint 1, past the first patroler; 2 and 3 in the tunnel under the hill.
    (16, "checkpoint", "checkpoint_1", None, standing(52, 8, 128)),
    (21, "checkpoint", "checkpoint_2", None, standing(165, 8, 128)),
    (22, "checkpoint", "checkpoint_3", None, standing(185, 6, 128)),
    # On the shelf over the tree, reached by possession: a sticky arrow into the shelf's top.
    (23, "Collectible", "Collectible", None, standing(152, 15, 64)),
    # High over the first patroler; under the second platform's way, above the thorns; over the
    # tree; at the tunnel's far end under its roof.
    (24, "Bullseye", "Bullseye", (40, 13), {}),
    (25, "Bullseye", "Bullseye", (82, 6), {}),
    (26, "Bullseye", "Bullseye", (146, 18), {}),
    (27, "Bullseye", "Bullseye", (197, 10), {}),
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


def river():
    """The thorn river (columns 58-89, its thorns two cells below the banks) with a rock island at
    73-75, crossed on two platforms whose tops are level with the banks, each 4 units off the
    ground it meets: the big "Hacky_platform" between the left bank and the island, the small one
    between the island and the right bank. Ids 30-34."""
    def face(column):
        return column * 64 - COLUMNS * 32

    top = 8 * 64 - ROWS * 32
    y = top - 16
    big, small = 128, 100  # half widths of the colliders (the small one is 0.78 of 256)

    def path(xs):
        return {"class TransformComponent": {"Transform": {"translation": [0, 0]}},
                "class PathComponent": {"nodes": [
                    {"archetype": "path_node",
                     "properties": {"class TransformComponent": {"Transform": {"translation": [whole(x), y]}}}}
                    for x in xs]}}

    def platform(path_id, path_name, x, **more):
        properties = {"path_object": {"name": path_name, "id": path_id}, "Travel time": 4.0,
                      "Loop": True, "Active": True}
        properties.update(more)
        return {"class TransformComponent": {"Transform": {"translation": [whole(x), y]}},
                "class MovingPlatformComponent": properties}

    first = [face(58) + big + 4, face(73) - big - 4]
    second = [face(90) - small - 4, face(76) + small + 4]
    return [
        (30, "mana_dropper", "mana_dropper", None, standing(55, 8, 128)),
        (31, "path", "river_path_1", None, path(first)),
        (32, "moving_platform", "moving_platform", None, platform(31, "river_path_1", first[0], Hacky_platform=True)),
        (33, "path", "river_path_2", None, path(second)),
        (34, "moving_platform", "moving_platform", None, platform(33, "river_path_2", second[0], Platform_type=0)),
    ]


OBJECTS += river()


def tree_and_tunnel():
    """The ability tree at column 150, asleep until the valley's shield-bearer is dead, then
    showing the explosive arrow; the glass barrier before the tunnel's mouth, whose breaking takes
    the rock behind it; the second shield-bearer walking the sunken far half of the tunnel (floor
    row 6 from column 176 to 196), over checkpoint 3: struck, a shield charges up to 600 units
    back towards the shot, more while it sees the hero, and cannot climb, so the hero shoots it in
    the back from the upper floor as it walks away, as in the valley. Ids 40-46."""
    unlocker = standing(152, 8, 60)
    unlocker["class ItemUnlockerComponent"] = {"item_to_unlock": "explosive_arrow",
                                               "explanation_object": {"name": "control_explain", "id": 42}}
    unlocker["class GlowRenderableComponent"] = {"texture_name": "item_unlocker_explosive",
                                                 "glow_texture": "item_unlocker_explosive_glow"}
    explain = standing(152, 8, 560)
    explain["class ControlExplainComponent"] = {"what_to_explain": "explain_explosive"}
    tree = standing(150, 8, 192)
    tree["class AbilityTreeComponent"] = {"Trigger shield": {"name": "enemy_shield", "id": 4602},
                                          "Object to show": {"name": "item_unlocker_hidden", "id": 41}}
    glass = standing(159, 8, 256)
    glass["class ExplosionDestructibleComponent"] = {"to_destroy_obj_0": {"name": "tunnel_rock", "id": 44}}
    rock = standing(160, 8, 192)
    rock["class TransformComponent"]["Transform"]["scale"] = [64, 192]
    rock["class RenderableComponent"] = {"texture_name": "tunnel_rock"}
    shield = standing(194, 6, 128)
    shield["class ShieldBehaviorComponent"] = {"path_object": {"name": "tunnel_shield_path", "id": 45}}
    floor = 6 * 64 - ROWS * 32
    return [
        (41, "item_unlocker_hidden", "item_unlocker_hidden", None, unlocker),
        (42, "control_explain", "control_explain", None, explain),
        (40, "ability_tree", "ability_tree", None, tree),
        (44, "Block", "tunnel_rock", None, rock),
        (43, "glass_barrier", "glass_barrier", None, glass),
        (45, "path", "tunnel_shield_path", None, {
            "class TransformComponent": {"Transform": {"translation": [0, 0]}},
            "class PathComponent": {"nodes": [
                {"archetype": "path_node",
                 "properties": {"class TransformComponent": {"Transform": {"translation": [x_of(c), floor + 64]}}}}
                for c in (178, 194)]}}),
        (46, "enemy_shield", "enemy_shield", None, shield),
    ]


OBJECTS += tree_and_tunnel()


def dressing():
    """The forest's life, as in Level1: clouds on the far sky, drifting leaves, grass that puffs
    as the hero passes, two swarms and two firefly clouds; and a waterfall from the ledge's face
    into the valley. Ids 300 and up."""
    objects = []
    # On the far layer's camera, a quarter of the main camera's travel: spread over all of it.
    for i, (x, y, speed) in enumerate([(-1700, 190, 16), (-600, 240, 24), (500, 160, 18), (1600, 220, 28)]):
        objects.append((300 + i, "cloud", f"cloud_{i + 1}", None,
                        {"class TransformComponent": {"Transform": {"translation": [x, y]}},
                         "class MovingCloudComponent": {"speed": speed}}))
    # Over the river, the valley and the tree.
    for i, cell in enumerate([(66, 11), (128, 12), (146, 12)]):
        objects.append((310 + i, "floating_rock", f"drifting_leaf_{i + 1}", cell,
                        {"class RenderableComponent": {"texture_name": "fx_leaf"},
                         "class TransformComponent": {"Transform": {"scale": [40, 40]}}}))
    # On the floor's top (row 8), the ledge (row 12) and the valley (row 6).
    tufts = [(9, 8), (14, 8), (36, 8), (45, 8), (92, 8), (102, 12), (120, 6), (136, 6), (146, 8), (208, 8)]
    for i, cell in enumerate(tufts):
        objects.append((330 + i, "grass_tuft", f"grass_tuft_{i + 1}", cell, {}))
    for i, cell in enumerate([(12, 10), (155, 10)]):
        objects.append((350 + i, "bug_swarm", f"bug_swarm_{i + 1}", cell, {}))
    objects.append((360, "particle_prop", "fireflies_river", (74, 10), {"class ParticleEditableComponent": {
        "emit_rate_per_second_min": 3, "emit_rate_per_second_max": 5}}))
    objects.append((361, "particle_prop", "fireflies_valley", (132, 9), {"class ParticleEditableComponent": {
        "emit_rate_per_second_min": 2, "emit_rate_per_second_max": 4,
        "color_mid_max": {"r": 170, "g": 255, "b": 230, "a": 230}}}))
    face = 113 * 64 - COLUMNS * 32
    objects.append((370, "waterfall", "waterfall", None,
                    {"class TransformComponent": {"Transform": {"translation": [face + 64, 6 * 64 - ROWS * 32 + 128]}}}))
    return objects


OBJECTS += dressing()
