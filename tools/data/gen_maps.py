#!/usr/bin/python3
"""Turns the text maps under tools/data/maps/ into the tile-map files under data/tilemaps/.

A text map holds one character per cell, the top row first:
    "." empty  "#" ground  "^" deadly  "=" dash barrier  "~" rail  "%" metal
Letters mark places: they are empty cells, printed with their cell (column, row from the bottom)
and world coordinates for the scenes.

Tile ids come from one table of the 16 x 8 tileset's layout (id = sheet row * 16 + column, cell 0
empty, ids below 128), which the tileset art follows. Each kind's id depends on which of its
neighbours are of the same kind (cells past the map's edge count as the same kind)."""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixelart  # noqa: E402

CELL = 64

# Character -> collision value.
COLLISION = {".": 0, "#": 1, "^": 2, "=": 3, "~": 4, "%": 5}

# Neighbour bits of the autotiling masks.
NORTH, EAST, SOUTH, WEST = 1, 2, 4, 8

# The tileset's layout: for each kind, its first id and the neighbour bits its variants follow.
# Ground and metal have all 16 variants of the four neighbours; spikes and rails end left and
# right (4 variants: single, left end, right end, middle); barriers end at top and bottom.
# Sheet row 0 (ids 1-15) and rows 6-7 (ids 96-127) hold dressing, not placed by maps.
TILESET = {
    "#": (16, (NORTH, EAST, SOUTH, WEST)),
    "^": (32, (WEST, EAST)),
    "=": (48, (NORTH, SOUTH)),
    "~": (64, (WEST, EAST)),
    "%": (80, (NORTH, EAST, SOUTH, WEST)),
}
STEPS = {NORTH: (0, -1), EAST: (1, 0), SOUTH: (0, 1), WEST: (-1, 0)}


def read_lines(path):
    with open(path, encoding="utf-8") as source:
        lines = [line.rstrip("\n") for line in source if line.strip()]
    width = max(len(line) for line in lines)
    return [line.ljust(width, ".") for line in lines]


def read_map(path):
    """A map "name.txt" continues to the right with the parts in a folder "name/", in file-name order,
    so that rooms can be drawn apart; each part has the map's rows. The map is centred on the world's
    origin, so a map with parts begins with as many columns of its own first column's kind (rock) as
    the parts add: the cells of "name.txt" keep their places."""
    lines = read_lines(path)
    for part in sorted(glob.glob(os.path.join(os.path.splitext(path)[0], "*.txt"))):
        more = read_lines(part)
        if len(more) != len(lines):
            raise SystemExit(f"{part}: {len(more)} rows, the map has {len(lines)}")
        lines = [line[0] * len(extra) + line + extra for line, extra in zip(lines, more)]
    return lines


def tile_id(lines, x, y):
    kind = lines[y][x]
    if kind not in TILESET:
        return 0
    first, bits = TILESET[kind]
    variant = 0
    for index, bit in enumerate(bits):
        dx, dy = STEPS[bit]
        nx, ny = x + dx, y + dy
        outside = not (0 <= ny < len(lines) and 0 <= nx < len(lines[0]))
        if outside or lines[ny][nx] == kind:
            variant |= 1 << index
    return first + variant


def row_string(values, width):
    # Right-aligned like the game's own writer; every value here stays below the field width.
    return "".join(str(value).rjust(width) for value in values)


def convert(path):
    name = os.path.splitext(os.path.basename(path))[0]
    lines = read_map(path)
    rows, cols = len(lines), len(lines[0])
    ids, collisions, places = [], [], []
    for y, line in enumerate(lines):
        ids.append(row_string([tile_id(lines, x, y) for x in range(cols)], 5))
        collisions.append(row_string([COLLISION.get(c, 0) for c in line], 2))
        for x, char in enumerate(line):
            if char.isalpha():
                row = rows - 1 - y
                world = ((x + 0.5) * CELL - cols * CELL / 2, (row + 0.5) * CELL - rows * CELL / 2)
                places.append((char, x, row, world))
    unknown = sorted({c for line in lines for c in line if c not in COLLISION and not c.isalpha()})
    if unknown:
        raise SystemExit(f"{path}: unknown characters {unknown}")
    table = {
        "rows": rows,
        "cols": cols,
        "cell_with": CELL,
        "cell_height": CELL,
        "load_reversed": "yeeah, reversed tilemap",
        "tile_ids": ids,
        "tile_cols": collisions,
    }
    pixelart.write_json(f"tilemaps/{name}.json", table)
    print(f"tilemaps/{name}.json: {cols} x {rows}")
    for char, x, row, (wx, wy) in places:
        print(f"  {char}: cell ({x}, {row}), world ({wx:g}, {wy:g})")


def main():
    for path in sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)), "maps", "*.txt"))):
        convert(path)


if __name__ == "__main__":
    main()
