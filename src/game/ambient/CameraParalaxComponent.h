#pragma once
// A background layer's camera: each frame it follows a reference camera by a fraction of its
// position, so its layer scrolls at its own rate, and copies the reference's zoom. Vertically it
// can instead keep the tile map's middle in view ("track_tilemap_size").
#include "foundation/Vector2.h"
#include "graphics/Camera.h"

#include <memory>
#include <string>

class CameraParalaxComponent : public CameraController {
public:
    CameraParalaxComponent() : CameraController("CameraParalaxComponent") {}
    CameraParalaxComponent(const CameraParalaxComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // Takes the "TileMap" object's y scale as the map's height when tracking it.
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;

    // None for an empty name or one no camera carries.
    std::shared_ptr<Camera> ReferenceCamera() const;
    // The y that keeps the map's vertical middle where the reference shows it.
    float TrackedY(Camera& reference);

    std::string reference_camera;
    Vector2 move_percentage;
    bool track_tilemap_size = true;
    float tilemap_height = 0.0f;

private:
    // The previous answer, kept while this camera's own zoom is too small to divide by.
    float lastTrackedY = 0.0f;
};
