#pragma once
// What the lights layer needs of the renderable that draws a tile map: the ground mask it renders
// and a switch between its two passes, so that the layer can draw the map's tiles above the lights
// while the map's own layer keeps only the fill. Found on the map's entity with
// Entity::GetComponent; a renderable that implements it is a RenderableComponent.
#include <memory>

class RenderTexture;

class ILitTileMap {
public:
    virtual ~ILitTileMap() = default;

    // The render texture holding the mask of the map's ground cells; null when there is none.
    virtual std::shared_ptr<RenderTexture> getMaskRenderTexture() const = 0;
    // Which passes the next draws run: the tiles from the sheet, the masked fill.
    virtual void setRenderPasses(bool tiles, bool mask) = 0;
};
