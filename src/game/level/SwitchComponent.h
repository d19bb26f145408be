#pragma once
// A switch opens its door. Touched by the hero (or blasted by mana), it first shows the door: bars
// in, the camera glides towards the door, which opens while the camera stays, and glides back.
// Then a countdown runs, shown on the switch and held while the hero stands on it, and the door
// closes, unless the switch keeps it open for good. The checkpoint file remembers whether the
// switch was activated and whether its show has been seen.
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>

class CheckpointLoadEvent;
class CheckpointTakenEvent;
class CollisionEndedEvent;
class CollisionStartedEvent;
class DoorComponent;
class Entity;
class ManaExplosionEvent;
class PlayerControlComponent;
class PrettyCameraBehaviorCMP;

class SwitchComponent : public StateMachineComponent {
public:
    SwitchComponent();
    SwitchComponent(const SwitchComponent& other);
    ~SwitchComponent() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    void Activate(bool byPlayer);
    void OnDoorMoveEnded();
    void SetLooks(bool on);

    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCollisionEnded(const CollisionEndedEvent& event);
    void OnManaExplosion(const ManaExplosionEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    // Where the camera glides to: short of the door by "percentage_to_door" of 720 units.
    Vector2 CameraTarget();

    bool isActivated() const { return activated; }
    bool isShowing() const { return showing; }
    bool isPlayerOff() const { return playerOff; }
    const CoolDown& getOpenCountdown() const { return openCountdown; }
    float getCameraStayTime() const { return cameraStayTime; }
    float getGearSpeed() const { return gearSpeed; }

    Property<bool> stayOpened{"stay_opened", false};
    Property<Factory::CogPath> doorToOpen{"Door to open", Factory::CogPath()};
    Property<float> openingTime{"Opening_time", 1.0f};
    Property<float> timeBeforeClosing{"Time before it closes", 0.0f};
    Property<float> glideTime{"Time of 1 direction", 1.0f};
    Property<bool> skipDoorShow{"Skip door show", false};
    Property<bool> reactWithPlatform{"React_with_platform", false};
    Property<float> percentageToDoor{"percentage_to_door", 0.8f};

private:
    void InitializeEnter();
    void InactiveEnter();
    void InactiveUpdate();
    void ActiveEnter();
    void ActiveUpdate();
    void ActiveExit();
    void MoveCameraEnter();
    void MoveCameraUpdate();
    void MoveCameraExit();
    void CameraStayEnter();
    void CameraStayUpdate();
    void WaitUpdate();

    void SetUpCityLook();
    void SetUpParticles();
    void TurnGear();
    void SetParticleRadius(float radius);
    void RecordShow();
    void OpenDoor();

    std::shared_ptr<Entity> Child(const std::string& name) const;
    std::shared_ptr<DoorComponent> Door();
    std::shared_ptr<PrettyCameraBehaviorCMP> Camera();
    std::shared_ptr<PlayerControlComponent> Player();
    std::string SceneIdText() const;
    void Warn(const std::string& missing);

    float cameraStayTime = 0.0f;
    float particlesInterpDistance = 0.0f;
    float particlesInterpTime = 0.0f;
    float cityGearSpeed = 0.0f;
    bool isCitySwitch = false;

    Interpolator<Vector2> cameraCurve;
    Vector2 savedCameraPosition;
    bool cameraMoving = false;
    bool showing = false;
    bool activated = false;
    bool playerOff = true;
    CoolDown openCountdown;
    CoolDown stayCountdown;
    Interpolator<float> particlesCurve;
    float authoredParticleRadius = 0.0f;
    Interpolator<float> gearCurve;
    float gearSpeed = 0.0f;
    bool warned = false;
};
