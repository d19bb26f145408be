#pragma once
// A set-piece machine that drains its energy bar step by step, refills it when it runs out and
// bursts with electric arcs at random intervals. An editor switch leaves all three actions to a
// caller (a cinematic), which uses the public operations on its own timing.
#include "foundation/CoolDown.h"
#include "foundation/Property.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class LifeBarRenderableComponent;

class TortureMachineComponent : public StateMachineComponent {
public:
    TortureMachineComponent() : StateMachineComponent("TortureMachineComponent") {}
    TortureMachineComponent(const TortureMachineComponent& other) = default;
    ~TortureMachineComponent() override = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    void SpawnParticles();
    void PlayElectroshock();
    // Shows 1 - value on the bar; the machine's own energy stays.
    void SetEnergyBar(float value);

    float energy = 0.0f;
    float energyCeiling = 0.95f;
    float energyRestart = 0.01f;
    float energyStep = 0.1f;
    Property<bool> noAutomaticEmission{"True to not emit particles automatically", false};
    float baseInterval = 10.0f;
    Property<float> suctionInterval{"Suction_Time", 10.0f};
    float firstEmissionDelay = 9.2f;
    CoolDown suction;
    CoolDown emission;

private:
    void EmitEnter();
    void EmitUpdate();
    std::shared_ptr<LifeBarRenderableComponent> Bar();
    void Warn(const char* missing);

    bool warned = false;
};
