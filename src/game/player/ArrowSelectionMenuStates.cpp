// The menu's states, its input and the selection operations.
#include "app/ControlType.h"
#include "app/Input.h"
#include "app/InputEvents.h"
#include "game/player/ArrowSelectionMenu.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderToTextureLayer.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "sound/SoundComponent.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
// Treated apart in the ring: HighlightArrow neither highlights nor rescales it, and its plate
// stays dark even when it is unlocked.
constexpr const char* kDashArrow = "dash_arrow";

std::shared_ptr<RenderableComponent> RenderableOf(const std::weak_ptr<Entity>& entity) {
    const std::shared_ptr<Entity> held = entity.lock();
    return held ? held->GetComponent<RenderableComponent>() : nullptr;
}

void SetScale(const std::weak_ptr<Entity>& entity, const Vector2& scale) {
    const std::shared_ptr<Entity> held = entity.lock();
    if (const auto transform = held ? held->GetComponent<TransformComponent>() : nullptr)
        transform->transform.value.scale = scale;
}

std::shared_ptr<ManaComponent> ManaOf(const std::weak_ptr<Entity>& bar) {
    const std::shared_ptr<Entity> held = bar.lock();
    return held ? held->GetComponent<ManaComponent>() : nullptr;
}

// The bar's slide is over once its interpolator stopped running.
bool SlideFinished(const std::shared_ptr<ManaComponent>& mana) { return mana && !mana->slide.active; }

// The forward cycle skips index 3; the backward one steps over it to 2.
int NextCandidate(int candidate, int n) {
    ++candidate;
    if (candidate == 3)
        candidate = 4;
    return candidate >= n ? 0 : candidate;
}

// With five arrows 4 goes to 2, and 0 wraps to 4.
int PreviousCandidate(int candidate, int n) {
    --candidate;
    if (candidate == 3)
        candidate = 2;
    return candidate < 0 ? n - 1 : candidate;
}

} // namespace

void ArrowSelectionMenu::IdleUpdate() {
    HandleMouseWheel();
    // The wheel can bring up the flash while the menu is idle, so the counter has to run here too
    // for the flash to go away.
    StepFlashCounter();
}

// Both fields are reset because OnKeyUp reads ready to tell a tap from a hold.
void ArrowSelectionMenu::CheckTriggerEnter() {
    holdTimer.elapsed = 0.0f;
    holdTimer.ready = false;
}

void ArrowSelectionMenu::CheckTriggerUpdate() {
    if (!holdTimer.ready) {
        holdTimer.elapsed += lastUpdateEvent.dt;
        holdTimer.ready = holdTimer.elapsed >= holdTimer.duration;
    }
    if (!holdTimer.ready)
        return;
    // Checked again now, since the player's situation may have changed since the key went down. If
    // the ring may not open, the hold moves on by one arrow instead.
    if (CanOpenMenu()) {
        ChangeState("Active");
        return;
    }
    SelectNextArrow();
    ChangeState("Inactive");
}

void ArrowSelectionMenu::ActiveEnter() {
    SetMenuOpen(true);
    if (const auto layer = menuLayer.lock())
        layer->visible = true;
    if (!layerScale.frames.empty()) {
        // Rewrites the one key frame to grow from nothing to full size. An appearingTime of 0 or
        // less keeps the frame's earlier time.
        layerScale.frames[0].start = Vector2();
        layerScale.frames[0].end = fullLayerScale;
        if (appearingTime > 0.0f)
            layerScale.frames[0].time = appearingTime;
    }
    layerScale.setActive(true);
    int pointed = GetPointedArrowIndex();
    // No direction and no current arrow: start from the first.
    if (pointed == -1)
        pointed = 0;
    if (IsArrowUnlocked(pointed)) {
        currentIndex = pointed;
    } else {
        // The pointed arrow is locked, so the unlocked one with the highest index is taken. With
        // only 0 and 2 unlocked and 4 pointed at, the ring opens on 2. If none is unlocked,
        // currentIndex stays.
        for (int i = static_cast<int>(arrowSelectionObjects.size()) - 1; i >= 0; --i)
            if (IsArrowUnlocked(i)) {
                currentIndex = i;
                break;
            }
    }
    HighlightArrow(currentIndex);
}

// Only moves the highlight. The arrow reaches the player's control after the ring has closed, in
// InactiveUpdate.
void ArrowSelectionMenu::ActiveUpdate() {
    const int pointed = GetPointedArrowIndex();
    // Keeps the highlight sound from playing on each update. Pointing at a locked arrow leaves
    // currentIndex unchanged, so the previous highlight stays.
    if (pointed != currentIndex)
        HighlightArrow(pointed);
    ApplyLayerScale();
    FollowPlayer();
}

// Sits in the exit handler so that a release of the key and the player's death both close the
// menu.
void ArrowSelectionMenu::ActiveExit() { SetMenuOpen(false); }

void ArrowSelectionMenu::InactiveEnter() {
    flashCounter = 0;
    if (!layerScale.frames.empty()) {
        layerScale.frames[0].start = fullLayerScale;
        layerScale.frames[0].end = Vector2();
        // A cut-short opening closes in the time it had run.
        const float time = layerScale.active ? layerScale.time : appearingTime;
        // With an appearingTime of 0.3, a release after 0.1 makes the closing take 0.1. A time of
        // 0 keeps the frame's earlier one.
        if (time > 0.0f)
            layerScale.frames[0].time = time;
    }
    // Runs even if the ring was not open, as after a tap, so InactiveUpdate waits out this time in
    // that case as well.
    layerScale.setActive(true);
}

void ArrowSelectionMenu::InactiveUpdate() {
    HandleMouseWheel();
    StepFlashCounter();
    // The layer has to stay visible until it has shrunk, so hiding it and confirming the choice
    // wait for the animation to end.
    if (layerScale.active) {
        ApplyLayerScale();
        FollowPlayer();
        return;
    }
    if (const auto layer = menuLayer.lock())
        layer->visible = false;
    // PlaySelectionFeedback does nothing while the bar is sliding, so the confirmation waits for
    // the slide to finish.
    if (!SlideFinished(ManaOf(manaBar)))
        return;
    // Differs when the arrow was picked in the open ring. Cycling and fast selection have already
    // confirmed their choice, so it isn't applied twice.
    if (currentIndex != confirmedIndex) {
        confirmedIndex = currentIndex;
        if (IsIndex(currentIndex)) {
            ApplySelection(currentIndex);
            PlaySelectionFeedback(true);
        }
    }
    ChangeState("Idle");
}

void ArrowSelectionMenu::InactiveExit() {
    if (const auto renderable = RenderableOf(flash))
        renderable->setVisible(false);
}

// The interpolator writes through a raw pointer into the layer. It is set only while the layer is
// locked and cleared right after the update, so it can't outlive the layer.
void ArrowSelectionMenu::ApplyLayerScale() {
    const auto layer = menuLayer.lock();
    if (!layer)
        return;
    layerScale.setTarget(&layer->texture_transform.scale);
    layerScale.Update(lastUpdateEvent.dt);
    layerScale.setTarget(nullptr);
}

void ArrowSelectionMenu::StepFlashCounter() {
    // Counts calls since the counter was last reset: with values 0, 1 and 2 the flash stays, and
    // the fourth call hides it.
    if (flashCounter++ > 2)
        if (const auto renderable = RenderableOf(flash))
            renderable->setVisible(false);
}

void ArrowSelectionMenu::OnKeyDown(const KeyDownEvent& event) {
    if (!isActive())
        return;
    // Aiming with mana also starts the measurement, although the ring can't open then: the hold
    // ends in a step to the next arrow.
    if (event.IsAction("change_arrow") && (CanOpenMenu() || IsAimingWithMana()))
        ChangeState("CheckTrigger");
    // Empties slots whose arrow is no longer unlocked. This comes before the slot keys are
    // handled, so they work on up-to-date slots.
    for (FastSlot& fast : fastSlots) {
        if (fast.arrowIndex == -1 || (IsIndex(fast.arrowIndex) &&
                                      IsArrowUnlocked(arrowSelectionObjects[fast.arrowIndex].arrow_name)))
            continue;
        fast.arrowIndex = -1;
        if (const auto renderable = RenderableOf(fast.icon))
            renderable->setVisible(false);
    }
    // The position in this list is the slot number: "arrow_up" is slot 0 and "arrow_left" is slot
    // 3, matching the order of fastArrowSelectionPositions.
    static const char* const kSlotActions[] = {"arrow_up", "arrow_right", "arrow_down", "arrow_left"};
    for (int slot = 0; slot < 4; ++slot) {
        if (!event.IsAction(kSlotActions[slot]))
            continue;
        // The same keys have two uses: with the ring open they store the highlighted arrow in the
        // slot, otherwise they choose the arrow the slot holds.
        if (open)
            PutCurrentInSlot(slot);
        else
            FastSelect(slot);
        return;
    }
}

// Keeps an arrow from being stored twice. An arrow not yet in a slot replaces the target's
// content; one held by another slot trades places with it. With slots [2, 0, -1, 4], putting arrow
// 0 in slot 0 gives [0, 2, -1, 4].
void ArrowSelectionMenu::PutCurrentInSlot(int slot) {
    // This also guarantees that currentIndex is valid for the list access below.
    if (!IsArrowUnlocked(currentIndex))
        return;
    FastSlot& target = fastSlots[static_cast<std::size_t>(slot)];
    const std::string& texture = arrowSelectionObjects[static_cast<std::size_t>(currentIndex)].texture_name_menu;
    FastSlot* holder = nullptr;
    for (FastSlot& fast : fastSlots)
        if (fast.arrowIndex == currentIndex) {
            holder = &fast;
            break;
        }
    const auto targetIcon = RenderableOf(target.icon);
    if (!holder) {
        target.arrowIndex = currentIndex;
        if (targetIcon) {
            targetIcon->SetTexture(texture);
            targetIcon->setVisible(true);
        }
    } else if (holder != &target) {
        holder->arrowIndex = target.arrowIndex;
        target.arrowIndex = currentIndex;
        const auto holderIcon = RenderableOf(holder->icon);
        if (holderIcon && targetIcon) {
            // The holder has to take over the target's texture before that is overwritten.
            // Visibility is swapped as well, so trading with an empty slot hides the holder's
            // icon.
            holderIcon->SetTexture(targetIcon->getTexture());
            targetIcon->SetTexture(texture);
            const bool shown = holderIcon->visible.value;
            holderIcon->setVisible(targetIcon->visible.value);
            targetIcon->setVisible(shown);
        }
    }
    SaveFastSelectionArrows();
}

void ArrowSelectionMenu::OnKeyUp(const KeyUpEvent& event) {
    if (!isActive() || !event.IsAction("change_arrow"))
        return;
    const auto control = Control();
    // While the player aims with mana and isn't travelling, the release is ignored. The timer of
    // CheckTrigger then runs on and makes the step itself.
    if (!CanOpenMenu() && !(control && control->travelling))
        return;
    // Released before the hold time was reached, so it was a tap. After a full hold the arrow
    // highlighted in the ring is kept.
    if (!holdTimer.ready)
        SelectNextArrow();
    ChangeState("Inactive");
}

bool ArrowSelectionMenu::IsArrowUnlocked(int index) const {
    if (!IsIndex(index))
        return false;
    return IsArrowUnlocked(arrowSelectionObjects[static_cast<std::size_t>(index)].arrow_name);
}

bool ArrowSelectionMenu::IsArrowUnlocked(const std::string& name) const {
    const auto control = Control();
    if (!control)
        return false;
    // The name has to belong to the ring and also be listed in lockedItems with the value false. A
    // name missing from that map counts as locked.
    bool known = false;
    for (const ArrowSelectionObject& object : arrowSelectionObjects)
        known = known || object.arrow_name == name;
    const auto found = control->lockedItems.find(name);
    return known && found != control->lockedItems.end() && !found->second;
}

// Brings the ring's pictures in line with the locks and tells whether at least one arrow is
// unlocked. CanOpenMenu and Cycle both rely on that answer.
bool ArrowSelectionMenu::RefreshArrowAvailability() {
    bool any = false;
    for (const ArrowSelectionObject& object : arrowSelectionObjects) {
        const bool available = IsArrowUnlocked(object.arrow_name);
        any = any || available;
        if (const auto icon = RenderableOf(object.icon))
            icon->setVisible(available);
        if (const auto plate = RenderableOf(object.plate))
            plate->SetTexture(available && object.arrow_name != kDashArrow ? "La_Piedra" : "La_Piedra_Dark");
    }
    return any;
}

bool ArrowSelectionMenu::IsAimingWithMana() const {
    const auto control = Control();
    return control && control->shotAllowed && control->HasEnoughMana();
}

bool ArrowSelectionMenu::CanOpenMenu() {
    const auto control = Control();
    if (!control || control->IsCurrentState("Inactive"))
        return false;
    // The refresh stands first in the chain so that icons and plates are updated even when a later
    // condition forbids opening. The call is therefore not a pure query.
    return RefreshArrowAvailability() && !IsAimingWithMana() && !control->travelling && !playerDead &&
           control->IsGrounded();
}

void ArrowSelectionMenu::HighlightArrow(int index) {
    if (!IsIndex(index))
        return;
    const ArrowSelectionObject& chosen = arrowSelectionObjects[static_cast<std::size_t>(index)];
    // A locked arrow or the dash arrow leaves the current index and highlight untouched.
    if (chosen.arrow_name == kDashArrow || !IsArrowUnlocked(chosen.arrow_name))
        return;
    currentIndex = index;
    for (const ArrowSelectionObject& object : arrowSelectionObjects) {
        if (object.arrow_name == kDashArrow)
            continue;
        // Each arrow goes back to its normal size first, so the previously highlighted one needs
        // no tracking.
        object.SetHighlighted(false);
        SetScale(object.icon, arrowScale);
        SetScale(object.plate, plateScale);
    }
    chosen.SetHighlighted(true);
    SetScale(chosen.icon, highlightedArrowScale);
    SetScale(chosen.plate, highlightedPlateScale);
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play("Highlight");
}

void ArrowSelectionMenu::ApplySelection(int index) {
    if (!IsIndex(index))
        return;
    // Setting both indices marks the choice as handed over, so InactiveUpdate finds nothing
    // pending.
    currentIndex = confirmedIndex = index;
    const ArrowSelectionObject& object = arrowSelectionObjects[static_cast<std::size_t>(index)];
    if (const auto control = Control())
        control->SetSelectedArrow(object.arrow_name);
    const auto icon = RenderableOf(arrowIcon);
    if (!icon)
        return;
    icon->SetTexture(object.texture_name_bar);
    const auto bar = RenderableOf(manaBar);
    // A hidden bar gets the new texture, but its arrow icon is not made visible on its own.
    if (bar && bar->visible.value)
        icon->setVisible(true);
}

void ArrowSelectionMenu::PlaySelectionFeedback(bool flashIt) {
    const auto mana = ManaOf(manaBar);
    const auto control = Control();
    // Feedback belongs to the bar, so it is left out while the bar is not shown or still sliding,
    // and also until the sticky arrow is unlocked.
    if (!mana || !mana->shown || !SlideFinished(mana) || !control || !control->IsStickyArrowUnlocked())
        return;
    const std::shared_ptr<Entity> shown = flash.lock();
    if (!shown)
        return;
    const auto transform = shown->GetComponent<TransformComponent>();
    Factory::CreateArchetypeAt("arrow_selected_particles",
                               transform ? transform->transform.get().translation : Vector2());
    if (!flashIt)
        return;
    if (const auto renderable = shown->GetComponent<RenderableComponent>())
        renderable->setVisible(true);
    // Restarts the count, so a second choice soon after the first gets the full flash time.
    flashCounter = 0;
}

// The first object with this name is taken; an unknown name changes nothing.
void ArrowSelectionMenu::SelectArrowByName(const std::string& arrow_name) {
    for (std::size_t i = 0; i < arrowSelectionObjects.size(); ++i)
        if (arrowSelectionObjects[i].arrow_name == arrow_name) {
            ApplySelection(static_cast<int>(i));
            return;
        }
}

// Steps until an unlocked arrow turns up. With five arrows, 0 and 2 unlocked and 2 current, the
// forward cycle tries 4, finds it locked and ends on 0.
void ArrowSelectionMenu::Cycle(int (*step)(int candidate, int n)) {
    if (!RefreshArrowAvailability())
        return;
    const int n = static_cast<int>(arrowSelectionObjects.size());
    // At most n tries: the cycle may reach no available arrow at all.
    int candidate = currentIndex;
    bool found = false;
    for (int tries = 0; tries < n && !found; ++tries) {
        candidate = step(candidate, n);
        found = IsArrowUnlocked(candidate);
    }
    // Coming back to the current arrow means there is no other to choose, so no sound or flash is
    // played.
    if (!found || candidate == currentIndex)
        return;
    HighlightArrow(candidate);
    ApplySelection(candidate);
    PlaySelectionFeedback(true);
    confirmedIndex = currentIndex;
}

void ArrowSelectionMenu::SelectNextArrow() { Cycle(NextCandidate); }

void ArrowSelectionMenu::SelectPreviousArrow() { Cycle(PreviousCandidate); }

void ArrowSelectionMenu::FastSelect(int slot) {
    const int index = fastSlots[static_cast<std::size_t>(slot)].arrowIndex;
    // An empty slot holds -1, which IsArrowUnlocked rejects. Choosing the arrow already in use
    // does nothing.
    if (index == currentIndex || !IsArrowUnlocked(index))
        return;
    currentIndex = index;
    HighlightArrow(index);
    ApplySelection(index);
    PlaySelectionFeedback(true);
    confirmedIndex = index;
    ChangeState("Inactive");
}

// Changes the player's control, the bar and the open flag together. The ring layer's visibility
// and scale are handled by the Active and Inactive states.
void ArrowSelectionMenu::SetMenuOpen(bool opening) {
    if (opening && IsAimingWithMana())
        return;
    if (const auto control = Control(); control && !playerDead) {
        if (opening)
            control->ChangeState("ArrowMenu");
        else if (control->getCurrentState() && !control->IsCurrentState("WalkForward"))
            control->ChangeState("Idle");
    }
    SlideManaBar(opening);
    open = opening;
}

void ArrowSelectionMenu::SlideManaBar(bool opening) const {
    if (const auto mana = ManaOf(manaBar))
        mana->SlideOut(opening);
}

// On failure view is not written, so the caller's value stays.
bool ArrowSelectionMenu::PlayerInView(Vector2& view) const {
    const std::shared_ptr<Entity> hero = player.lock();
    const auto transform = hero ? hero->GetComponent<TransformComponent>() : nullptr;
    const auto renderable = hero ? hero->GetComponent<RenderableComponent>() : nullptr;
    const auto camera = renderable ? renderable->getCamera() : nullptr;
    if (!transform || !camera)
        return false;
    view = camera->WorldToView(transform->transform.get().translation);
    return true;
}

void ArrowSelectionMenu::FollowPlayer() {
    // If the player's place can't be worked out, the layer keeps its last position.
    Vector2 view;
    if (const auto layer = menuLayer.lock(); layer && PlayerInView(view))
        layer->texture_transform.translation = view;
}

int ArrowSelectionMenu::GetPointedArrowIndex() const {
    Vector2 direction;
    if (ControlType == kControlController) {
        // The left stick has priority over the right one. With both at rest the current arrow is
        // kept, so letting go of the stick does not move the highlight.
        if (const Vector2 left = GetLeftStick(true); left.x * left.x + left.y * left.y > 0.0f)
            direction = GetLeftStick(false);
        else if (const Vector2 right = GetRightStick(true); right.x * right.x + right.y * right.y > 0.0f)
            direction = GetRightStick(false);
        else
            return currentIndex;
    } else {
        Vector2 view;
        // The result is not checked: without a player view keeps its initial value and the
        // direction is measured from there.
        PlayerInView(view);
        direction = GetCursorPosition() - view;
    }
    return AngleToArrowIndex(std::atan2(direction.y, direction.x) * 180.0f / kPi);
}

int ArrowSelectionMenu::AngleToArrowIndex(float degrees) const {
    const std::size_t n = arrowSelectionObjects.size();
    if (n == 0)
        return 0;
    const float step = 360.0f / static_cast<float>(n);
    const float half = step * 0.5f;
    // atan2 gives angles from -180 to 180, while the sectors run downwards from the top. With five
    // arrows the limit is 54, so 150 becomes -210 and falls into the sector of index 4, centred on
    // -198.
    if (degrees > 90.0f - half)
        degrees -= 360.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float centre = 90.0f - static_cast<float>(i) * step;
        if (centre <= -270.0f)
            break;
        if (degrees > centre - half && degrees < centre + half)
            return static_cast<int>(i);
    }
    // Also the regular way to the top arrow: with five arrows, 90 was turned into -270 above,
    // which lies in no sector of the loop.
    return 0;
}

void ArrowSelectionMenu::HandleMouseWheel() {
    // The wheel is ignored while the player aims with mana.
    if (IsAimingWithMana())
        return;
    const int wheel = GetMouseWheel();
    if (wheel == 0)
        return;
    // Turning the wheel one way undoes the other only between unlocked arrows that both cycles can
    // reach.
    if (wheel > 0)
        SelectPreviousArrow();
    else
        SelectNextArrow();
}
