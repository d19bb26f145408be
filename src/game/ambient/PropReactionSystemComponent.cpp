/*
 * Runs the registered props from a snapshot: props is the lasting list that AddProp and RemoveProp
 * edit, passing the copy that OnLogicUpdate walks by index.
 */
#include "game/ambient/PropReactionSystemComponent.h"

#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/ambient/PropReactionComponent.h"
#include "objects/Entity.h"

#include <algorithm>

void PropReactionSystemComponent::Initialize() {
    if (const std::shared_ptr<Entity> owner = getOwner())
        owner->getEventListener().Subscribe<PropReactionSystemComponent, const LogicUpdateEvent>(
            this, &PropReactionSystemComponent::OnLogicUpdate);
}

void PropReactionSystemComponent::AddProp(std::shared_ptr<PropReactionComponent> prop) {
    if (prop)
        props.push_back(std::move(prop));
}

void PropReactionSystemComponent::RemoveProp(const std::shared_ptr<PropReactionComponent>& prop) {
    props.erase(std::remove(props.begin(), props.end(), prop), props.end());
    // Blanked, not erased, so the indices of a running pass stay valid; between passes this list
    // is empty.
    std::replace(passing.begin(), passing.end(), prop, std::shared_ptr<PropReactionComponent>());
}

void PropReactionSystemComponent::OnLogicUpdate(const LogicUpdateEvent& event) {
    passing = props;
    for (std::size_t i = 0; i < passing.size(); ++i) {
        // Held for its step: the step may destroy its own object.
        const std::shared_ptr<PropReactionComponent> prop = passing[i];
        if (prop && prop->isActive())
            prop->Update(event);
    }
    // Drops the snapshot's references, so a removed prop is not kept alive until the next frame.
    passing.clear();
}
