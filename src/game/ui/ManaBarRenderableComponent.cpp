/*
 * Follows the owner's mana with a sliding displayed_fill and turns that one value into both the
 * shader's cut and the marker's position, so the two agree. Load and Save handle the emitter as a
 * record keyed by its class name. Initialize makes the shared textures and readies the slide;
 * Update compares the mana with last_mana, restarts the slide on a difference, advances it and
 * then places the marker. The drawing passes later read displayed_fill through
 * SetTextureTransform.
 */
#include "game/ui/ManaBarRenderableComponent.h"

#include "foundation/Log.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/player/ManaComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

namespace {

constexpr float kSlideTime = 0.4f;
// The bar art's fillable part, as fractions of its width: an empty bar still shows its left cap.
constexpr float kFillStart = 0.152f;
constexpr float kFillEnd = 0.845f;

// Maps a fill in [0, 1] linearly onto the art's width: 0 gives 0.152, 0.5 gives 0.4985 and 1 gives
// 0.845.
float CutAt(float fill) {
    return (1.0f - fill) * kFillStart + fill * kFillEnd;
}

// A scale below one pixel or not a number would give an unusable framebuffer.
int TextureSide(float scale) {
    // Written as a negated comparison because every comparison with NaN is false, so NaN also ends
    // here. The upper limit below is tested before the cast, since converting a float too large
    // for an int is undefined.
    if (!(scale >= 1.0f))
        return 1;
    return scale < 16384.0f ? static_cast<int>(scale) : 16384;
}

// Every mana bar shares the two, made at the first one's size.
std::shared_ptr<RenderTexture> SharedTexture(const std::string& name, const Vector2& scale) {
    return GraphicsSystem::getOrMakeRenderTexture(name, TextureSide(scale.x), TextureSide(scale.y));
}

// The marker child is found by this exact spelling, so it must match the name in the object data.
const std::string& MarkerName() {
    static const std::string name = "Decresing";
    return name;
}

} // namespace

ManaBarRenderableComponent::ManaBarRenderableComponent()
    : RenderableComponent("ManaBarRenderableComponent") {}

// displayed_fill, last_mana and fill_interpolator are left out on purpose of the list: the
// interpolator's target would otherwise be the other bar's fill. Initialize sets the copy's own
// target.
ManaBarRenderableComponent::ManaBarRenderableComponent(const ManaBarRenderableComponent& other)
    : RenderableComponent(other), mana_bar_object_name(other.mana_bar_object_name),
      emitter(ParticleEmitter::CloneEmitter(other.emitter)), fillTexture(other.fillTexture),
      particleTexture(other.particleTexture) {}

std::shared_ptr<IClonable> ManaBarRenderableComponent::Clone() const {
    return CloneOf(*this);
}

void ManaBarRenderableComponent::Load(const Json::Value& value) {
    RenderableComponent::Load(value["RenderableComponent"]);
    mana_bar_object_name = value["mana_bar_object_name"].asString();
    const Json::Value& record = value["particle_emitter"];
    if (!record.isObject() || record.empty())
        return;
    // The record's key is the class to create and its value that class's data. Only the first key
    // is used, so a record describes one emitter.
    const std::string className = record.getMemberNames().front();
    std::shared_ptr<ParticleEmitter> made = Factory::CreateObject<ParticleEmitter>(className);
    if (!made) {
        GetLogStream() << "WARNING ManaBarRenderableComponent::Load: Could not create a " << className
                       << std::endl;
        return;
    }
    // The emitter is replaced only after the new one has been created and loaded; an unknown class
    // leaves the old one in place.
    made->Load(record[className]);
    emitter = std::move(made);
}

Json::Value ManaBarRenderableComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["RenderableComponent"] = RenderableComponent::Save();
    value["mana_bar_object_name"] = mana_bar_object_name;
    // Without an emitter an empty object is written, which Load takes as no change.
    Json::Value record(Json::objectValue);
    if (emitter)
        record[ParticleEmitter::BareClassName(*emitter)] = emitter->Save();
    value["particle_emitter"] = record;
    return value;
}

void ManaBarRenderableComponent::Initialize() {
    RenderableComponent::Initialize();
    if (emitter)
        emitter->Initialize();
    const std::shared_ptr<TransformComponent> transform = transformComponent.lock();
    // The scale is read once, here, and without a transform the size falls back to 1 by 1. Later
    // changes of scale do not resize the textures.
    const Vector2 scale = transform ? transform->transform.get().scale : Vector2(1.0f, 1.0f);
    fillTexture = SharedTexture("Mana_bar_texture_0", scale);
    particleTexture = SharedTexture("Mana_bar_texture_1", scale);
    fill_interpolator.setTarget(&displayed_fill);
    // Clearing first keeps a single key frame however often this runs. A slide in progress is
    // dropped, but displayed_fill keeps its value.
    fill_interpolator.frames.clear();
    fill_interpolator.AddKeyFrame(1.0f, 1.0f, 0.0f);
    fill_interpolator.setInterpFunction(0);
    fill_interpolator.active = false;
    fill_interpolator.loop = false;
    fill_interpolator.finished = false;
    // Made before the mana component (class-name order), the bar usually reads its 0 here and
    // slides to the full mana at the first update.
    if (const std::shared_ptr<ManaComponent> mana = GetOwnerComponent<ManaComponent>())
        last_mana = mana->mana;
}

void ManaBarRenderableComponent::Update(const LogicUpdateEvent& event) {
    RenderableComponent::Update(event);
    // A finished emitter that is not persistent gets no more time. With emit off it still receives
    // the time step, but UpdateEmission is not called.
    if (emitter && emitter->active && (emitter->persistent || !emitter->isFinished())) {
        emitter->setDt(event.dt);
        if (emitter->emit)
            emitter->UpdateEmission(event.dt);
    }
    if (const std::shared_ptr<ManaComponent> mana = GetOwnerComponent<ManaComponent>()) {
        if (mana->mana != last_mana) {
            last_mana = mana->mana;
            // Both values are cast to keep the fraction: 30 of 40 gives 0.75, where an integer
            // division would give 0. A limit of 0 counts as empty instead of dividing by zero.
            const float fraction = mana->manaLimit == 0
                                       ? 0.0f
                                       : static_cast<float>(mana->mana) / static_cast<float>(mana->manaLimit);
            // The elapsed time stays: a change during a slide ends when that slide would have.
            fill_interpolator.SetFirstFrame(displayed_fill, fraction, kSlideTime, false);
            fill_interpolator.active = true;
            fill_interpolator.finished = false;
        }
    }
    // Runs after the mana check, so a new slide already advances in this update, and before the
    // marker is placed, so the marker uses the new fill.
    fill_interpolator.Update(event.dt);
    if (const std::shared_ptr<ObjectHierarchyComponent> hierarchy =
            GetOwnerComponent<ObjectHierarchyComponent>())
        if (const std::shared_ptr<Entity> marker = hierarchy->FindChild(MarkerName()))
            if (const std::shared_ptr<TransformComponent> place = marker->GetComponent<TransformComponent>())
                place->transform.value.translation.x = CutAt(displayed_fill) - 0.5f;
}

// The base runs first so that the cut set here is the one that stays.
void ManaBarRenderableComponent::SetTextureTransform() {
    RenderableComponent::SetTextureTransform();
    Renderer::setUniform(Renderer::UseX, 1);
    Renderer::setUniform(Renderer::PartialTexturePercentages, CutAt(displayed_fill), 1.0f);
}

void ManaBarRenderableComponent::PostDraw() {
    Renderer::setUniform(Renderer::UseX, 1);
    Renderer::setUniform(Renderer::PartialTexturePercentages, 1.0f, 1.0f);
}
