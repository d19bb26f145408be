#include "game/ui/ShowStoryComponent.h"

#include "app/Application.h"
#include "app/InputEvents.h"
#include "app/WindowManager.h"
#include "engine/Engine.h"
#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/ambient/CameraParalaxComponent.h"
#include "game/ui/MouseComponent.h"
#include "graphics/FadingComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/GraphicsSystem.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

namespace {

// The sign's size before "thanks_for_playing_scale".
const Vector2 kSignScale(2.152f, 0.364f);

constexpr unsigned char kEaseIn = 3;
constexpr unsigned char kSmootherstep = 5;

} // namespace

ShowStoryComponent::ShowStoryComponent() : StateMachineComponent("ShowStoryComponent") {}

std::shared_ptr<IClonable> ShowStoryComponent::Clone() const {
    return CloneOf(*this);
}

void ShowStoryComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["top_to_mid_time"], top_to_mid_time);
    Utils::LoadValue(value["top_to_bot_time"], top_to_bot_time);
    Utils::LoadValue(value["mid_to_bot_size"], mid_to_bot_size);
    Utils::LoadValue(value["mid_wait_time"], mid_wait_time);
    Utils::LoadValue(value["bot_wait_time"], bot_wait_time);
    Utils::LoadValue(value["all_dark_glow_wait_time"], all_dark_glow_wait_time);
    Utils::LoadValue(value["bg_move_percentage_y"], bg_move_percentage_y);
    Utils::LoadValue(value["bg_y_offset"], bg_y_offset);
    Utils::LoadValue(value["front_move_percentage_y"], front_move_percentage_y);
    Utils::LoadValue(value["front_y_offset"], front_y_offset);
    Utils::LoadValue(value["thanks_for_playing_y_offset"], thanks_for_playing_y_offset);
    Utils::LoadValue(value["thanks_for_playing_cd"], thanks_for_playing_cd);
    Utils::LoadValue(value["thanks_for_playing_scale"], thanks_for_playing_scale);
}

void ShowStoryComponent::Initialize() {
    getOwner()->getEventListener().Subscribe<ShowStoryComponent, const KeyDownEvent>(
        this, &ShowStoryComponent::OnKeyDown);
    using S = ShowStoryComponent;
    AddState(this, "Fading", nullptr, &S::FadingUpdate, nullptr);
    AddState(this, "MoveCameraTop", nullptr, &S::MoveCameraTopUpdate, nullptr);
    AddState(this, "MoveCameraBot", &S::MoveCameraBotEnter, &S::MoveCameraBotUpdate, nullptr);
    AddState(this, "FadeOutLeaveGlow", &S::FadeOutLeaveGlowEnter, &S::FadeOutLeaveGlowUpdate, nullptr);
    AddState(this, "ThanksForPlaying", &S::ThanksForPlayingEnter, &S::ThanksForPlayingUpdate, nullptr);
    AddState(this, "GoToLevel1", &S::LeaveEnter, &S::GoToLevel1Update, nullptr);
    AddState(this, "GoToMainMenu", &S::LeaveEnter, &S::GoToMainMenuUpdate, nullptr);
    SetInitialState("Fading");

    is_ending = Application::getInstance().isPreviousState("Level6");
    if (const auto fade = GetFadingComponent())
        fade->FadeIn();
    else
        Warn("there is no \"FadingObject\" with a FadingComponent; the story shows without fades.");
    ReleaseCursor();

    const Vector2 top = ChildPosition("top");
    const Vector2 mid = ChildPosition("mid");
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    const std::shared_ptr<Camera> camera = graphics ? graphics->getCamera("MainCamera") : nullptr;
    if (camera) {
        camera->getTransform().translation = top;
        cameraCurve.setTarget(&camera->getTransform().translation);
    } else {
        // The glide still takes its time, so the story goes on.
        Warn("there is no camera \"MainCamera\".");
        cameraCurve.setTarget(&cameraStandIn);
    }
    cameraCurve.AddKeyFrame(top, mid, top_to_mid_time);
    cameraCurve.setInterpFunction(is_ending ? kEaseIn : kSmootherstep);

    CreateBackground();
    CreateForeground();
    FreeGlowCamera();
    CreateSign();
    Factory::CreateArchetype("BGSound", true);
}

void ShowStoryComponent::ReleaseCursor() {
    WindowManager::ClipCursorToWindow(false);
    std::shared_ptr<Entity> mouse = Factory::FindObject("Mouse");
    if (!mouse)
        mouse = Factory::CreateArchetype("Mouse", true);
    const auto cursor = mouse ? mouse->GetComponent<MouseComponent>() : nullptr;
    if (!cursor) {
        Warn("there is no cursor \"Mouse\" to hide.");
        return;
    }
    cursor->SetVisible(false, false);
    // A moved mouse must not bring it back over the story.
    cursor->showOnMove = false;
}

void ShowStoryComponent::CreateBackground() {
    const std::shared_ptr<Entity> back = Factory::CreateArchetype("Sprite", true);
    const auto renderable = back ? back->GetComponent<RenderableComponent>() : nullptr;
    if (!renderable) {
        Warn("the archetype \"Sprite\" gives no renderable for the back picture.");
        return;
    }
    renderable->SetSpriteLayer("FrontBGLayer");
    const auto own = GetOwnerComponent<RenderableComponent>();
    renderable->setZOrder((own ? own->z_order.value : 0) - 1);
    renderable->SetTexture("Back");
    if (const auto camera = GetLayerCamera(renderable))
        camera->move_percentage = Vector2(0.0f, bg_move_percentage_y);
    else
        Warn("the back picture's layer has no parallax camera.");
    const auto owner = GetOwnerComponent<TransformComponent>();
    const auto transform = back->GetComponent<TransformComponent>();
    if (owner && transform) {
        Transform& placed = transform->transform.get();
        const Transform& ownTransform = owner->transform.get();
        placed.translation = ownTransform.translation;
        placed.scale = ownTransform.scale;
        placed.orientation = ownTransform.orientation;
        placed.translation.y += bg_y_offset;
    }
}

void ShowStoryComponent::CreateForeground() {
    const std::shared_ptr<Entity> front = Factory::CreateArchetype("SpriteGlow", true);
    const auto glow = front ? front->GetComponent<GlowRenderableComponent>() : nullptr;
    if (!glow) {
        Warn("the archetype \"SpriteGlow\" gives no glow renderable for the front picture.");
        return;
    }
    glow->SetSpriteLayer("ForegroundFarLayer");
    glow->setZOrder(80);
    glow->SetTexture("Front");
    glow->SetGlowTexture("Front_glow");
    if (const auto camera = GetLayerCamera(glow))
        camera->move_percentage = Vector2(0.0f, front_move_percentage_y);
    else
        Warn("the front picture's layer has no parallax camera.");
    const auto owner = GetOwnerComponent<TransformComponent>();
    const auto transform = front->GetComponent<TransformComponent>();
    if (owner && transform) {
        transform->transform.get() = owner->transform.get();
        transform->transform.get().translation.y += front_y_offset;
    }
}

void ShowStoryComponent::FreeGlowCamera() {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    const auto glow =
        hierarchy ? hierarchy->GetChildComponent<RenderableComponent>("main_character_glow") : nullptr;
    const auto camera = glow ? GetLayerCamera(glow) : nullptr;
    if (!camera) {
        Warn("the hero's glow \"main_character_glow\" or its layer's parallax camera is missing.");
        return;
    }
    // The glow's layer moves with the main camera, one to one.
    camera->move_percentage = Vector2(1.0f, 1.0f);
    camera->track_tilemap_size = false;
}

void ShowStoryComponent::CreateSign() {
    const std::shared_ptr<Entity> sign = Factory::CreateArchetype("SpriteGlow", true);
    thanksForPlaying = sign;
    const auto glow = sign ? sign->GetComponent<GlowRenderableComponent>() : nullptr;
    if (!glow) {
        Warn("the archetype \"SpriteGlow\" gives no glow renderable for the sign.");
        return;
    }
    if (const auto transform = sign->GetComponent<TransformComponent>()) {
        Transform& placed = transform->transform.get();
        placed.translation = ChildPosition("main_character_glow");
        placed.translation.y += thanks_for_playing_y_offset;
        placed.scale = kSignScale * thanks_for_playing_scale;
    }
    glow->SetSpriteLayer("ForegroundNearLayer");
    glow->setZOrder(150);
    glow->SetTexture("Thanks_for_playing");
    glow->SetGlowTexture("Thanks_for_playing_glow");
    glow->setVisible(false);
}

void ShowStoryComponent::Update(const LogicUpdateEvent& event) {
    StateMachineComponent::Update(event);
    const auto own = GetOwnerComponent<GlowRenderableComponent>();
    const auto glow = GlowRenderable();
    if (own && glow)
        glow->color.value.a = own->getGlowAlpha();
    if (skip_requested && FadeFinished())
        Application::getInstance().setState(is_ending ? "Level16" : "Level2");
}

void ShowStoryComponent::OnKeyDown(const KeyDownEvent& event) {
    if (!event.IsAction("SkipIntro1") && !event.IsAction("SkipIntro2"))
        return;
    if (skip_requested || IsCurrentState("GoToMainMenu") || IsCurrentState("GoToLevel1"))
        return;
    skip_requested = true;
    if (const auto fade = GetFadingComponent())
        fade->FadeOut();
}

std::shared_ptr<FadingComponent> ShowStoryComponent::GetFadingComponent() const {
    const std::shared_ptr<Entity> fading = Factory::FindObject("FadingObject");
    return fading ? fading->GetComponent<FadingComponent>() : nullptr;
}

std::shared_ptr<FadingComponent> ShowStoryComponent::GetChildFadingComponent(const std::string& child) const {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    return hierarchy ? hierarchy->GetChildComponent<FadingComponent>(child) : nullptr;
}

std::shared_ptr<TransformComponent> ShowStoryComponent::GetChildTransform(const std::string& child) const {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    return hierarchy ? hierarchy->GetChildComponent<TransformComponent>(child) : nullptr;
}

std::shared_ptr<CameraParalaxComponent>
ShowStoryComponent::GetLayerCamera(const std::shared_ptr<RenderableComponent>& renderable) {
    return renderable ? std::dynamic_pointer_cast<CameraParalaxComponent>(renderable->getCamera()) : nullptr;
}

bool ShowStoryComponent::FadeFinished() const {
    const auto fade = GetFadingComponent();
    return !fade || fade->colorCurve.isFinished();
}

bool ShowStoryComponent::ChildFadeRunning(const std::shared_ptr<FadingComponent>& fade) {
    return fade && fade->colorCurve.active;
}

std::shared_ptr<RenderableComponent> ShowStoryComponent::GlowRenderable() const {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    return hierarchy ? hierarchy->GetChildComponent<RenderableComponent>("main_character_glow") : nullptr;
}

Vector2 ShowStoryComponent::ChildPosition(const char* child) {
    if (const auto transform = GetChildTransform(child))
        return transform->getWorldTransform().translation;
    Warn(std::string("the story has no child \"") + child + "\".");
    const auto owner = GetOwnerComponent<TransformComponent>();
    return owner ? owner->getWorldTransform().translation : Vector2();
}

void ShowStoryComponent::Warn(const std::string& what) {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner || warned.lock() == owner)
        return;
    warned = owner;
    GetLogStream() << "WARNING ShowStoryComponent: " << what << std::endl;
}
