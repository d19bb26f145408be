#pragma once
// The second level's scene: once the ledge patroler is dead a second archer appears in the
// valley, the camera flies there as the music fades, the archer shoots at the shield-bearer and
// flees, the shield charges it down, and the camera flies back as the second track fades in.
#include "foundation/CoolDown.h"
#include "game/cinematics/CinematicFrame.h"

#include <memory>

class Entity;
class ShieldBehaviorComponent;

class Level2Cinematic : public CinematicFrame {
public:
    Level2Cinematic();
    Level2Cinematic(const Level2Cinematic& other) = default;
    ~Level2Cinematic() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    std::shared_ptr<Entity> getExtraArcher() const { return extraArcher.lock(); }

    Property<Factory::CogPath> shieldEnemy{"Shield enemy to kill player", Factory::CogPath()};
    Property<Factory::CogPath> extraPlayerNode{"Extra player node", Factory::CogPath()};
    CoolDown startTimer;
    Property<float> startTime{"Time to start moving player and shield", 0.0f};
    CoolDown aimTimer;
    Property<float> aimTime{"Time for the player to aim", 0.2f};
    CoolDown detectionTimer;
    Property<float> detectionTime{"Time for detection to occur", 1.0f};
    CoolDown escapeTimer;
    Property<float> escapeTime{"Time for the player to scape", 1.0f};
    CoolDown returnTimer;
    Property<float> returnTime{"Time for the camera to start moving back", 2.0f};
    float savedChargeSpeed = 0.0f;
    // Only a speed the escape saved is given back at the end.
    bool chargeSpeedSaved = false;

private:
    void OnPlayedLoaded() override;
    void WaitingUpdate();
    void BoundingsInEnter();
    void BoundingsInUpdate();
    void CameraMove1Enter();
    void CameraMove1Update();
    void MurderEnter();
    void MurderUpdate();
    void CameraMove2Enter();
    void CameraMove2Update();
    void BoundingsOutEnter();

    std::shared_ptr<ShieldBehaviorComponent> Shield();
    // The extra archer's state machine; empty once it is gone.
    std::shared_ptr<StateMachineComponent> Archer();
    void SetArrowMenuActive(bool active);

    std::weak_ptr<Entity> extraArcher;
};
