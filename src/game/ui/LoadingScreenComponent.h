#pragma once
// The screen shown while a game state loads its textures, on the persistent object
// "LoadingScreen": its own textures, its object tree shown and hidden as one, the black fade of
// "FadingObject" and the game's cursor hidden meanwhile. Only the state loader updates it.
#include "app/LoadingScreen.h"
#include "objects/Component.h"

#include <memory>
#include <string>

class Entity;
class FadingComponent;

class LoadingScreenComponent : public Component, public ILoadingScreen {
public:
    LoadingScreenComponent();
    LoadingScreenComponent(const LoadingScreenComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // "loading_screen_data_file" only.
    void Load(const Json::Value& value) override;
    // Loads the screen's own textures and binds its renderables and the fade's to their layers.
    void Initialize() override;
    // Advances the fade.
    void Update(const LogicUpdateEvent& event) override;

    void Show() override;
    // Also true without a fade: there is nothing to wait for.
    bool IsFadeFinished() const override;
    void FadeOutFadingObject() override;
    // Every descendant's renderable; descendants without one are skipped.
    void SetVisible(bool value) override;
    // The "Mouse" object's cursor; nothing without one.
    void SetMouseVisible(bool value) override;

    // Used as written, without the data folder in front.
    std::string loading_screen_data_file;

private:
    std::shared_ptr<FadingComponent> GetFade() const;
    // Re-binds the entity's resources and puts its renderable last in its layer.
    static void Relayer(const std::shared_ptr<Entity>& entity);
};
