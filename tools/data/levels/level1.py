"""Level1 "Forest edge" on tools/data/maps/level1.txt: the start meadow, the thorn pit between
two ledges, the eight-cell cliff, the canopy and the way down to the exit at the right edge.

Places are map cells (column, row from the bottom); the letters of the text map mark them."""

MAP = "level1"

CAMERAS = ["MainCamera", "HUDCamera", "ArrowMenuCamera", "SkyCamera", "FarBGCamera", "MidBGCamera",
           "NearBGCamera", "FrontBGCamera", "FarFGCamera", "NearFGCamera"]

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
]


def dressing():
    """The forest's life: clouds on the far sky, drifting leaves, fireflies, grass that puffs as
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
    # Fireflies in the dusk of the meadow past the pit and in the canopy.
    fireflies = [((52, 8), {"r": 200, "g": 255, "b": 120, "a": 220}),
                 ((118, 16), {"r": 150, "g": 255, "b": 200, "a": 220})]
    for i, (cell, colour) in enumerate(fireflies):
        objects.append((320 + i, "particle_prop", f"fireflies_{i + 1}", cell,
                        {"class ParticleEditableComponent": {"color_mid_max": colour}}))
    # On the floor's top: four on the start meadow, then the ledges, the meadow, the canopy.
    tufts = [(10, 6), (13, 6), (17, 6), (20, 6), (27, 7), (40, 7), (50, 6), (63, 6), (104, 14), (126, 14)]
    for i, cell in enumerate(tufts):
        objects.append((330 + i, "grass_tuft", f"grass_tuft_{i + 1}", cell, {}))
    for i, cell in enumerate([(15, 8), (110, 16)]):
        objects.append((350 + i, "bug_swarm", f"bug_swarm_{i + 1}", cell, {}))
    return objects


OBJECTS += dressing()
