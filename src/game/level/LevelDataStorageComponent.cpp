/*
 * Resolves the loaded names to live objects, so Load has to run before Initialize; a name listed
 * twice enters its objects twice.
 */
#include "game/level/LevelDataStorageComponent.h"

#include "foundation/JsonUtils.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

LevelDataStorageComponent::LevelDataStorageComponent() : Component("LevelDataStorageComponent") {}

std::shared_ptr<IClonable> LevelDataStorageComponent::Clone() const {
    return CloneOf(*this);
}

void LevelDataStorageComponent::Load(const Json::Value& value) {
    Utils::LoadVector(value["objects_to_dynamic_collide"], objectsToDynamicCollide);
}

void LevelDataStorageComponent::Initialize() {
    for (const std::string& name : objectsToDynamicCollide)
        for (const std::shared_ptr<Entity>& entity : Factory::FindObjects(name))
            dynamicCollideObjects.push_back(entity);
}
