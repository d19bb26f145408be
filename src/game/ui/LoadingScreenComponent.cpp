/*
 * Drives the fade and the visibility of the loading screen's object tree on request, holding no
 * state of its own beyond the data file name. Initialize has to run first, because it loads the
 * textures and fixes the layer order. Show then starts the fade, Update advances it, and
 * IsFadeFinished reports when it is done. The fade is looked up afresh for each of these calls, so
 * a replaced fade object is picked up.
 */
#include "game/ui/LoadingScreenComponent.h"

#include "app/WindowManager.h"
#include "engine/Engine.h"
#include "foundation/JsonUtils.h"
#include "game/ui/FadingObject.h"
#include "game/ui/MouseComponent.h"
#include "game/ui/Relayer.h"
#include "graphics/FadingComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"

LoadingScreenComponent::LoadingScreenComponent() : Component("LoadingScreenComponent") {}

std::shared_ptr<IClonable> LoadingScreenComponent::Clone() const {
    return CloneOf(*this);
}

void LoadingScreenComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["loading_screen_data_file"], loading_screen_data_file);
}

// The order matters: textures are loaded before the renderables are bound again, and the fade is
// relayered after the children, which puts it behind none of them in a shared layer.
void LoadingScreenComponent::Initialize() {
    if (GraphicsSystem* graphics = Engine::find<GraphicsSystem>())
        graphics->LoadAllTextues(loading_screen_data_file, false);
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (hierarchy) {
        // The children are resolved now, not at the end of the scene load.
        hierarchy->Initialize();
        hierarchy->ForEachChild(&LoadingScreenComponent::Relayer, true);
    }
    Relayer(FindOrMakeFadingObject());
}

void LoadingScreenComponent::Relayer(const std::shared_ptr<Entity>& entity) {
    ReloadAndRelayer(entity);
}

std::shared_ptr<FadingComponent> LoadingScreenComponent::GetFade() const {
    return FadingOf(FindOrMakeFadingObject());
}

void LoadingScreenComponent::Update(const LogicUpdateEvent& event) {
    // The qualified name bypasses virtual dispatch: only the state machine part of the fade runs
    // here, not an Update that FadingComponent may override.
    if (const auto fade = GetFade())
        fade->StateMachineComponent::Update(event);
}

// The tree is made visible before the fade-in starts, so the fade has something to reveal.
void LoadingScreenComponent::Show() {
    SetVisible(true);
    if (const auto fade = GetFade())
        fade->FadeIn();
    SetMouseVisible(false);
    WindowManager::ClipCursorToWindow(false);
}

bool LoadingScreenComponent::IsFadeFinished() const {
    const auto fade = GetFade();
    return !fade || fade->colorCurve.isFinished();
}

void LoadingScreenComponent::FadeOutFadingObject() {
    if (const auto fade = GetFade())
        fade->FadeOut();
}

void LoadingScreenComponent::SetVisible(bool value) {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (!hierarchy)
        return;
    hierarchy->ForEachChild(
        [value](const std::shared_ptr<Entity>& child) {
            if (const auto renderable = child->GetComponent<RenderableComponent>())
                renderable->setVisible(value);
        },
        true);
}

void LoadingScreenComponent::SetMouseVisible(bool value) {
    // Looked up by name each time; a missing object or one without the component leaves everything
    // unchanged.
    const std::shared_ptr<Entity> mouse = Factory::FindObject("Mouse");
    const auto cursor = mouse ? mouse->GetComponent<MouseComponent>() : nullptr;
    if (!cursor)
        return;
    cursor->SetVisible(value, false);
    cursor->showOnMove = value;
}
