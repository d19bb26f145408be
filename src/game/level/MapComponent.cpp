/*
 * Swaps the owner's sprite texture on the player's collision events. Initialize subscribes to
 * contact start and end, both handlers filter by entity name, and Show applies the texture chosen.
 */
#include "game/level/MapComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "physics/CollisionEvent.h"

namespace {

const std::string kPlayer = "red_davide";

// The event's other entity can be null, so it is tested before its name is read.
bool IsPlayer(const CollisionEvent& event) {
    return event.other && event.other->getName() == kPlayer;
}

} // namespace

void MapComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["on_texture"], on_texture);
    Utils::LoadValue(value["off_texture"], off_texture);
}

void MapComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    kesh::ListenerHandler& listener = owner->getEventListener();
    listener.AddHandler<MapComponent, const CollisionStartedEvent>(this, &MapComponent::OnCollisionStarted);
    listener.AddHandler<MapComponent, const CollisionEndedEvent>(this, &MapComponent::OnCollisionEnded);
}

void MapComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (IsPlayer(event))
        Show(on_texture);
}

// Contacts are not counted: one end event from the player switches the sign off.
void MapComponent::OnCollisionEnded(const CollisionEndedEvent& event) {
    if (IsPlayer(event))
        Show(off_texture);
}

// The sprite is looked up at each change, and an owner without one is left alone.
void MapComponent::Show(const std::string& texture) {
    if (const auto sprite = GetOwnerComponent<RenderableComponent>())
        sprite->SetTexture(texture);
}
