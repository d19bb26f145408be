"""The cell geometry the level descriptions share: a map of columns x rows cells of 64 units,
centred on the origin, rows counted from the bottom. A module without MAP: gen_scenes skips it."""

CELL = 64

# Every level scene holds these, in this order, after "TileMap".
CAMERAS = ["MainCamera", "HUDCamera", "ArrowMenuCamera", "SkyCamera", "FarBGCamera", "MidBGCamera",
           "NearBGCamera", "FrontBGCamera", "FarFGCamera", "NearFGCamera"]


def whole(value):
    """An integral number as an int, so the scenes read 64 rather than 64.0."""
    return int(value) if value == int(value) else value


def ref(name, ident):
    """A scene reference to another object."""
    return {"name": name, "id": ident}


class Grid:
    def __init__(self, columns, rows):
        self.columns, self.rows = columns, rows

    def x_of(self, column):
        """The centre of the column's cells."""
        return whole((column + 0.5) * CELL - self.columns * CELL / 2)

    def y_of(self, row):
        """The centre of the row's cells."""
        return whole((row + 0.5) * CELL - self.rows * CELL / 2)

    def top_of(self, row):
        """The bottom edge of the row: the top of the solid cells under it."""
        return whole(row * CELL - self.rows * CELL / 2)

    def at(self, x, y, **transform):
        """A transform record at the world point, with any further transform keys (a "scale")."""
        placed = {"translation": [whole(x), whole(y)]}
        placed.update(transform)
        return {"class TransformComponent": {"Transform": placed}}

    def standing(self, column, row, height, **transform):
        """An object of the height standing on the floor whose top is the row's bottom edge."""
        return self.at(self.x_of(column), self.top_of(row) + height / 2, **transform)

    def path(self, points, data=None):
        """A "path" through the world points; `data` gives each node its value for the path's user."""
        nodes = []
        for index, (x, y) in enumerate(points):
            node = self.at(x, y)
            if data:
                node["class PathNodeComponent"] = {"Data for the user of the node": data[index]}
            nodes.append({"archetype": "path_node", "properties": node})
        return dict(self.at(0, 0), **{"class PathComponent": {"nodes": nodes}})
