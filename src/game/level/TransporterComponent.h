#pragma once
// A background ship: flies right at its speed, waving while nobody sees it; it can be sent to an
// energy machine (tank hidden on the way) and climbs back out with the tank shown. Four seconds out
// of view and it removes itself; a started engine hums up and fades once the ship is long gone.
#include "foundation/Interpolator.h"
#include "foundation/Vector2.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class Entity;

class TransporterComponent : public StateMachineComponent {
public:
    TransporterComponent() : StateMachineComponent("TransporterComponent") {}
    TransporterComponent(const TransporterComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "speed", "wave_size", "wave_num", "arrived_distance" (a missing key reads 0).
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Initialize() override;

    void GoToMachine(const std::shared_ptr<Entity>& machine);
    void StartEngine(float volume);
    void SetEnergyTankVisible(bool visible);

    float speed = 500.0f;
    float waveSize = 40.0f;
    float waveCount = 2.0f;
    float outOfViewTime = 0.0f;
    float outOfViewLimit = 4.0f;
    float baseHeight = 0.0f;
    Vector2 direction{1.0f, 0.0f};
    Vector2 target;
    // Squared.
    float arrivedDistance = 400.0f;
    bool engineOn = false;
    Interpolator<float> engineVolume;
    float engineValue = 0.0f;
    bool engineRamping = true;

private:
    void MoveEnter();
    void MoveUpdate();
    void ToMachineEnter();
    void ToMachineUpdate();
    void ToMachineExit();
    void BackFromMachineUpdate();
    // False once the ship has removed itself.
    bool CheckOutOfView(float dt);
    bool IsInView() const;
    // The owner's translation; null without a transform.
    Vector2* Translation() const;
    void ApplyEngineVolume();
    void Warn(const char* missing);

    bool warned = false;
};
