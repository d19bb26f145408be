#pragma once
// The game's camera: follows a named object with a lag, looks ahead along the player's aim while
// the player aims with mana enough to shoot, keeps its view inside the tile map "TileMap", zooms
// smoothly, and offers scripted sequences a glide to a point and cinematic bars that close in
// and out. Modes: following (the default), gliding (following cleared, moving set) and still,
// when only the bars animate.
#include "foundation/Interpolator.h"
#include "graphics/Camera.h"

#include <cstdint>
#include <memory>
#include <string>

class Entity;
class LogicUpdateEvent;
class TransformComponent;

class PrettyCameraBehaviorCMP : public CameraController {
public:
    PrettyCameraBehaviorCMP();
    PrettyCameraBehaviorCMP(const PrettyCameraBehaviorCMP& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // {"CameraController": {"Camera": ...}, the bound settings, "object_to_follow" and the two
    // factors}; missing numbers read 0.
    void Load(const Json::Value& value) override;
    // "interpolation_duration", "object_to_follow" and "CameraController" only.
    Json::Value Save() const override;
    // Starts on the followed object and makes the bars object "cinematic_boundings".
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;

    // A glide of the translation to the target over time seconds (the previous time when not
    // above 0); it runs while moving is set and following is clear.
    void MoveTo(const Vector2& target, float time);
    // The previous function when it is 6 or more, the previous time when time is not above 0.
    void ZoomTo(float value, float time, std::uint8_t function);
    // The bars close in, the mana bar slides out; and the reverse. They animate only while the
    // camera neither follows nor moves.
    void BoundingsIn();
    void BoundingsOut();
    // What keeps the view inside the tile map with the camera at the candidate position; the
    // right and bottom corrections win over the left and top ones.
    Vector2 ComputeBoundsCorrection(const Vector2& candidate);

    // Cinematics set the key frames of the glide themselves.
    Interpolator<Vector2>& getPositionInterpolator() { return positionInterpolator; }
    float getCurrentZoom() const { return zoom; }
    // The zoom the camera started with: where a zoom back returns.
    float getInitialZoom() const { return startZoom; }
    std::shared_ptr<Entity> getBarsObject() const { return barsObject.lock(); }
    // Scripted scenes wait for the bars to settle before they move on.
    bool AreBarsFinished() const { return barsInterpolator.isFinished(); }

    std::string object_to_follow;
    float move_factor = 0.0f;
    float aim_factor = 0.0f;
    bool following = true;
    float cinematic_bound_percentage = 0.0f;
    float cinematic_bound_time = 0.0f;
    // Loaded and saved; nothing here reads it.
    float interpolation_duration = 0.0f;
    bool moving = false;

private:
    void Follow(float dt);
    // Closes factor x dt of the distance to the target: an exponential lag.
    void MoveTowards(float factor, float dt, const Vector2& target);
    // False when the followed object is gone.
    bool getFollowedPosition(Vector2& position);
    void UpdateBars(float dt);
    void RestartBars(float from, float to, bool slideOut);

    std::weak_ptr<TransformComponent> followedTransform;
    std::weak_ptr<Entity> followedObject;
    float startZoom = 1.0f;
    float zoom = 1.0f;
    Interpolator<float> zoomInterpolator;
    // Writes the bars object's y scale; pointed at it only for the step, while that object lives.
    std::weak_ptr<Entity> barsObject;
    Interpolator<float> barsInterpolator;
    Interpolator<Vector2> positionInterpolator;
    std::weak_ptr<Entity> tileMap;
};
