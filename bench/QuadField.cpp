/*
 * Builds the quads that a drawing case draws and puts their texture on disk. MakeQuadField fills a
 * QuadField with disc pixels, random centres and velocities, and stores the two paths;
 * WriteQuadTexture later writes to those paths, saving the same pixels that the raw GL references
 * upload from memory.
 */
#include "QuadField.h"

#include "platform/Files.h"
#include "platform/Random.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace bench {

namespace {

float RandomBetween(float low, float high) {
    return low +
           (high - low) * static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax);
}

// Alpha falls linearly to zero 16 pixels from the middle, and green falls with it. Pixel (15, 15)
// is 0.71 from the centre at 15.5, so alpha is 0.956 and it stores green 250, opacity 243. A
// corner is 21.9 away, where the clamp turns -0.37 into 0.
std::vector<unsigned char> SoftDisc() {
    std::vector<unsigned char> pixels(kQuadPixels * kQuadPixels * 4);
    const float centre = (kQuadPixels - 1) / 2.0f;
    for (int y = 0; y < kQuadPixels; ++y) {
        for (int x = 0; x < kQuadPixels; ++x) {
            const float distance = std::hypot(x - centre, y - centre) / (kQuadPixels / 2.0f);
            const float alpha = std::clamp(1.0f - distance, 0.0f, 1.0f);
            unsigned char* pixel = &pixels[static_cast<std::size_t>((y * kQuadPixels + x) * 4)];
            pixel[0] = 255;
            pixel[1] = static_cast<unsigned char>(160 + 95 * alpha);
            pixel[2] = 64;
            pixel[3] = static_cast<unsigned char>(255 * alpha);
        }
    }
    return pixels;
}

} // namespace

QuadField MakeQuadField(int count, const std::string& texturePath, const std::string& textureTable) {
    QuadField field;
    field.count = count;
    field.texturePath = texturePath;
    field.textureTable = textureTable;
    field.pixels = SoftDisc();
    // Seeding from the count repeats the field for one count, yet gives other counts other fields.
    platform::SeedRandom(static_cast<std::uint32_t>(count));
    // Half a quad is kept free at each side: a centre at most 624 from the middle puts the quad's
    // edge at 640, the screen's edge.
    const float halfWidth = (kVirtualWidth - kQuadPixels) / 2.0f;
    const float halfHeight = (kVirtualHeight - kQuadPixels) / 2.0f;
    field.centres.reserve(static_cast<std::size_t>(count));
    field.velocities.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        field.centres.emplace_back(RandomBetween(-halfWidth, halfWidth),
                                   RandomBetween(-halfHeight, halfHeight));
        field.velocities.emplace_back(RandomBetween(-60.0f, 60.0f), RandomBetween(-60.0f, 60.0f));
    }
    return field;
}

bool WriteQuadTexture(const QuadField& field) {
    const std::string png = platform::NativePath(field.texturePath);
    if (!stbi_write_png(png.c_str(), kQuadPixels, kQuadPixels, 4, field.pixels.data(), kQuadPixels * 4))
        return false;
    Json::Value table(Json::objectValue);
    table["UnloadAll"] = false;
    Json::Value entry(Json::arrayValue);
    entry.append(field.textureName);
    entry.append(field.texturePath);
    table["Textures"]["Texture"].append(entry);
    table["Animations"]["Animation"] = Json::Value(Json::arrayValue);
    std::ofstream file;
    platform::OpenFile(file, field.textureTable, std::ios::out | std::ios::trunc);
    file << Json::StyledWriter().write(table);
    return static_cast<bool>(file);
}

} // namespace bench
