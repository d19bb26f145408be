#pragma once
// On the level's object "LevelDataStorage": the objects that moving things test their lines of
// sight and paths against, gathered by name once when the level starts.
#include "objects/Component.h"

#include <memory>
#include <string>
#include <vector>

class Entity;

class LevelDataStorageComponent : public Component {
public:
    LevelDataStorageComponent();
    LevelDataStorageComponent(const LevelDataStorageComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // Appends the names of "objects_to_dynamic_collide".
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    // Appends every live object of each name, in the factory's order; what comes later is not in.
    void Initialize() override;

    std::vector<std::string> objectsToDynamicCollide;
    std::vector<std::weak_ptr<Entity>> dynamicCollideObjects;
};
