"""Level1 "Forest edge" on tools/data/maps/level1.txt: the start meadow, the thorn pit between
two ledges, the eight-cell cliff, the canopy and the way down to the exit at the right edge.

Places are map cells (column, row from the bottom); the letters of the text map mark them."""

from grid import CAMERAS

MAP = "level1"

OBJECTS = [
    # Above "P": the hero drops onto the meadow, walks a few steps and takes control at the trigger.
    (1, "red_davide", "red_davide", (4, 7), {}),
    # Before the cameras: a parallax camera reads the map's height when it starts.
    (2, "TileMap", "TileMap", None, {"class TileMapComponent": {"tilemap_file": "data\\tilemaps\\level1.json"}}),
] + [(3 + i, name, name, None, {}) for i, name in enumerate(CAMERAS)] + [
    # "E": at the right edge, on the floor that runs out of the map.
    (13, "NextLevelLoader", "NextLevelLoader", (197, 6), {"class NextLevelLoader": {"next_level": 18}}),
    (14, "LevelStarting", "LevelStarting", (7, 6), {}),
    # Checkpoint 1 at "A" (55, 6), past the thorn pit; 2 at "B" (95, 14), on top of the cliff. A
    # checkpoint is two cells tall and stands on the floor under its cell.
    (15, "checkpoint", "checkpoint_1", None, {"class TransformComponent": {"Transform": {"translation": [-2848, -512]}}}),
    (16, "checkpoint", "checkpoint_2", None, {"class TransformComponent": {"Transform": {"translation": [-288, 0]}}}),
    # Fireflies at "F" over the meadow and at "G" over the canopy, each tuned by the scene.
    (31, "particle_prop", "fireflies_meadow", (12, 9), {"class ParticleEditableComponent": {
        "emit_rate_per_second_min": 4, "emit_rate_per_second_max": 6}}),
    (32, "particle_prop", "fireflies_canopy", (119, 17), {"class ParticleEditableComponent": {
        "emit_rate_per_second_min": 2, "emit_rate_per_second_max": 4,
        "color_mid_max": {"r": 190, "g": 255, "b": 220, "a": 230}}}),
]


def cinematic_objects():
    """The quake at the end of the canopy: the invisible rock on the flat ground at columns
    138-142, the scene's volume over the same cells (its place is where a restart from its
    checkpoint puts the hero), the camera's view over the horizon and the dust along the ground
    below it. Ids 2601-2609."""
    def x(column):
        return (column + 0.5) * 64 - 100 * 64

    def ground(row):
        # The top of the solid cell `row`.
        return (row + 1) * 64 - 15 * 64

    # The canopy's top is row 13 up to column 143; the way down steps to rows 9, 7 and 5.
    dust = [(160, 9), (165, 7), (170, 7), (175, 5), (180, 5)]
    volume = {"Transform": {"translation": [x(140), ground(13) + 64], "scale": [320, 128]}}
    return [
        (2601, "breakable_rock", "rock_trigger", None, {"class TransformComponent": volume}),
        (2602, "path", "quake_camera_path", None, {"class PathComponent": {"nodes": [
            {"archetype": "path_node", "properties": {"class TransformComponent": {"Transform": {
                "translation": [x(170), (22 + 0.5) * 64 - 15 * 64]}}}}]}}),
        (2603, "path", "quake_dust_path", None, {"class PathComponent": {"nodes": [
            {"archetype": "path_node", "properties": {"class TransformComponent": {"Transform": {
                "translation": [x(column), ground(row)]}}}} for column, row in dust]}}),
        (2604, "Level1Cinematic", "Level1Cinematic", None, {
            "class TransformComponent": volume,
            "class Level1Cinematic": {
                "Triggerer Object": {"name": "rock_trigger", "id": 2601},
                "Path object camera": {"name": "quake_camera_path", "id": 2602},
                "Particle nodes": {"name": "quake_dust_path", "id": 2603},
                "Camera movement time": 2.0, "Shaking time": 3.0, "Right-Left move time": 0.05,
                "Shaking intensity": 12, "Earthquake volume": 0.6,
                "Time it takes to reach lower volume": 1.0, "Ship 1 time": 0.5, "Ship 2 time": 1.5,
                "Ship 3 time": 2.5, "Phase time": 5.0, "Ship size": 1.0, "Ships velocity": 250,
                "Ships volume(0 to 1)": 0.3}}),
    ]


OBJECTS += cinematic_objects()


def dressing():
    """The forest's life: clouds on the far sky, drifting leaves, grass that puffs as
    the hero passes and two swarms, one over the start meadow. Ids 300 and up."""
    objects = []
    # On the far layer's camera, which travels a quarter of the main camera's way: these x spread
    # them over its whole travel, the wrap brings each round again.
    for i, (x, y, speed) in enumerate([(-1500, 170, 14), (-500, 230, 22), (500, 150, 18), (1500, 210, 26)]):
        objects.append((300 + i, "cloud", f"cloud_{i + 1}", None,
                        {"class TransformComponent": {"Transform": {"translation": [x, y]}},
                         "class MovingCloudComponent": {"speed": speed}}))
    # The leaves drift over the thorn pit, the gap under the cliff and the canopy's end.
    for i, cell in enumerate([(31, 9), (66, 10), (133, 17)]):
        objects.append((310 + i, "floating_rock", f"drifting_leaf_{i + 1}", cell,
                        {"class RenderableComponent": {"texture_name": "fx_leaf"},
                         "class TransformComponent": {"Transform": {"scale": [40, 40]}}}))
    # On the floor's top: four on the start meadow, then the ledges, the meadow, the canopy.
    tufts = [(10, 6), (13, 6), (17, 6), (20, 6), (27, 7), (40, 7), (50, 6), (63, 6), (104, 14), (126, 14)]
    for i, cell in enumerate(tufts):
        objects.append((330 + i, "grass_tuft", f"grass_tuft_{i + 1}", cell, {}))
    for i, cell in enumerate([(15, 8), (110, 16)]):
        objects.append((350 + i, "bug_swarm", f"bug_swarm_{i + 1}", cell, {}))
    return objects


OBJECTS += dressing()


def pickups():
    """The explanations, pick-ups, bullseyes and the collectible of each part of the level: ids 401 on.
    A two-cell object stands on the floor with its centre half a cell above its cell's."""
    def explain(ident, what, cell, trigger=None):
        properties = {"what_to_explain": what}
        if trigger:
            properties["trigger_object"] = {"name": "item_unlocker", "id": trigger}
        return (ident, "control_explain", "control_explain", cell, {"class ControlExplainComponent": properties})

    orbs = [(68, 8), (68, 10), (69, 12), (71, 15), (73, 15), (75, 15)]
    return [
        # The meadow: how to walk and jump, shown from the start.
        explain(401, "explain_move", (9, 9)),
        explain(402, "explain_jump", (17, 9)),
        # Past the thorn pit: how to aim, and the first target high on a trunk.
        explain(403, "explain_aim", (37, 10)),
        (404, "Bullseye", "Bullseye", (44, 12), {}),
        # Under the cliff: the sticky arrow, its explanation, a dropper and the orbs up the climb.
        (405, "item_unlocker", "item_unlocker", (63, 6), {
            "class ItemUnlockerComponent": {"item_to_unlock": "sticky_arrow",
                                            "explanation_object": {"name": "control_explain", "id": 406}},
            "class GlowRenderableComponent": {"texture_name": "item_unlocker_sticky",
                                              "glow_texture": "item_unlocker_sticky_glow"}}),
        explain(406, "explain_sticky", (63, 9)),
        explain(407, "explain_possess", (67, 11)),
        (408, "mana_dropper", "mana_dropper", None,
         {"class TransformComponent": {"Transform": {"translation": [-2592, -512]}}}),
    ] + [(409 + i, "mana_orb", "mana_orb", cell, {}) for i, cell in enumerate(orbs)] + [
        # Across the gap past checkpoint 2, and over the canopy.
        (415, "Bullseye", "Bullseye", (99, 19), {}),
        (416, "Bullseye", "Bullseye", (126, 17), {}),
        # The side cave behind the canopy.
        (417, "Collectible", "Collectible", (146, 13), {}),
    ]


def cave_rock():
    """The invisible rock in front of the side cave's collectible, gone at the hero's touch: id 2701."""
    return [(2701, "breakable_rock", "breakable_rock", (145, 13), {})]


OBJECTS += pickups()
OBJECTS += cave_rock()
