/*
 * Removes its owner once it is outside the view of the camera that draws it. The check reaches
 * that camera through the owner's renderable and its sprite layer, and tests the owner's transform
 * against the view matrix. Bullets are sent into their own dying state, while other entities are
 * destroyed directly.
 */
#include "game/enemies/DestroyOutOfViewComponent.h"

#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/enemies/BulletComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/RendererCulling.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

void DestroyOutOfViewComponent::Initialize() {
    if (const std::shared_ptr<Entity> owner = getOwner())
        owner->getEventListener().Subscribe<DestroyOutOfViewComponent, const LogicUpdateEvent>(
            this, &DestroyOutOfViewComponent::OnLogicUpdate);
}

// The "active" flag is not consulted: whatever flew off screen goes.
void DestroyOutOfViewComponent::Update(const LogicUpdateEvent&) {
    const std::shared_ptr<Entity> owner = getOwner();
    // An entity already destroyed must not be destroyed a second time.
    if (!owner || !owner->isAlive())
        return;
    const std::shared_ptr<RenderableComponent> renderable = owner->GetComponent<RenderableComponent>();
    const std::shared_ptr<SpriteLayer> layer = renderable ? renderable->getSpriteLayer() : nullptr;
    const std::shared_ptr<Camera> camera = layer ? layer->getCamera() : nullptr;
    const std::shared_ptr<TransformComponent> transform = owner->GetComponent<TransformComponent>();
    // Without a layer, camera or transform, visibility cannot be judged, so the entity is kept.
    if (!camera || !transform)
        return;
    // The local transform, as if it were the world one: children are judged by their offset.
    if (Renderer::IsOnScreen(transform->transform.value, camera->getViewMatrix()))
        return;
    // Destroying a bullet here would cut off its trail; Die lets that fade first.
    if (const std::shared_ptr<BulletComponent> bullet = owner->GetComponent<BulletComponent>())
        bullet->Die();
    else
        owner->Destroy(false);
}
