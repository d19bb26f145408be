"""Level5 "City heart" on tools/data/maps/level5.txt: the entrance at the left edge, two acid pools
crossed on chains of city platforms with the first checkpoint on the island between them, the
bridge over the shield-bearers' hall with the look-out and the second checkpoint, the crawler
shaft, the two city doors with the collectible's shelf between them, the third checkpoint and the
exit at the right edge. The lights layer is off in this level (the program's rule).

Places are map cells (column, row from the bottom); the letters of the text map mark them. The
floor's top is row 8 (y -768) but for the pools (acid at row 5, its top at row 6), the step at
columns 80-82 and the block at 128-132 (top row 10) and the bridge at 83-125 (top row 12), open at
104-105 over the shields' hall (its floor at row 8; the block is its way out)."""

from grid import CAMERAS, Grid, ref

MAP = "level5"
COLUMNS, ROWS = 260, 40

FLOOR, BLOCK, BRIDGE = 8, 10, 12
GRID = Grid(COLUMNS, ROWS)
x_of, y_of, top_of, at, standing, path = GRID.x_of, GRID.y_of, GRID.top_of, GRID.at, GRID.standing, GRID.path


OBJECTS = [
    # "P": the hero drops in at column 2, inside the gate, and walks in to the trigger.
    (1, "red_davide", "red_davide", (2, 9), {}),
    # Before the cameras: a parallax camera reads the map's height when it starts.
    (2, "TileMap", "TileMap", None, {"class TileMapComponent": {"tilemap_file": "data\\tilemaps\\level5.json"}}),
] + [(3 + i, name, name, None, {}) for i, name in enumerate(CAMERAS)] + [
    # "E": at the right edge, on the floor that runs out of the map.
    (13, "NextLevelLoader", "NextLevelLoader", None,
     dict(standing(257, FLOOR, 128), **{"class NextLevelLoader": {"next_level": 6}})),
    (14, "entrance_gate", "entrance_gate", None, standing(1, FLOOR, 192)),
    (15, "LevelStarting", "LevelStarting", None,
     dict(standing(6, FLOOR, 192), **{"class LevelStartComponent": {"collidable_object": ref("entrance_gate", 14)}})),
    # City checkpoints, renamed "checkpoint" to keep their sound: "A" on the island between the
    # pools, "B" on the block past the bridge, "C" before the exit.
    (16, "checkpoint_city", "checkpoint", None, standing(40, FLOOR, 128)),
    (17, "checkpoint_city", "checkpoint", None, standing(130, BLOCK, 128)),
    (18, "checkpoint_city", "checkpoint", None, standing(215, FLOOR, 128)),
    # "K": on the shelf between the two city doors.
    (19, "Collectible", "Collectible", None, at(x_of(172), top_of(BRIDGE) + 64)),
    # Over the first pool, over the second, at the shaft's mouth, between the doors, past them.
    (20, "Bullseye", "Bullseye", (24, 14), {}),
    (21, "Bullseye", "Bullseye", (61, 15), {}),
    (22, "Bullseye", "Bullseye", (140, 15), {}),
    (23, "Bullseye", "Bullseye", (176, 17), {}),
    (24, "Bullseye", "Bullseye", (195, 14), {}),
]


def platform_chains():
    """Each pool is crossed on two big city platforms (256 x 32, their tops at the floor's), each
    going to and fro between the pool's middle and a bank in the same time: both start where they
    meet in the middle, so each touches its bank halfway through the cycle and the other at its end.
    Ids 101-108."""
    def chain(first_id, left_bank, right_bank, seconds):
        y = top_of(FLOOR) - 16
        # Each moves half of what the two platforms leave open.
        move = (right_bank + 1 - left_bank - 8) * 32
        at_left = left_bank * 64 + 128 - COLUMNS * 32
        at_right = (right_bank + 1) * 64 - 128 - COLUMNS * 32
        objects = []
        for offset, (start, end) in enumerate(((at_left + move, at_left), (at_right - move, at_right))):
            path_id = first_id + 2 * offset
            objects += [
                (path_id, "path", f"platform_path_{path_id}", None, path([(start, y), (end, y)])),
                (path_id + 1, "moving_platform_city", "moving_platform", None, dict(at(start, y), **{
                    "class MovingPlatformComponent": {"path_object": ref(f"platform_path_{path_id}", path_id),
                                                      "Active": True, "Loop": False, "Travel time": seconds,
                                                      "Platform_type": 2}})),
            ]
        return objects
    # Pool 1 over columns 14-33 (20 cells), pool 2 over 47-74 (28 cells).
    return chain(101, 14, 33, 4.8) + chain(105, 47, 74, 6.4)


def drones():
    """Two drones over the second pool and one past the city doors, eleven rows or more above the
    floor: out of sight of a hero on the ground, in reach of its arrows. Each has its own path of
    five nodes, the searching nodes at its ends. Ids 111-116."""
    def drone(ident, columns, row):
        points = [(x_of(columns[0]), y_of(row - 2))] + [(x_of(c), y_of(row)) for c in columns[1:-1]] + \
                 [(x_of(columns[-1]), y_of(row - 2))]
        return [
            (ident, "path", f"drone_path_{ident}", None, path(points)),
            (ident + 1, "enemy_drone", "enemy_drone", None, dict(at(*points[1]), **{
                "class DroneBehaviorComponent": {"path_object": ref(f"drone_path_{ident}", ident),
                                                 "Normal View Lenght": 400, "Travel time": 6.0}})),
        ]
    return drone(111, (50, 53, 58, 63, 66), 19) + drone(113, (62, 65, 69, 72, 76), 21) + \
        drone(115, (188, 191, 196, 201, 204), 20)


def mana():
    """Mana orbs over the banks and the island. Ids 121-126."""
    cells = [(10, 10), (38, 10), (43, 11), (46, 10), (78, 10), (136, 10)]
    return [(121 + i, "mana_orb", "mana_orb", cell, {}) for i, cell in enumerate(cells)]


def works():
    """The works around the bridge: the map sign at its start, the look-out at "L" showing the shaft,
    the shields' hall under it, rails of capsules and cycling pipes on the hall's back wall, gears
    in front and drifting debris. Ids 201-220."""
    shield_y = top_of(FLOOR) + 64
    pipe_y = top_of(FLOOR) + 64

    def pipe(ident, column, kind, wait, filled):
        return (ident, "fluid_pipe", f"fluid_pipe_{ident}", None, dict(at(x_of(column), pipe_y), **{
            "class FluidPipeComponent": {"pipe_type": kind, "min_wait_time": wait[0], "max_wait_time": wait[1],
                                         "min_filled_time": filled[0], "max_filled_time": filled[1]}}))

    return [
        (201, "map_sign_level5", "map_sign", None, standing(86, BRIDGE, 128)),
        (202, "path", "lookout_path", None, path([(x_of(151), y_of(18))])),
        (203, "segment_show", "segment_show", None, dict(standing(120, BRIDGE, 64), **{
            "class SegementShowComponent": {"camera_size": 1.4, "path_object": ref("lookout_path", 202),
                                            "camera_interp_time": 1.4}})),
        (204, "path", "shield_path_204", None, path([(x_of(88), shield_y), (x_of(102), shield_y)])),
        (205, "enemy_shield", "enemy_shield", None, dict(at(x_of(95), shield_y), **{
            "class ShieldBehaviorComponent": {"path_object": ref("shield_path_204", 204)}})),
        (206, "path", "shield_path_206", None, path([(x_of(108), shield_y), (x_of(120), shield_y)])),
        (207, "enemy_shield", "enemy_shield", None, dict(at(x_of(114), shield_y), **{
            "class ShieldBehaviorComponent": {"path_object": ref("shield_path_206", 206)}})),
        (208, "energy_capsules", "energy_capsules", None, at(x_of(92), y_of(15))),
        (209, "energy_capsules", "energy_capsules", None, at(x_of(106), y_of(16))),
        (210, "energy_capsules", "energy_capsules", None, at(x_of(138), y_of(13))),
        pipe(211, 98, 1, (1.5, 3), (2, 4)),
        pipe(212, 100, 2, (2, 4), (1.5, 3)),
        pipe(213, 112, 1, (1, 2.5), (2, 3.5)),
        pipe(214, 126, 2, (2.5, 4), (2, 4)),
        (215, "gear", "gear", None, at(x_of(84), y_of(18))),
        (216, "gear", "gear", None, dict(at(x_of(110), y_of(19)), **{"class ForegroundRotatingGear": {"clock_wise": True}})),
        (217, "gear", "gear", None, at(x_of(134), y_of(17))),
        (218, "floating_rock", "floating_rock_1", (94, 20), {}),
        (219, "floating_rock", "floating_rock_2", (103, 22), {}),
        (220, "floating_rock", "floating_rock_3", (118, 19), {}),
    ]


def shaft_and_doors():
    """"S": a spawner under the shaft's roof drops a crawler every five seconds; it lands at
    column 151 and crawls left into the destroyer at "D". Past the shaft, each city switch on the
    floor opens the city door before it; the collectible's shelf stands between the doors. Ids
    301-306."""
    return [
        (301, "wall_enemy_spawner", "wall_enemy_spawner", (151, 29), {
            "class WallEnemySpawnerComponent": {"initial_dir": "L", "initial_terrain": "T", "Spawn cooldown": 5}}),
        (302, "wall_enemy_destroyer", "wall_enemy_destroyer", (147, 8), {}),
        (303, "door", "city_door_1", None, dict(standing(166, FLOOR, 256), **{"class DoorComponent": {"city_door": True}})),
        (304, "switch_city", "switch_city", None, dict(standing(162, FLOOR, 64), **{"class SwitchComponent": {
            "Door to open": ref("city_door_1", 303), "Opening_time": 1.0, "Time before it closes": 4.0,
            "Time of 1 direction": 1.0}})),
        (305, "door", "city_door_2", None, dict(standing(181, FLOOR, 256), **{"class DoorComponent": {"city_door": True}})),
        (306, "switch_city", "switch_city", None, dict(standing(177, FLOOR, 64), **{"class SwitchComponent": {
            "Door to open": ref("city_door_2", 305), "Opening_time": 1.0, "Time before it closes": 4.0,
            "Time of 1 direction": 1.0}})),
    ]


def background_life():
    """The city's life behind the play: two trains on the near layer, menu ships over five sky
    routes, floating ships, sparks from broken cables and the energy machine the transports visit
    (the control tower sends them by its "level_data"). Background layers are seen through their
    own cameras, so their places are in those cameras' units. Ids 401-416."""
    # The ships' layer is seen through "MainCamera": their routes run just over the hero's view of
    # the floor and the bridge.
    sky = [(-8600, -200, 8600, -240), (-8600, -90, 8600, -60), (8600, -300, -8600, -270),
           (-8600, 20, 8600, -10), (8600, -150, -8600, -180)]
    ships = []
    for index, (x0, y0, x1, y1) in enumerate(sky):
        ships.append((407 + index, "path", f"menu_ship_route_{index}", None, path([(x0, y0), (x1, y1)])))
    return [
        (401, "path", "train_path_1", None, path([(-7400, -360), (7400, -360)])),
        (402, "Train", "Train", None, dict(at(-7400, -360), **{"class TrainComponent": {
            "path_object": ref("train_path_1", 401), "time_to_spawn_min": 6, "time_to_spawn_max": 12}})),
        (403, "path", "train_path_2", None, path([(7400, -230), (-7400, -230)])),
        (404, "Train", "Train", None, dict(at(7400, -230), **{"class TrainComponent": {
            "path_object": ref("train_path_2", 403), "speed": 450, "time_to_spawn_min": 9, "time_to_spawn_max": 16}})),
        (405, "BGEnergyMachine", "BGEnergyMachine", None, at(1200, -120)),
        (406, "spark_emitter", "spark_emitter", None, dict(at(x_of(90), y_of(17)), **{"class SparkParticlesComponent": {
            "Minimun time between emissions": 0.8, "Maximun time between emmisions": 2.4}})),
    ] + ships + [
        (412, "menu_ships", "menu_ships", None, dict(at(0, 0), **{"class MenuMovingShipsComponent": {
            f"path_{index}": ref(f"menu_ship_route_{index}", 407 + index) for index in range(5)}})),
        (413, "spark_emitter", "spark_emitter", None, dict(at(x_of(199), y_of(13)), **{"class SparkParticlesComponent": {
            "Minimun time between emissions": 1.0, "Maximun time between emmisions": 3.0}})),
        (414, "floating_ship", "floating_ship", None, at(-4200, 260)),
        (415, "floating_ship", "floating_ship", None, at(300, 340)),
        (416, "floating_ship", "floating_ship", None, at(4600, 220)),
    ]


OBJECTS += platform_chains() + drones() + mana() + works() + shaft_and_doors() + background_life()
