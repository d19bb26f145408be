#pragma once
// A light that flickers: it shows frames of its owner's current animation, each for its own
// time, through a list that starts at a random entry and wraps.
#include "foundation/CoolDown.h"
#include "game/ambient/PropReactionComponent.h"

#include <vector>

class FlickerComponent : public PropReactionComponent {
public:
    struct FlickingFrame : public IPersistable {
        // "time" (seconds) and "anim_frame", each when present.
        void Load(const Json::Value& value) override;
        Json::Value Save() const override;
        float time = 0.0f;
        unsigned anim_frame = 0;
    };

    FlickerComponent() : PropReactionComponent("FlickerComponent") {}
    FlickerComponent(const FlickerComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "flicking_frames".
    void Load(const Json::Value& value) override;
    // Registers and shows a randomly chosen entry. With no entries, or more than the random
    // source can pick from, the lamp does nothing.
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;
    // Shows the entry's frame when the current animation has it; otherwise the frame stays.
    void SetFrame(unsigned index);

    unsigned frame_index = 0;
    CoolDown frame_timer;
    std::vector<FlickingFrame> frames;

private:
    bool usable = false;
};
