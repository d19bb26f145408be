#pragma once
// Image files decoded into 8-bit RGBA, whatever they hold.
#include <string>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    // As the file holds them.
    int channels = 0;
    std::vector<unsigned char> pixels;
};

// False when the bytes are no image the decoder knows.
bool DecodeImage(const std::string& bytes, DecodedImage& image);
