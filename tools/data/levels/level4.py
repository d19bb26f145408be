"""Level4 "City outskirts" on tools/data/maps/level4.txt: the forest's end at the entrance, the
pit and the sniper's wall, the crawler block over the walkway, the city shrine behind its glass
barrier, then the city (columns 120-240): the second pit, the switch and its door, the lift to the
collectible and the exit at the right edge.

Places are map cells (column, row from the bottom); the letters of the text map mark them. The
floor's top is row 4 (y -896) all along, the sniper's wall's row 10 (y -512), the collectible's
ledge's row 14 (y -256)."""

from grid import CAMERAS, Grid, ref, whole

MAP = "level4"
COLUMNS, ROWS = 240, 36

GRID = Grid(COLUMNS, ROWS)
x_of, y_of, top_of, at, standing, path = GRID.x_of, GRID.y_of, GRID.top_of, GRID.at, GRID.standing, GRID.path


def cells(*places):
    return [(x_of(column), y_of(row)) for column, row in places]


def drone(place, path_ident, path_name):
    properties = at(x_of(place[0]), y_of(place[1]))
    properties["class DroneBehaviorComponent"] = {"path_object": ref(path_name, path_ident),
                                                  "Normal View Lenght": 360}
    return properties


def platform(node0, path_ident, path_name, **labels):
    """A city platform on node 0 of its path; its top is 16 units above its centre."""
    properties = at(*node0)
    properties["class MovingPlatformComponent"] = dict({"path_object": ref(path_name, path_ident)}, **labels)
    return properties


# A platform's centre when its top is level with the floor's top at row `row`.
def riding(row):
    return top_of(row) - 16


# Platforms are boarded from above (a rider's first contact must be on its top): a pit's platform
# travels this far below the banks' top, so the hero steps off onto it; a lift waits as far above
# the floor, so he hops onto it.
BOARDING = 48


OBJECTS = [
    # "P": the hero drops in at column 2, inside the gate, and walks in to the trigger.
    (1, "red_davide", "red_davide", (2, 5), {}),
    # Before the cameras: a parallax camera reads the map's height when it starts.
    (2, "TileMap", "TileMap", None, {"class TileMapComponent": {"tilemap_file": "data\\tilemaps\\level4.json"}}),
] + [(3 + i, name, name, None, {}) for i, name in enumerate(CAMERAS)] + [
    # "E": at the right edge, on the floor that runs out of the map.
    (13, "NextLevelLoader", "NextLevelLoader", None,
     dict(standing(237, 4, 128), **{"class NextLevelLoader": {"next_level": 5}})),
    (14, "entrance_gate", "entrance_gate", None, standing(1, 4, 192)),
    (15, "LevelStarting", "LevelStarting", None,
     dict(standing(6, 4, 192), **{"class LevelStartComponent": {"collidable_object": ref("entrance_gate", 14)}})),
    # City checkpoints, named "checkpoint" to keep their sound: "A" before the pit, "B" past the
    # shrine, "K" past the door.
    (16, "checkpoint_city", "checkpoint", None, standing(40, 4, 128)),
    (17, "checkpoint_city", "checkpoint", None, standing(150, 4, 128)),
    (18, "checkpoint_city", "checkpoint", None, standing(190, 4, 128)),
    # "X": on the high ledge at the end of the city.
    (19, "Collectible", "Collectible", (200, 14), {}),
    # Over the walkway by the map sign, over the crawler block, over the second pit, past the
    # door and before the exit.
    (20, "Bullseye", "Bullseye", (75, 10), {}),
    (21, "Bullseye", "Bullseye", (95, 16), {}),
    (22, "Bullseye", "Bullseye", (158, 9), {}),
    (23, "Bullseye", "Bullseye", (186, 11), {}),
    (24, "Bullseye", "Bullseye", (224, 9), {}),
]


def outskirts():
    """Columns 10-60: the city's mana dropper, the first drone over the pit, the platform across it,
    the lift up the wall and the sniper on top ("S"). Ids 30-39."""
    return [
        (30, "mana_dropper_city", "mana_dropper_city", None, standing(12, 4, 128)),
        # Nodes 0 and 4 are where it goes once aware of the hero; 1-3 its round over the pit.
        (31, "path", "drone_1_path", None, path(cells((38, 13), (43, 12), (48, 13), (53, 12), (58, 14)))),
        (32, "enemy_drone", "enemy_drone", None, drone((43, 12), 31, "drone_1_path")),
        # Facing the pit from the wall's top, where the lift arrives.
        (33, "enemy_patroler", "enemy_patroler", None,
         dict(standing(61, 10, 112), **{"class PatrolerBehaviorComponent": {
             "is a sniper": True, "looking_right": False, "is_able_to_flip": False, "Initial Health": 2}})),
        # Across the pit of columns 42-51, below the banks: on at the left one, off at the right.
        (34, "path", "pit_platform_path", None, path([(x_of(44), riding(4) - BOARDING), (x_of(50), riding(4) - BOARDING)])),
        (35, "moving_platform_city", "moving_platform", None,
         platform((x_of(44), riding(4) - BOARDING), 34, "pit_platform_path", velocity=110, Active=True)),
        # The small lift at columns 57-58, from the floor to the wall's top, clear of the hop off the platform.
        (36, "path", "wall_lift_path", None, path([(x_of(57) + 32, riding(4) + BOARDING), (x_of(57) + 32, riding(10))])),
        (37, "moving_platform_city", "moving_platform", None,
         platform((x_of(57) + 32, riding(4) + BOARDING), 36, "wall_lift_path", velocity=90, Active=True, Platform_type=0)),
    ]


def crawler_block():
    """Columns 60-110: the map sign, the look-out ("L") showing the block ahead, and the block over
    the walkway: crawlers start under its ceiling at "C", drop onto the walkway and roll right to
    the destroyer at "D", away from the way back. Ids 40-49."""
    return [
        (40, "map_sign_level4", "map_sign", None, standing(66, 4, 128)),
        (41, "path", "lookout_path", None, path(cells((100, 21)))),
        (42, "segment_show", "segment_show", None, dict(standing(70, 4, 64), **{"class SegementShowComponent": {
            "camera_size": 1.4, "path_object": ref("lookout_path", 41), "camera_interp_time": 1.4}})),
        (43, "wall_enemy_spawner", "wall_enemy_spawner", (85, 7), {"class WallEnemySpawnerComponent": {
            "initial_dir": "R", "initial_terrain": "T", "Spawn cooldown": 6}}),
        (44, "wall_enemy_destroyer", "wall_enemy_destroyer", (105, 4), {}),
        # A broken cable over the rails.
        (45, "spark_emitter", "spark_emitter", None, dict(at(x_of(96), top_of(8) - 8), **{"class SparkParticlesComponent": {
            "Minimun time between emissions": 0.6, "Maximun time between emmisions": 1.8}})),
    ]


def shrine():
    """Columns 110-140: the glass barrier ("G") the explosive arrow breaks, the city shrine ("T")
    that wakes once it has gone and shows the mana arrow, the energy machine far behind, and the
    city's tile map over the second half. Ids 50-59."""
    city = at(whole((120 + COLUMNS) * 32 - COLUMNS * 32), 0)
    city["class TileMapComponent"] = {"tilemap_file": "data\\tilemaps\\level4_city.json",
                                      "register_collisions": False}
    city["class TileMapRenderingComponent"] = {"render_mask": False}
    return [
        # A broken glass barrier stays (its glass hidden): the tree waits instead on the seal the
        # glass takes with it when it breaks.
        (50, "glass_barrier", "glass_barrier", None, dict(standing(116, 4, 256), **{
            "class ExplosionDestructibleComponent": {"to_destroy_obj_0": ref("shrine_seal", 56)}})),
        (51, "ability_tree_city", "ability_tree_city", None, dict(standing(126, 4, 192), **{"class AbilityTreeComponent": {
            "Triggerer Object": ref("shrine_seal", 56), "Object to show": ref("item_unlocker_hidden", 52)}})),
        (52, "item_unlocker_hidden", "item_unlocker_hidden", None, dict(standing(129, 4, 64), **{
            "class ItemUnlockerComponent": {"item_to_unlock": "mana_arrow",
                                            "explanation_object": ref("control_explain", 53)},
            "class GlowRenderableComponent": {"texture_name": "item_unlocker_mana",
                                              "glow_texture": "item_unlocker_mana_glow"}})),
        (53, "control_explain", "control_explain", (129, 8), {"class ControlExplainComponent": {
            "what_to_explain": "explain_mana"}}),
        # In the middle layer, whose camera travels 0.45 of the main camera's way: seen from the shrine.
        (54, "BGEnergyMachine", "BGEnergyMachine", None, at(480, -40)),
        (55, "CityTilemap", "CityTilemap", None, city),
        (56, "path", "shrine_seal", None, path(cells((116, 5)))),
    ]


def city():
    """Columns 140-200: the second drone, the pit whose platform a mana blast starts, the city
    switch ("W") and its door ("R"), the third patroler and the lift to the collectible's ledge.
    Ids 60-79."""
    return [
        (60, "path", "drone_2_path", None, path(cells((140, 12), (144, 11), (149, 12), (154, 11), (158, 13)))),
        (61, "enemy_drone", "enemy_drone", None, drone((144, 11), 60, "drone_2_path")),
        # Across the pit of columns 153-164; still until a mana blast, then once over and back.
        (62, "path", "city_pit_path", None, path([(x_of(155), riding(4) - BOARDING), (x_of(162), riding(4) - BOARDING)])),
        (63, "moving_platform_city", "moving_platform", None,
         platform((x_of(155), riding(4) - BOARDING), 62, "city_pit_path", velocity=110, Active=False, Hacky_platform=True)),
        (64, "switch_city", "switch_city", None, dict(standing(168, 4, 64), **{"class SwitchComponent": {
            "Door to open": ref("door", 65), "Opening_time": 1.0, "Time before it closes": 4.0,
            "Time of 1 direction": 1.0}})),
        # Under the wall that runs up from row 8: the way on is through it.
        (65, "door", "door", None, dict(standing(178, 4, 256), **{"class DoorComponent": {"city_door": True}})),
        (66, "path", "patroler_3_path", None, path([(x_of(c), top_of(4) + 56) for c in (181, 183, 186, 188)])),
        (67, "enemy_patroler", "enemy_patroler", None, dict(standing(184, 4, 112), **{
            "class PatrolerBehaviorComponent": {"path_object": ref("patroler_3_path", 66), "looking_right": False}})),
        # The small lift at columns 195-196, from the floor to the ledge's top; a mana blast starts it.
        (68, "path", "ledge_lift_path", None, path([(x_of(195) + 32, riding(4) + BOARDING), (x_of(195) + 32, riding(14))])),
        (69, "moving_platform_city", "moving_platform", None,
         platform((x_of(195) + 32, riding(4) + BOARDING), 68, "ledge_lift_path", velocity=90, Active=False, Platform_type=0)),
    ]


def lights():
    """Street lamps on the city's way, a warm light at the first checkpoint: ids 90-99."""
    lamps = [(40, 7, 420), (126, 8, 560), (150, 7, 420), (172, 8, 480), (190, 7, 420), (206, 8, 480),
             (230, 8, 520)]
    return [(90 + i, "Light", f"light_{i + 1}", (column, row), {
        "class TransformComponent": {"Transform": {"scale": [size, size]}},
        "class RenderableComponent": {"layer_name": "LightsLayer", "color": {"r": 255, "g": 196, "b": 130, "a": 255}}})
        for i, (column, row, size) in enumerate(lamps)]


def dressing():
    """Clouds on the far sky and ships moored in the near background: ids 300 and up."""
    objects = []
    # On the far layer's camera, a quarter of the main camera's way: spread over its whole travel.
    for i, (x, y, speed) in enumerate([(-1400, 200, 16), (0, 250, 24), (1300, 170, 20)]):
        objects.append((300 + i, "cloud", f"cloud_{i + 1}", None,
                        dict(at(x, y), **{"class MovingCloudComponent": {"speed": speed}})))
    # On the near layer's camera (0.7 of the way), towards the city.
    for i, (x, y) in enumerate([(-1800, 220), (1200, 160), (3600, 240)]):
        objects.append((310 + i, "floating_ship", f"floating_ship_{i + 1}", None, at(x, y)))
    return objects


OBJECTS += outskirts() + crawler_block() + shrine() + city() + lights() + dressing()
