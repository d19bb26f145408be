#pragma once
// The lights layer: its light sprites add up in its render texture over the level's darkness,
// and the texture multiplies the picture below. Once a tile map hands itself over (the map of an
// entity whose name holds "back"), the layer gives its program the map's ground mask and draws
// the map's tiles again above the lights.
#include "graphics/RenderToTextureLayer.h"

#include <memory>
#include <string>

class TileMapComponent;

class LightSpriteLayer : public RenderToTextureLayer {
public:
    LightSpriteLayer() = default;
    ~LightSpriteLayer() override = default;

    // The render-to-texture record under "RenderToTextureLayer", then "texture_camera".
    void Load(const Json::Value& record) override;
    // A null value.
    Json::Value Save() const override;

    // Keeps the map, and the mask of the renderer on its entity when it has one.
    void SetTileMap(const std::shared_ptr<TileMapComponent>& map);
    std::shared_ptr<TileMapComponent> getTileMap() const { return tileMap.lock(); }

    // Kept, read by nothing.
    std::string texture_camera;

protected:
    // The mask on texture unit 2, over the whole quad.
    void PreDrawTexture() override;
    // Back on the screen, the map's tiles over the lit picture.
    void PostDrawTexture() override;

private:
    std::weak_ptr<TileMapComponent> tileMap;
    std::weak_ptr<RenderTexture> maskTexture;
};
