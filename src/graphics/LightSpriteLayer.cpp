#include "graphics/LightSpriteLayer.h"

#include "graphics/Camera.h"
#include "graphics/LitTileMap.h"
#include "graphics/RenderTexture.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Renderer.h"
#include "objects/Entity.h"
#include "physics/TileMapComponent.h"

namespace {

std::shared_ptr<ILitTileMap> RendererOf(const std::shared_ptr<TileMapComponent>& map) {
    return map ? map->GetOwnerComponent<ILitTileMap>() : nullptr;
}

} // namespace

void LightSpriteLayer::Load(const Json::Value& record) {
    RenderToTextureLayer::Load(record["RenderToTextureLayer"]);
    texture_camera = record["texture_camera"].asString();
}

Json::Value LightSpriteLayer::Save() const {
    return Json::Value();
}

void LightSpriteLayer::SetTileMap(const std::shared_ptr<TileMapComponent>& map) {
    tileMap = map;
    if (!map)
        return;
    const std::shared_ptr<ILitTileMap> tiles = RendererOf(map);
    maskTexture = tiles ? tiles->getMaskRenderTexture() : nullptr;
}

void LightSpriteLayer::PreDrawTexture() {
    Renderer::setSecondTexture(maskTexture.lock());
    Renderer::setUniform(Renderer::TextureUStart, 0.0f);
    Renderer::setUniform(Renderer::TextureVStart, 0.0f);
    Renderer::setUniform(Renderer::TextureU, 1.0f);
    Renderer::setUniform(Renderer::TextureV, 1.0f);
}

void LightSpriteLayer::PostDrawTexture() {
    Renderer::setRenderTarget(nullptr);
    // The map, its entity or its renderer may be gone by now: then there is nothing to redraw.
    const std::shared_ptr<ILitTileMap> tiles = RendererOf(tileMap.lock());
    const auto renderable = std::dynamic_pointer_cast<RenderableComponent>(tiles);
    if (!renderable)
        return;
    tiles->setRenderPasses(true, false);
    // The view of the map's own camera; a map layer without one draws with the identity view.
    const std::shared_ptr<Camera> camera = renderable->getCamera();
    renderable->Draw(camera ? camera->getViewMatrix() : Matrix3{});
    tiles->setRenderPasses(false, true);
}
