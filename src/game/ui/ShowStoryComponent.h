#pragma once
// The story screen, on the root object of the story scene: the main camera glides down a tall
// picture from the child "top" to "mid". After any state but "Level6" that is the prologue, which
// waits and fades out into "Level2"; after "Level6" it is the ending, which goes on to "bot" while
// zooming, darkens all but the hero's glow, shows the sign "Thanks_for_playing" and fades out into
// "Level16". A skip key fades out at once into the same state. The back and front pictures move
// with the camera by their own parallax factors.
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Vector2.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>

class CameraParalaxComponent;
class Entity;
class FadingComponent;
class KeyDownEvent;
class RenderableComponent;
class TransformComponent;

class ShowStoryComponent : public StateMachineComponent {
public:
    ShowStoryComponent();
    ShowStoryComponent(const ShowStoryComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;
    // The states, then the hero's glow flickers with the owner's, then a finished skip leaves.
    void Update(const LogicUpdateEvent& event) override;

    void OnKeyDown(const KeyDownEvent& event);

    // The fade of the live "FadingObject"; none is made here.
    std::shared_ptr<FadingComponent> GetFadingComponent() const;
    std::shared_ptr<FadingComponent> GetChildFadingComponent(const std::string& child) const;
    std::shared_ptr<TransformComponent> GetChildTransform(const std::string& child) const;
    // Empty when the renderable's layer looks through another kind of camera.
    static std::shared_ptr<CameraParalaxComponent>
    GetLayerCamera(const std::shared_ptr<RenderableComponent>& renderable);

    float top_to_mid_time = 0.0f;
    float top_to_bot_time = 0.0f;
    float mid_to_bot_size = 0.0f;
    CoolDown mid_wait_time;
    CoolDown bot_wait_time;
    CoolDown all_dark_glow_wait_time;
    float bg_move_percentage_y = 0.6f;
    float bg_y_offset = 0.0f;
    float front_move_percentage_y = 1.0f;
    float front_y_offset = 0.0f;
    float thanks_for_playing_y_offset = 0.0f;
    CoolDown thanks_for_playing_cd;
    // The data must give it; without, the sign keeps its base size.
    float thanks_for_playing_scale = 1.0f;

    bool is_ending = false;
    bool skip_requested = false;
    // Writes the main camera's translation.
    Interpolator<Vector2> cameraCurve;
    std::weak_ptr<Entity> thanksForPlaying;

private:
    void CreateBackground();
    void CreateForeground();
    void FreeGlowCamera();
    void CreateSign();
    void ReleaseCursor();
    // A missing fade has nothing to wait for: it counts as finished and as not running.
    bool FadeFinished() const;
    static bool ChildFadeRunning(const std::shared_ptr<FadingComponent>& fade);
    std::shared_ptr<RenderableComponent> GlowRenderable() const;
    // The child's world translation; the owner's when the child is missing.
    Vector2 ChildPosition(const char* child);
    // One warning per story object, whatever is missing.
    void Warn(const std::string& what);

    void FadingUpdate();
    void MoveCameraTopUpdate();
    void MoveCameraBotEnter();
    void MoveCameraBotUpdate();
    void FadeOutLeaveGlowEnter();
    void FadeOutLeaveGlowUpdate();
    void ThanksForPlayingEnter();
    void ThanksForPlayingUpdate();
    void LeaveEnter();
    void GoToLevel1Update();
    void GoToMainMenuUpdate();

    std::weak_ptr<Entity> warned;
    // What the glide writes when there is no main camera.
    Vector2 cameraStandIn;
};
