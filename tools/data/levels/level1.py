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
    # Fireflies at "F" over the meadow and at "G" over the canopy, each tuned by the scene.
    (31, "particle_prop", "fireflies_meadow", (12, 9), {"class ParticleEditableComponent": {
        "emit_rate_per_second_min": 4, "emit_rate_per_second_max": 6}}),
    (32, "particle_prop", "fireflies_canopy", (119, 17), {"class ParticleEditableComponent": {
        "emit_rate_per_second_min": 2, "emit_rate_per_second_max": 4,
        "color_mid_max": {"r": 190, "g": 255, "b": 220, "a": 230}}}),
]
