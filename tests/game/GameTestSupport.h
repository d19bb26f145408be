/*
 * Gives game tests a fixture that starts the systems they need around a 1280 x 720 window, and
 * builders that turn short JSON text into live objects. SetUp brings up the window, the graphics
 * system, the other systems and the creators in that order; TearDown releases objects and
 * archetypes ahead of the systems and the window. The text helpers produce fragments that tests
 * join into a components object for MakeEntity or AddArchetype. A test can then step the logic
 * with LogicUpdate and read back what was drawn with Pixel.
 */
#pragma once
// A game window with the graphics system on the shipped data and every creator registered, and
// entities, archetypes, layers, cameras and one-colour textures made as the data makes them.
#include "engine/Engine.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Camera.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteLayer.h"
#include "graphics/Texture.h"
#include "objects/Archetype.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "objects/StateMachineSystem.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/Window.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

// The text must be well-formed JSON, as a parse failure is not reported to the caller.
inline Json::Value JsonText(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Gives the value alone, so the caller writes the component's key in front. Position (10, -5) with
// the default scale yields translation [10.000000, -5.000000] and scale [1.000000, 1.000000],
// since to_string prints six decimals.
inline std::string TransformText(const Vector2& position, const Vector2& scale = {1, 1}) {
    return "{\"translation\": [" + std::to_string(position.x) + ", " + std::to_string(position.y) +
           "], \"scale\": [" + std::to_string(scale.x) + ", " + std::to_string(scale.y) +
           "], \"orientation\": 0}";
}

class GameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitVideo());
        ASSERT_TRUE(platform::CreateGameWindow("GameTest", 1280, 720));
        platform::PlaceWindow(0, 0, 1280, 720);
        graphics = Engine::RegisterSystem<GraphicsSystem>();
        ASSERT_TRUE(graphics->Init());
        Engine::RegisterSystem<StateMachineSystem>();
        // Their constructors register the body and collider creators.
        Engine::RegisterSystem<PhysicsSystem>();
        Engine::RegisterSystem<CollisionSystem>();
        Factory::RegisterCreators();
        // Comes last so that a test reading the log does not find the lines written during
        // startup.
        ClearLog();
    }
    void TearDown() override {
        Factory::Shutdown();
        ResourceManager::getInstance().Free<Factory::Archetype>();
        Engine::Clear();
        platform::DestroyGameWindow();
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }

    // Ends in a slash so that a file name can be appended directly; without HOME it is
    // /tmp/game-fixtures/. TearDown deletes the whole folder, so nothing meant to last belongs in
    // it.
    static std::string Folder() {
        const char* home = std::getenv("HOME");
        return std::string(home ? home : "/tmp") + "/game-fixtures/";
    }

    // An entity file's form: {"Entity": {"name"}, "components": <components>}.
    static Json::Value EntityFile(const std::string& name, const std::string& components) {
        Json::Value file(Json::objectValue);
        file["Entity"]["name"] = name;
        file["components"] = JsonText(components);
        return file;
    }

    // A live object made as an archetype makes one: a prototype bound to its resources, then a
    // copy registered with the Factory and brought live.
    static std::shared_ptr<Entity> MakeEntity(const std::string& name, const std::string& components) {
        auto prototype = std::make_shared<Entity>();
        prototype->setSelf(prototype);
        prototype->Load(EntityFile(name, components));
        prototype->ReloadResources();
        std::shared_ptr<Entity> entity = prototype->CloneEntity();
        entity->SetComponentsOwner();
        // Added before initialisation, so the object is already registered with the Factory when
        // its components come up.
        Factory::AddObject(entity);
        entity->RegisterAndInitialize();
        return entity;
    }

    static void AddArchetype(const std::string& name, const std::string& components) {
        auto archetype = std::make_shared<Factory::Archetype>("", name);
        archetype->Load(EntityFile(name, components));
        archetype->getPrototype()->setArchetypeName(name);
        ResourceManager::getInstance().Add<Factory::Archetype>(archetype);
    }

    std::shared_ptr<SpriteLayer> AddLayer(const std::string& name, int z, const std::string& camera = "") {
        auto layer = std::make_shared<SpriteLayer>();
        layer->name = name;
        layer->z_order = z;
        layer->camera_name = camera;
        layer->use_viewport = false;
        layer->visible = true;
        return graphics->RegisterSpriteLayer(layer);
    }

    using Rgba = std::array<unsigned char, 4>;

    // A stored texture of the pixels, rows from the top.
    static std::shared_ptr<Texture> AddTexture(const std::string& name, const std::vector<Rgba>& pixels,
                                               int width, int height) {
        const std::string path = Folder() + name + ".png";
        std::filesystem::create_directories(Folder());
        // The pixel list must hold width times height entries. The last argument is the row length
        // in bytes: a width of 4 gives 16.
        stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
        auto texture = std::make_shared<Texture>();
        Json::Value record(Json::arrayValue);
        record.append(name);
        record.append(path);
        texture->Load(record);
        ResourceManager::getInstance().Add<Texture>(texture);
        return texture;
    }
    // Sixteen equal pixels fill the 4 x 4 image.
    static std::shared_ptr<Texture> AddTexture(const std::string& name, const Rgba& color) {
        return AddTexture(name, std::vector<Rgba>(16, color), 4, 4);
    }

    static std::shared_ptr<Entity> MakeCamera(const std::string& name, const Vector2& position,
                                              float zoom = 1) {
        // The zoom becomes the scale of the transform on both axes, so 2 gives scale [2, 2]; the
        // Camera record takes the entity's name.
        return MakeEntity(name,
                          "{\"TransformComponent\": " + TransformText(position, {zoom, zoom}) +
                              ", \"Camera\": {\"name\": \"" + name +
                              "\", \"viewport\": {\"x\": 0, \"y\": 0, \"width\": 1280, \"height\": 720}}}");
    }

    // The renderable record of a quad sprite in the layer, for a components object.
    static std::string SpriteText(const std::string& layer, const std::string& texture = "",
                                  const std::string& kind = "RenderableComponent") {
        // A single member without outer braces, so it can be joined to others with commas; kind
        // replaces the key and leaves the fields as they are.
        return "\"" + kind + "\": {\"mesh\": \"Quad\", \"program\": \"Simple\", \"sprite_layer\": \"" +
               layer + "\", \"texture\": \"" + texture + "\"}";
    }

    // One logic update, broadcast as the state loop sends it.
    static void LogicUpdate(float dt = 1.0f / 60.0f) {
        // The frame number is 0 in each call, so a listener that goes by it sees no progress;
        // listeners have run by the time this returns.
        LogicUpdateEvent event(dt, 0);
        kesh::EventDispatcher::getInstance().SendEvent(event);
    }

    static std::array<unsigned char, 4> Pixel(int x, int y) {
        std::array<unsigned char, 4> pixel{};
        // OpenGL counts rows from the bottom, so y 0 is the lowest row and 719 the highest in this
        // window.
        gl.ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    // Not owned here: the pointer is what the Engine returned on registration, and it must not be
    // used after Engine::Clear.
    GraphicsSystem* graphics = nullptr;
};
