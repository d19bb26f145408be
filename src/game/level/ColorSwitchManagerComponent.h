#pragma once
// The colour puzzle: four floor switches, coloured by the manager, open its door when stepped on
// in their order; any other one kills the hero (unless invulnerable) with red sparks and a sound,
// and the puzzle waits for the same switch again. A checkpoint keeps it solved.
#include "foundation/Property.h"
#include "game/level/PickupSupport.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <array>
#include <cstdint>
#include <memory>

class CheckpointLoadEvent;
class CheckpointTakenEvent;
class ColorSwitchComponent;
class Entity;

class ColorSwitchManagerComponent : public StateMachineComponent {
public:
    static constexpr unsigned kSwitches = 4;

    ColorSwitchManagerComponent();
    ColorSwitchManagerComponent(const ColorSwitchManagerComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // A switch was stepped on: the expected one moves the puzzle on, any other one fails.
    void SwitchActivated(const std::shared_ptr<Entity>& pressed);

    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    std::uint32_t nextSwitch = 1;
    bool completed = false;
    Property<Factory::CogPath> door{"door", Factory::CogPath()};
    Property<float> openTime{"open_time", 0.0f};
    std::array<Property<Factory::CogPath>, kSwitches> switches{
        Property<Factory::CogPath>{"switch_1", Factory::CogPath()},
        Property<Factory::CogPath>{"switch_2", Factory::CogPath()},
        Property<Factory::CogPath>{"switch_3", Factory::CogPath()},
        Property<Factory::CogPath>{"switch_4", Factory::CogPath()}};

private:
    void OpenDoor();
    std::shared_ptr<ColorSwitchComponent> SwitchAt(unsigned index) const;
    void Fail(const std::shared_ptr<Entity>& pressed);

    OnceWarning warning;
};
