/*
 * Writes small RGBA images to disk as PNG files for tests to load. The solid and quadrant writers
 * build their pixels and hand them to WritePng, and the stb implementation is compiled in here,
 * which one source file of a program may do.
 */
#include "PngFixture.h"

#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

std::string WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Rows are packed, width * 4 bytes apart, so `pixels` must hold at least width * height
    // entries.
    stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    return path;
}

std::string WriteSolidPng(const std::string& path, int width, int height, const Rgba& color) {
    return WritePng(path, width, height, std::vector<Rgba>(static_cast<std::size_t>(width) * height, color));
}

std::string WriteQuadrantPng(const std::string& path, int size) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Size 4 splits into 2 and 2; an odd size 5 gives the right and bottom the larger 3.
            const bool right = x >= size / 2;
            const bool bottom = y >= size / 2;
            pixels.push_back(bottom ? (right ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 255, 255})
                                    : (right ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255}));
        }
    return WritePng(path, size, size, pixels);
}
