#include "EngineDrawing.h"

#include "engine/Engine.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleField.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

namespace bench {

namespace {

constexpr const char* kSpriteArchetype = "Sprite";
constexpr const char* kSpriteLayer = "ObjectsLayer";
constexpr const char* kSpriteCamera = "MainCamera";
constexpr const char* kParticleLayer = "FrontProp";

// Leaves only the case's layer drawn: the layer file's light and render-to-texture layers each
// cost a full-screen pass that the reference loops do not make.
void DrawOnly(const std::shared_ptr<SpriteLayer>& shown) {
    for (const std::shared_ptr<SpriteLayer>& layer : Engine::get<GraphicsSystem>()->getSpriteLayers())
        layer->visible = layer == shown;
}

} // namespace

// Plain "Sprite" archetypes in the layer seen through "MainCamera", placed so that the camera shows
// each at its field centre; every other one half transparent, as the reference tints them.
bool SetUpEngineSprites(const QuadField& field) {
    GraphicsSystem* graphics = Engine::get<GraphicsSystem>();
    if (graphics->LoadAllTextues(field.textureTable, false) < 0)
        return false;
    const std::shared_ptr<Texture> texture = GraphicsSystem::getTexture(field.textureName);
    const std::shared_ptr<SpriteLayer> layer = graphics->getSpriteLayer(kSpriteLayer);
    const std::shared_ptr<Camera> camera = graphics->getCamera(kSpriteCamera);
    if (!texture || !layer || !camera || layer->getCamera() != camera)
        return false;
    DrawOnly(layer);
    // The first state's archetypes found no layers when they loaded; a later state's load does this.
    Factory::ReloadArchetypeResources();
    for (int i = 0; i < field.count; ++i) {
        const std::shared_ptr<Entity> sprite = Factory::CreateArchetype(kSpriteArchetype, false);
        const auto transform = sprite ? sprite->GetComponent<TransformComponent>() : nullptr;
        const auto renderable = sprite ? sprite->GetComponent<RenderableComponent>() : nullptr;
        if (!transform || !renderable || renderable->getSpriteLayer() != layer)
            return false;
        Transform& placement = transform->transform.get();
        placement.translation = camera->ViewToWorld(field.centres[static_cast<std::size_t>(i)]);
        placement.scale = Vector2(field.size, field.size);
        renderable->SetTexture(texture);
        renderable->color.value.a = i % 2 == 0 ? 128 : 255;
        sprite->RegisterAndInitialize();
    }
    return true;
}

// One particle system over the whole view of the layer it draws in.
bool SetUpEngineParticles(const QuadField& field) {
    GraphicsSystem* graphics = Engine::get<GraphicsSystem>();
    if (graphics->LoadAllTextues(field.textureTable, false) < 0)
        return false;
    const std::shared_ptr<SpriteLayer> layer = graphics->getSpriteLayer(kParticleLayer);
    const std::shared_ptr<Camera> camera = layer ? layer->getCamera() : nullptr;
    if (!camera || field.count <= 0)
        return false;
    DrawOnly(layer);
    return CreateParticleField(static_cast<unsigned>(field.count), field.textureName, kParticleLayer,
                               camera->ViewToWorld(Vector2(0, 0)), Vector2(1280, 720)) != nullptr;
}

} // namespace bench
