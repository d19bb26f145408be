// The bow: the aim and shot states, the aim angle and force from mouse or pad, the poses by
// angle, the mana test and the shot itself.
#include "app/ControlType.h"
#include "app/Input.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/Camera.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegreesPerRadian = 180.0f / kPi;
// Easings of the camera's zoom: in and back.
constexpr std::uint8_t kSmoothstep = 4;
// The bow sits this share of the sprite's height above its centre; arrows leave it on a circle
// of this share of its width.
constexpr float kBowHeight = 0.1f;
constexpr float kBowRadius = 0.25f;
// The pad's left trigger reads 0..255.
constexpr float kTriggerRange = 255.0f;

// Null for a missing sprite or a camera of another kind; the callers then skip the zoom.
std::shared_ptr<PrettyCameraBehaviorCMP> CameraOf(const std::shared_ptr<RenderableComponent>& renderable) {
    return renderable ? std::dynamic_pointer_cast<PrettyCameraBehaviorCMP>(renderable->getCamera()) : nullptr;
}

void SetFlipX(const std::shared_ptr<Entity>& entity, bool flipped) {
    const auto renderable = entity ? entity->GetComponent<RenderableComponent>() : nullptr;
    if (!renderable)
        return;
    const int flags = renderable->flip_axis.get();
    // Bit 0 is the horizontal flip; the other bits keep their values.
    renderable->flip_axis.value = flipped ? (flags | 1) : (flags & ~1);
}

void SetFrameIfValid(const std::shared_ptr<Entity>& entity, unsigned frame) {
    const auto animation = entity ? entity->GetComponent<AnimationComponent>() : nullptr;
    const auto current = animation ? animation->getCurrentAnimation() : nullptr;
    // A frame past the end of the current animation is ignored, and the sprite keeps the frame it
    // has.
    if (current && frame < current->getFrames())
        animation->setCurrentFrame(frame);
}

// The mirror of an arrow pose's orientation for a hero facing left.
float MirrorOrientation(float o) {
    // For poses within -180..180 the result stays within -90..90: 150 gives -30, -120 gives 60,
    // and 30 gives -30.
    if (o > 90.0f)
        return o - 180.0f;
    if (o < -90.0f)
        return o + 180.0f;
    return -o;
}

std::shared_ptr<ManaComponent> Mana() {
    const std::shared_ptr<Entity> bar = Factory::FindObject("ManaBar");
    return bar ? bar->GetComponent<ManaComponent>() : nullptr;
}

// The bar's mana against the arrow's cost, as unsigned values: a negative mana counts as plenty.
bool ManaCovers(const std::map<std::string, PlayerControlComponent::ArrowEntry>& arrows,
                const std::string& arrow) {
    const auto entry = arrows.find(arrow);
    // An arrow the table does not name costs nothing, yet it still needs a bar to be found:
    // without one the answer is false.
    const int cost = entry == arrows.end() ? 0 : entry->second.manaCost;
    const auto mana = Mana();
    return mana && static_cast<unsigned>(mana->mana) >= static_cast<unsigned>(cost);
}

bool IsStickDeflected(const Vector2& stick) {
    // There is no threshold here, so any reading other than zero counts as deflected.
    return stick.x * stick.x + stick.y * stick.y > 0.0f;
}

} // namespace

void PlayerControlComponent::AimEnter() {
    // Only the sideways speed is stopped; a hero who aims in the air keeps rising or falling.
    if (const auto body = physics.lock())
        body->velocity.x = 0.0f;
    PlayAnimation("Idle_Aim", false);
    shotAllowed = true;
    PlaySound("BowCharge");
    possessMarker.SetVisible(false);
    if (HasEnoughMana())
        if (const auto camera = CameraOf(OwnRenderable()))
            camera->ZoomTo(aimCameraSize, aimCameraSizeChangeTime, kSmoothstep);
    // A pad starts each aim at full force. With the mouse the force is left as the last aim had
    // it, and the wheel goes on from there.
    if (ControlType == kControlController)
        currentShootForce = shootForce.max;
}

void PlayerControlComponent::AimUpdate() {
    UpdateCooldowns();
    UpdatePossession();
    // The update does not stop at this request: the pose below is still set for the last aim
    // angle.
    if (!UpdateAiming())
        ChangeState("Idle");
    ApplyAimOrientation(aimAngle);
}

void PlayerControlComponent::AimExit() {
    aimFeedback.SetVisible(false);
    // When a shot was requested, the body parts and the zoom stay as they are, since ShootExit
    // hides the parts and zooms back after the release. Any other way out must undo them here.
    if (!shotRequested) {
        ShowBodyParts(false);
        if (alive) {
            ZoomBack();
        } else if (const auto renderable = OwnRenderable()) {
            const auto body = animation.lock();
            // A dead hero's own sprite is hidden unless a "Die" animation is already on it, which
            // has to stay in view.
            if (!body || body->currentAnimation.find("Die") == std::string::npos)
                renderable->setVisible(false);
        }
    }
    PauseSound("BowCharge");
}

void PlayerControlComponent::ShootEnter() {
    releaseCooldown.Reset();
    // The dash comes before CanShoot, so neither the shot cooldown nor shotAllowed holds it back.
    // ShootArrow may still refuse and return null; the state changes to "Dash" all the same, with
    // dashShotArrow empty.
    if (selectedArrow == "dash_arrow" || dashRequested) {
        // Chosen in the menu rather than asked for by the dash key: the choice stays after it.
        if (!dashRequested)
            arrowBeforeDash = selectedArrow;
        dashRequested = false;
        dashShotArrow = ShootArrow();
        shootCooldown.Reset();
        ChangeState("Dash");
        return;
    }
    if (CanShoot()) {
        ShootArrow();
        shootCooldown.Reset();
        return;
    }
    ReleaseWithoutArrow();
}

void PlayerControlComponent::ShootUpdate() {
    // The Shoot state lasts exactly as long as this cooldown, which ShootEnter restarts, whether
    // or not an arrow flew.
    releaseCooldown.Update(lastUpdateEvent.dt);
    if (releaseCooldown.ready)
        ReturnToPreviousState("Idle");
}

void PlayerControlComponent::ShootExit() {
    releaseCooldown.Reset();
    // AimExit reads this flag to tell a shot from a cancelled aim, so it must be down again before
    // the next aim ends.
    shotRequested = false;
    ShowBodyParts(false);
    ZoomBack();
}

void PlayerControlComponent::ZoomBack() {
    if (const auto camera = CameraOf(OwnRenderable()))
        camera->ZoomTo(camera->getInitialZoom(), aimCameraSizeChangeTime, kSmoothstep);
}

// Plays the bow's release when CanShoot refused: the nocked arrow and the sprites below it are
// hidden, and the top part changes to the release animation.
void PlayerControlComponent::ReleaseWithoutArrow() {
    ShowBodyParts(true);
    const std::shared_ptr<Entity> owner = getOwner();
    const auto hierarchy = owner ? owner->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (!hierarchy)
        return;
    if (const std::shared_ptr<Entity> arrow = hierarchy->FindChild("player_arrow")) {
        if (const auto sprite = arrow->GetComponent<RenderableComponent>())
            sprite->setVisible(false);
        if (const auto below = arrow->GetComponent<ObjectHierarchyComponent>())
            below->ForEachChild(
                [](const std::shared_ptr<Entity>& child) {
                    if (const auto sprite = child->GetComponent<RenderableComponent>())
                        sprite->setVisible(false);
                },
                true);
    }
    const auto top = hierarchy->GetChildComponent<AnimationComponent>("top_part");
    if (!top)
        return;
    // The frame is read before the change and the restart, then set again at the end, so the
    // release shows the same aim pose as the draw did. A negative frame becomes 0, as the cast to
    // unsigned would turn it into a huge number.
    const int frame = top->getCurrFrame();
    top->ChangeAnimation("Player_top_release", false, true);
    top->Restart();
    top->ApplyAnimationTexture(top->getCurrentAnimation());
    if (const auto glow = owner->GetComponent<GlowRenderableComponent>())
        glow->SetGlowTexture("Player_top_release_glow");
    top->setCurrentFrame(static_cast<unsigned>(std::max(frame, 0)));
}


float PlayerControlComponent::GetAimAngle() {
    // The answer is in radians, and a deflected stick wins over the cursor. The test uses one
    // reading of the stick and the direction another, hence the second length check before
    // dividing.
    if (IsStickDeflected(GetRightStick(true))) {
        Vector2 stick = GetRightStick(false);
        const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
        if (length > 0.0f)
            stick = Vector2(stick.x / length, stick.y / length);
        return std::atan2(stick.y, stick.x);
    }
    const auto renderable = OwnRenderable();
    const auto camera = renderable ? renderable->getCamera() : nullptr;
    const auto body = physics.lock();
    // With no camera or body there is nothing to measure from, so the last angle stands.
    if (!camera || !body)
        return aimAngle;
    const Vector2 cursor = camera->ViewToWorld(GetCursorPosition());
    // The angle runs from the body's position to the cursor, both in world space: a cursor 100
    // further along x and 100 along y gives pi / 4.
    return static_cast<float>(std::atan2(static_cast<double>(cursor.y) - body->position.y,
                                         static_cast<double>(cursor.x) - body->position.x));
}

// Pushes an angle out of the dead zones around straight up and straight down, to the nearer edge.
// With deadAngleTop at 10, 85 degrees becomes 80 and 95 becomes 100; with deadAngleBot at 10, -85
// becomes -80 and -95 becomes -100. It takes and returns radians, while the two limits are in
// degrees.
float PlayerControlComponent::ApplyDeadAngles(float radians) const {
    float d = radians * kDegreesPerRadian;
    const float t = deadAngleTop;
    if (90.0f - t < d && d < 90.0f + t) {
        if (d > 90.0f)
            d = 90.0f + t;
        else if (d < 90.0f)
            d = 90.0f - t;
    }
    const float b = deadAngleBot;
    if (-90.0f - b < d && d < -90.0f + b) {
        if (d > -90.0f)
            d = -90.0f + b;
        else if (d < -90.0f)
            d = -90.0f - b;
    }
    return d / kDegreesPerRadian;
}

bool PlayerControlComponent::UpdateAiming() {
    // False means the aim is over or may not begin; AimUpdate answers it by going to "Idle". The
    // dash arrow is never aimed.
    if (selectedArrow == "dash_arrow" || !IsPlainArrowUnlocked())
        return false;
    bool aiming = false;
    const bool controller = ControlType == kControlController;
    // A pad's stick has to be seen at rest once before it can aim, so a stick still held over from
    // something else does not start one. The mouse path needs the latch as well, but does not set
    // it.
    if (!stickReleaseLatch && controller && !IsStickDeflected(GetRightStick(true)))
        stickReleaseLatch = true;
    if (!stickReleaseLatch)
        return false;
    if (controller) {
        if (IsStickDeflected(GetRightStick(true))) {
            aiming = true;
            float factor = 1.0f;
            const auto& pad = KeyStates().controller.current;
            const bool triggerDown =
                kControllerLeftTrigger < pad.size() && pad[kControllerLeftTrigger] != kKeyUp;
            // Until the trigger is first pressed the shot has full force. After that the trigger
            // sets it, even while being let go: with a maximum of 1000, a reading of 102 gives 102
            // / 255 = 0.4, so 400. The latch drops when the stick returns to rest.
            if (triggerLatch || triggerDown) {
                triggerLatch = true;
                factor = static_cast<float>(GetLeftTrigger()) / kTriggerRange;
            }
            currentShootForce = shootForce.max * factor;
            aimAngle = GetAimAngle();
        } else {
            // Letting the stick go takes the shot back: CanShoot refuses until the next AimEnter
            // allows it again.
            shotAllowed = false;
            stickReleaseLatch = true;
            triggerLatch = false;
        }
    } else if (IsActionPressed("player_aim", false)) {
        aiming = true;
        aimAngle = GetAimAngle();
        // The wheel adds to the force of earlier frames, unlike the trigger, which sets it anew
        // each time.
        currentShootForce += static_cast<float>(GetMouseWheel()) * mouseWheelSpeed;
    }
    aimAngle = ApplyDeadAngles(aimAngle);
    // The upper bound is raised to the minimum when the data has them the wrong way round, because
    // std::clamp is undefined for a high bound below the low one.
    currentShootForce =
        std::clamp(currentShootForce, shootForce.min, std::max(shootForce.min, shootForce.max));
    if (aiming && aimFeedback.visible)
        aimFeedback.UpdateTrajectory();
    return aiming;
}

Vector2 PlayerControlComponent::GetArrowSpawnPoint() const {
    const auto renderable = OwnRenderable();
    const auto transform = OwnTransform();
    Transform world;
    // The drawn transform is preferred, so the arrow leaves from where the sprite is seen; the
    // world transform serves a hero without one.
    if (renderable)
        world = renderable->getRenderTransform();
    else if (transform)
        world = transform->getWorldTransform();
    const float a = aimAngle;
    // Both axes use the width, which keeps the path a circle on a sprite that is not square. For a
    // scale of 100 by 200 at the origin, angle 0 gives (25, 20) and pi / 2 gives (0, 45).
    return Vector2(world.translation.x + std::cos(a) * kBowRadius * world.scale.x,
                   world.translation.y + std::sin(a) * kBowRadius * world.scale.x +
                       kBowHeight * world.scale.y);
}

void PlayerControlComponent::ApplyAimOrientation(float radians) {
    float d = radians * kDegreesPerRadian;
    const std::shared_ptr<Entity> owner = getOwner();
    const auto hierarchy = owner ? owner->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (!hierarchy)
        return;
    const std::shared_ptr<Entity> bottom = hierarchy->FindChild("bot_part");
    const std::shared_ptr<Entity> top = hierarchy->FindChild("top_part");
    const std::shared_ptr<Entity> arrow = hierarchy->FindChild("player_arrow");
    if (const auto topAnimation = top ? top->GetComponent<AnimationComponent>() : nullptr)
        topAnimation->ChangeAnimation("Player_top", false, false);
    // Exactly 90 or -90 degrees counts as facing right.
    const bool right = !(d > 90.0f || d < -90.0f);
    SetFlipX(top, !right);
    SetFlipX(bottom, !right);
    SetFlipX(owner, !right);
    SetFacingRight(right);
    float sign = 1.0f;
    // The steps are looked up by the folded angle, so one table serves both sides; sign carries
    // the side over to the lean of the top part below.
    d = AimOrientationSteps::FoldToRightHalf(d, sign);
    const int index = orientationSteps.FindStep(d);
    // When no step covers the angle, the hero has already turned, but frames, arrow and lean stay
    // as they were.
    if (index < 0)
        return;
    const AimOrientationSteps::AimStep& step = orientationSteps.steps[static_cast<std::size_t>(index)];
    SetFrameIfValid(top, step.frameTop);
    SetFrameIfValid(bottom, step.frameBot);
    if (arrow) {
        SetFlipX(arrow, !right);
        const Transform& pose = step.arrowTransform;
        // The pose is stored for a hero facing right. Facing left negates its x and mirrors its
        // angle, to go with the flipped sprite.
        const float x = right ? pose.translation.x : -pose.translation.x;
        const float o = right ? pose.orientation : MirrorOrientation(pose.orientation);
        if (const auto placement = arrow->GetComponent<TransformComponent>()) {
            Transform& local = placement->transform.value;
            local.translation = Vector2(x, pose.translation.y);
            local.scale = pose.scale;
            local.orientation = o;
        }
    }
    const float span = step.angleMax - step.angleMin;
    // k is how far the angle lies within its step, and the lean is blended by it. For a step from
    // 30 to 50, an angle of 35 gives k = 0.25, so corrections of 0 and 8 give 2. A step of no
    // width takes k = 0 rather than dividing by zero.
    const float k = std::fabs(span) < 0.00001f ? 0.0f : (d - step.angleMin) / span;
    if (const auto placement = top ? top->GetComponent<TransformComponent>() : nullptr)
        placement->transform.value.orientation =
            sign * (step.correctAngleMin * (1.0f - k) + step.correctAngleMax * k);
}

std::shared_ptr<Entity> PlayerControlComponent::ShootArrow() {
    // Every refusal known beforehand comes before the mana is taken, so a refused shot costs
    // nothing.
    if (!HasEnoughMana() || travelling)
        return nullptr;
    // An arrow that names no archetype would be paid for and never flown; the look-up warns.
    if (!Factory::getArchetype(selectedArrow))
        return nullptr;
    const auto entry = arrowTable.find(selectedArrow);
    const int cost = entry == arrowTable.end() ? 0 : entry->second.manaCost;
    // A negative mana passes the test above but is not charged: at -1 with a cost of 20 the shot
    // flies and the mana stays -1.
    if (const auto mana = Mana(); mana && mana->mana >= cost)
        mana->mana -= cost;
    PlaySound(IsDashArrowSelected() ? "dash" : "ShootArrow");
    const std::shared_ptr<Entity> arrow = Factory::CreateArchetype(selectedArrow, true);
    if (!arrow)
        return nullptr;
    if (const auto placement = arrow->GetComponent<TransformComponent>()) {
        placement->transform.value.translation = GetArrowSpawnPoint();
        // The transform takes degrees, while the velocity below uses the same angle in radians.
        placement->transform.value.orientation = aimAngle * kDegreesPerRadian;
    }
    if (const auto body = arrow->GetComponent<PhysicsComponent>())
        body->velocity =
            Vector2(std::cos(aimAngle) * currentShootForce, std::sin(aimAngle) * currentShootForce);
    // Both records are weak, so remembering an arrow does not keep it alive after it is destroyed.
    lastShotArrow = arrow;
    shotArrows.push_back(arrow);
    return arrow;
}

bool PlayerControlComponent::HasEnoughMana() {
    return ManaCovers(arrowTable, selectedArrow);
}

bool PlayerControlComponent::CanShoot() const {
    const auto body = animation.lock();
    // The body's animation must have stopped, so a shot asked for before the draw has played out
    // is refused. ShootEnter then releases the bow without an arrow.
    return !shootCooldown.stopped && shootCooldown.ready && !(body && body->play) && shotAllowed &&
           ManaCovers(arrowTable, selectedArrow) && IsPlainArrowUnlocked();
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
    // The choice is stored before any sprite is looked for, so it holds even for a hero with no
    // "player_arrow" child.
    selectedArrow = name;
    const std::shared_ptr<Entity> owner = getOwner();
    const auto hierarchy = owner ? owner->GetComponent<ObjectHierarchyComponent>() : nullptr;
    const std::shared_ptr<Entity> arrow = hierarchy ? hierarchy->FindChild("player_arrow") : nullptr;
    // The dash keeps the bow showing the arrow it had.
    if (!arrow || name == "dash_arrow")
        return;
    if (const auto sprite = arrow->GetComponent<RenderableComponent>())
        sprite->SetTexture(name);
    if (const auto glow = arrow->GetComponent<GlowRenderableComponent>())
        glow->SetGlowTexture(GetArrowGlowTexture(name));
}

std::shared_ptr<Texture> PlayerControlComponent::GetArrowGlowTexture(const std::string& name) const {
    const auto found = arrowTable.find(name);
    // Null both for an arrow the table does not name and for a glow texture that is no longer
    // loaded.
    return found == arrowTable.end() ? nullptr : found->second.glowTexture.lock();
}

std::vector<std::weak_ptr<Entity>>& PlayerControlComponent::GetShotArrows() {
    // Returns the list itself, so a caller's changes stay in it. While no arrow is counted as
    // ended the sweep is skipped, and entries still have to be locked and tested before use.
    if (endedArrowsCount == 0)
        return shotArrows;
    const std::size_t n = shotArrows.size();
    std::erase_if(shotArrows, [](const std::weak_ptr<Entity>& arrow) { return arrow.expired(); });
    if (shotArrows.size() != n)
        endedArrowsCount = n > endedArrowsCount ? 0 : endedArrowsCount - static_cast<unsigned>(n);
    return shotArrows;
}
