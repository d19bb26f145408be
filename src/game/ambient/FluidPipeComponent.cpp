/*
 * Runs a pipe's fill, flow and empty cycle by switching the owner's animation between three slots.
 * In the free-running mode two timers take turns: StartFluidDown arms filled_timer and stops
 * empty_timer, StartFluidUp does the reverse, and Update starts the opposite transition once the
 * armed timer is ready and the animation is done. The change to the flow loop comes from an
 * animation callback, not from a timer. Initialize picks this mode or the triggered one, in which
 * Update ignores the timers and waits for another object to go.
 */
#include "game/ambient/FluidPipeComponent.h"

#include "foundation/CallBack.h"
#include "foundation/Log.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/AnimationComponent.h"
#include "objects/Entity.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"

namespace {

constexpr const char* kDown = "Fluid_Down";
constexpr const char* kUp = "Fluid_Up";
constexpr const char* kFlow = "Fluid_Flow";

float Between(float least, float most) {
    return least +
           static_cast<float>(platform::Random()) * (most - least) / static_cast<float>(platform::kRandomMax);
}

// A destroyed object may still be held somewhere until it is released: it counts as gone.
bool IsLive(const Factory::CogPath& reference) {
    const std::shared_ptr<Entity> target = reference.getEntity();
    return target && target->isAlive();
}

void Start(CoolDown& timer, float duration) {
    timer.stopped = false;
    timer.duration = duration;
    timer.Reset();
}

} // namespace

bool FluidPipeComponent::ReadEditable(const Json::Value& object) {
    bool read = min_wait_time.ReadEditable(object);
    // The call stands left of the || so that it still runs when an earlier property was read; the
    // other way round, the first success would skip the rest.
    read = max_wait_time.ReadEditable(object) || read;
    read = min_filled_time.ReadEditable(object) || read;
    read = max_filled_time.ReadEditable(object) || read;
    read = pipe_type.ReadEditable(object) || read;
    read = upwards_triggerer.ReadEditable(object) || read;
    return read;
}

void FluidPipeComponent::WriteEditable(Json::Value& object) const {
    min_wait_time.WriteEditable(object);
    max_wait_time.WriteEditable(object);
    min_filled_time.WriteEditable(object);
    max_filled_time.WriteEditable(object);
    pipe_type.WriteEditable(object);
    upwards_triggerer.WriteEditable(object);
}

std::shared_ptr<AnimationComponent> FluidPipeComponent::Animation() const {
    return GetOwnerComponent<AnimationComponent>();
}

void FluidPipeComponent::SetPipeType(int type) {
    const std::shared_ptr<AnimationComponent> animation = Animation();
    if (!animation)
        return;
    // Only the animation behind each slot changes: type 3 puts "Fluid_Down2" in the slot
    // "Fluid_Down". Slot names stay the same, so comparisons with kFlow work for either set.
    const std::string set = type >= 2 ? "2" : "1";
    animation->SetAnimation(kDown, kDown + set);
    animation->SetAnimation(kUp, kUp + set);
    animation->SetAnimation(kFlow, kFlow + set);
}

void FluidPipeComponent::Initialize() {
    RegisterProp();
    const std::shared_ptr<AnimationComponent> animation = Animation();
    if (!animation) {
        const std::shared_ptr<Entity> owner = getOwner();
        GetLogStream() << "WARNING FluidPipeComponent::Initialize: "
                       << (owner ? owner->getName() : std::string("nobody"))
                       << " has no AnimationComponent; the pipe does nothing." << std::endl;
        return;
    }
    SetPipeType(pipe_type.value);
    const std::shared_ptr<CallBack> end =
        MakeMemberCallBack<FluidPipeComponent>(this, &FluidPipeComponent::OnTransitionEnd);
    // The mode is chosen here once. A triggerer that is unset, not found or already destroyed
    // counts as gone, and the pipe then cycles freely from a randomly chosen half.
    if (!IsLive(upwards_triggerer.value)) {
        waits_for_trigger = false;
        if (static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax) > 0.5f)
            StartFluidDown();
        else
            StartFluidUp();
        // Only filling leads on to the flow. Fluid_Up gets no callback in this mode, so after
        // emptying it stays current until empty_timer calls for the next fill.
        animation->AddCallBack(kDown, end);
        return;
    }
    waits_for_trigger = true;
    // Here Fluid_Up is the filling animation, so it carries the callback to the flow. It is made
    // current but not played, which shows the pipe at rest until Update sees the triggerer gone.
    animation->AddCallBack(kUp, end);
    animation->currentAnimation = kUp;
    animation->loop = false;
    animation->Restart();
    animation->play = false;
    animation->ApplyAnimationTexture(animation->getCurrentAnimation());
}

void FluidPipeComponent::Play(const char* slot, bool loop) {
    const std::shared_ptr<AnimationComponent> animation = Animation();
    if (!animation)
        return;
    animation->currentAnimation = slot;
    animation->loop = loop;
    animation->Restart();
    animation->play = true;
    animation->ApplyAnimationTexture(animation->getCurrentAnimation());
}

void FluidPipeComponent::OnTransitionEnd() {
    // Play leaves the direction alone, so the flow runs in the direction of the transition before
    // it.
    Play(kFlow, true);
}

void FluidPipeComponent::StartFluidDown() {
    const std::shared_ptr<AnimationComponent> animation = Animation();
    if (!animation)
        return;
    animation->forward = true;
    Play(kDown, false);
    // The timer starts together with the transition, so its time includes the filling: with 4
    // seconds drawn and a fill of 1 second, the flow lasts about 3.
    Start(filled_timer, Between(min_filled_time.value, max_filled_time.value));
    empty_timer.stopped = true;
}

void FluidPipeComponent::StartFluidUp() {
    const std::shared_ptr<AnimationComponent> animation = Animation();
    if (!animation)
        return;
    // Backwards, from its last frame to its first.
    animation->forward = false;
    Play(kUp, false);
    Start(empty_timer, Between(min_wait_time.value, max_wait_time.value));
    // Stopping the other timer keeps one armed at a time; left running, it could start a second
    // transition within this phase.
    filled_timer.stopped = true;
}

bool FluidPipeComponent::IsFlowing() const {
    const std::shared_ptr<AnimationComponent> animation = Animation();
    return animation && animation->currentAnimation == kFlow;
}

bool FluidPipeComponent::HasFinishedTransition() const {
    const std::shared_ptr<AnimationComponent> animation = Animation();
    // The flow loops and need not ever count as finished, so being in it is enough. While
    // emptying, the finished flag is what counts.
    return animation && (animation->currentAnimation == kFlow || animation->finished);
}

void FluidPipeComponent::PlayFlowSound() {
    if (const std::shared_ptr<SoundComponent> sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play("pipe_flow");
}

void FluidPipeComponent::Update(const LogicUpdateEvent& event) {
    if (!Animation())
        return;
    if (waits_for_trigger) {
        if (IsLive(upwards_triggerer.value))
            return;
        Play(kUp, false);
        // The fill happens once, so no more updates are needed. The flow still follows, because
        // the callback on Fluid_Up starts it when the animation ends.
        SetActive(false);
        return;
    }
    empty_timer.Update(event.dt);
    filled_timer.Update(event.dt);
    // Both conditions must hold, so a drawn time shorter than the transition doesn't cut the
    // animation off.
    if (!empty_timer.stopped && empty_timer.ready && HasFinishedTransition())
        StartFluidDown();
    if (!filled_timer.stopped && filled_timer.ready && HasFinishedTransition())
        StartFluidUp();
}
