/*
 * Creates a particle object when the player comes close to the prop, using player_near to do so
 * once per visit. All props share one weak reference to the player's transform; Initialize fills
 * it if it has expired, and Update looks the player up again whenever it is gone, resuming the
 * distance check on a later update.
 */
#include "game/ambient/MiniPropReactionComponent.h"

#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

namespace {

// Shared by every mini prop: one player for all.
std::weak_ptr<TransformComponent>& PlayerTransform() {
    static std::weak_ptr<TransformComponent> reference;
    return reference;
}

// Squared to match the squared distance in Update, which spares a root. An offset of (36, 48)
// gives exactly 3600 and still counts as away.
constexpr float kReactionDistanceSquared = 60.0f * 60.0f;

} // namespace

std::shared_ptr<TransformComponent> MiniPropReactionComponent::FindPlayerTransform() {
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    return player ? player->GetComponent<TransformComponent>() : nullptr;
}

void MiniPropReactionComponent::Initialize() {
    if (isActive())
        RegisterProp();
    if (PlayerTransform().expired())
        PlayerTransform() = FindPlayerTransform();
}

void MiniPropReactionComponent::Update(const LogicUpdateEvent&) {
    const std::shared_ptr<TransformComponent> player = PlayerTransform().lock();
    if (!player) {
        PlayerTransform() = FindPlayerTransform();
        return;
    }
    const std::shared_ptr<TransformComponent> own = GetOwnerComponent<TransformComponent>();
    if (!own)
        return;
    const Vector2 at = own->transform.value.translation;
    const Vector2 d = at - player->transform.value.translation;
    if (d.x * d.x + d.y * d.y >= kReactionDistanceSquared) {
        // Leaving the circle rearms the prop for the next approach.
        player_near = false;
        return;
    }
    if (player_near)
        return;
    // The puff lives by its own components; a missing archetype has logged its own warning.
    Factory::CreateArchetypeAt("mini_prop_reaction_particles", at);
    player_near = true;
}
