#!/usr/bin/python3
"""Draws every texture of the game and writes the texture tables that list them.

Each table below is a manifest: texture name, group folder (data/textures/<group>/) and the
drawing that makes it. The PNGs and the tables are written from it, so a table never names a
picture that was not drawn, and a sheet's grid comes from the code that drew the sheet. Tables
without a manifest here are left as they are."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import ability_tree, ambient_life, arrow_menu, backgrounds, cinematics, crawlers, doors, effects, enemies, forest, hero, hud, intro, level_objects, loading, menus, pickups, platforms, props, puzzle, sandbox, story, tiles, traffic, works  # noqa: E402
from art import city_checkpoint  # noqa: E402
from pixelart import Texture, write_texture_table  # noqa: E402


def body_textures():
    """The bodies' archetypes ("Box", "Ball", "Block", "Ledge", "GhostVolume", "TileBox"): they
    can be made in any state, so their pictures are in the main table."""
    return [
        Texture("crate", "props", props.crate()),
        Texture("crate_metal", "props", props.crate_metal()),
        Texture("ball", "props", props.ball()),
        Texture("stone_block", "props", props.stone_block()),
        Texture("ledge", "props", props.ledge()),
        Texture("ghost_volume", "sandbox", sandbox.ghost_volume()),
    ]


def main_table():
    """"data\\load\\textures.json": loaded once per run and never unloaded."""
    return [
        Texture("cursor", "common", hud.cursor()),
        Texture("torch_flame", "props", props.torch_flame()),
        Texture("waterfall", "props", forest.waterfall()),
        Texture("fx_dot", "fx", effects.dot()),
        Texture("fx_spark", "fx", effects.spark()),
        Texture("fx_mote", "fx", effects.mote()),
        Texture("fx_leaf", "fx", effects.leaf()),
        Texture("mana_crystal", "level", level_objects.mana_crystal()),
        Texture("mana_crystal_glow", "level", level_objects.mana_crystal_glow()),
        Texture("bullet", "level", level_objects.bullet()),
        Texture("bullet_glow", "level", level_objects.bullet_glow()),
        # The ambient props: their archetypes bind in every state.
        Texture("cloud_1", "props", props.cloud()),
        Texture("gear", "props", props.gear()),
        Texture("lamp", "props", props.lamp()),
        Texture("floating_rock", "props", props.floating_rock()),
        Texture("ship", "props", props.ship()),
        Texture("grass_tuft", "props", props.grass_tuft()),
        Texture("capsule_rail", "props", props.capsule_rail()),
        Texture("energy_capsule", "props", props.energy_capsule()),
        Texture("bug", "props", props.bug()),
        # Ambient life: seeds and insects are made in every level.
        Texture("dandelion", "props", ambient_life.dandelion()),
        Texture("dandelion_idle", "props", ambient_life.dandelion_idle()),
        Texture("dandelion_impulse", "props", ambient_life.dandelion_impulse()),
        Texture("DandelionGlow", "props", ambient_life.dandelion_glow()),
        Texture("DandelionGlowImpulse", "props", ambient_life.dandelion_glow_impulse()),
        Texture("insect_screen", "props", ambient_life.insect_screen()),
        Texture("insect_level", "props", ambient_life.insect_level()),
        # The hero's death and the checkpoints: any level may hold them.
        Texture("fx_flash_disc", "fx", effects.flash_disc()),
        Texture("checkpoint", "level", level_objects.checkpoint()),
        Texture("checkpoint_glow", "level", level_objects.checkpoint_glow()),
        Texture("checkpoint_raise", "level", level_objects.checkpoint_raise()),
        # Doors and switches: levels 3, 4 and 6 and the sandbox.
        Texture("door_frame", "level", doors.door_frame()),
        Texture("door_half", "level", doors.door_half()),
        Texture("door_half_glow", "level", doors.door_half_glow()),
        Texture("door_city", "level", doors.door_city()),
        Texture("switch", "level", doors.switch()),
        Texture("switch_glow", "level", doors.switch_glow()),
        Texture("switch_back", "level", doors.switch_back()),
        Texture("switch_city", "level", doors.switch_city()),
        Texture("switch_gear", "level", doors.switch_gear()),
        # The bow's arrows and the mana bar: every level shoots.
        Texture("splinter", "fx", effects.splinter()),
        Texture("Wall_Particle", "fx", effects.wall_particle()),
        Texture("mana_bar_fill", "hud", hud.mana_bar_fill()),
        Texture("mana_bar_back", "hud", hud.mana_bar_back()),
        Texture("mana_bar_marker", "hud", hud.mana_bar_marker()),
        # The background traffic: ships, the machine they visit and the trains, in every level
        # and in the menu.
        Texture("energy_tank", "level", traffic.energy_tank()),
        Texture("bg_energy_machine", "level", traffic.bg_energy_machine()),
        Texture("train", "level", traffic.train()),
        Texture("torture_machine", "level", traffic.torture_machine()),
        Texture("energy_bar_back", "hud", traffic.energy_bar_back()),
        Texture("energy_bar_fill", "hud", traffic.energy_bar_fill()),
        # The game's logo: struck in the intro, shown again on the main menu.
        Texture("quellon_logo", "intro", intro.quellon_logo()),
        Texture("quellon_logo_glow", "intro", intro.quellon_logo_glow()),
        # The hero's glow in the story: the story's archetype binds it in every state.
        Texture("story_glow", "story", story.story_glow()),
    ] + [Texture(name, "level", traffic.ship_transport(w, h)) for name, w, h in traffic.SHIPS
         ] + [Texture(name + "_glow", "level", traffic.ship_transport_glow(w, h)) for name, w, h in traffic.SHIPS
         ] + [Texture("map_level%d_%s" % (level, state), "level", level_objects.map_sign(level, state == "on"))
         for level in (4, 5) for state in ("on", "off")
         ] + [
        Texture("Fluid_%s%s" % (sheet, kind), "props", props.fluid_pipe(kind, sheet))
        for kind in ("1", "2") for sheet in ("Down", "Up", "Flow")
    ] + [Texture(name, "hero", drawn) for name, drawn in hero.textures()] + body_textures() + [
        Texture(name, "level", drawn) for name, drawn in ability_tree.textures()
    ] + [Texture(name, "hero", drawn) for name, drawn in hero.extra_player_textures()] + [
        Texture("sound_bar_" + part, "hud", hud.sound_bar(part)) for part in ("back", "fill", "front")
    ] + [Texture(name, "menus", picture) for name, picture in menus.textures()] + [
        Texture(name, "menu", picture) for name, picture in menus.screen_textures()] + [
        Texture(name, "hud" if name.startswith("life_bar") else "enemies", drawn)
        for name, drawn in enemies.textures()
    ] + [Texture(name, "enemies", drawn) for name, drawn in enemies.drone_textures()] + [Texture(name, "level", picture) for name, picture in platforms.textures()
         ] + [Texture(name, "hud", drawn) for name, drawn in arrow_menu.textures()
              ] + [Texture(name, "level", drawn) for name, drawn in cinematics.textures()
                   ] + [Texture(name, "level", picture) for name, picture in pickups.textures()
                        ] + [Texture(name, "enemies", drawn) for name, drawn in crawlers.textures()
                        ] + [Texture(name, "level", picture) for name, picture in puzzle.textures()
                        ] + [Texture(name, "level", picture) for name, picture in city_checkpoint.textures()]


def sandbox_table():
    """The developers' sandbox ("Level7")."""
    return [Texture(name, "sandbox", picture) for name, picture in backgrounds.layers("sandbox")] + [
        Texture("fg_ferns", "props", props.ferns()),
        Texture("test_card", "sandbox", sandbox.test_card()),
        Texture("hud_panel", "hud", hud.panel()),
        Texture("fx_glow_orb", "fx", effects.glow_orb()),
        Texture("tileset", "tiles", tiles.tileset()),
        Texture("tile_fill", "tiles", tiles.fill()),
        Texture("Transport_menu", "props", ambient_life.transport_menu()),
    ]


def level1_table():
    """"Level1", the forest edge."""
    return [Texture(name, "level1", picture) for name, picture in backgrounds.layers("level1")] + [
        Texture("tileset", "tiles", tiles.tileset()),
        Texture("tile_fill", "tiles", tiles.fill()),
    ]


def level2_table():
    """"Level2", the deep forest."""
    return [Texture(name, "level2", picture) for name, picture in backgrounds.layers("level2")] + [
        Texture("tileset", "tiles", tiles.tileset()),
        Texture("tile_fill", "tiles", tiles.fill()),
        Texture("tunnel_rock", "level2", forest.tunnel_rock()),
    ]


def level3_table():
    """"Level3", the prison works."""
    return [Texture(name, "level3", picture) for name, picture in backgrounds.layers("level3")] + [
        Texture("tileset", "level3", tiles.tileset("level3")),
        Texture("tile_fill", "level3", tiles.fill(theme="level3")),
    ] + [
        Texture("fan", "level3", works.fan()),
    ]


def level4_table():
    """"Level4", the city outskirts."""
    return [Texture(name, "level4", picture) for name, picture in backgrounds.layers("level4")] + [
        Texture("tileset", "level4", tiles.tileset("level4")),
        Texture("tile_fill", "level4", tiles.fill(theme="level4")),
    ]


def level5_table():
    """"Level5", the city heart."""
    return [Texture(name, "level5", picture) for name, picture in backgrounds.layers("level5")] + [
        Texture("tileset", "level5", tiles.tileset("level5")),
        Texture("tile_fill", "level5", tiles.fill(theme="level5")),
        # The menu ships cross the city heart's sky too.
        Texture("Transport_menu", "props", ambient_life.transport_menu()),
    ]


def level6_table():
    """"Level6", the final machine."""
    return [Texture(name, "level6", picture) for name, picture in backgrounds.layers("level6")] + [
        Texture("tileset", "level6", tiles.tileset("level6")),
        Texture("tile_fill", "level6", tiles.fill(theme="level6")),
    ]


def loading_table():
    """The loading screen's own list ("loading_screen_data_file"): kept over every state."""
    return [
        Texture("loading_bg", "loading", loading.background()),
        Texture("loading_spinner", "loading", loading.spinner()),
    ]


# Animations that keep each sprite's own picture: every "<arrow>_icon_menu" has the same grid.
MAIN_ANIMATIONS = [
    {"name": "arrow_menu_highlight", "rows": 1, "cols": 2, "frames": 2, "time_array": [0.1], "texturemap": ""},
] + pickups.ANIMATIONS + hero.extra_player_animations()


def intro_table():
    """The intro's logos, prompts and arrow ("Level15")."""
    return [
        Texture("Logo_Tarvesh", "intro", intro.tarvesh()),
        Texture("Yondrel_LOGO", "intro", intro.yondrel()),
        Texture("All_Handmade_from_scratch", "intro", intro.all_handmade()),
        Texture("PressSpace_UnHighlighted", "intro", intro.prompt("Space", False)),
        Texture("PressSpace_Highlighted", "intro", intro.prompt("Space", True)),
        Texture("PressStart_UnHighlighted", "intro", intro.prompt("Start", False)),
        Texture("PressStart_Highlighted", "intro", intro.prompt("Start", True)),
        Texture("quellon_intro_arrow", "intro", intro.arrow()),
    ]


def story_table():
    """The story ("Level18"): its two pictures and the closing sign, each with its glow."""
    return [Texture(name, "story", picture) for name, picture in story.textures()]


def menu_table():
    """The main menu ("Level16"): the chosen slots' plates, the ships behind it and the arrow the
    logo takes."""
    return [Texture(name, "menu", picture) for name, picture in menus.menu_textures()] + [
        Texture("Transport_menu", "props", ambient_life.transport_menu()),
        Texture("quellon_intro_arrow", "intro", intro.arrow()),
    ]


TABLES = [
    ("load/textures.json", False, main_table),
    ("load/textures_sandbox.json", True, sandbox_table),
    ("load/textures_level1.json", True, level1_table),
    ("load/textures_level2.json", True, level2_table),
    ("load/textures_level3.json", True, level3_table),
    ("load/textures_level4.json", True, level4_table),
    ("load/textures_level5.json", True, level5_table),
    ("load/textures_level6.json", True, level6_table),
    ("load/textures_loading.json", False, loading_table),
    ("load/textures_intro.json", True, intro_table),
    ("load/textures_story.json", True, story_table),
    ("load/textures_menu.json", True, menu_table),
]


def main():
    for relative_path, unload_all, manifest in TABLES:
        extra = MAIN_ANIMATIONS if manifest is main_table else []
        path = write_texture_table(relative_path, unload_all, manifest(), extra)
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
