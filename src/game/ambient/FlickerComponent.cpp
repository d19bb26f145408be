/*
 * Walks through a list of timed entries, each naming an animation frame, and restarts the timer
 * with each entry's own duration. Load fills the list, Initialize checks it and picks the starting
 * entry, and Update moves on whenever the timer is ready. The usable flag set by Initialize keeps
 * Update away from a list it could not index.
 */
#include "game/ambient/FlickerComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "objects/Entity.h"
#include "platform/Random.h"

void FlickerComponent::FlickingFrame::Load(const Json::Value& value) {
    Utils::LoadValue(value["time"], time);
    Utils::LoadValue(value["anim_frame"], anim_frame);
}

Json::Value FlickerComponent::FlickingFrame::Save() const {
    Json::Value out(Json::objectValue);
    out["time"] = static_cast<double>(time);
    out["anim_frame"] = anim_frame;
    return out;
}

void FlickerComponent::Load(const Json::Value& value) {
    PropReactionComponent::Load(value);
    // Loading again replaces the list; a value that is not an array leaves it empty, which
    // Initialize reports.
    frames.clear();
    const Json::Value& list = value["flicking_frames"];
    if (!list.isArray())
        return;
    for (const Json::Value& entry : list) {
        FlickingFrame frame;
        frame.Load(entry);
        frames.push_back(frame);
    }
}

void FlickerComponent::Initialize() {
    RegisterProp();
    const std::size_t n = frames.size();
    // The start pick divides the random range by the count: nothing to pick from otherwise.
    usable = n > 0 && n <= static_cast<std::size_t>(platform::kRandomMax);
    if (!usable) {
        const std::shared_ptr<Entity> owner = getOwner();
        GetLogStream() << "WARNING FlickerComponent::Initialize: " << n << " flicking frames on "
                       << (owner ? owner->getName() : std::string("nobody")) << ", the light stays as it is."
                       << std::endl;
        return;
    }
    const unsigned count = static_cast<unsigned>(n);
    // Splits the random range into equal parts, one per entry. With a maximum of 32767 and 4
    // entries, each part is 8191 wide, so 20000 picks entry 2.
    frame_index =
        static_cast<unsigned>(platform::Random()) / (static_cast<unsigned>(platform::kRandomMax) / count);
    // The width is rounded down, so the topmost numbers can land one past the end: 32767 / 8191
    // gives 4, which becomes 0.
    if (frame_index >= count)
        frame_index = 0;
    frame_timer.duration = frames[frame_index].time;
    frame_timer.Reset();
    SetFrame(frame_index);
}

void FlickerComponent::Update(const LogicUpdateEvent& event) {
    if (!usable)
        return;
    frame_timer.Update(event.dt);
    if (!frame_timer.isReady())
        return;
    // Moves one entry per update even after a long step, and goes from the last back to the first.
    frame_index = frame_index + 1 >= frames.size() ? 0 : frame_index + 1;
    frame_timer.duration = frames[frame_index].time;
    frame_timer.Reset();
    SetFrame(frame_index);
}

void FlickerComponent::SetFrame(unsigned index) {
    if (index >= frames.size())
        return;
    const std::shared_ptr<AnimationComponent> animation = GetOwnerComponent<AnimationComponent>();
    const std::shared_ptr<Animation> current = animation ? animation->getCurrentAnimation() : nullptr;
    // The frame is checked against the animation playing now, which may have fewer frames than the
    // list expects.
    if (current && frames[index].anim_frame < current->getFrames())
        animation->setCurrentFrame(frames[index].anim_frame);
}
