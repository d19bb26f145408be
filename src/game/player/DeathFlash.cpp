/*
 * Enlarges a flash entity by a fixed factor per call and destroys it past a height limit, so the
 * caller has to repeat the call every update.
 */
#include "game/player/DeathFlash.h"

#include "objects/Entity.h"
#include "objects/TransformComponent.h"

namespace {

constexpr float kFlashGrowth = 1.6f;
constexpr float kFlashLargest = 300.0f;

} // namespace

void GrowDeathFlash(const std::shared_ptr<Entity>& flash) {
    const auto transform = flash ? flash->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    Vector2& scale = transform->transform.get().scale;
    scale = scale * kFlashGrowth;
    // From a height of 100 the calls give 160, 256 and 409.6, so the third one destroys it.
    if (scale.y > kFlashLargest)
        flash->Destroy();
}
