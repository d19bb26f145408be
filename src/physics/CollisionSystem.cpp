#include "physics/CollisionSystem.h"

#include "foundation/Log.h"

#include <algorithm>

void CollisionSystem::Register(std::shared_ptr<Component> component) {
    if (component)
        components.push_back(std::move(component));
}

void CollisionSystem::Unregister(std::shared_ptr<Component> component) {
    const auto found = std::find(components.begin(), components.end(), component);
    if (found == components.end()) {
        GetLogStream() << "WARNING CollisionSystem::Unregister: "
                       << "Could not unregister a cmp." << std::endl;
        return;
    }
    components.erase(found);
}

void CollisionSystem::Update(const LogicUpdateEvent&) {
    // Shapes and contacts come with the collision components; without them there is nothing to test.
}

void CollisionSystem::EndState() {}
