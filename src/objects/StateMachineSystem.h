#pragma once
// Runs every registered, active state machine once a frame, the machines of one class together
// and the classes in ascending order of their type ids.
#include "engine/System.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class StateMachineSystem : public System {
public:
    // While the system walks its members, new members wait until its next Update.
    void Register(std::shared_ptr<Component> component) override;
    // Takes effect at once, also during the walk.
    void Unregister(std::shared_ptr<Component> component) override;
    void Update(const LogicUpdateEvent& event) override;

private:
    using Members = std::vector<std::shared_ptr<Component>>;

    static std::uint32_t KeyOf(const Component& component);
    void Insert(std::shared_ptr<Component> component);
    Members::iterator LowerBound(std::uint32_t key);

    bool updating = false;
    // Index of the next member the walk visits; removals in front of it move it back.
    std::size_t cursor = 0;
    Members registered;
    Members pending;
};
