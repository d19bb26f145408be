"""Level3 "Prison works" on tools/data/maps/level3.txt: the upper hall (floor top row 53) with its
door and the trapdoor's pit down to the corridor under it, the colour room and the walkway (floor
top row 47) to the prison over the shaft (columns 112-128, down to the floor top row 3), the side
hall off the shaft's bottom (129-145, rows 3-6), the corridor past the barriers and the lower works
(floor top row 9) to the exit at the right edge.

Places are map cells (column, row from the bottom). The prison block (the rock and the scene, the
prison, the pipes, the machine's picture, the side hall's doors) comes from level3_prison.py."""
import level3_prison
from grid import CAMERAS, Grid, ref

MAP = "level3"
COLUMNS, ROWS = 180, 60

GRID = Grid(COLUMNS, ROWS)
x_of, top_of, standing, path = GRID.x_of, GRID.top_of, GRID.standing, GRID.path


OBJECTS = [
    # The hero drops in at column 2, inside the gate, and walks in to the trigger.
    (1, "red_davide", "red_davide", (2, 54), {}),
    # Before the cameras: a parallax camera reads the map's height when it starts.
    (2, "TileMap", "TileMap", None, {"class TileMapComponent": {"tilemap_file": "data\\tilemaps\\level3.json"}}),
] + [(3 + i, name, name, None, {}) for i, name in enumerate(CAMERAS)] + [
    # At the right edge, on the lower works' floor that runs out of the map.
    (13, "NextLevelLoader", "NextLevelLoader", None,
     dict(standing(177, 9, 128), **{"class NextLevelLoader": {"next_level": 4}})),
    (14, "entrance_gate", "entrance_gate", None, standing(1, 53, 192)),
    (15, "LevelStarting", "LevelStarting", None,
     dict(standing(6, 53, 192), **{"class LevelStartComponent": {"collidable_object": {"name": "entrance_gate", "id": 14}}})),
    # Checkpoint 1 in the upper hall, 2 on the walkway before the prison, 3 in the lower works.
    (16, "checkpoint", "checkpoint_1", None, standing(30, 53, 128)),
    (17, "checkpoint", "checkpoint_2", None, standing(102, 47, 128)),
    (18, "checkpoint", "checkpoint_3", None, standing(155, 9, 128)),
    # On the lower works' roof, in the sniper's sight: up the ledge at the exit's end.
    (19, "Collectible", "Collectible", (170, 15), {}),
    # 1 over the upper hall's shelf, 2 in the gallery under the colour room, 3 and 4 high in the
    # lower works.
    (20, "Bullseye", "Bullseye", (20, 57), {}),
    (21, "Bullseye", "Bullseye", (72, 43), {}),
    (22, "Bullseye", "Bullseye", (158, 22), {}),
    (23, "Bullseye", "Bullseye", (172, 21), {}),
]


def upper_hall():
    """Past checkpoint 1: the patroler (its 3-node path over columns 38-46, facing the hero coming
    in), the switch at 48 that opens the door at 51 for 4 s (the door closes the hall under its
    lintel), then the stay-open switch at 54 whose trapdoor, over the pit at 56-59, is the only way
    on: down into the corridor under the hall. Ids 30-39."""
    patroler = standing(42, 53, 112)
    patroler["class PatrolerBehaviorComponent"] = {"path_object": ref("patroler_path", 30), "looking_right": False}
    height = top_of(53) + 56
    return [
        (30, "path", "patroler_path", None, path([(x_of(c), height) for c in (38, 42, 46)])),
        (31, "enemy_patroler", "enemy_patroler", None, patroler),
        (32, "switch", "switch", None, dict(standing(48, 53, 64), **{"class SwitchComponent": {
            "Door to open": ref("door", 33), "Opening_time": 1.0, "Time before it closes": 4.0,
            "Time of 1 direction": 1.0}})),
        (33, "door", "door", None, standing(51, 53, 256)),
        (34, "switch", "switch", None, dict(standing(54, 53, 64), **{"class SwitchComponent": {
            "Door to open": ref("trampilla", 35), "stay_opened": True, "Opening_time": 1.0,
            "Time of 1 direction": 1.0}})),
        # In the pit's top row, across its four cells.
        (35, "trampilla", "trampilla", None,
         {"class TransformComponent": {"Transform": {"translation": [x_of(57) + 32, top_of(53) - 32]}}}),
    ]


def colour_room():
    """The colour-switch room: the hints on the wall at its entrance show the order (orange, red,
    blue, green), the switches lie on the floor in another (blue, orange, red, green), so the
    first is jumped over; solved, the door at 98 opens onto the walkway. The shield-bearer walks
    the gallery under the room, reached through the hole at 91-92. Ids 40-51."""
    switches = [(41, 74), (42, 80), (43, 70), (44, 86)]  # switch_1 ... switch_4 and their columns
    objects = [(40, "color_switch_manager", "color_switch_manager", (80, 55), {"class ColorSwitchManagerComponent": dict(
        {"door": ref("door", 49), "open_time": 1.0},
        **{f"switch_{n + 1}": ref("color_switch", ident) for n, (ident, _) in enumerate(switches)})})]
    objects += [(ident, "color_switch", "color_switch", None, standing(column, 47, 16)) for ident, column in switches]
    objects += [(45 + n, "color_switch_hint", "color_switch_hint", (63 + n, 48),
                 {"class ColorSwitchHintComponent": {"switch_number": n + 1}}) for n in range(4)]
    shield = standing(88, 40, 128)
    shield["class ShieldBehaviorComponent"] = {"path_object": ref("shield_path", 50)}
    objects += [
        (49, "door", "door", None, standing(98, 47, 256)),
        (50, "path", "shield_path", None, path([(x_of(c), top_of(40) + 64) for c in (74, 90)])),
        (51, "enemy_shield", "enemy_shield", None, shield),
    ]
    return objects


def lower_works():
    """After the scene: the dash arrow on the first step up the shaft's right wall, the barriers
    hanging in the corridor (the hero walks under them) and the sniper on the lower works' metal
    roof, facing the upper gallery with the bullseyes and the collectible; the roof hides the
    trench under it, where the way runs to the exit. Ids 60-79."""
    sniper = standing(153, 15, 112)
    sniper["class PatrolerBehaviorComponent"] = {"is a sniper": True, "looking_right": True, "is_able_to_flip": False}
    return [
        (60, "item_unlocker", "item_unlocker", (126, 5), {
            "class ItemUnlockerComponent": {"item_to_unlock": "dash_arrow",
                                            "explanation_object": ref("control_explain", 61)},
            "class GlowRenderableComponent": {"texture_name": "item_unlocker_dash",
                                              "glow_texture": "item_unlocker_dash_glow"}}),
        (61, "control_explain", "control_explain", (124, 9), {"class ControlExplainComponent": {"what_to_explain": "explain_dash"}}),
        (70, "enemy_patroler", "enemy_patroler", None, sniper),
    ]


def dressing():
    """The works' life: three flickering lamps under the upper hall's ceiling, two gears in front,
    fans turning on the walls (a "gear" showing "fan"), steam rising from vents in the trench, and
    the lights of the lamps, the colour room, the prison and the machine. Ids 300 and up."""
    objects = []
    for i, column in enumerate((12, 27, 45)):
        objects.append((300 + i, "flicker_lamp", f"flicker_lamp_{i + 1}", (column, 58), {}))
    for i, cell in enumerate([(21, 54), (60, 55)]):
        objects.append((310 + i, "gear", f"gear_{i + 1}", cell, {}))
    for i, (cell, speed) in enumerate([((8, 56), 90), ((35, 56), -120), ((86, 55), 80), ((136, 14), -100)]):
        objects.append((320 + i, "gear", f"fan_{i + 1}", cell, {
            "class RenderableComponent": {"texture_name": "fan", "layer_name": "ObjectsLayer"},
            "class ForegroundRotatingGear": {"gear_speed": speed},
            "class TransformComponent": {"Transform": {"scale": [64, 64]}}}))
    for i, column in enumerate((158, 164, 170)):
        objects.append((330 + i, "particle_prop", f"steam_vent_{i + 1}", None, {
            "class TransformComponent": {"Transform": {"translation": [x_of(column), top_of(9) + 96]}},
            "class ParticleEditableComponent": {
                "lifetime_min": 1.2, "lifetime_max": 2.0,
                "emit_rate_per_second_min": 6, "emit_rate_per_second_max": 9,
                "scale_start_min": [14, 14], "scale_start_max": [22, 22],
                "scale_end_min": [30, 30], "scale_end_max": [40, 40],
                "direction_start_min": 80, "direction_start_max": 100,
                "direction_end_min": 75, "direction_end_max": 105,
                "velocity_start_min": 40, "velocity_start_max": 70,
                "velocity_end_min": 10, "velocity_end_max": 20,
                "color_start_min": {"r": 200, "g": 210, "b": 220, "a": 0},
                "color_start_max": {"r": 220, "g": 230, "b": 240, "a": 0},
                "color_mid_max": {"r": 230, "g": 238, "b": 245, "a": 150},
                "color_end_min": {"r": 200, "g": 210, "b": 220, "a": 0},
                "color_end_max": {"r": 220, "g": 230, "b": 240, "a": 0}}}))
    lights = [((12, 56), (255, 214, 160), 448), ((27, 56), (255, 214, 160), 448), ((45, 56), (255, 214, 160), 448),
              ((72, 52), (166, 240, 255), 640), ((88, 52), (166, 240, 255), 640), ((104, 50), (166, 240, 255), 512),
              ((118, 50), (46, 196, 214), 768), ((120, 8), (46, 196, 214), 896), ((162, 11), (255, 214, 160), 640),
              ((172, 20), (255, 214, 160), 640)]
    for i, (cell, (r, g, b), size) in enumerate(lights):
        objects.append((350 + i, "Light", f"light_{i + 1}", cell, {
            "class TransformComponent": {"Transform": {"scale": [size, size]}},
            "class RenderableComponent": {"layer_name": "LightsLayer", "color": {"r": r, "g": g, "b": b, "a": 255}}}))
    return objects


OBJECTS += upper_hall() + colour_room() + lower_works() + dressing()
OBJECTS += level3_prison.OBJECTS
