#include "objects/StateMachineSystem.h"

#include "foundation/Log.h"
#include "foundation/TypeInfo.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "objects/Component.h"

#include <algorithm>
#include <typeinfo>

std::uint32_t StateMachineSystem::KeyOf(const Component& component) {
    return TypeInfo::get(typeid(component)).id;
}

StateMachineSystem::Members::iterator StateMachineSystem::LowerBound(std::uint32_t key) {
    return std::lower_bound(registered.begin(), registered.end(), key,
                            [](const std::shared_ptr<Component>& member, std::uint32_t wanted) {
                                return KeyOf(*member) < wanted;
                            });
}

void StateMachineSystem::Insert(std::shared_ptr<Component> component) {
    // In front of its class's run: the newest direct registration of a class updates first.
    const auto position = LowerBound(KeyOf(*component));
    registered.insert(position, std::move(component));
}

void StateMachineSystem::Register(std::shared_ptr<Component> component) {
    if (!component)
        return;
    if (updating) {
        pending.push_back(std::move(component));
        return;
    }
    Insert(std::move(component));
}

void StateMachineSystem::Unregister(std::shared_ptr<Component> component) {
    if (component) {
        const auto waiting = std::find(pending.begin(), pending.end(), component);
        if (waiting != pending.end()) {
            pending.erase(waiting);
            return;
        }
        const auto member = std::find(LowerBound(KeyOf(*component)), registered.end(), component);
        if (member != registered.end()) {
            const auto index = static_cast<std::size_t>(member - registered.begin());
            registered.erase(member);
            if (updating && index < cursor)
                --cursor;
            return;
        }
    }
    GetLogStream() << "WARNING StateMachineSystem::Unregister: "
                   << "Could not unregister a component." << std::endl;
}

void StateMachineSystem::Update(const LogicUpdateEvent& event) {
    updating = true;
    // Last first: each goes in front of its class's run, so a batch keeps its arrival order.
    while (!pending.empty()) {
        Insert(std::move(pending.back()));
        pending.pop_back();
    }
    for (cursor = 0; cursor < registered.size();) {
        // Held for its call: the member may leave the system from inside its own Update.
        const std::shared_ptr<Component> member = registered[cursor++];
        if (member->active)
            member->Update(event);
    }
    updating = false;
}
