/*
 * Stops the entity's animation when a pause starts and restarts it when the pause ends, but only
 * if it was playing before, so an animation that stood still stays that way.
 */
#include "game/ui/PauseAnimGamePausedComp.h"

#include "foundation/events/ListenerHandler.h"
#include "game/ui/PauseEvents.h"
#include "graphics/AnimationComponent.h"
#include "objects/Entity.h"

PauseAnimGamePausedComp::PauseAnimGamePausedComp() : Component("PauseAnimGamePausedComp") {}

std::shared_ptr<IClonable> PauseAnimGamePausedComp::Clone() const {
    return CloneOf(*this);
}

void PauseAnimGamePausedComp::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    kesh::ListenerHandler& listener = owner->getEventListener();
    listener.Subscribe<PauseAnimGamePausedComp, const PauseStartedEvent>(
        this, &PauseAnimGamePausedComp::OnPauseStarted);
    listener.Subscribe<PauseAnimGamePausedComp, const PauseEndedEvent>(
        this, &PauseAnimGamePausedComp::OnPauseEnded);
}

void PauseAnimGamePausedComp::OnPauseStarted(const PauseStartedEvent&) {
    if (const auto animation = GetOwnerComponent<AnimationComponent>()) {
        // Read before the flag is cleared. Starts and ends must alternate: a second start in a row
        // would store false, and the end would then leave the animation stopped.
        was_playing = animation->play;
        animation->play = false;
    }
}

void PauseAnimGamePausedComp::OnPauseEnded(const PauseEndedEvent&) {
    if (!was_playing)
        return;
    // The component is looked up again, so one removed during the pause does no harm.
    if (const auto animation = GetOwnerComponent<AnimationComponent>())
        animation->play = true;
}
