// Tile maps (data/tilemaps/, once there are any): the grids match "rows" and "cols", the cell
// size is given and every collision value is one the collision code knows.
#include "DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace datacheck {
namespace {

void CheckGrid(DataSet& data, const std::string& file, const Json::Value& map, const char* name,
               unsigned rows, unsigned cols, unsigned maxValue) {
    const Json::Value& grid = map[name];
    if (!grid.isArray() || grid.size() != rows) {
        data.Fail(file, name, "needs " + std::to_string(rows) + " rows of numbers");
        return;
    }
    for (Json::ArrayIndex r = 0; r < rows; ++r) {
        std::istringstream line(grid[r].asString());
        unsigned count = 0;
        for (long value; line >> value; ++count)
            if (value < 0 || value > static_cast<long>(maxValue)) {
                data.Fail(file, Index(name, r),
                          std::to_string(value) + " in column " + std::to_string(count + 1) +
                              " is out of range");
                break;
            }
        if (!line.eof() || count != cols)
            data.Fail(file, Index(name, r),
                      "needs " + std::to_string(cols) + " whitespace-separated numbers");
    }
}

void CheckTileMap(DataSet& data, const std::string& file) {
    const Json::Value* map = data.Read(file);
    if (!map)
        return;
    for (const char* size : {"rows", "cols", "cell_with", "cell_height"})
        if (!(*map)[size].isUInt() || (*map)[size].asUInt() == 0) {
            data.Fail(file, size, "missing, or not a whole number of at least 1");
            return;
        }
    const unsigned rows = (*map)["rows"].asUInt();
    const unsigned cols = (*map)["cols"].asUInt();
    // Cell ids of the tileset sheet (180 is an id that is never drawn); collision values 0 to 5.
    CheckGrid(data, file, *map, "tile_ids", rows, cols, 180);
    CheckGrid(data, file, *map, "tile_cols", rows, cols, 5);
}

} // namespace

void CheckTileMaps(DataSet& data) {
    std::error_code error;
    if (!std::filesystem::is_directory("data/tilemaps", error))
        return;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("data/tilemaps", error))
        if (entry.path().extension() == ".json")
            files.push_back("data\\tilemaps\\" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        CheckTileMap(data, file);
}

} // namespace datacheck
