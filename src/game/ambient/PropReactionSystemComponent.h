#pragma once
// Steps every registered prop once per frame, in registration order, and keeps each alive
// until it removes itself.
#include "objects/Component.h"

#include <memory>
#include <vector>

class LogicUpdateEvent;
class PropReactionComponent;

class PropReactionSystemComponent : public Component {
public:
    PropReactionSystemComponent() : Component("PropReactionSystemComponent") {}
    // Copies the list; the pass in progress stays with the source.
    PropReactionSystemComponent(const PropReactionSystemComponent& other)
        : Component(other), props(other.props) {}

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // Subscribes the pass to the frame's update on the owner's listener.
    void Initialize() override;

    void AddProp(std::shared_ptr<PropReactionComponent> prop);
    // Removes every entry equal to the prop; the others keep their order. A prop removed during
    // a pass is not stepped later in that pass.
    void RemoveProp(const std::shared_ptr<PropReactionComponent>& prop);
    // Steps the props present at the start, each held for its step; one added meanwhile waits
    // for the next pass.
    void OnLogicUpdate(const LogicUpdateEvent& event);

    const std::vector<std::shared_ptr<PropReactionComponent>>& getProps() const { return props; }

private:
    std::vector<std::shared_ptr<PropReactionComponent>> props;
    // The pass's copy of the list, kept between frames so a frame allocates nothing.
    std::vector<std::shared_ptr<PropReactionComponent>> passing;
};
