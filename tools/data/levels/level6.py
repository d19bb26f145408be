"""Level6 "The final machine" on tools/data/maps/level6.txt: the entrance at the left edge, the
machine halls under a low ceiling (two drones, a shield-bearer in the pit under the bridge,
capsule rails and lamps), the final switch and its door at column 90, and the final room where
an explosive arrow into the machine ends the game.

Places are map cells (column, row from the bottom). The floor's top is row 8 (y -768); the pit
under the bridge (columns 40-54) has its floor's top at row 3, the machine's dais at row 10."""

from grid import CAMERAS, Grid

MAP = "level6"
COLUMNS, ROWS = 160, 40
GRID = Grid(COLUMNS, ROWS)
x_of, y_of, at, standing, path = GRID.x_of, GRID.y_of, GRID.at, GRID.standing, GRID.path


def drone(ident, path_id, columns, row):
    """A drone on a five-node path over the columns, a little lower in its middle; it starts at node 0."""
    points = [(x_of(c), y_of(row) - (32 if i == 2 else 0)) for i, c in enumerate(columns)]
    properties = at(*points[0])
    properties["class DroneBehaviorComponent"] = {"path_object": {"name": f"drone_{ident}_path", "id": path_id}}
    return [(path_id, "path", f"drone_{ident}_path", None, path(points)),
            (path_id + 1, "enemy_drone", "enemy_drone", None, properties)]


OBJECTS = [
    # The hero drops in at column 2, inside the gate, and walks in to the trigger.
    (1, "red_davide", "red_davide", (2, 9), {}),
    # Before the cameras: a parallax camera reads the map's height when it starts.
    (2, "TileMap", "TileMap", None, {"class TileMapComponent": {"tilemap_file": "data\\tilemaps\\level6.json"}}),
] + [(3 + i, name, name, None, {}) for i, name in enumerate(CAMERAS)] + [
    # Out of reach in the final room's ceiling: the machine ends the level through it.
    (13, "NextLevelLoader", "NextLevelLoader", (155, 38), {"class NextLevelLoader": {"next_level": 18}}),
    (14, "entrance_gate", "entrance_gate", None, standing(1, 8, 192)),
    (15, "LevelStarting", "LevelStarting", None,
     dict(standing(6, 8, 192), **{"class LevelStartComponent": {"collidable_object": {"name": "entrance_gate", "id": 14}}})),
    # City checkpoints keep the name "checkpoint" for their sound.
    (16, "checkpoint_city", "checkpoint", None, standing(60, 8, 128)),
    (17, "checkpoint_city", "checkpoint", None, standing(100, 8, 128)),
    (18, "Collectible", "Collectible", None, standing(107, 10, 64)),
    (19, "Bullseye", "Bullseye", (25, 21), {}),
    (20, "Bullseye", "Bullseye", (78, 20), {}),
    (21, "Bullseye", "Bullseye", (117, 18), {}),
]


def halls():
    """The machine halls: the two drones ahead of the hanging pillars, the shield-bearer pacing
    its pit under the bridge, the final switch and its door. Ids 100 on."""
    shield = standing(47, 3, 128)
    shield["class ShieldBehaviorComponent"] = {"path_object": {"name": "shield_path", "id": 107}}
    switch = standing(86, 8, 64)
    switch["class SwitchComponent"] = {"Door to open": {"name": "door", "id": 110}, "stay_opened": True}
    floor = 3 * 64 - ROWS * 32 + 64
    return drone(1, 101, (22, 24, 26, 28, 30), 18) + drone(2, 104, (72, 74, 76, 78, 80), 18) + [
        (107, "path", "shield_path", None, path([(x_of(42), floor), (x_of(52), floor)])),
        (108, "enemy_shield", "enemy_shield", None, shield),
        (109, "switch_final", "switch_final", None, switch),
        (110, "door", "door", None, standing(90, 8, 256)),
    ]


def final_room():
    """The machine on its dais with four rocks round it, lit as it breaks; mana orbs to refill
    the quiver on the way. Ids 200 on."""
    machine = at(x_of(140), y_of(20), scale=[512, 768])
    machine["class FinalMachineComponent"] = {"destruction_particles_position": {"name": "machine_burst_path", "id": 201}}
    rocks = [(133, 12), (147, 12), (133, 27), (147, 27)]
    return [
        (201, "path", "machine_burst_path", None, path([(x_of(140), y_of(20))])),
        (202, "final_machine", "final_machine", None, machine),
    ] + [(203 + i, "Rock_prop", "Rock_prop", cell, {}) for i, cell in enumerate(rocks)] + [
        (210 + i, "mana_orb", "mana_orb", (column, 9), {}) for i, column in enumerate((111, 113, 115))]


def dressing():
    """Lamps under the ceilings, capsule rails feeding the machine, the energy machine on the
    middle background. Ids 300 on."""
    lamps = [(12, 22), (46, 22), (84, 22), (110, 34), (150, 34)]
    rails = [(36, 19), (58, 19), (124, 26)]
    objects = [(300 + i, "flicker_lamp", "flicker_lamp", cell,
                {"class RenderableComponent": {"texture_name": "lamp", "layer_name": "ObjectsLayer"}})
               for i, cell in enumerate(lamps)]
    objects += [(310 + i, "energy_capsules", "energy_capsules", cell,
                 dict({"class TransformComponent": {"Transform": {"scale": [256, 32]}}},
                      **{"class RenderableComponent": {"texture_name": "capsule_rail", "layer_name": "ObjectsLayer"}}))
                for i, cell in enumerate(rails)]
    objects.append((320, "BGEnergyMachine", "BGEnergyMachine", None, at(0, 150)))
    return objects


OBJECTS += halls() + final_room() + dressing()
