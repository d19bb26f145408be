#!/usr/bin/python3
"""Writes the level scenes under data/scenes/ from their descriptions in tools/data/levels/.

A description (tools/data/levels/<level>.py) names its text map (MAP) and lists its objects
(OBJECTS) in scene order: (id, archetype, name, place, properties). A place is a cell
(column, row from the bottom) of the map, turned into the cell's centre in world units, or None
for an object the scene does not place. Properties are the scene's records by class name
("class NextLevelLoader": {...}); ids are given, not counted, so a shipped level's ids stay.
A module without MAP is a part that a level's description imports (its own objects block)."""
import glob
import importlib.util
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_maps  # noqa: E402
import pixelart  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# The descriptions share their cell geometry (levels/grid.py).
sys.path.insert(0, os.path.join(HERE, "levels"))


def cell_centre(columns, rows, cell):
    column, row = cell
    point = [(column + 0.5) * gen_maps.CELL - columns * gen_maps.CELL / 2,
             (row + 0.5) * gen_maps.CELL - rows * gen_maps.CELL / 2]
    return [int(value) if value == int(value) else value for value in point]


def scene_object(columns, rows, record):
    ident, archetype, name, place, properties = record
    out = {"CogPath": {"name": name, "id": ident}}
    if place is not None:
        out["class TransformComponent"] = {"Transform": {"translation": cell_centre(columns, rows, place)}}
    for key, value in properties.items():
        if key == "class TransformComponent" and key in out:
            # A placed object's own transform keys (its scale) join the cell's translation.
            out[key]["Transform"].update(value["Transform"])
        else:
            out[key] = value
    return {"archetype": archetype, "properties": out}


def load(path):
    spec = importlib.util.spec_from_file_location(os.path.splitext(os.path.basename(path))[0], path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def write(path):
    level = load(path)
    if not hasattr(level, "MAP"):
        return  # a part of another level's description, imported by it
    lines = gen_maps.read_map(os.path.join(HERE, "maps", level.MAP + ".txt"))
    rows, columns = len(lines), len(lines[0])
    ids = [record[0] for record in level.OBJECTS]
    if len(ids) != len(set(ids)):
        raise SystemExit(f"{path}: an id is given twice")
    scene = {"objects": [scene_object(columns, rows, record) for record in level.OBJECTS]}
    name = os.path.splitext(os.path.basename(path))[0]
    pixelart.write_json(f"scenes/{name}.json", scene)
    print(f"scenes/{name}.json: {len(ids)} objects")


def main():
    for path in sorted(glob.glob(os.path.join(HERE, "levels", "*.py"))):
        write(path)


if __name__ == "__main__":
    main()
