#pragma once
// What both sides of a drawing case draw: `count` square quads of one 32 x 32 alpha-blended
// texture, spread over the 1280 x 720 virtual screen.
#include "foundation/Vector2.h"

#include <string>
#include <vector>

namespace bench {

constexpr int kVirtualWidth = 1280;
constexpr int kVirtualHeight = 720;
constexpr int kQuadPixels = 32;

struct QuadField {
    int count = 0;
    float size = static_cast<float>(kQuadPixels);
    // Virtual-screen coordinates: origin at the screen's centre, y up.
    std::vector<Vector2> centres;
    // Pixels per second, for the particle cases.
    std::vector<Vector2> velocities;
    // The texture: RGBA, kQuadPixels x kQuadPixels, a soft disc whose edge fades out.
    std::vector<unsigned char> pixels;
    // The same texture as the engine loads it: its name, its PNG file and a texture table that
    // names it ("UnloadAll": false), all in the run's data folder.
    std::string textureName = "BenchQuad";
    std::string texturePath;
    std::string textureTable;
};

// The same field for the same count on every run (the program's random source, seeded).
QuadField MakeQuadField(int count, const std::string& texturePath, const std::string& textureTable);

// Writes the texture as a PNG and the texture table naming it; false when a file cannot be written.
bool WriteQuadTexture(const QuadField& field);

} // namespace bench
