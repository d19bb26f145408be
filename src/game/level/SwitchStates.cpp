// The switch's states: the door show with its camera glides, the open countdown and the waits.
#include "game/level/DoorComponent.h"
#include "game/level/PickupSupport.h"
#include "game/level/SwitchComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "game/ui/MouseComponent.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned char kSmoothstep = 4;
constexpr float kViewReach = 720.0f;

std::shared_ptr<MouseComponent> Cursor() {
    const std::shared_ptr<Entity> mouse = Factory::FindObject("Mouse");
    return mouse ? mouse->GetComponent<MouseComponent>() : nullptr;
}

} // namespace

void SwitchComponent::InitializeEnter() {
    if (const std::shared_ptr<DoorComponent> door = Door())
        door->SetOpener(getOwner());
    ChangeState("Inactive");
}

void SwitchComponent::InactiveEnter() {
    activated = false;
    playerOff = true;
    SetLooks(false);
}

void SwitchComponent::InactiveUpdate() {
    if (isCitySwitch)
        TurnGear();
}

void SwitchComponent::WaitUpdate() {
    if (isCitySwitch)
        TurnGear();
}

// The point lies on the line from the camera's present position to the door. With the camera at
// (0, 0), the door at (1000, 0) and a percentage of 0.8 it is (424, 0), as 720 * 0.8 = 576; asked
// again from (424, 0) it is the same point. Without a door transform the camera's own position
// comes back, so the glide goes nowhere.
Vector2 SwitchComponent::CameraTarget() {
    const std::shared_ptr<Entity> door = doorToOpen.value.getEntity();
    const auto doorTransform = door ? door->GetComponent<TransformComponent>() : nullptr;
    const auto camera = Camera();
    if (!doorTransform || !camera)
        return camera ? camera->getTransform().translation : Vector2();
    const Vector2 doorPosition = doorTransform->transform.get().translation;
    const Vector2 direction = (doorPosition - camera->getTransform().translation).GetNormalized();
    return doorPosition - direction * (kViewReach * percentageToDoor.value);
}

// A show enters this state twice, and showing tells the two apart. On the way out the key frame is
// left to MoveCameraUpdate, which must first see the hero on the ground. On the way back the frame
// leads from the target to the position saved there.
void SwitchComponent::MoveCameraEnter() {
    // Without a game camera there is nothing to show: the door opens at once.
    if (skipDoorShow.value || !Camera()) {
        OpenDoor();
        SetLooks(true);
        ChangeState("Active");
        return;
    }
    const Vector2 target = CameraTarget();
    const auto camera = Camera();
    if (showing) {
        if (const auto cursor = Cursor())
            cursor->Lock();
        camera->BoundingsIn();
    } else {
        cameraCurve.SetFirstFrame(target, savedCameraPosition, glideTime.value, true);
    }
    cameraCurve.setInterpFunction(kSmoothstep);
    cameraCurve.setTarget(&camera->getTransform().translation);
    cameraCurve.Restart();
}

void SwitchComponent::MoveCameraUpdate() {
    if (isCitySwitch)
        TurnGear();
    if (skipDoorShow.value)
        return;
    if (isCitySwitch)
        TurnGear();
    else
        particlesCurve.Update(lastUpdateEvent.dt);
    const auto camera = Camera();
    const auto player = Player();
    if (!cameraCurve.isFinished() && player) {
        // The glide waits for the hero to land.
        if (!player->IsGrounded())
            return;
        // Happens once per show, because the hero's state "Inactive" bars a second entry. The hero
        // is still frozen on the way back, which keeps savedCameraPosition and the return frame
        // from being overwritten.
        if (!player->IsCurrentState("Inactive") && camera) {
            const Vector2 target = CameraTarget();
            savedCameraPosition = camera->getTransform().translation;
            cameraCurve.SetFirstFrame(savedCameraPosition, target, glideTime.value, true);
            player->ChangeState("Inactive");
            camera->following = false;
        }
    }
    // Passed at both ends of the show. At the start it holds the glide until the bars are in; the
    // end of the return glide clears cameraMoving, so the next updates wait here for the bars
    // again and then free the hero.
    if (!cameraMoving) {
        if (camera && !camera->AreBarsFinished())
            return;
        if (!showing) {
            if (player)
                player->ChangeState("Idle");
            ChangeState("Active");
            // Later activations take the short path in MoveCameraEnter.
            skipDoorShow.value = true;
            if (camera)
                camera->following = true;
            if (const auto cursor = Cursor())
                cursor->Unlock();
            return;
        }
        cameraMoving = true;
    }
    cameraCurve.Update(lastUpdateEvent.dt);
    if (!cameraCurve.isFinished())
        return;
    if (!showing) {
        cameraMoving = false;
        if (camera)
            camera->BoundingsOut();
    } else if (!activated) {
        activated = true;
        OpenDoor();
        SetLooks(true);
        ChangeState("CameraStay");
    }
}

// On the way to "CameraStay" showing is still true and nothing happens. After the return, a switch
// that stays open asks for "Wait" instead of the countdown in "Active".
void SwitchComponent::MoveCameraExit() {
    if (stayOpened.value && !showing)
        ChangeState("Wait");
}

void SwitchComponent::CameraStayEnter() {
    stayCountdown.Reset();
    // The camera stays at least as long as the door takes: a stay of 0.5 with an opening time of 1
    // becomes 1.
    if (openingTime.value > cameraStayTime)
        cameraStayTime = openingTime.value;
    stayCountdown.duration = cameraStayTime;
}

void SwitchComponent::CameraStayUpdate() {
    if (isCitySwitch) {
        TurnGear();
        TurnGear();
    } else {
        particlesCurve.Update(lastUpdateEvent.dt);
    }
    stayCountdown.Update(lastUpdateEvent.dt);
    if (stayCountdown.ready) {
        // Cleared before the change of state, since MoveCameraEnter reads it to choose the return
        // glide.
        showing = false;
        ChangeState("MoveCamera");
    }
}

void SwitchComponent::ActiveEnter() {
    openCountdown.Reset();
    SetParticleRadius(authoredParticleRadius);
}

void SwitchComponent::ActiveUpdate() {
    const float duration = openCountdown.duration;
    // Elapsed share of the countdown: 3 of 12 seconds give 0.25, which leaves the particles 75% of
    // their authored radius. A duration of zero gives -1, which avoids the division, hides the bar
    // and leaves the particles alone.
    const float p = std::fabs(duration) <= 0.00001f ? -1.0f : openCountdown.elapsed / duration;
    if (isCitySwitch) {
        TurnGear();
        const std::shared_ptr<Entity> bar = FindDescendant(getOwner(), "switch_bar");
        if (const auto life = bar ? bar->GetComponent<LifeBarRenderableComponent>() : nullptr) {
            life->SetPercentage(p);
            life->setVisible(p > 0.0f && p < 1.0f);
        }
    } else if (p > 0.0f) {
        SetParticleRadius((1.0f - p) * authoredParticleRadius);
    }
    // Only the countdown is held; the looks above are still refreshed. Even a finished countdown
    // closes nothing until the hero steps off.
    if (!playerOff)
        return;
    if (openCountdown.ready)
        ChangeState("Wait");
    openCountdown.Update(lastUpdateEvent.dt);
}

void SwitchComponent::ActiveExit() {
    if (!stayOpened.value)
        if (const std::shared_ptr<DoorComponent> door = Door())
            door->Close(openingTime.value, false);
    if (isCitySwitch)
        if (const auto bar = FindDescendant(getOwner(), "switch_bar"))
            if (const auto renderable = bar->GetComponent<RenderableComponent>())
                renderable->setVisible(false);
}
