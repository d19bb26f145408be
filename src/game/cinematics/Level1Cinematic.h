#pragma once
// The first level's scene: once the rock is gone the camera flies to the horizon, the ground
// shakes with dust and a rumble, a control tower launches three transports across the middle
// background while the view trembles, and the camera flies back to the hero.
#include "foundation/CoolDown.h"
#include "game/cinematics/CinematicFrame.h"

#include <memory>
#include <string>
#include <vector>

class ControlTowerComponent;
class Entity;

class Level1Cinematic : public CinematicFrame {
public:
    Level1Cinematic();
    Level1Cinematic(const Level1Cinematic& other) = default;
    ~Level1Cinematic() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // Sends one ship of the archetype across "MidBGLayer" at "Ships velocity" × speedFactor.
    void LaunchShip(const std::string& archetype, float speedFactor);

    const std::vector<std::weak_ptr<Entity>>& getParticleObjects() const { return particleObjects; }
    std::shared_ptr<ControlTowerComponent> getControlTower() const { return controlTower.lock(); }
    float getEarthquakeVolume() const { return earthquakeVolume; }

    Property<Factory::CogPath> particleNodes{"Particle nodes", Factory::CogPath()};
    CoolDown shakeTimer;
    Property<float> shakingTime{"Shaking time", 0.0f};
    CoolDown moveTimer;
    Property<float> moveTime{"Right-Left move time", 0.0f};
    Property<float> shakingIntensity{"Shaking intensity", 0.0f};
    Interpolator<float> earthquakeFade;
    float earthquakeVolume = 0.0f;
    Property<float> earthquakeStartVolume{"Earthquake volume", 0.1f};
    Property<float> fadeTime{"Time it takes to reach lower volume", 1.0f};
    CoolDown ship1Timer;
    Property<float> ship1Time{"Ship 1 time", 0.0f};
    CoolDown ship2Timer;
    Property<float> ship2Time{"Ship 2 time", 0.0f};
    CoolDown ship3Timer;
    Property<float> ship3Time{"Ship 3 time", 0.0f};
    CoolDown phaseTimer;
    Property<float> phaseTime{"Phase time", 0.0f};
    Property<float> shipsVolume{"Ships volume(0 to 1)", 0.1f};
    Property<float> shipsVelocity{"Ships velocity", 0.0f};
    Property<float> shipSize{"Ship size", 1.0f};

private:
    void OnPlayedLoaded() override;
    void BoundingsInEnter();
    void BoundingsInUpdate();
    void CameraMove1Enter();
    void CameraMove1Update();
    void ShakingEnter();
    void ShakingUpdate();
    void SpawnShipsEnter();
    void SpawnShipsUpdate();
    void CameraMove2Enter();
    void CameraMove2Update();
    void BoundingsOutEnter();

    // A jump of the camera to the flight target plus an offset within ±intensity when the move
    // timer is due.
    void Tremble(float intensity);
    void StartEarthquakeFade(float from, float to);
    void StepEarthquakeFade();
    // Runs a one-shot ship timer; launches its ship when it comes due.
    void RunShipTimer(CoolDown& timer, const char* archetype, float speedFactor);

    std::vector<std::weak_ptr<Entity>> particleObjects;
    std::weak_ptr<ControlTowerComponent> controlTower;
};
