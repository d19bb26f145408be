#pragma once
// Entities, layers, cameras and textures for the sprite tests, made as the data makes them.
#include "GraphicsTestSupport.h"

#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "objects/TransformComponent.h"

#include <json/json.h>

#include <functional>
#include <memory>
#include <string>

inline Json::Value ParseJsonText(const std::string& text) {
    Json::Value value;
    Json::Reader reader;
    reader.parse(text, value);
    return value;
}

inline std::string TransformJson(const Vector2& position, const Vector2& scale, float orientation = 0) {
    return "{\"translation\": [" + std::to_string(position.x) + ", " + std::to_string(position.y) +
           "], \"scale\": [" + std::to_string(scale.x) + ", " + std::to_string(scale.y) +
           "], \"orientation\": " + std::to_string(orientation) + "}";
}

class SpriteTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        Factory::RegisterCreators();
    }

    // Registered with the graphics system.
    std::shared_ptr<SpriteLayer> AddLayer(const std::string& name, int z, const std::string& camera = "") {
        auto layer = std::make_shared<SpriteLayer>();
        layer->name = name;
        layer->z_order = z;
        layer->camera_name = camera;
        layer->use_viewport = false;
        return graphics->RegisterSpriteLayer(layer);
    }

    // A stored texture of one colour.
    static std::shared_ptr<Texture> AddTexture(const std::string& name, const Rgba& color, int size = 4) {
        auto texture = std::make_shared<Texture>();
        Json::Value record(Json::arrayValue);
        record.append(name);
        record.append(WriteSolidPng(Folder() + name + ".png", size, size, color));
        texture->Load(record);
        ResourceManager::getInstance().Add<Texture>(texture);
        return texture;
    }

    // An entity of the given components (JSON object text), made as an archetype makes one: a
    // prototype bound to its resources, then a copy brought live. `beforeInitialize` runs between
    // the copy's owner binding and its initialisation, where a scene resolves its references.
    static std::shared_ptr<Entity> MakeEntity(const std::string& name, const std::string& components,
                                              const std::function<void(Entity&)>& beforeInitialize = {}) {
        auto prototype = std::make_shared<Entity>();
        prototype->setSelf(prototype);
        Json::Value file(Json::objectValue);
        file["Entity"]["name"] = name;
        file["components"] = ParseJsonText(components);
        prototype->Load(file);
        prototype->ReloadResources();
        std::shared_ptr<Entity> entity = prototype->CloneEntity();
        entity->SetComponentsOwner();
        if (beforeInitialize)
            beforeInitialize(*entity);
        entity->RegisterAndInitialize();
        return entity;
    }

    // The components of a sprite: a transform and a quad drawn with "Simple"; `extra` adds keys to
    // the renderable's record.
    static std::string SpriteComponents(const std::string& layer, const Vector2& position,
                                        const Vector2& scale, const std::string& texture = "", int z = 0,
                                        const std::string& extra = "") {
        return "{\"TransformComponent\": " + TransformJson(position, scale) +
               ", \"RenderableComponent\": {\"mesh\": \"Quad\", \"program\": \"Simple\", \"sprite_layer\": "
               "\"" +
               layer + "\", \"texture\": \"" + texture + "\", \"z_order\": " + std::to_string(z) + extra +
               "}}";
    }

    static std::shared_ptr<Entity> MakeSprite(const std::string& name, const std::string& layer,
                                              const Vector2& position, const Vector2& scale,
                                              const std::string& texture = "", int z = 0,
                                              const std::string& extra = "") {
        return MakeEntity(name, SpriteComponents(layer, position, scale, texture, z, extra));
    }

    static std::shared_ptr<Entity> MakeCamera(const std::string& name, const Vector2& position,
                                              float zoom = 1, float orientation = 0) {
        return MakeEntity(name,
                          "{\"TransformComponent\": " + TransformJson(position, {zoom, zoom}, orientation) +
                              ", \"Camera\": {\"name\": \"" + name +
                              "\", \"viewport\": {\"x\": 0, \"y\": 0, \"width\": 1280, \"height\": 720}}}");
    }

    static std::shared_ptr<RenderableComponent> RenderableOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<RenderableComponent>();
    }
};
