#!/usr/bin/python3
"""Writes the sound table data/load/sounds.json: every sound the game names, effects from
data/sounds/sfx/ (tools/data/gen_sfx.sh), music from data/sounds/music/ (tools/data/gen_music.py)."""
import pixelart

EFFECTS = [
    "walk", "walk_city", "jump", "jump_city", "Landing", "Landing_city",
    "BowCharge", "ShootArrow", "dash", "possess", "PlayerDie",
    "arrow_break", "hit_dirt", "hit_metal", "manaExplosion", "ExplosiveArrow",
    "Highlight", "Click",
    "levitate", "Pick", "enemy_death", "hit_enemy", "Charge_shoot", "Shoot", "shield_charge",
    "Take_checkpoint", "door_open", "door_city_open", "door_slam", "uncharge_dropper",
    "BullseyeHit", "bad_choice", "Glass_Break", "ShipEngine", "electroshock", "earthquake",
    "Insect_Fly", "pipe_flow",
]

MUSIC = ["BG1", "BG2", "BG3", "Menu"]


def main():
    sounds = [[name, "data\\sounds\\sfx\\" + name + ".wav"] for name in EFFECTS]
    sounds += [[name, "data\\sounds\\music\\" + name + ".ogg"] for name in MUSIC]
    pixelart.write_json("load/sounds.json", {"Sounds": sounds})


if __name__ == "__main__":
    main()
