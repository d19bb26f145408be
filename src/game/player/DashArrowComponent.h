#pragma once
// The arrow that carries the hero on a short straight dash: it runs "dash_distance" units along
// its orientation in "dash_time" seconds and holds the hero on itself every frame. Walls, solid
// bodies and the level's moving obstacles end the dash; enemies and hacky platforms are passed; a
// deadly cell kills. It is drawn as the tails of its children, and goes once they have faded.
#include "foundation/Interpolator.h"
#include "foundation/Vector2.h"
#include "game/player/ArrowLogicComponent.h"

class DashArrowComponent : public ArrowLogicComponent {
public:
    DashArrowComponent();
    DashArrowComponent(const DashArrowComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;

    void SetUp() override;
    void UpdateFlight(const LogicUpdateEvent& event) override;
    // Always false: the dash path, not the body, moves the arrow.
    bool OnCollisionStarted(const CollisionStartedEvent& event) override;
    // The dash starts: one more key frame along the orientation.
    void Activate() override;
    // Back from the wall along the last step, corrected against the tiles.
    void PlaceShooter(const std::shared_ptr<Entity>& shooter) override;

    void StopTails();
    bool TailsEmpty() const;
    // The tails stop and the hero is let go: it forgets this arrow and walks on.
    void EndDash();
    // Whether the last step crossed the centre cross of a solid moving obstacle of the level.
    bool CrossesDynamicObstacle() const;

    float dashDistance = 0.0f;
    float dashTime = 0.0f;
    Vector2 currentPosition;
    Vector2 previousPosition;
    Interpolator<Vector2> dashPath;
    bool stuck = false;
    bool tileHit = false;

private:
    Vector2 Translation() const;
};
