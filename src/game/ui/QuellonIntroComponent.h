#pragma once
// The opening of the game, on the logo object of the intro scene: three logos faded in and out
// through "FadingObject", then an arrow strikes the game's logo (a burst, a glow, a thud, a short
// camera shake) and a blinking prompt waits for the player before the fade into "next_state".
// With "is_main_menu" set it plays only the strike, on the main menu's logo.
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "foundation/Transform.h"
#include "foundation/Vector2.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>

class Entity;
class FadingComponent;
class KeyDownEvent;
class ParticleSystemComponent;

class QuellonIntroComponent : public StateMachineComponent {
public:
    QuellonIntroComponent();
    QuellonIntroComponent(const QuellonIntroComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    void OnKeyDown(const KeyDownEvent& event);
    // The strike then ends without shaking the camera.
    void DisableCameraShake() { camera_shake_enabled = false; }

    Vector2 yondrel_scale;
    CoolDown yondrel_cd;
    CoolDown press_space_cd;
    Vector2 press_start_pos;
    Vector2 press_start_scale;
    Vector2 all_handmade_scale;
    CoolDown all_handmade_cd;
    Vector2 tarvesh_logo_scale;
    std::string next_state;
    Vector2 arrow_final_local_pos;
    Vector2 arrow_scale;
    CoolDown tarvesh_show_time;
    CoolDown quellon_show_time;
    unsigned camera_shake_num = 0;
    float camera_shake_dist = 0.0f;
    Vector2 all_handmade_pos;
    Vector2 quellon_particles_pos;
    Transform all_handmade_particles2_trans;
    Property<bool> is_main_menu{"is_main_menu", false};

    std::weak_ptr<Entity> tarvesh;
    std::weak_ptr<Entity> yondrel;
    std::weak_ptr<Entity> allHandmade;
    std::weak_ptr<Entity> prompt;
    std::weak_ptr<Entity> allHandmadeParticles;
    std::weak_ptr<Entity> smokeParticles;
    std::weak_ptr<Entity> quellonSmoke;
    std::weak_ptr<Entity> arrow;
    std::weak_ptr<Entity> fadingObject;
    Interpolator<Vector2> arrowCurve;
    bool skip_requested = false;
    bool camera_shake_enabled = true;
    unsigned shake_count = 0;
    Vector2 saved_camera_position;
    std::string highlighted_texture;
    std::string unhighlighted_texture;

private:
    void InitializeIntro();
    void InitializeArrow();
    std::shared_ptr<Entity> CreateSprite(const std::string& texture, const std::string& layer,
                                         const Vector2& scale, int zOrder, const Vector2& position,
                                         bool visible);
    static void Relayer(const std::shared_ptr<Entity>& entity);
    std::shared_ptr<FadingComponent> GetFadingComponent() const;
    // Whether the fade has ended; true without a fade, so the intro still advances.
    bool FadeFinished() const;
    void FadeIn();
    void FadeOut();
    void CheckSkip();
    void AdvanceArrow();
    void ShowParticles(const std::shared_ptr<Entity>& particles);
    static void HideParticles(const std::shared_ptr<Entity>& particles);
    void Warn(const char* what);
    void ChoosePromptTextures();
    void PlaySound(const char* name);

    // Counts the show time once the fade-in has ended, then fades out into `next`.
    void ShowLogo(CoolDown& showTime, const char* next);
    void TarveshEnter();
    void TarveshUpdate();
    void TarveshToYondrelUpdate();
    void YondrelUpdate();
    void YondrelToAllHandmadeUpdate();
    void AllHandmadeUpdate();
    void AllHandmadeToQuellonUpdate();
    void MoveArrowUpdate();
    void ArrowHitEnter();
    void ArrowHitUpdate();
    void WaitForUserInputEnter();
    void WaitForUserInputUpdate();
    void GoToMainMenuEnter();
    void GoToMainMenuUpdate();

    std::weak_ptr<Entity> warned;
};
