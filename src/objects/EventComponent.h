#pragma once
// Holds the entity's one listener, shared by all of its components: they subscribe through
// Entity::getEventListener from their Initialize, and Entity::SendEvent delivers to it.
#include "foundation/events/ListenerHandler.h"
#include "objects/Component.h"

class EventComponent : public Component {
public:
    EventComponent();
    EventComponent(const EventComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // Names the listener after the owning entity.
    void Initialize() override;
    // A deactivated component makes its entity deaf to every event.
    void SetActive(bool value) override;

    kesh::ListenerHandler listener;
};
