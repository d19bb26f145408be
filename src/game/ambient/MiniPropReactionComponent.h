#pragma once
// A prop that puffs particles each time the player comes within 60 units of it: once per
// approach, again only after the player has been away.
#include "game/ambient/PropReactionComponent.h"

#include <memory>

class TransformComponent;

class MiniPropReactionComponent : public PropReactionComponent {
public:
    MiniPropReactionComponent() : PropReactionComponent("MiniPropReactionComponent") {}
    MiniPropReactionComponent(const MiniPropReactionComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // Registers only when active at this moment; looks the player up.
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;

    // The transform of the live object named "red_davide"; empty without one.
    static std::shared_ptr<TransformComponent> FindPlayerTransform();

    bool player_near = false;
};
