// The shipped levels' own pictures, as their texture tables name them: four backgrounds of
// 2048 x 1024 whose sky hides whatever is behind it and whose silhouettes reach the picture's foot
// (so the layer behind never shows under them), each level dressed in its own accent colour, and
// a tileset whose every cell the maps place is drawn.
#include "foundation/Parser.h"
#include "graphics/ImageDecoder.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string SourcePath(const std::string& dataPath) {
    return std::string(QUELLON_SOURCE_DIR) + "/" + dataPath;
}

// The picture a level's table names, decoded; empty when the table or the file lacks it.
DecodedImage Picture(int level, const std::string& name) {
    DecodedImage image;
    const Json::Value table =
        Parser::ParseFile(SourcePath("data/load/textures_level" + std::to_string(level) + ".json"));
    for (const Json::Value& pair : table["Textures"]["Texture"]) {
        if (pair[0].asString() != name)
            continue;
        std::ifstream file;
        platform::OpenFile(file, SourcePath(pair[1].asString()), std::ios::in | std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        DecodeImage(bytes.str(), image);
    }
    return image;
}

const unsigned char* PixelOf(const DecodedImage& image, int x, int y) {
    return &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
}

bool Holds(const DecodedImage& image, unsigned colour) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = PixelOf(image, x, y);
            if (p[3] == 255 && static_cast<unsigned>((p[0] << 16) | (p[1] << 8) | p[2]) == colour)
                return true;
        }
    return false;
}

TEST(LevelPicturesTest, EachLevelHasFourFullBackgroundsInItsOwnAccent) {
    struct Case {
        int level;
        const char* picture;
        unsigned accent;
    };
    // The accent of each level, looked for in the picture where it leads.
    const Case cases[] = {
        {1, "bg_near", 0x2f6b3a}, // dusk green
        {2, "bg_mid", 0x2ec4d6},  // blue-green: cyan crests on green hills
        {3, "bg_far", 0x2ec4d6},  // steel works with mana lights
        {4, "bg_sky", 0xf28c28},  // sunset orange
        {5, "bg_sky", 0x6e3b8f},  // night purple
        {6, "bg_near", 0xc0392b}, // machine red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Level" + std::to_string(c.level));
        for (const char* name : {"bg_sky", "bg_far", "bg_mid", "bg_near"}) {
            SCOPED_TRACE(name);
            const DecodedImage image = Picture(c.level, name);
            ASSERT_EQ(image.width, 2048);
            ASSERT_EQ(image.height, 1024);
            const bool sky = std::string(name) == "bg_sky";
            int holes = 0;
            for (int x = 0; x < image.width; ++x)
                for (int y = sky ? 0 : image.height - 1; y < image.height; ++y)
                    holes += PixelOf(image, x, y)[3] != 255;
            EXPECT_EQ(holes, 0) << (sky ? "the sky lets through" : "the foot has gaps");
        }
        EXPECT_TRUE(Holds(Picture(c.level, c.picture), c.accent)) << c.picture << " lacks its accent";
    }
}

// Whether cell `id` of a 16 x 8 sheet of 64-pixel cells holds any opaque pixel.
bool CellDrawn(const DecodedImage& sheet, int id) {
    const int left = id % 16 * 64, top = id / 16 * 64;
    for (int y = top; y < top + 64; ++y)
        for (int x = left; x < left + 64; ++x)
            if (PixelOf(sheet, x, y)[3] != 0)
                return true;
    return false;
}

TEST(LevelPicturesTest, EachLevelTilesetDrawsEveryTileTheMapsPlaceAndLeavesCellZeroEmpty) {
    // The ids the map generator gives: ground, spikes, barriers, rails, metal by their neighbours.
    // Ground with ground on all four sides (31) is the fill alone, so it stays transparent.
    std::vector<int> placed;
    for (const auto& [first, count] : {std::pair{16, 15}, {32, 4}, {48, 4}, {64, 4}, {80, 16}})
        for (int id = first; id < first + count; ++id)
            placed.push_back(id);
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        const DecodedImage sheet = Picture(level, "tileset");
        ASSERT_EQ(sheet.width, 1024);
        ASSERT_EQ(sheet.height, 512);
        EXPECT_FALSE(CellDrawn(sheet, 0));
        EXPECT_FALSE(CellDrawn(sheet, 31));
        for (const int id : placed)
            EXPECT_TRUE(CellDrawn(sheet, id)) << "tile " << id << " is empty";
        const DecodedImage fill = Picture(level, "tile_fill");
        EXPECT_EQ(fill.width, 256);
        EXPECT_EQ(fill.height, 256);
    }
}

} // namespace
