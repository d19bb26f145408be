#pragma once
// The base of the scenery props that need one step per frame but no state machine. A prop joins
// the one live PropReactionSystemComponent when it is initialised and leaves it when it is
// terminated; the system calls Update on every active prop once per frame.
#include "objects/Component.h"

#include <memory>
#include <string>

class PropReactionSystemComponent;

class PropReactionComponent : public Component {
public:
    explicit PropReactionComponent(std::string typeName) : Component(std::move(typeName)) {}
    PropReactionComponent(const PropReactionComponent& other) = default;

    // Registers the prop.
    void Initialize() override { RegisterProp(); }
    // Leaves the live system; with none alive there is nothing to leave, and none is made.
    void Terminate() override;

    // The live system, made from the "PropReactionSystem" archetype when none is alive; empty,
    // with a warning, when it cannot be made.
    static std::shared_ptr<PropReactionSystemComponent> GetPropSystem();
    // The live system without making one.
    static std::shared_ptr<PropReactionSystemComponent> FindPropSystem();
    // Appends this prop to the system's list; skipped, with one warning, without a system.
    void RegisterProp();
};
