// Death, the level's progress in the pause menu and the ends of the hero's own animations.
// Death and the progress display come with the checkpoints and the pause menu.
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

void PlayerControlComponent::DieEnter() {}
void PlayerControlComponent::DieUpdate() {}

void PlayerControlComponent::Die() {}

void PlayerControlComponent::SpawnDeathExplosion() {}

void PlayerControlComponent::OnBullseyeTaken(const std::shared_ptr<Entity>&) {}

void PlayerControlComponent::RefreshPauseMenuProgress() {
    if (const std::shared_ptr<Entity> menu = Factory::FindObject("Menu_pause"))
        UpdateProgressFeedback(menu);
}

void PlayerControlComponent::UpdateProgressFeedback(const std::shared_ptr<Entity>&) {}

void PlayerControlComponent::OnIdleAimEnd() {}

void PlayerControlComponent::OnLandEnd() {
    if (!IsCurrentState("Aim"))
        PlayAnimation("Idle", true);
}
