/*
 * Keeps a local transform and composes it on demand with those of the ancestors. Initialize stores
 * a weak link to the owner's hierarchy, and getWorldTransform climbs through it afresh on each
 * call, so a moved parent shows at once and there is no cache to refresh. Loading, saving and
 * editing go straight to the transform property.
 */
#include "objects/TransformComponent.h"

#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"

TransformComponent::TransformComponent() : Component("TransformComponent") {}

std::shared_ptr<IClonable> TransformComponent::Clone() const {
    return CloneOf(*this);
}

void TransformComponent::Load(const Json::Value& value) {
    transform.Load(value);
}

Json::Value TransformComponent::Save() const {
    return transform.Save();
}

void TransformComponent::Initialize() {
    hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
}

bool TransformComponent::ReadEditable(const Json::Value& object) {
    transform.ReadEditable(object);
    return false;
}

void TransformComponent::WriteEditable(Json::Value& object) const {
    transform.WriteEditable(object);
}

Transform TransformComponent::getWorldTransform() const {
    // With no hierarchy bound, as before Initialize, the local transform counts as the world
    // transform.
    std::shared_ptr<ObjectHierarchyComponent> links = hierarchy.lock();
    if (!links)
        return transform.get();
    std::shared_ptr<Entity> parent = links->getParent();
    // A parent without a transform of its own is treated as no parent.
    std::shared_ptr<TransformComponent> parentTransform =
        parent ? parent->GetComponent<TransformComponent>() : nullptr;
    if (!parentTransform)
        return transform.get();
    // Recursion ends at the first ancestor without a parent transform, which returns its local
    // one.
    return parentTransform->getWorldTransform() * transform.get();
}

std::array<Vector2, 4> TransformComponent::getCorners() const {
    // Translation is the centre and scale the full size: (10, 4) with scale (6, 2) gives left 7,
    // right 13, top 5, bottom 3.
    const Transform& local = transform.get();
    const float left = local.translation.x - local.scale.x * 0.5f;
    const float right = local.translation.x + local.scale.x * 0.5f;
    const float top = local.translation.y + local.scale.y * 0.5f;
    const float bottom = local.translation.y - local.scale.y * 0.5f;
    return {Vector2(left, top), Vector2(left, bottom), Vector2(right, bottom), Vector2(right, top)};
}
