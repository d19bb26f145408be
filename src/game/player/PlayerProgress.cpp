// The level's progress in the pause menu and the ends of the hero's own animations.
#include "game/player/PlayerControlComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/SpriteTextComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

namespace {

// The not-enough-mana puff shows this far beyond the hero's side.
constexpr float kNoManaPuffGap = 20.0f;

} // namespace

void PlayerControlComponent::OnBullseyeTaken(const std::shared_ptr<Entity>& bullseye) {
    if (!bullseye)
        return;
    // The count stops at the level's total, so the menu cannot show more than, say, 5/5.
    if (bullseyesTaken < levelBullseyeTotal)
        ++bullseyesTaken;
    // Kept even past the total, and as 4294967295 for a bullseye the scene did not make.
    takenBullseyeIds.push_back(static_cast<std::uint32_t>(Factory::GetSceneId(bullseye)));
    RefreshPauseMenuProgress();
}

void PlayerControlComponent::RefreshPauseMenuProgress() {
    // Without a pause menu nothing is drawn, but the counts are kept. WalkForwardEnter calls this
    // too, so the menu is also refreshed when a scripted walk begins.
    if (const std::shared_ptr<Entity> menu = Factory::FindObject("Menu_pause"))
        UpdateProgressFeedback(menu);
}

void PlayerControlComponent::UpdateProgressFeedback(const std::shared_ptr<Entity>& menu) {
    const auto hierarchy = menu ? menu->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (!hierarchy)
        return;
    // The children are looked up one by one, and an absent one does not stop the others. Two of
    // five bullseyes read "2/5".
    if (const auto text = hierarchy->GetChildComponent<SpriteTextComponent>("BullseyesTaken"))
        text->text.value = std::to_string(bullseyesTaken) + "/" + std::to_string(levelBullseyeTotal);
    if (const auto feedback =
            hierarchy->GetChildComponent<GlowRenderableComponent>("CollectibleTakenFeedback")) {
        feedback->render_glow = collectibleTaken;
        // An uncollected item is drawn in grey at 125 of 255 and stays fully opaque; a collected
        // one keeps its full colours.
        const unsigned char shade = collectibleTaken ? 255 : 125;
        feedback->color.value = Color(shade, shade, shade, 255);
    }
    if (const auto orb =
            hierarchy->GetChildComponent<GlowRenderableComponent>("CollectibleTakenFeedback_orb_light")) {
        // The orb is shown in both cases, and only its glow tells whether the item was taken.
        orb->setVisible(true);
        orb->render_glow = collectibleTaken;
    }
}

void PlayerControlComponent::OnIdleAimEnd() {
    // The raising of the bow has ended. With enough mana the single sprite gives way to the
    // separate body parts and the aim is shown; otherwise the aim is given up and a puff appears.
    if (HasEnoughMana()) {
        ShowBodyParts(true);
        aimFeedback.SetVisible(true);
        return;
    }
    // The shot permission and the latch are both cleared, so nothing from the broken-off aim is
    // carried into "Idle".
    shotAllowed = false;
    stickReleaseLatch = false;
    ChangeState("Idle");
    const auto transform = OwnTransform();
    if (!transform)
        return;
    const Transform& placement = transform->transform.get();
    const std::shared_ptr<Entity> puff =
        Factory::CreateArchetypeAt("not_enough_mana_particles", placement.translation);
    const auto puffPlace = puff ? puff->GetComponent<TransformComponent>() : nullptr;
    if (!puffPlace)
        return;
    // Measured from the hero's centre: half its width plus the gap. A width of 60 gives 30 + 20 =
    // 50, added when facing right and subtracted when facing left.
    const float ahead = placement.scale.x * 0.5f + kNoManaPuffGap;
    if (facingRight) {
        puffPlace->transform.value.translation.x += ahead;
        return;
    }
    puffPlace->transform.value.translation.x -= ahead;
    // Facing left, the puff is mirrored.
    const auto hierarchy = puff->GetComponent<ObjectHierarchyComponent>();
    // Both the offset and the turn change sign. A part at x 12 with orientation 0.5 ends at -12
    // and -0.5; its height stays the same.
    for (const char* name : {"particles_up", "particles_down"}) {
        const auto part = hierarchy ? hierarchy->GetChildComponent<TransformComponent>(name) : nullptr;
        if (!part)
            continue;
        part->transform.value.orientation *= -1.0f;
        part->transform.value.translation.x *= -1.0f;
    }
}

void PlayerControlComponent::OnLandEnd() {
    // "Land" is played once, so something must follow it. An aiming hero keeps the animation of
    // its own state.
    if (!IsCurrentState("Aim"))
        PlayAnimation("Idle", true);
}
