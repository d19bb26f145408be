/*
 * Runs the update of the components that have put themselves on its list through their own
 * Register. The list shares ownership, so a component lives at least until it is unregistered.
 */
#include "physics/PhysicsSystem.h"

#include "foundation/Log.h"
#include "objects/Component.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/PhysicsComponent.h"

#include <algorithm>

PhysicsSystem::PhysicsSystem() {
    Factory::RegisterCreator<PhysicsComponent>("PhysicsComponent");
}

void PhysicsSystem::Register(std::shared_ptr<Component> component) {
    components.push_back(std::move(component));
}

void PhysicsSystem::Unregister(std::shared_ptr<Component> component) {
    const auto found = std::find(components.begin(), components.end(), component);
    if (found != components.end()) {
        components.erase(found);
        return;
    }
    std::ostream& log = GetLogStream();
    log << "WARNING PhysicsSystem::Unregister: ";
    const auto owner = component ? component->getOwner() : nullptr;
    if (owner)
        log << "Owner name is \"" << owner->getName() << "\"";
    else
        log << "Owner is nullptr.";
    log << std::endl;
}

void PhysicsSystem::Update(const LogicUpdateEvent& event) {
    // Bodies registered during the pass wait for the next frame.
    const std::size_t count = components.size();
    // The second bound is needed because an update may unregister components and shorten the list
    // below the count taken at the start.
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        // A copy, not a reference: it keeps the component alive if its own update unregisters it,
        // and stays valid if the list reallocates.
        const std::shared_ptr<Component> component = components[i];
        if (component && component->isActive())
            component->Update(event);
    }
}
