/*
 * Steps a frame index through the current slot's animation and hands that animation's sheet to the
 * renderable. Load only records resource names; ReloadResources turns them into animations, so it
 * has to run before Initialize can apply a texture or pick a random frame. Update adds scaled time
 * to the timer, lets StepForward or StepBackward move one frame, and passes a finished run to
 * EndReached before the slot's callbacks run. Animations and the renderable are held weakly, so
 * they are locked again at each use.
 */
#include "graphics/AnimationComponent.h"

#include "foundation/CallBack.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Animation.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "platform/Random.h"

#include <json/json.h>

#include <algorithm>

AnimationComponent::AnimationComponent() : Component("AnimationComponent") {}

std::shared_ptr<IClonable> AnimationComponent::Clone() const {
    return CloneOf(*this);
}

void AnimationComponent::Load(const Json::Value& value) {
    Component::Load(value["Component"]);
    currentAnimation = value["first_anim"].asString();
    speed = value["speed"].asFloat();
    loop = value["loop"].asBool();
    destroyAtEnd = value.get("destroy_at_end", false).asBool();
    play = value.get("play", true).asBool();
    randomFrame = value.get("random_frame", randomFrame).asBool();
    // Slots merge by name: a repeated slot takes its last resource name, and slots already present
    // stay.
    for (const Json::Value& pair : value["animations"])
        if (pair.isArray() && pair.size() >= 2)
            animations[pair[0].asString()].resourceName = pair[1].asString();
}

Json::Value AnimationComponent::Save() const {
    Json::Value value(Json::objectValue);
    Json::Value& pairs = value["animations"];
    pairs = Json::Value(Json::arrayValue);
    for (const auto& [slot, record] : animations) {
        Json::Value pair(Json::arrayValue);
        pair.append(slot);
        pair.append(record.resourceName);
        pairs.append(pair);
    }
    value["speed"] = static_cast<double>(speed);
    value["loop"] = loop;
    value["play"] = true;
    value["first_anim"] = "";
    return value;
}

// A link that is still alive is kept, also one given through setRenderable; only an expired one is
// replaced by the owner's renderable.
void AnimationComponent::LinkRenderable() {
    if (!renderable.expired())
        return;
    renderable = GetOwnerComponent<RenderableComponent>();
}

void AnimationComponent::Initialize() {
    LinkRenderable();
    // Restart sets the frame itself, so the random start frame has to be chosen after it.
    Restart();
    const std::shared_ptr<Animation> animation = getCurrentAnimation();
    ApplyAnimationTexture(animation);
    if (!randomFrame || !animation || animation->getFrames() == 0)
        return;
    const unsigned frames = animation->getFrames();
    // Above 32767 frames the generator's range no longer divides into them: take one per value.
    const unsigned divisor = std::max(1u, static_cast<unsigned>(platform::kRandomMax) / frames);
    // With kRandomMax at 32767 and 8 frames the divisor is 4095, so a draw of 32767 gives 8; the
    // clamp below brings it back to frame 7.
    const unsigned frame = static_cast<unsigned>(platform::Random()) / divisor;
    currentFrame = static_cast<std::int32_t>(std::min(frame, frames - 1));
}

void AnimationComponent::ReloadResources() {
    for (auto& [slot, record] : animations)
        record.animation = GraphicsSystem::getAnimation(record.resourceName);
}

std::shared_ptr<Animation> AnimationComponent::getCurrentAnimation() const {
    const auto found = animations.find(currentAnimation);
    return found == animations.end() ? nullptr : found->second.animation.lock();
}

std::shared_ptr<Texture> AnimationComponent::getCurrentTexture() const {
    const std::shared_ptr<Animation> animation = getCurrentAnimation();
    return animation ? animation->getTexture() : nullptr;
}

void AnimationComponent::Restart() {
    if (forward) {
        currentFrame = 0;
    } else if (const std::shared_ptr<Animation> animation = getCurrentAnimation()) {
        // The count is unsigned, so 0 - 1 would wrap round; without frames the index is left
        // alone.
        if (animation->getFrames() > 0)
            currentFrame = static_cast<std::int32_t>(animation->getFrames() - 1);
    }
    frameTimer = 0.0f;
    finished = false;
}

void AnimationComponent::setCurrentFrame(unsigned frame) {
    const std::shared_ptr<Animation> animation = getCurrentAnimation();
    if (animation && frame < animation->getFrames())
        currentFrame = static_cast<std::int32_t>(frame);
}

void AnimationComponent::ApplyAnimationTexture(const std::shared_ptr<Animation>& animation) {
    LinkRenderable();
    const std::shared_ptr<RenderableComponent> target = renderable.lock();
    if (!target || !animation)
        return;
    // When the sheet has gone, the renderable keeps the texture it has.
    if (std::shared_ptr<Texture> sheet = animation->getTexture())
        target->SetTexture(std::move(sheet));
}

void AnimationComponent::ChangeAnimation(const std::string& slot, bool loopIt, bool playIt) {
    // The slot must change before Restart, which takes the backward start frame from the new
    // animation: 5 for one of 6 frames.
    currentAnimation = slot;
    loop = loopIt;
    Restart();
    play = playIt;
    ApplyAnimationTexture(getCurrentAnimation());
}

void AnimationComponent::SetAnimation(const std::string& slot, const std::string& resourceName) {
    const std::shared_ptr<Animation> animation = GraphicsSystem::getAnimation(resourceName);
    Slot& record = animations[slot];
    // The slot's earlier animation stays linked here and can go on playing until ReloadResources
    // looks up the new name.
    if (!animation) {
        record.resourceName = resourceName;
        return;
    }
    record.resourceName = animation->GetName();
    record.animation = animation;
    if (!animation->getTexture())
        animation->ReloadTexture();
    // Compares animations, not slot names, so it also holds when the current slot shares this
    // animation under another name. Frame and timer are not reset; the step methods deal with an
    // index past the new end.
    if (getCurrentAnimation() == animation)
        ApplyAnimationTexture(animation);
}

void AnimationComponent::AddCallBack(const std::string& slot, std::shared_ptr<CallBack> callback) {
    callbacks[slot].push_back(std::move(callback));
}

bool AnimationComponent::StepForward(const Animation& animation) {
    const std::vector<float>& times = animation.getFrameTimes();
    // Taken before a stale index is reset, so an index past the end still counts as having reached
    // it.
    const std::int64_t before = currentFrame;
    float time = 0.0f;
    // An index left past the list by a change of animation reads from frame 0 again.
    if (static_cast<std::uint32_t>(currentFrame) >= times.size())
        currentFrame = 0;
    else
        time = times[static_cast<std::size_t>(currentFrame)];
    if (frameTimer < time)
        return false;
    // With 0.1 per frame and 0.25 on the timer, this step leaves 0.15, enough for the next update
    // to step again.
    ++currentFrame;
    frameTimer -= time;
    // The end comes when the last frame's time is up: of 4 frames, on leaving index 3. The signed
    // 64-bit type makes the limit -1 for an animation without frames, which therefore ends at
    // once.
    return before >= static_cast<std::int64_t>(animation.getFrames()) - 1;
}

bool AnimationComponent::StepBackward(const Animation& animation) {
    const std::vector<float>& times = animation.getFrameTimes();
    float time = 0.0f;
    // A looping backward animation without frames can come back here with -1, since Restart leaves
    // the index alone then.
    if (currentFrame < 0) {
        currentFrame = 0;
    } else if (static_cast<std::size_t>(currentFrame) >= times.size()) {
        // Past the end reads as the last frame, or as frame 0 when there is none.
        currentFrame = times.empty() ? 0 : static_cast<std::int32_t>(times.size() - 1);
        time = times.empty() ? 0.0f : times.back();
    } else {
        time = times[static_cast<std::size_t>(currentFrame)];
    }
    if (frameTimer < time)
        return false;
    --currentFrame;
    frameTimer -= time;
    // Leaving frame 0 gives -1, which marks the end; EndReached then puts a valid index back if
    // there are frames.
    return currentFrame < 0;
}

void AnimationComponent::EndReached(const Animation& animation) {
    // A looping animation never gets as far as finished or destroyAtEnd. Restart also zeroes the
    // timer, so surplus time is dropped at each wrap.
    if (loop) {
        Restart();
        return;
    }
    play = false;
    finished = true;
    // The last frame shown; frame 0 for an animation without frames.
    const std::int32_t last = static_cast<std::int32_t>(animation.getFrames()) - 1;
    currentFrame = forward ? std::max(last, 0) : 0;
    if (destroyAtEnd)
        if (const std::shared_ptr<Entity> owner = getOwner())
            owner->Destroy(false);
}

void AnimationComponent::Update(const LogicUpdateEvent& event) {
    if (!play)
        return;
    frameTimer += speed * event.dt;
    const std::shared_ptr<Animation> animation = getCurrentAnimation();
    if (!animation)
        return;
    const bool ended = forward ? StepForward(*animation) : StepBackward(*animation);
    if (!ended)
        return;
    // Runs before the callbacks, so a callback that calls ChangeAnimation has the last word on
    // frame, play and finished.
    EndReached(*animation);
    if (callbacks.empty())
        return;
    // The list belongs to the slot that has just ended, even if a callback switches
    // currentAnimation. Adding callbacks to other slots does not move it, as std::map keeps its
    // elements in place.
    const auto found = callbacks.find(currentAnimation);
    if (found == callbacks.end())
        return;
    // By index, each callback held while it runs: a callback may add callbacks to this list.
    const std::vector<std::shared_ptr<CallBack>>& list = found->second;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<CallBack> callback = list[i];
        callback->Call();
    }
}
