#pragma once
// A platform that travels along a path, back and forth or round a loop, carrying the hero and the
// listed objects that land on it. At rest it waits dark on the path's first node until a mana
// arrow or a mana blast wakes it for one cycle ("Active" ones never rest). A platform named
// "moving_platform" with "Hacky_platform" set is passed through by the dash and its preview.
#include "foundation/Interpolator.h"
#include "foundation/MinMax.h"
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "graphics/LightInterpolations.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>
#include <vector>

class CircularParticleEmitter;
class CollisionStartedEvent;
class CollisionEndedEvent;
class ManaExplosionEvent;
class PathComponent;
class Texture;

class MovingPlatformComponent : public StateMachineComponent {
public:
    MovingPlatformComponent();
    MovingPlatformComponent(const MovingPlatformComponent& other);
    ~MovingPlatformComponent() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(Json::objectValue); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;
    void ReloadResources() override;

    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCollisionEnded(const CollisionEndedEvent& event);
    void OnManaExplosion(const ManaExplosionEvent& event);

    bool IsSmall() const { return platformType.get() == 0; }
    // Live riders, in the order they got on.
    std::vector<std::shared_ptr<Entity>> getRiders() const;
    int getNodeIndex() const { return nodeIndex; }

    Property<Factory::CogPath> pathObject{"path_object", Factory::CogPath()};
    Property<float> velocity{"velocity", 1.0f};
    Property<bool> loop{"Loop", false};
    Property<bool> alwaysActive{"Active", false};
    Property<float> travelTime{"Travel time", 0.0f};
    Property<unsigned> platformType{"Platform_type", 2u};
    Property<bool> hackyPlatform{"Hacky_platform", false};

    std::vector<std::string> objectsToStick;
    bool cityPlatform = false;
    float maxEngineAngle = 50.0f;
    float maxLifetimeVariation = 1.0f;
    // Squared once loaded.
    float maxCityPlatformMoveSpeed = 100.0f * 100.0f;
    std::vector<std::string> childParticleSystems;
    LightInterpolations lights;
    Interpolator<Vector2> pathCurve;

private:
    // A jet emitter with the ranges it was authored with.
    struct Jet {
        std::weak_ptr<CircularParticleEmitter> emitter;
        Min_Max<float> angle;
        Min_Max<float> lifetime;
    };

    void InitializeEnter();
    void IdleEnter();
    void InactiveEnter();
    void InactiveUpdate();
    void CycleEnter();
    void CycleUpdate();

    std::shared_ptr<PathComponent> Path() const;
    std::shared_ptr<Entity> Child(const std::string& name) const;
    void SetLook(bool lit);
    void SetLightsActive(bool on);
    void RecordJets();
    void MoveRiders(const Vector2& delta);
    void AddRider(const std::shared_ptr<Entity>& entity);
    void RemoveRider(const std::shared_ptr<Entity>& entity);
    // Picks the segment after the finished one; false when the cycle is over.
    bool NextSegment(PathComponent& path);
    void TiltEngines(const Vector2& delta);

    float initialVelocity = 1.0f;
    Vector2 firstNode;
    int nodeIndex = 0;
    int step = 1;
    bool loopCompleted = false;
    float totalPathLength = 0.0f;
    std::string activeTextureName;
    std::string inactiveTextureName;
    std::string glowTextureName;
    std::weak_ptr<Texture> activeTexture;
    std::weak_ptr<Texture> inactiveTexture;
    std::vector<std::weak_ptr<Entity>> riders;
    std::vector<Jet> jets;
};
