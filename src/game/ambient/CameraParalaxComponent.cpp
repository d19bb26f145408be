/*
 * Places its own transform from a reference camera on each Update. The x is a fraction of the
 * reference's x; the y is either the reference's own or one worked out from the tile map's height,
 * which Initialize must have read beforehand. The zoom is copied last, so TrackedY works with the
 * zoom left by an earlier update.
 */
#include "game/ambient/CameraParalaxComponent.h"

#include "engine/Engine.h"
#include "foundation/JsonUtils.h"
#include "graphics/GraphicsSystem.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

namespace {

constexpr float kMinZoom = 0.00001f;

} // namespace

void CameraParalaxComponent::Load(const Json::Value& value) {
    CameraController::Load(value["CameraController"]);
    Utils::LoadValue(value["reference_camera"], reference_camera);
    Utils::LoadValue(value["move_percentage"], move_percentage);
    Utils::LoadValue(value["track_tilemap_size"], track_tilemap_size);
}

// "track_tilemap_size" is written too: left out, a saved false would load as true.
Json::Value CameraParalaxComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["CameraController"] = CameraController::Save();
    value["reference_camera"] = reference_camera;
    value["move_percentage"] = Utils::ToJson(move_percentage);
    value["track_tilemap_size"] = track_tilemap_size;
    return value;
}

void CameraParalaxComponent::Initialize() {
    CameraController::Initialize();
    if (!track_tilemap_size)
        return;
    const std::shared_ptr<Entity> map = Factory::FindObject("TileMap");
    // Read once, so the map object has to exist by now and a later change of its scale goes
    // unnoticed. Without it the height keeps its value, 0 by default.
    if (const auto transform = map ? map->GetComponent<TransformComponent>() : nullptr)
        tilemap_height = transform->transform.value.scale.y;
}

std::shared_ptr<Camera> CameraParalaxComponent::ReferenceCamera() const {
    if (reference_camera.empty())
        return nullptr;
    // Looked up by name on every call instead of being stored, so a changed name takes effect at
    // the next update.
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    return graphics ? graphics->getCamera(reference_camera) : nullptr;
}

float CameraParalaxComponent::TrackedY(Camera& reference) {
    const float zoom = getTransform().scale.x;
    if (zoom <= kMinZoom)
        return lastTrackedY;
    const float bottom = reference.getBottomRightCorner().y;
    const float halfHeight = reference.getPosition().y - bottom;
    // With the reference at y 300, its bottom at 100 and a map height of 1000, zoom 1 gives 100 +
    // 500 - 200 = 400 and zoom 2 gives 100 + 500 - 100 = 500.
    lastTrackedY = bottom + 0.5f * tilemap_height - halfHeight / zoom;
    return lastTrackedY;
}

void CameraParalaxComponent::Update(const LogicUpdateEvent&) {
    const std::shared_ptr<Camera> reference = ReferenceCamera();
    if (!reference)
        return;
    Transform& placement = getTransform();
    const Vector2 followed = reference->getPosition();
    const float x = move_percentage.x * followed.x;
    // move_percentage.y counts only when the map is tracked; otherwise the reference's y is taken
    // unscaled.
    const float y = track_tilemap_size ? TrackedY(*reference) * move_percentage.y : followed.y;
    placement.translation = Vector2(x, y);
    const float zoom = reference->getZoom();
    // A zoom too small to divide by is not copied, so the last usable scale remains for TrackedY.
    if (zoom > kMinZoom)
        placement.scale = Vector2(zoom, zoom);
}
