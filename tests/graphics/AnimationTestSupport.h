/*
 * Supplies the fixture that puts animation resources into the resource manager and builds sprites
 * that play them. Both are made from JSON, so tests go through the same loading as game data. A
 * resource has to be added before a sprite naming it is made, and callbacks are wrapped from plain
 * callables so that a test can count calls with a lambda.
 */
#pragma once
// Animation resources and animated sprites for the animation tests, made as the data makes them.
#include "SpriteTestSupport.h"

#include "foundation/CallBack.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"

#include <functional>
#include <utility>

// A callback of any callable.
class FunctionCallBack : public CallBack {
public:
    explicit FunctionCallBack(std::function<void()> function) : function(std::move(function)) {}
    void Call() override { function(); }

private:
    std::function<void()> function;
};

inline std::shared_ptr<CallBack> MakeCallBack(std::function<void()> function) {
    return std::make_shared<FunctionCallBack>(std::move(function));
}

class AnimationTest : public SpriteTest {
protected:
    void TearDown() override {
        // Animations and factory objects go first, while the textures and layers they refer to are
        // still there.
        ResourceManager::getInstance().Free<Animation>();
        Factory::Shutdown();
        SpriteTest::TearDown();
    }

    // A table record loaded and stored; `times` is the "time_array" JSON text ("" for none).
    static std::shared_ptr<Animation> AddAnimation(const std::string& name, unsigned rows, unsigned cols,
                                                   unsigned frames, const std::string& times,
                                                   const std::string& texture = "") {
        Json::Value record(Json::objectValue);
        record["name"] = name;
        record["rows"] = rows;
        record["cols"] = cols;
        record["frames"] = frames;
        record["texturemap"] = texture;
        // With empty text the key is left out altogether, which is a different input from an empty
        // array.
        if (!times.empty())
            record["time_array"] = ParseJsonText(times);
        auto animation = std::make_shared<Animation>();
        animation->Load(record);
        ResourceManager::getInstance().Add<Animation>(animation);
        return animation;
    }

    // A sprite with an AnimationComponent of the given record text ({"speed": 1, ...}).
    static std::shared_ptr<Entity> MakeAnimated(const std::string& name, const std::string& layer,
                                                const Vector2& position, const std::string& animation,
                                                const std::string& texture = "", int z = 0) {
        std::string components = SpriteComponents(layer, position, {100, 100}, texture, z);
        // Drops the closing brace of the components object so that one more member can be
        // appended; the brace is put back on the next line.
        components.pop_back();
        return MakeEntity(name, components + ", \"AnimationComponent\": " + animation + "}");
    }

    static std::shared_ptr<AnimationComponent> AnimationOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<AnimationComponent>();
    }
};
