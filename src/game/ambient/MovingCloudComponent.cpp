/*
 * Moves its owner along x and, after each move, tests whether the cloud's right edge has passed
 * the centre of the map's first column. Positions go through the view from the cloud's world to
 * the map's world for the test, and the opposite way for the return. The map and both cameras are
 * looked up afresh on each step, so wrapping begins once they exist.
 */
#include "game/ambient/MovingCloudComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/TileMapComponent.h"

namespace {

// How far past its centre the cloud's right edge is, as a share of its width: a little more
// than half.
constexpr float kEdge = 0.52f;

template <class T> std::shared_ptr<T> ComponentOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<T>() : nullptr;
}

} // namespace

void MovingCloudComponent::Load(const Json::Value& value) {
    PropReactionComponent::Load(value);
    Utils::LoadValue(value["cloud_speed"], speed.value);
    Utils::LoadValue(value["debug_speed"], debug_speed);
}

void MovingCloudComponent::Update(const LogicUpdateEvent& event) {
    const std::shared_ptr<TransformComponent> own = ComponentOf<TransformComponent>(getOwner());
    if (!own)
        return;
    // With speed 30, debug_speed 1 and dt 0.02 the cloud moves 0.6 units. A negative product moves
    // it towards larger x, where no end is tested.
    own->transform.value.translation.x -= debug_speed * speed.value * event.dt;
    WrapAround(event);
}

void MovingCloudComponent::WrapAround(const LogicUpdateEvent& event) {
    const std::shared_ptr<Entity> owner = getOwner();
    const std::shared_ptr<TransformComponent> own = ComponentOf<TransformComponent>(owner);
    const std::shared_ptr<Entity> tileMapObject = Factory::FindObject("TileMap");
    const std::shared_ptr<TileMapComponent> tileMap = ComponentOf<TileMapComponent>(tileMapObject);
    const std::shared_ptr<RenderableComponent> mapRenderable =
        ComponentOf<RenderableComponent>(tileMapObject);
    const std::shared_ptr<RenderableComponent> cloudRenderable = ComponentOf<RenderableComponent>(owner);
    const std::shared_ptr<Camera> mapCamera = mapRenderable ? mapRenderable->getCamera() : nullptr;
    const std::shared_ptr<Camera> cloudCamera = cloudRenderable ? cloudRenderable->getCamera() : nullptr;
    if (!own || !tileMap || !mapCamera || !cloudCamera) {
        if (!warned)
            GetLogStream()
                << "WARNING MovingCloudComponent::WrapAround: "
                << (owner ? owner->getName() : std::string("nobody"))
                << " needs a TileMap object with a tile map, renderables and cameras; it does not wrap."
                << std::endl;
        warned = true;
        return;
    }
    Transform& cloud = own->transform.value;
    const float edge = cloud.translation.x + kEdge * cloud.scale.x;
    const Vector2 left = tileMap->getCellCenter(0, 0);
    if (cloudCamera->isActive())
        cloudCamera->Update(event);
    // The view is the common ground of the two worlds; just x of the result is used.
    const Vector2 seen = mapCamera->ViewToWorld(cloudCamera->WorldToView(Vector2(edge, 0.0f)));
    if (!(left.x > seen.x))
        return;
    // A column count of zero or less gives 0 instead of a huge unsigned index. With 40 columns, 0
    // to 39, index 40 lies one cell past the last.
    const unsigned pastLast = tileMap->columns > 0 ? static_cast<unsigned>(tileMap->columns) : 0u;
    const Vector2 right = tileMap->getCellCenter(0, pastLast);
    const Vector2 back = cloudCamera->ViewToWorld(mapCamera->WorldToView(Vector2(right.x, 0.0f)));
    // Puts the whole cloud past the end: with width 200 and back.x 1000 the centre becomes 1104
    // and the left edge 1004.
    cloud.translation.x = kEdge * cloud.scale.x + back.x;
}
