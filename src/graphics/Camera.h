#pragma once
// A component whose owner's transform places the view in the world: its translation is the world
// point at the centre of the screen, its orientation turns the view and its x scale is the zoom
// (the world extent seen is 1280 x zoom by 720 x zoom). It enters the graphics system's camera
// table under its name when its entity initialises.
#include "foundation/Property.h"
#include "foundation/Transform.h"
#include "graphics/Viewport.h"
#include "objects/Component.h"

#include <memory>
#include <string>

class TransformComponent;

class Camera : public Component {
public:
    Camera();
    // Derived cameras pass their own component type name.
    explicit Camera(const std::string& typeName);
    Camera(const Camera& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // {"name", "viewport"}.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // Caches the owner's transform, makes its zoom uniform and keeps a copy as the start transform.
    void Initialize() override;
    void Register() override;
    void Unregister() override;

    bool ReadEditable(const Json::Value& object) override { return name.ReadEditable(object); }
    void WriteEditable(Json::Value& object) const override { name.WriteEditable(object); }

    // The owner's transform; without an owner transform the start transform stands in.
    Transform& getTransform();
    Vector2 getPosition();
    void setPosition(const Vector2& position);
    void setRotation(float degrees);
    float getZoom();
    // View to world, and its inverse, world to view.
    Matrix3 getCameraMatrix();
    Matrix3 getViewMatrix();
    Vector2 ViewToWorld(const Vector2& point);
    Vector2 WorldToView(const Vector2& point);
    // The world points at the view's corners (-640, 360) and (640, -360).
    Vector2 getTopLeftCorner();
    Vector2 getBottomRightCorner();

    const std::string& getName() const { return name.value; }
    const Transform& getStartTransform() const { return startTransform; }

    Property<std::string> name{"name", std::string()};
    Viewport viewport{0, 0, 1280, 720, false};

private:
    Transform startTransform;
    std::weak_ptr<TransformComponent> ownerTransform;
};

// The world corners of a layer's view: its camera's, or the virtual screen's corners for a layer
// without one, which draws with the identity view.
Vector2 TopLeftOfView(const std::shared_ptr<Camera>& camera);
Vector2 BottomRightOfView(const std::shared_ptr<Camera>& camera);

// A camera whose record sits under "Camera"; the base of the cameras with a behaviour.
class CameraController : public Camera {
public:
    explicit CameraController(const std::string& typeName) : Camera(typeName) {}
    CameraController(const CameraController& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }

    void Load(const Json::Value& value) override { Camera::Load(value["Camera"]); }
    Json::Value Save() const override;
};
