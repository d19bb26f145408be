/*
 * Plays a sequence of logos that ends with an arrow striking the last one, or, in the main menu,
 * the arrow alone. Load must come before Initialize, which places the sprites and the arrow by the
 * loaded values and registers the states that carry the sequence. The logos, particles and black
 * fade are held by weak pointers, so each use locks and tests them. A missing part is reported
 * through Warn and the sequence goes on without it. Key presses only raise a flag.
 */
#include "game/ui/QuellonIntroComponent.h"

#include "app/InputEvents.h"
#include "engine/Engine.h"
#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/ui/Relayer.h"
#include "graphics/FadingComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "sound/SoundComponent.h"

QuellonIntroComponent::QuellonIntroComponent() : StateMachineComponent("QuellonIntroComponent") {
    arrowCurve.setInterpFunction(3);
}

std::shared_ptr<IClonable> QuellonIntroComponent::Clone() const {
    return CloneOf(*this);
}

void QuellonIntroComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["yondrel_scale"], yondrel_scale);
    Utils::LoadValue(value["yondrel_cd"], yondrel_cd);
    Utils::LoadValue(value["press_space_cd"], press_space_cd);
    Utils::LoadValue(value["press_start_pos"], press_start_pos);
    Utils::LoadValue(value["press_start_scale"], press_start_scale);
    Utils::LoadValue(value["all_handmade_scale"], all_handmade_scale);
    Utils::LoadValue(value["all_handmade_cd"], all_handmade_cd);
    Utils::LoadValue(value["tarvesh_logo_scale"], tarvesh_logo_scale);
    Utils::LoadValue(value["next_state"], next_state);
    // Only the duration is known at this point, so both ends are zero vectors; InitializeArrow
    // puts the real ones into this frame. Without the key the flight takes 1.0.
    arrowCurve.AddKeyFrame(Vector2(), Vector2(), value.get("arrow_interpolator_time", 1.0).asFloat());
    Utils::LoadValue(value["arrow_final_local_pos"], arrow_final_local_pos);
    Utils::LoadValue(value["arrow_scale"], arrow_scale);
    // A missing key reads as a JSON null, which converts to 0, so this time and the next become
    // zero instead of keeping an earlier value.
    tarvesh_show_time.duration = value["tarvesh_show_time"].asFloat();
    quellon_show_time.duration = value["quellon_show_time"].asFloat();
    Utils::LoadValue(value["camera_shake_num"], camera_shake_num);
    Utils::LoadValue(value["camera_shake_dist"], camera_shake_dist);
    Utils::LoadValue(value["all_handmade_pos"], all_handmade_pos);
    Utils::LoadValue(value["quellon_particles_pos"], quellon_particles_pos);
    Utils::LoadValue(value["all_handmade_particles2_trans"], all_handmade_particles2_trans);
}

// Only the choice between intro and main menu is editable here; the values read by Load are not
// part of it.
bool QuellonIntroComponent::ReadEditable(const Json::Value& object) {
    return is_main_menu.ReadEditable(object);
}

void QuellonIntroComponent::WriteEditable(Json::Value& object) const {
    is_main_menu.WriteEditable(object);
}

void QuellonIntroComponent::Initialize() {
    // The main menu needs only the arrow's states and does not subscribe to key presses, so the
    // skip actions have no effect there.
    if (is_main_menu.get()) {
        AddState(this, "MoveArrow", nullptr, &QuellonIntroComponent::MoveArrowUpdate, nullptr);
        AddState(this, "ArrowHit", &QuellonIntroComponent::ArrowHitEnter,
                 &QuellonIntroComponent::ArrowHitUpdate, nullptr);
        AddState(this, "Idle", nullptr, nullptr, nullptr);
        SetInitialState("MoveArrow");
    } else {
        InitializeIntro();
    }
    // Runs in both modes, since both register "MoveArrow" and need the arrow's sprite and curve.
    InitializeArrow();
}

void QuellonIntroComponent::InitializeIntro() {
    getOwner()->getEventListener().Subscribe<QuellonIntroComponent, const KeyDownEvent>(
        this, &QuellonIntroComponent::OnKeyDown);
    using Q = QuellonIntroComponent;
    // Registered in the order of the sequence, but the names are what select a state: a
    // ChangeState or a loaded next_state has to match one of them exactly.
    AddState(this, "Tarvesh", &Q::TarveshEnter, &Q::TarveshUpdate, nullptr);
    AddState(this, "TarveshToYondrel", nullptr, &Q::TarveshToYondrelUpdate, nullptr);
    AddState(this, "Yondrel", nullptr, &Q::YondrelUpdate, nullptr);
    AddState(this, "YondrelToAllHandmade", nullptr, &Q::YondrelToAllHandmadeUpdate, nullptr);
    AddState(this, "AllHandmade", nullptr, &Q::AllHandmadeUpdate, nullptr);
    AddState(this, "AllHandmadeToQuellon", nullptr, &Q::AllHandmadeToQuellonUpdate, nullptr);
    AddState(this, "MoveArrow", nullptr, &Q::MoveArrowUpdate, nullptr);
    AddState(this, "ArrowHit", &Q::ArrowHitEnter, &Q::ArrowHitUpdate, nullptr);
    AddState(this, "WaitForUserInput", &Q::WaitForUserInputEnter, &Q::WaitForUserInputUpdate, nullptr);
    AddState(this, "GoToMainMenu", &Q::GoToMainMenuEnter, &Q::GoToMainMenuUpdate, nullptr);
    SetInitialState("Tarvesh");

    Factory::CreateArchetype("BGSound", true);
    // The four sprites get different z orders, 100, 99, 90 and 89, so their order within the layer
    // is fixed where they overlap. Only this first logo starts visible.
    tarvesh = CreateSprite("Logo_Tarvesh", "FrontProp", tarvesh_logo_scale, 100, Vector2(-35.0f, 0.0f), true);
    yondrel = CreateSprite("Yondrel_LOGO", "FrontProp", yondrel_scale, 99, Vector2(), false);
    allHandmade = CreateSprite("All_Handmade_from_scratch", "FrontProp", all_handmade_scale, 90,
                               all_handmade_pos, false);
    prompt =
        CreateSprite("PressSpace_UnHighlighted", "FrontProp", press_start_scale, 89, press_start_pos, false);

    // Both wait hidden and still for the third logo.
    for (const char* name : {"AllHandmadeParticles", "menu_smoke_particles"}) {
        // The first letter decides where the object is kept: "AllHandmadeParticles" goes to
        // allHandmadeParticles, any other name to smokeParticles. A third name in the list would
        // therefore need a test of its own.
        const std::shared_ptr<Entity> particles = Factory::CreateArchetype(name, true);
        (name[0] == 'A' ? allHandmadeParticles : smokeParticles) = particles;
        const auto system = particles ? particles->GetComponent<ParticleSystemComponent>() : nullptr;
        if (!system) {
            Warn("a particle object of the logos is missing or has no ParticleSystemComponent.");
            // Goes on with the other particle object, so one missing archetype does not cost both.
            continue;
        }
        // ShowParticles sets the same three switches again, so a switch added here needs its
        // counterpart there.
        system->SetActive(false);
        system->setEmit(false);
        system->setVisible(false);
        system->SetSpriteLayer("FrontProp");
    }
    // The whole transform is replaced here, scale included, whereas the smoke of the last logo
    // below only gets a new translation.
    if (const auto smoke = smokeParticles.lock())
        if (const auto transform = smoke->GetComponent<TransformComponent>())
            transform->transform.get() = all_handmade_particles2_trans;

    // A second, separate object from the same archetype as smokeParticles, kept for the last logo
    // with its own position.
    const std::shared_ptr<Entity> smoke = Factory::CreateArchetype("menu_smoke_particles", true);
    quellonSmoke = smoke;
    if (const auto system = smoke ? smoke->GetComponent<ParticleSystemComponent>() : nullptr)
        system->setEmit(false);
    Relayer(smoke);
    if (const auto transform = smoke ? smoke->GetComponent<TransformComponent>() : nullptr)
        transform->transform.get().translation = quellon_particles_pos;

    // The owner is wrapped in a weak pointer by hand because all elements of the braced list must
    // have one type for the loop to compile.
    for (const std::weak_ptr<Entity>& logo :
         {std::weak_ptr<Entity>(getOwner()), tarvesh, yondrel, allHandmade})
        Relayer(logo.lock());
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>()) {
        // The owner is itself the last logo, so it is hidden while the others are shown.
        glow->render_glow = false;
        glow->setVisible(false);
    } else {
        Warn("the logo has no GlowRenderableComponent.");
    }

    // An existing fade object is reused, so there are never two created by this code; only a new
    // one has to be moved to its layer.
    std::shared_ptr<Entity> fading = Factory::FindObject("FadingObject");
    if (!fading) {
        fading = Factory::CreateArchetype("FadingObject", true);
        Relayer(fading);
    }
    fadingObject = fading;
    // Comes last because it reaches the fade through fadingObject, which is set just above.
    FadeIn();
}

// Aims the arrow at the logo's child "particles". If that is missing it aims at the logo itself,
// and without a transform there at the origin.
void QuellonIntroComponent::InitializeArrow() {
    const std::shared_ptr<Entity> sprite =
        CreateSprite("quellon_intro_arrow", "FrontProp", arrow_scale, 0, Vector2(), true);
    Relayer(sprite);
    arrow = sprite;

    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    const std::shared_ptr<Entity> particles = hierarchy ? hierarchy->FindChild("particles") : nullptr;
    if (!particles) {
        Warn("the logo has no child \"particles\".");
    } else {
        if (const auto system = particles->GetComponent<ParticleSystemComponent>())
            system->setEmit(false);
        // Has to happen before the strike point is computed, because that is read from this
        // child's world position.
        if (const auto transform = particles->GetComponent<TransformComponent>())
            transform->transform.get().translation = arrow_final_local_pos;
    }
    const auto placed = particles ? particles->GetComponent<TransformComponent>() : nullptr;
    const auto owner = GetOwnerComponent<TransformComponent>();
    const Vector2 strike = placed ? placed->getWorldTransform().translation
                                  : (owner ? owner->getWorldTransform().translation : Vector2());
    // The arrow starts 500 to the left and 500 along positive y from its target: a strike at (100,
    // 50) gives a start at (-400, 550), a flight of about 707 units.
    const Vector2 start = strike + Vector2(-1.0f, 1.0f) * 500.0f;
    const auto arrowTransform = sprite ? sprite->GetComponent<TransformComponent>() : nullptr;
    // The curve writes straight into the sprite's transform, so the sprite must live as long as
    // the curve is updated. Without a sprite the target is null.
    arrowCurve.setTarget(arrowTransform ? &arrowTransform->transform.get().translation : nullptr);
    // Overwrites the ends of the frame that Load added, which is why Load has to run first.
    arrowCurve.SetFirstFrame(start, strike, 0.0f, false);
    arrowCurve.setInterpFunction(3);
    // The sprite is visible from its creation, so without this it would stand at its initial
    // position until the curve first moves it.
    if (arrowTransform)
        arrowTransform->transform.get().translation = start;
}

// Returns null only when the archetype cannot be created. A sprite lacking a transform or
// renderable is still returned, with that part of the set-up skipped.
std::shared_ptr<Entity> QuellonIntroComponent::CreateSprite(const std::string& texture,
                                                            const std::string& layer, const Vector2& scale,
                                                            int zOrder, const Vector2& position,
                                                            bool visible) {
    const std::shared_ptr<Entity> sprite = Factory::CreateArchetype("Sprite", true);
    if (!sprite)
        return nullptr;
    if (const auto transform = sprite->GetComponent<TransformComponent>()) {
        transform->transform.get().translation = position;
        transform->transform.get().scale = scale;
    }
    if (const auto renderable = sprite->GetComponent<RenderableComponent>()) {
        renderable->SetTexture(texture);
        renderable->SetSpriteLayer(layer);
        // Fetched after SetSpriteLayer, so the mark goes to the layer the sprite has just joined
        // and not to its former one.
        if (const auto spriteLayer = renderable->getSpriteLayer())
            spriteLayer->needsSort = true;
        renderable->setZOrder(zOrder);
        renderable->setVisible(visible);
    }
    return sprite;
}

void QuellonIntroComponent::Relayer(const std::shared_ptr<Entity>& entity) {
    ReloadAndRelayer(entity);
}

std::shared_ptr<FadingComponent> QuellonIntroComponent::GetFadingComponent() const {
    const std::shared_ptr<Entity> fading = fadingObject.lock();
    return fading ? fading->GetComponent<FadingComponent>() : nullptr;
}

bool QuellonIntroComponent::FadeFinished() const {
    const auto fade = GetFadingComponent();
    // A missing fade counts as finished, so a state waiting for it goes on instead of hanging.
    return !fade || fade->colorCurve.isFinished();
}

void QuellonIntroComponent::FadeIn() {
    if (const auto fade = GetFadingComponent())
        fade->FadeIn();
    else
        Warn("\"FadingObject\" has no FadingComponent; the logos show without fades.");
}

void QuellonIntroComponent::FadeOut() {
    // Silent when the component is missing, since the FadeIn at the end of InitializeIntro has
    // already reported it.
    if (const auto fade = GetFadingComponent())
        fade->FadeOut();
}

// Logs at most one warning for each owner, so a missing part asked for every frame does not flood
// the log. Different problems share that one line: only the first is written. Keeping the owner
// and not a plain flag lets a copy placed on another entity warn once for itself.
void QuellonIntroComponent::Warn(const char* what) {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner || warned.lock() == owner)
        return;
    warned = owner;
    GetLogStream() << "WARNING QuellonIntroComponent: " << what << std::endl;
}

// Either action is enough. The press is only recorded, so no state changes in the middle of event
// handling.
void QuellonIntroComponent::OnKeyDown(const KeyDownEvent& event) {
    if (event.IsAction("SkipIntro1") || event.IsAction("SkipIntro2"))
        skip_requested = true;
}

// Switches the system on, then runs its emitters 240 times with the last frame's event. If that
// event carries a sixtieth of a second, the particles appear as if they had been flowing for 4
// seconds. Emission has to be on before the loop, or those updates would have nothing to emit.
void QuellonIntroComponent::ShowParticles(const std::shared_ptr<Entity>& particles) {
    const auto system = particles ? particles->GetComponent<ParticleSystemComponent>() : nullptr;
    if (!system)
        return;
    system->setVisible(true);
    system->setEmit(true);
    system->SetActive(true);
    // Already spread out when they appear.
    for (int i = 0; i < 240; ++i)
        system->UpdateEmitters(lastUpdateEvent);
}

// Unlike the set-up in InitializeIntro, this leaves the system active and only stops its emission
// and drawing.
void QuellonIntroComponent::HideParticles(const std::shared_ptr<Entity>& particles) {
    const auto system = particles ? particles->GetComponent<ParticleSystemComponent>() : nullptr;
    if (!system)
        return;
    system->setVisible(false);
    system->setEmit(false);
}

// Without a SoundComponent the sequence stays silent, and the warning is subject to the limit of
// one per owner.
void QuellonIntroComponent::PlaySound(const char* name) {
    if (const auto sound = GetOwnerComponent<SoundComponent>())
        sound->Play(name);
    else
        Warn("the logo has no SoundComponent.");
}
