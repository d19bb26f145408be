// Moving the highlight over a menu's buttons: keys step through them, the stick steps with an
// auto-repeat, the mouse highlights what it is over and clicks it.
#include "app/Input.h"
#include "app/WindowManager.h"
#include "game/ui/ButtonComponent.h"
#include "game/ui/MenuComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"

#include <cmath>
#include <vector>

namespace {

// The tolerance only absorbs rounding: 0.01 and -0.01 both count as deflected, since the sign is
// dropped.
bool IsOff(float axis) {
    return std::fabs(axis) > 0.00001f;
}

} // namespace

// An expired menu, or one without a hierarchy, counts as 0. HighlightButton then rejects every
// index and the loop in StepButton does not run.
int MenuComponent::CountButtons() const {
    const std::shared_ptr<Entity> menu = current_menu_entity.lock();
    const auto hierarchy = menu ? menu->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (!hierarchy)
        return 0;
    int count = 0;
    hierarchy->ForEachChild(
        [&count](const std::shared_ptr<Entity>& child) {
            if (child->GetComponent<ButtonComponent>())
                ++count;
        },
        true);
    return count;
}

// Returns true only when the highlight sits on the wanted button afterwards. On false the old
// highlight stays, though selected_index may already have moved.
bool MenuComponent::HighlightButton(int index, bool play_sound) {
    const int count = CountButtons();
    if (index < 0 || index >= count)
        return false;
    // Moved before the tests below, so a step past a button that cannot be highlighted goes on
    // from there.
    selected_index = index;
    const std::shared_ptr<Entity> menu = current_menu_entity.lock();
    const auto hierarchy = menu ? menu->GetComponent<ObjectHierarchyComponent>() : nullptr;
    // The index counts direct children: one past them, or one that is no button, is not
    // selectable.
    if (!hierarchy || index >= static_cast<int>(hierarchy->children.size()))
        return false;
    const std::shared_ptr<Entity>& child = hierarchy->children[static_cast<std::size_t>(index)];
    const auto button = child->GetComponent<ButtonComponent>();
    const auto renderable = child->GetComponent<RenderableComponent>();
    if (!button || !renderable || !renderable->pickable)
        return false;
    // Tested before Highlight is called, so highlighting a button again makes no second sound.
    if (!button->is_highlighted && play_sound)
        PlaySound("Highlight");
    button->Highlight();
    // When the same button is chosen again, unhighlighting the old one would undo the call just
    // above.
    const std::shared_ptr<ButtonComponent> old = highlighted.lock();
    if (old && old != button)
        old->Unhighlight();
    highlighted = button;
    return true;
}

void MenuComponent::NextButton() {
    StepButton(1);
}

void MenuComponent::PrevButton() {
    StepButton(-1);
}

void MenuComponent::StepButton(int step) {
    const int count = CountButtons();
    if (count == 1) {
        HighlightButton(0, true);
        return;
    }
    // Each index at most once: a menu with nothing selectable leaves the highlight where it was.
    for (int tries = 0; tries < count; ++tries) {
        // Wraps at both ends: with 3 buttons, stepping by 1 from index 2 gives 3 and so 0, and
        // stepping by -1 from index 0 gives -1 and so 2.
        int next = selected_index + step;
        if (next >= count)
            next = 0;
        if (next < 0)
            next = count - 1;
        if (HighlightButton(next, true))
            return;
        selected_index = next;
    }
}

void MenuComponent::UpdateStickNavigation(float dt) {
    if (joystick_cooldown.stopped)
        return;
    joystick_cooldown.Update(dt);
    if (!joystick_cooldown.ready)
        return;
    Vector2 stick = GetLeftStick(true);
    // A step needs exactly one deflected axis: (0, -1) counts, while a centred stick and a
    // diagonal such as (0.7, 0.7) do not.
    const auto steps = [](const Vector2& value) { return IsOff(value.x) != IsOff(value.y); };
    // The right stick is asked only when the left one gives no step, so the left wins when both
    // are pushed.
    if (!steps(stick))
        stick = GetRightStick(true);
    if (!steps(stick))
        return;
    // Restarted only when a step is taken. A held stick therefore repeats once per cooldown, and a
    // push after a longer rest acts at once.
    joystick_cooldown.Reset();
    if (IsOff(stick.y)) {
        // Down and right go forward, up and left go back: (0, -1) and (1, 0) both call NextButton.
        if (stick.y < 0.0f)
            NextButton();
        else
            PrevButton();
    } else if (stick.x > 0.0f) {
        NextButton();
    } else {
        PrevButton();
    }
    // With this value ShowPauseMenu highlights the first button when it brings the menu up again.
    last_input_device = 2;
}

void MenuComponent::UpdateMouseNavigation() {
    // Leaving here also skips ForgetHighlight at the end, so the highlight survives a loss of
    // focus.
    if (!WindowManager::HasFocus())
        return;
    const std::shared_ptr<SpriteLayer> menuLayer = layer.lock();
    std::vector<std::shared_ptr<Entity>> picked;
    if (menuLayer)
        menuLayer->PickObjects(GetCursorPosition(), picked);
    // The first picked object that is a button of the current menu decides the outcome; other
    // objects and buttons of other menus are passed over.
    for (const std::shared_ptr<Entity>& object : picked) {
        const auto button = object->GetComponent<ButtonComponent>();
        if (!button || button->belonging_menu != current_menu)
            continue;
        const std::shared_ptr<ButtonComponent> old = highlighted.lock();
        if (old != button) {
            if (old)
                old->Unhighlight();
            // Unlike HighlightButton, this path does not write selected_index, so the mouse does
            // not move the place key steps count from.
            highlighted = button;
            if (!button->is_highlighted)
                PlaySound("Highlight");
            button->Highlight();
        }
        const std::vector<unsigned char>& mouse = KeyStates().mouse.current;
        if (!mouse.empty() && mouse[0] == kKeyPressed) {
            PlaySound("Click");
            InvokeCallback(button->belonging_menu, button->name);
        }
        return;
    }
    // Reached only when the cursor is over no button of the current menu.
    ForgetHighlight();
}
