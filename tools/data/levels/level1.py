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


def pickups():
    """The explanations, pick-ups, bullseyes and the collectible of each part of the level: ids 301 on.
    A two-cell object stands on the floor with its centre half a cell above its cell's."""
    def explain(ident, what, cell, trigger=None):
        properties = {"what_to_explain": what}
        if trigger:
            properties["trigger_object"] = {"name": "item_unlocker", "id": trigger}
        return (ident, "control_explain", "control_explain", cell, {"class ControlExplainComponent": properties})

    orbs = [(68, 8), (68, 10), (69, 12), (71, 15), (73, 15), (75, 15)]
    return [
        # The meadow: how to walk and jump, shown from the start.
        explain(301, "explain_move", (9, 9)),
        explain(302, "explain_jump", (17, 9)),
        # Past the thorn pit: how to aim, and the first target high on a trunk.
        explain(303, "explain_aim", (37, 10)),
        (304, "Bullseye", "Bullseye", (44, 12), {}),
        # Under the cliff: the sticky arrow, its explanation, a dropper and the orbs up the climb.
        (305, "item_unlocker", "item_unlocker", (63, 6), {
            "class ItemUnlockerComponent": {"item_to_unlock": "sticky_arrow",
                                            "explanation_object": {"name": "control_explain", "id": 306}},
            "class GlowRenderableComponent": {"texture_name": "item_unlocker_sticky",
                                              "glow_texture": "item_unlocker_sticky_glow"}}),
        explain(306, "explain_sticky", (63, 9)),
        explain(307, "explain_possess", (67, 11)),
        (308, "mana_dropper", "mana_dropper", None,
         {"class TransformComponent": {"Transform": {"translation": [-2592, -512]}}}),
    ] + [(309 + i, "mana_orb", "mana_orb", cell, {}) for i, cell in enumerate(orbs)] + [
        # Across the gap past checkpoint 2, and over the canopy.
        (315, "Bullseye", "Bullseye", (99, 19), {}),
        (316, "Bullseye", "Bullseye", (126, 17), {}),
        # The side cave behind the canopy.
        (317, "Collectible", "Collectible", (146, 13), {}),
    ]


OBJECTS += pickups()
