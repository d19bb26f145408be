/*
 * Computes the view from the owner's transform, which it reads afresh at each call instead of
 * caching matrices. Positions, zoom, corners and both matrices go through getTransform, so a
 * change to the owner's transform shows in the next query. Initialize links that transform and
 * evens out its scale. The setters write to the same place, and so move the owner itself.
 */
#include "graphics/Camera.h"

#include "engine/Engine.h"
#include "graphics/GraphicsSystem.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

Camera::Camera() : Camera("Camera") {}

Camera::Camera(const std::string& typeName) : Component(typeName) {}

std::shared_ptr<IClonable> Camera::Clone() const {
    return CloneOf(*this);
}

void Camera::Load(const Json::Value& value) {
    name.value = value["name"].asString();
    viewport.Load(value["viewport"]);
}

Json::Value Camera::Save() const {
    Json::Value value(Json::objectValue);
    value["name"] = name.value;
    value["viewport"] = viewport.Save();
    return value;
}

void Camera::Initialize() {
    const std::shared_ptr<TransformComponent> transform = GetOwnerComponent<TransformComponent>();
    // Assigned even when null, so a copied camera drops the link it took over from its source.
    ownerTransform = transform;
    if (!transform)
        return;
    Transform& placement = transform->transform.value;
    // The x scale decides: (2, 3) becomes (2, 2). An x of 0.00001 or less, negative ones included,
    // leaves the scale as it is.
    if (placement.scale.x > 0.00001f)
        placement.scale = Vector2(placement.scale.x, placement.scale.x);
    // Copied after the scale is evened out, so the start transform holds the uniform zoom.
    startTransform = placement;
}

void Camera::Register() {
    if (GraphicsSystem* graphics = Engine::find<GraphicsSystem>())
        graphics->RegisterCamera(getSelfAs<Camera>());
}

void Camera::Unregister() {
    if (GraphicsSystem* graphics = Engine::find<GraphicsSystem>())
        graphics->UnregisterCamera(this);
}

// An expired link is looked up again on the owner. Without one the caller gets a reference to
// startTransform, so the setters then change the start transform itself.
Transform& Camera::getTransform() {
    std::shared_ptr<TransformComponent> transform = ownerTransform.lock();
    if (!transform) {
        transform = GetOwnerComponent<TransformComponent>();
        ownerTransform = transform;
    }
    return transform ? transform->transform.value : startTransform;
}

Vector2 Camera::getPosition() {
    return getTransform().translation;
}

void Camera::setPosition(const Vector2& position) {
    getTransform().translation = position;
}

void Camera::setRotation(float degrees) {
    getTransform().orientation = degrees;
}

float Camera::getZoom() {
    return getTransform().scale.x;
}

Matrix3 Camera::getCameraMatrix() {
    return getTransform().GetMatrix();
}

Matrix3 Camera::getViewMatrix() {
    return getTransform().GetInverseMatrix();
}

Vector2 Camera::ViewToWorld(const Vector2& point) {
    return getCameraMatrix() * point;
}

Vector2 Camera::WorldToView(const Vector2& point) {
    return getViewMatrix() * point;
}

Vector2 Camera::getTopLeftCorner() {
    // At position (100, 50), zoom 2 and no rotation this gives (-1180, 770). With a rotation the
    // two corners no longer bound the view along the world axes.
    return ViewToWorld(Vector2(-640.0f, 360.0f));
}

Vector2 Camera::getBottomRightCorner() {
    return ViewToWorld(Vector2(640.0f, -360.0f));
}

Vector2 TopLeftOfView(const std::shared_ptr<Camera>& camera) {
    return camera ? camera->getTopLeftCorner() : Vector2(-640.0f, 360.0f);
}

Vector2 BottomRightOfView(const std::shared_ptr<Camera>& camera) {
    return camera ? camera->getBottomRightCorner() : Vector2(640.0f, -360.0f);
}

Json::Value CameraController::Save() const {
    Json::Value value(Json::objectValue);
    value["Camera"] = Camera::Save();
    return value;
}
