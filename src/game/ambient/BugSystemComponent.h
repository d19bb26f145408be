#pragma once
// A swarm of bugs buzzing round a point: every bug is a record of this one renderable, steered
// towards targets picked in a ring round the centre, all drawn with its one mesh, program,
// texture and colour. No objects or allocations per bug after Initialize.
#include "foundation/MinMax.h"
#include "foundation/Property.h"
#include "foundation/Transform.h"
#include "graphics/RenderableComponent.h"

#include <vector>

class BugSystemComponent : public RenderableComponent {
public:
    struct Bug {
        Transform transform;
        Vector2 target;
        float speed = 100.0f;
        // The pull towards the target; it grows every frame until a new target resets it.
        float turn = 1.0f;
    };

    BugSystemComponent() : RenderableComponent("BugSystemComponent") {}
    BugSystemComponent(const BugSystemComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "RenderableComponent", "speed_min"/"speed_max", "bug_scale", "circle_max_radius",
    // "bug_number" (those two keep their value when missing) and "distance_to_change".
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Component::Save(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    // The swarm, built round the owner's translation now.
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;
    // One set-up for the swarm and one draw per bug; nothing while the swarm's square is off screen.
    void Draw(const Matrix3& view) override;

    // A point in the ring between 35 % and all of the radius round the centre.
    Vector2 NewTarget() const;
    // The pull added to every bug this frame; 0 when the radius or the first bug's scale would
    // divide by (almost) nothing.
    float Pull(float dt) const;

    Min_Max<float> speed{100.0f, 100.0f};
    Vector2 bug_scale;
    Property<float> circle_radius{"circle_radius", 200.0f};
    Property<unsigned> bug_number{"bug_number", 10u};
    float change_distance_sq = 1000.0f;
    Vector2 center;
    std::vector<Bug> bugs;
};
