// Reading and writing tile-map files: {"rows", "cols", "cell_with", "cell_height",
// "load_reversed", "tile_ids": [one string per row], "tile_cols": [...]}.
#include "physics/TileMapComponent.h"

#include "foundation/Log.h"
#include "foundation/Parser.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

constexpr const char* kLoadError = "ERROR TileMapComponent::LoadFromFile: ";
// Far above every level, far below what a resize can allocate.
constexpr int kMaxSide = 1 << 16;
// The side limit alone would let 65536 by 65536 through, over four thousand million cells; this
// one stops at 4194304, for example 2048 by 2048.
constexpr long long kMaxCells = 1LL << 22;

// Never drawn: written as empty.
constexpr std::uint32_t kHiddenTile = 180;

// The grid must already have its size. A short or missing string leaves the rest of its row at 0,
// numbers past the last column are ignored, and text that is not a number ends the row.
void ReadRows(const Json::Value& strings, int rows, int columns, bool reversed,
              TileMapComponent::Grid& grid) {
    for (int i = 0; i < rows; ++i) {
        std::istringstream numbers(strings[i].asString());
        // Reversed, the first string is the top row: of 3 strings, string 0 fills row 2.
        std::vector<std::uint32_t>& row = grid[static_cast<std::size_t>(reversed ? rows - 1 - i : i)];
        std::uint32_t value = 0;
        for (int column = 0; column < columns && numbers >> value; ++column)
            row[static_cast<std::size_t>(column)] = value;
    }
}

// Right-aligned in a field of the given width, always apart from the number before it.
void AppendNumber(std::string& text, std::uint32_t value, std::size_t width) {
    const std::string digits = std::to_string(value);
    // A number that fills its field would run into the one before it: at width 2, 4 and 12 become
    // " 4 12" and not " 412".
    if (digits.size() >= width && !text.empty())
        text += ' ';
    if (digits.size() < width)
        text.append(width - digits.size(), ' ');
    text += digits;
}

Json::Value WriteRows(const TileMapComponent::Grid& grid, std::size_t width, bool hideMarker) {
    Json::Value strings(Json::arrayValue);
    // Starts with the highest row, so the strings read from top to bottom as the level looks.
    for (auto row = grid.rbegin(); row != grid.rend(); ++row) {
        std::string text;
        for (std::uint32_t value : *row)
            AppendNumber(text, hideMarker && value == kHiddenTile ? 0 : value, width);
        strings.append(text);
    }
    return strings;
}

} // namespace

int TileMapComponent::LoadFromFile(const std::string& path) {
    if (path.empty())
        return 1;
    Json::Value value;
    try {
        // A parse error ends here, before any member has changed, so the map keeps its old
        // contents.
        value = Parser::ParseFile(path);
    } catch (const std::exception& error) {
        LogExceptionLine(error);
        return 1;
    }
    return LoadFromJson(value) ? 0 : 1;
}

bool TileMapComponent::LoadFromJson(const Json::Value& value) {
    try {
        // The values go into locals first. A wrong type or a refused size throws before the
        // members change and leaves the current map whole.
        const int newRows = value["rows"].asInt();
        const int newColumns = value["cols"].asInt();
        const float newWidth = value["cell_with"].asFloat();
        const float newHeight = value["cell_height"].asFloat();
        // Refused before the resize: a zero cell size divides by zero in every conversion.
        if (!(newWidth > 0.0f) || !(newHeight > 0.0f) || !std::isfinite(newWidth) ||
            !std::isfinite(newHeight))
            throw std::invalid_argument("\"cell_with\" and \"cell_height\" must be positive numbers.");
        // The cast comes before the product, which could overflow an int at the largest allowed
        // sides.
        if (newRows < 0 || newColumns < 0 || newRows > kMaxSide || newColumns > kMaxSide ||
            static_cast<long long>(newRows) * newColumns > kMaxCells)
            throw std::invalid_argument("\"rows\" and \"cols\" must lie between 0 and " +
                                        std::to_string(kMaxSide) + ".");
        // The cell size must be set before Resize, which multiplies it into the entity's scale,
        // and Resize must come before ReadRows, which writes into the sized rows.
        cellWidth = newWidth;
        cellHeight = newHeight;
        Resize(newRows, newColumns);
        // Only the presence of a value counts; even false means reversed.
        const bool reversed = !value["load_reversed"].isNull();
        ReadRows(value["tile_ids"], rows, columns, reversed, tileIds);
        ReadRows(value["tile_cols"], rows, columns, reversed, collisionTiles);
        return true;
    } catch (const std::exception& error) {
        LogExceptionLine(error, kLoadError);
        return false;
    }
}

Json::Value TileMapComponent::ToJson() const {
    Json::Value value(Json::objectValue);
    value["rows"] = rows;
    value["cols"] = columns;
    value["cell_with"] = static_cast<double>(cellWidth);
    value["cell_height"] = static_cast<double>(cellHeight);
    // Has to be there because WriteRows puts the top row first; without it the map would load
    // upside down.
    value["load_reversed"] = "yeeah, reversed tilemap";
    // Width 5 keeps ids of up to four digits in straight columns, width 2 does so for one-digit
    // collision values. Only the ids have the hidden tile replaced, and only in the text, not in
    // the grid.
    value["tile_ids"] = WriteRows(tileIds, 5, true);
    value["tile_cols"] = WriteRows(collisionTiles, 2, false);
    return value;
}

void TileMapComponent::SaveToFile(const std::string& path) const {
    Parser::SaveToFile(path, ToJson(), false);
}
