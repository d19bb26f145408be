#pragma once
// A small animated picture that shows how to use an ability, drawn for the keyboard or the pad
// by the control type in use and switched whenever the player changes device. It stays
// invisible until its trigger object (the pick-up that gives the ability) has gone, then fades
// in and stays.
#include "foundation/Persistence.h"
#include "foundation/Property.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <map>
#include <memory>
#include <string>

class ControlTypeChangeEvent;
class Entity;

class ControlExplainComponent : public StateMachineComponent {
public:
    // One explanation: its two sheets and the animation slot, "frame_number" in decimal.
    class ToExplainThingData : public IPersistable {
    public:
        void Load(const Json::Value& value) override;
        Json::Value Save() const override { return Json::Value(); }

        std::string controler;
        std::string keyboard;
        unsigned frame_number = 2;
    };

    ControlExplainComponent();
    ControlExplainComponent(const ControlExplainComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // Fades the picture in.
    void Show();
    void SetTriggerObject(const std::shared_ptr<Entity>& entity);
    void OnControlTypeChange(const ControlTypeChangeEvent& event);
    void ShowKeyboardPicture();
    void ShowGamepadPicture();

    void InitUpdate();
    void CheckAppearanceUpdate();

    unsigned char shown_control_type = 3;
    std::map<std::string, ToExplainThingData> to_explain_datas;
    Property<std::string> what_to_explain{"what_to_explain", std::string()};
    Property<Factory::CogPath> trigger_object{"trigger_object", Factory::CogPath()};

private:
    void ShowPicture(bool gamepad);
};
