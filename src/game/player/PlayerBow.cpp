// The bow, the dash and the possession of stuck arrows. Until they come, the hero neither aims nor
// shoots: the questions below answer no and the operations leave everything as it is.
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

void PlayerControlComponent::AimEnter() {}
void PlayerControlComponent::AimUpdate() {}
void PlayerControlComponent::AimExit() {}
void PlayerControlComponent::ShootEnter() {}
void PlayerControlComponent::ShootUpdate() {}
void PlayerControlComponent::ShootExit() {}
void PlayerControlComponent::TravelEnter() {}
void PlayerControlComponent::TravelUpdate() {}
void PlayerControlComponent::TravelExit() {}
void PlayerControlComponent::DashEnter() {}
void PlayerControlComponent::DashUpdate() {}
void PlayerControlComponent::DashExit() {}

float PlayerControlComponent::GetAimAngle() {
    return aimAngle;
}

float PlayerControlComponent::ApplyDeadAngles(float radians) const {
    return radians;
}

bool PlayerControlComponent::UpdateAiming() {
    return false;
}

Vector2 PlayerControlComponent::GetArrowSpawnPoint() const {
    const auto transform = OwnTransform();
    return transform ? transform->transform.get().translation : Vector2();
}

void PlayerControlComponent::ApplyAimOrientation(float) {}

std::shared_ptr<Entity> PlayerControlComponent::ShootArrow() {
    return nullptr;
}

bool PlayerControlComponent::HasEnoughMana() {
    return false;
}

bool PlayerControlComponent::CanShoot() const {
    return false;
}

bool PlayerControlComponent::IsDashArrowSelected() const {
    return selectedArrow == "dash_arrow";
}

namespace {

// An arrow is unlocked when the map holds it as not locked; one the map does not name is locked.
bool IsUnlocked(const std::map<std::string, bool>& locked, const char* arrow) {
    const auto found = locked.find(arrow);
    return found != locked.end() && !found->second;
}

} // namespace

bool PlayerControlComponent::IsPlainArrowUnlocked() const {
    return IsUnlocked(lockedItems, "arrow");
}

bool PlayerControlComponent::IsStickyArrowUnlocked() const {
    return IsUnlocked(lockedItems, "sticky_arrow");
}

bool PlayerControlComponent::IsDashArrowUnlocked() const {
    return IsUnlocked(lockedItems, "dash_arrow");
}

void PlayerControlComponent::SetSelectedArrow(const std::string& name) {
    // The bow's arrow sprite follows with the arrows.
    selectedArrow = name;
}

std::shared_ptr<Texture> PlayerControlComponent::GetArrowGlowTexture(const std::string& name) const {
    const auto found = arrowTable.find(name);
    return found == arrowTable.end() ? nullptr : found->second.glowTexture.lock();
}

std::vector<std::weak_ptr<Entity>>& PlayerControlComponent::GetShotArrows() {
    return shotArrows;
}

void PlayerControlComponent::UpdateDashAimFeedback() {}

bool PlayerControlComponent::UpdatePossession() {
    return false;
}

bool PlayerControlComponent::TryPossessArrow(const std::shared_ptr<Entity>&) {
    return false;
}

bool PlayerControlComponent::BeginTravel(const std::shared_ptr<Entity>&) {
    return false;
}

void PlayerControlComponent::LaunchPossessionTail(const std::shared_ptr<Entity>&) {}

void PlayerControlComponent::ClearArrowReferences() {
    lastShotArrow.reset();
    travelArrow.reset();
}

void PlayerControlComponent::AimFeedback::Initialize(const std::shared_ptr<Entity>& owner) {
    player = owner;
}

void PlayerControlComponent::AimFeedback::SetVisible(bool value) {
    visible = value;
}

void PlayerControlComponent::AimFeedback::UpdateTrajectory() {}

void PlayerControlComponent::AimFeedback::ShowLine(const Vector2&, const Vector2&) {}

void PlayerControlComponent::PossessMarker::Create() {}

void PlayerControlComponent::PossessMarker::SetVisible(bool value) {
    visible = value;
}

void PlayerControlComponent::PossessMarker::MoveTo(const Vector2&) {}
