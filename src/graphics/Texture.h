#pragma once
// An OpenGL 2D texture decoded from an image file. A path containing "Masks" (case-sensitive)
// makes a single-channel texture whose red holds the image's alpha.
#include "foundation/Persistence.h"
#include "foundation/Vector2.h"
#include "objects/IResource.h"

#include <memory>
#include <string>

class Texture : public IPersistable, public IResource {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    // A table record [name, path]; any other record leaves the texture unloaded.
    void Load(const Json::Value& record) override;
    // Decodes the image into RGBA and uploads it.
    void Load(const std::string& path);
    // [name, path].
    Json::Value Save() const override;

    const std::string& GetName() const override { return name; }
    const std::string& GetPath() const override { return path; }
    void Reload() override;
    void Free() override { FreeTexture(); }
    bool IsLoaded() const override { return glTexture != 0; }

    // Releases one use; true when that deleted the GL texture.
    virtual bool FreeTexture();

    unsigned getGLTexture() const { return glTexture; }
    Vector2 getSize() const { return Vector2(static_cast<float>(width), static_cast<float>(height)); }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // As the image file holds them; 4 for a render texture.
    int getChannels() const { return channels; }

protected:
    std::string path;
    std::string name;
    int width = 0;
    int height = 0;
    unsigned glTexture = 0;
    int channels = 0;
    std::shared_ptr<unsigned> useCount;
};
