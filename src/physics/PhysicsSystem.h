#pragma once
#include "engine/System.h"

#include <memory>
#include <vector>

// Moves the registered bodies once per frame, before the collision pass pushes them apart.
class PhysicsSystem : public System {
public:
    // Registers the creator of "PhysicsComponent".
    PhysicsSystem();

    // No duplicate or type check: every registration is one more entry.
    void Register(std::shared_ptr<Component> component) override;
    // Removes the first entry holding the component; warns when there is none.
    void Unregister(std::shared_ptr<Component> component) override;
    // Updates every active body with the frame's event, in registration order.
    void Update(const LogicUpdateEvent& event) override;

    const std::vector<std::shared_ptr<Component>>& getComponents() const { return components; }

private:
    std::vector<std::shared_ptr<Component>> components;
};
