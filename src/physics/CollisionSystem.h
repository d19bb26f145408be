#pragma once
#include "engine/System.h"

#include <memory>
#include <vector>

// Tests the registered colliders against each other once per frame and delivers the collision
// events to the entities involved. The level-start hook switches it off outside level states.
class CollisionSystem : public System {
public:
    CollisionSystem() = default;

    void Register(std::shared_ptr<Component> component) override;
    void Unregister(std::shared_ptr<Component> component) override;
    void Update(const LogicUpdateEvent& event) override;
    void EndState() override;

    const std::vector<std::shared_ptr<Component>>& getComponents() const { return components; }

private:
    std::vector<std::shared_ptr<Component>> components;
};
