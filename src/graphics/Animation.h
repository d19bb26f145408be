#pragma once
// A sprite sheet's animation: a grid of equal cells cut from one texture, the number of frames
// laid out in it row by row, and each frame's display time. Kept by name in the resource manager;
// components play it through AnimationComponent.
#include "foundation/Persistence.h"
#include "foundation/Vector2.h"
#include "objects/IResource.h"

#include <memory>
#include <string>
#include <vector>

class Texture;

class Animation : public IPersistable, public IResource {
public:
    Animation() = default;

    // {"name", "rows", "cols", "frames", "time_array", "texturemap"}; the texture must be loaded
    // first, for the frame size.
    void Load(const Json::Value& record) override;
    // Every frame's time, never collapsed to one; "texturemap" only while the texture lives.
    Json::Value Save() const override;

    const std::string& GetName() const override { return name; }
    // Always loaded, so the storage always keeps it.
    bool IsLoaded() const override { return true; }

    std::shared_ptr<Texture> getTexture() const { return texture.lock(); }
    // Looks the texture up again by name; the frame size stays.
    void ReloadTexture();

    unsigned getRows() const { return rows; }
    unsigned getCols() const { return cols; }
    unsigned getFrames() const { return frames; }
    // One cell in texels; (0, 0) when the texture was missing at load.
    const Vector2& getFrameSize() const { return frameSize; }
    const std::vector<float>& getFrameTimes() const { return frameTimes; }
    const std::string& getTextureMap() const { return textureMap; }

private:
    std::string name;
    unsigned rows = 0;
    unsigned cols = 0;
    unsigned frames = 0;
    Vector2 frameSize;
    std::vector<float> frameTimes;
    std::string textureMap;
    std::weak_ptr<Texture> texture;
};
