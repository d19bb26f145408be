/*
 * Decodes an image file, uploads it as an OpenGL texture and deletes that texture when its last
 * use is released. A table record supplies name and path and passes on to the overload taking a
 * path, which gives up the old use before it starts a new count. A failure to read, decode or
 * create is logged and ends the load early.
 */
#include "graphics/Texture.h"

#include "foundation/Log.h"
#include "graphics/GL.h"
#include "graphics/GraphicsFiles.h"
#include "graphics/ImageDecoder.h"
#include "graphics/RendererState.h"
#include "graphics/UseCount.h"

Texture::~Texture() {
    Texture::FreeTexture();
}

void Texture::Load(const Json::Value& record) {
    if (!record.isArray() || record.size() != 2)
        return;
    name = record[0].asString();
    path = record[1].asString();
    Load(path);
}

void Texture::Load(const std::string& file) {
    // Must precede the new count: the release works on the count that belongs to the old texture.
    FreeTexture();
    useCount = std::make_shared<unsigned>(1);
    path = file;
    std::string bytes;
    DecodedImage image;
    // Decoding is tried only once the whole file has been read.
    if (!ReadWholeFile(path, bytes) || !DecodeImage(bytes, image)) {
        GetLogStream() << "ERROR Texture::Load: stbi_load with parameter (\"" << path
                       << "\") :could not load the texture" << std::endl;
        return;
    }
    width = image.width;
    height = image.height;
    channels = image.channels;
    gl.GenTextures(1, &glTexture);
    if (glTexture == 0) {
        GetLogStream() << "ERROR Texture::Load: (\"" << path << "\") :OpenGL could not create a texture"
                       << std::endl;
        return;
    }
    const bool mask = path.find("Masks") != std::string::npos;
    gl.BindTexture(GL_TEXTURE_2D, glTexture);
    if (mask)
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mask) {
        // Red takes the alpha: the single channel of a mask is the image's coverage.
        for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
            image.pixels[i] = image.pixels[i + 3];
    }
    // A mask stores just the red of its RGBA data: a pixel (10, 20, 30, 200) has become (200, 20,
    // 30, 200) above and is kept as 200.
    gl.TexImage2D(GL_TEXTURE_2D, 0, mask ? GL_RED : GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  image.pixels.data());
    gl.GenerateMipmap(GL_TEXTURE_2D);
    // Unpack alignment is context state, not texture state, so later uploads need OpenGL's default
    // of 4 back.
    if (mask)
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    // What the renderer had bound on this unit is unbound now; its next request binds again.
    Renderer::ForgetTexture();
}

Json::Value Texture::Save() const {
    Json::Value record(Json::arrayValue);
    record.append(name);
    record.append(path);
    return record;
}

void Texture::Reload() {
    // The copy keeps Load's argument from referring to the very member it assigns.
    Load(std::string(path));
}

bool Texture::FreeTexture() {
    // While this is false the GL texture and its handle stay as they are.
    if (!ReleaseLastUse(useCount))
        return false;
    GetLogStream() << "Texture::Free: Freeing OGL Texture \"" << name << "\"" << std::endl;
    // The gl entries are function pointers; without this one the handle is merely forgotten.
    if (gl.DeleteTextures)
        gl.DeleteTextures(1, &glTexture);
    glTexture = 0;
    return true;
}
