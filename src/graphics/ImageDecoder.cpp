/*
 * Decodes image bytes from memory with stb_image, built here without its file functions.
 */
#include "graphics/ImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

bool DecodeImage(const std::string& bytes, DecodedImage& image) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument forces four channels, so a 2 x 2 picture gives 16 bytes even when the file
    // holds three; on failure image stays untouched.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels)
        return false;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}
