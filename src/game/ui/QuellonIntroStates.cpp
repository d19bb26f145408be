// The states of the intro: the logos, the arrow's strike and the prompt.
#include "app/Application.h"
#include "app/Input.h"
#include "engine/Engine.h"
#include "game/ui/QuellonIntroComponent.h"
#include "graphics/Camera.h"
#include "graphics/FadingComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "platform/Random.h"

#include <cmath>
#include <numbers>

namespace {

void SetVisible(const std::weak_ptr<Entity>& entity, bool visible) {
    if (const std::shared_ptr<Entity> object = entity.lock())
        if (const auto renderable = object->GetComponent<RenderableComponent>())
            renderable->setVisible(visible);
}

} // namespace

void QuellonIntroComponent::CheckSkip() {
    const auto fade = GetFadingComponent();
    if (skip_requested && (!fade || !fade->colorCurve.active))
        ChangeState("GoToMainMenu");
}

void QuellonIntroComponent::ShowLogo(CoolDown& showTime, const char* next) {
    if (FadeFinished()) {
        showTime.Update(lastUpdateEvent.dt);
        if (showTime.isReady()) {
            FadeOut();
            ChangeState(next);
        }
    }
    CheckSkip();
}

void QuellonIntroComponent::TarveshEnter() {
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    if (const auto forest = graphics ? graphics->getSpriteLayer("ForestLayer") : nullptr)
        forest->clear_color = Color(0, 0, 0, 255);
    else
        Warn("there is no sprite layer \"ForestLayer\".");
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->setVisible(false);
    else
        Warn("the logo has no RenderableComponent.");
}

void QuellonIntroComponent::TarveshUpdate() {
    ShowLogo(tarvesh_show_time, "TarveshToYondrel");
}

void QuellonIntroComponent::TarveshToYondrelUpdate() {
    if (!FadeFinished())
        return;
    SetVisible(yondrel, true);
    SetVisible(tarvesh, false);
    FadeIn();
    ChangeState("Yondrel");
}

void QuellonIntroComponent::YondrelUpdate() {
    ShowLogo(yondrel_cd, "YondrelToAllHandmade");
}

void QuellonIntroComponent::YondrelToAllHandmadeUpdate() {
    if (!FadeFinished())
        return;
    SetVisible(allHandmade, true);
    ShowParticles(allHandmadeParticles.lock());
    ShowParticles(smokeParticles.lock());
    SetVisible(yondrel, false);
    FadeIn();
    ChangeState("AllHandmade");
}

void QuellonIntroComponent::AllHandmadeUpdate() {
    ShowLogo(all_handmade_cd, "AllHandmadeToQuellon");
}

void QuellonIntroComponent::AllHandmadeToQuellonUpdate() {
    if (!FadeFinished())
        return;
    SetVisible(allHandmade, false);
    HideParticles(allHandmadeParticles.lock());
    HideParticles(smokeParticles.lock());
    if (const std::shared_ptr<Entity> smoke = quellonSmoke.lock())
        if (const auto system = smoke->GetComponent<ParticleSystemComponent>()) {
            system->setEmit(true);
            for (int i = 0; i < 300; ++i)
                system->UpdateEmitters(lastUpdateEvent);
        }
    FadeIn();
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->setVisible(true);
    ChangeState("MoveArrow");
}

void QuellonIntroComponent::MoveArrowUpdate() {
    // The strike variant has no fade to wait for.
    if (is_main_menu.get() || FadeFinished())
        AdvanceArrow();
}

void QuellonIntroComponent::AdvanceArrow() {
    arrowCurve.Update(lastUpdateEvent.dt);
    if (arrowCurve.isFinished())
        ChangeState("ArrowHit");
}

void QuellonIntroComponent::ArrowHitEnter() {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (const auto particles =
            hierarchy ? hierarchy->GetChildComponent<ParticleSystemComponent>("particles") : nullptr)
        particles->setEmit(true);
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
        glow->render_glow = true;
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    if (const auto camera = renderable ? renderable->getCamera() : nullptr)
        saved_camera_position = camera->getTransform().translation;
    else
        Warn("the logo has no camera to shake.");
    PlaySound("hit_dirt");
}

void QuellonIntroComponent::ArrowHitUpdate() {
    const char* next = is_main_menu.get() ? "Idle" : "WaitForUserInput";
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    const auto camera = renderable ? renderable->getCamera() : nullptr;
    if (!camera_shake_enabled) {
        ChangeState(next);
    } else if (shake_count < camera_shake_num) {
        ++shake_count;
        const float degrees = static_cast<float>(platform::Random()) / 91.01945f;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        // The position itself: screen cameras rest at the origin.
        if (camera)
            camera->getTransform().translation =
                Vector2(std::cos(radians), std::sin(radians)) * camera_shake_dist;
    } else {
        if (camera)
            camera->getTransform().translation = saved_camera_position;
        ChangeState(next);
    }
    CheckSkip();
}

void QuellonIntroComponent::ChoosePromptTextures() {
    const bool pad = IsGamepadConnected();
    highlighted_texture = pad ? "PressStart_Highlighted" : "PressSpace_Highlighted";
    unhighlighted_texture = pad ? "PressStart_UnHighlighted" : "PressSpace_UnHighlighted";
}

void QuellonIntroComponent::WaitForUserInputEnter() {
    ChoosePromptTextures();
    if (const std::shared_ptr<Entity> sprite = prompt.lock())
        if (const auto renderable = sprite->GetComponent<RenderableComponent>())
            renderable->SetTexture(unhighlighted_texture);
}

void QuellonIntroComponent::WaitForUserInputUpdate() {
    quellon_show_time.Update(lastUpdateEvent.dt);
    if (!quellon_show_time.isReady()) {
        CheckSkip();
        return;
    }
    const std::shared_ptr<Entity> sprite = prompt.lock();
    const auto renderable = sprite ? sprite->GetComponent<RenderableComponent>() : nullptr;
    if (renderable)
        renderable->setVisible(true);
    press_space_cd.Update(lastUpdateEvent.dt);
    if (press_space_cd.isReady()) {
        ChoosePromptTextures();
        const auto texture = renderable ? renderable->getTexture() : nullptr;
        const bool lit = texture && texture->GetName() == highlighted_texture;
        if (renderable)
            renderable->SetTexture(lit ? unhighlighted_texture : highlighted_texture);
        press_space_cd.Reset();
    }
    if (IsActionPressed("intro_press_start", true)) {
        FadeOut();
        PlaySound("Click");
        ChangeState("GoToMainMenu");
    }
    CheckSkip();
}

void QuellonIntroComponent::GoToMainMenuEnter() {
    const auto fade = GetFadingComponent();
    const auto state = fade ? fade->getCurrentState() : nullptr;
    if (fade && !(state && state->getName() == "FadeOut"))
        fade->FadeOut();
}

void QuellonIntroComponent::GoToMainMenuUpdate() {
    if (FadeFinished())
        Application::getInstance().setState(next_state);
}
