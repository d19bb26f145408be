/*
 * Draws a sprite and its glow as two passes over one mesh, the glow's strength coming from a
 * looping curve. Initialize points the curve at glowAlpha and fills it with random key frames,
 * Update advances it, and GlowPass reads the resulting alpha during Draw. Both passes share the
 * renderer's uniforms, texture and blend mode, so their order decides what has to be set again.
 * The mesh, transform and textures are held weakly and locked only while drawing.
 */
#include "graphics/GlowRenderableComponent.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/Renderer.h"
#include "graphics/RendererCulling.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

namespace {

constexpr int kCurveFrames = 6;

// The low byte of one draw.
unsigned char RandomByte() {
    return static_cast<unsigned char>(platform::Random() & 0xFF);
}

void UploadIdentityCell() {
    static const Matrix3 identity;
    Renderer::setUniform(Renderer::AnimMtx, identity);
}

} // namespace

GlowRenderableComponent::GlowRenderableComponent() : RenderableComponent("GlowRenderableComponent") {}

GlowRenderableComponent::GlowRenderableComponent(const GlowRenderableComponent& other)
    : RenderableComponent(other), render_glow(other.render_glow), render_as_anim(other.render_as_anim),
      add_glow(other.add_glow), time_interp(other.time_interp), glow_texture(other.glow_texture),
      frop_frame(other.frop_frame), render_glow_as_anim(other.render_glow_as_anim),
      glow_in_front(other.glow_in_front), glowTexture(other.glowTexture), glowAlpha(other.glowAlpha),
      glowCurve(other.glowCurve), glowLight(other.glowLight) {
    // The copied curve still points at the source's glowAlpha and would write there, even after
    // the source is gone. A curve without a target is left alone, as Initialize gives it one.
    if (glowCurve.getTarget())
        glowCurve.setTarget(&glowAlpha);
}

std::shared_ptr<IClonable> GlowRenderableComponent::Clone() const {
    return CloneOf(*this);
}

void GlowRenderableComponent::Load(const Json::Value& value) {
    RenderableComponent::Load(value["RenderableComponent"]);
    Utils::LoadMinMax<float>("time_interp", time_interp, value);
    Utils::LoadValue(value["frop_frame"], frop_frame.value);
    Utils::LoadValue(value["glow_in_front"], glow_in_front);
    Utils::LoadValue(value["render_glow_as_anim"], render_glow_as_anim);
    Utils::LoadValue(value["render_glow"], render_glow);
    Utils::LoadValue(value["render_as_anim"], render_as_anim);
    Utils::LoadValue(value["add_glow"], add_glow);
    glow_texture.value = value["glow_texture"].asString();
}

void GlowRenderableComponent::Initialize() {
    RenderableComponent::Initialize();
    glowCurve.setTarget(&glowAlpha);
    glowCurve.setInterpFunction(4);
    glowCurve.loop = true;
    BuildGlowCurve();
    glowCurve.Restart();
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner || frop_frame.value == kNoFrame)
        return;
    // The frame is taken only when the current animation has it.
    if (const std::shared_ptr<AnimationComponent> animation = owner->GetComponent<AnimationComponent>())
        animation->setCurrentFrame(frop_frame.value);
}

// Six flickers between a bright and a dimmer band, then back to the first value in a second.
// The draws come in a fixed order (the first value, then per frame its end value and its time),
// so one seed gives one curve. A copy builds its own from nothing.
void GlowRenderableComponent::BuildGlowCurve() {
    glowCurve.frames.clear();
    // Integer division keeps the spread small: a byte over 212 is 0 or 1, so the curve starts at
    // 80 or 81.
    const unsigned char first = static_cast<unsigned char>(RandomByte() / 212 + 80);
    unsigned char start = first;
    for (int i = 0; i < kCurveFrames; ++i) {
        // Even frames end at 200 to 203, odd ones at 150 or 151: a byte of 250 gives 250 / 83 +
        // 200 = 203, or 250 / 143 + 150 = 151. This draw and the one for the time are separate
        // statements because the evaluation order of call arguments is not fixed.
        const unsigned char end =
            static_cast<unsigned char>(i % 2 == 0 ? RandomByte() / 83 + 200 : RandomByte() / 143 + 150);
        const float x = static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax);
        // With the default range and x at 0.5, the key frame lasts 0.6 + 0.4 * 0.5 = 0.8 seconds.
        glowCurve.AddKeyFrame(start, end, time_interp.min + (time_interp.max - time_interp.min) * x);
        start = end;
    }
    glowCurve.AddKeyFrame(start, first, 1.0f);
}

void GlowRenderableComponent::ReloadResources() {
    RenderableComponent::ReloadResources();
    glowTexture = GraphicsSystem::getTexture(glow_texture.value);
}

void GlowRenderableComponent::Update(const LogicUpdateEvent& event) {
    RenderableComponent::Update(event);
    glowCurve.Update(event.dt);
}

void GlowRenderableComponent::Draw(const Matrix3& view) {
    const std::shared_ptr<Mesh> held = mesh.lock();
    const std::shared_ptr<TransformComponent> transform = transformComponent.lock();
    if (!held || !transform)
        return;
    const Transform world = transform->getWorldTransform();
    if (!Renderer::IsOnScreen(world, view))
        return;
    Renderer::setProgram(program.lock());
    Renderer::setUniform(Renderer::ObjMtx, view * (world * offset).GetMatrix());
    Renderer::setUniform(Renderer::FlipTexture, flip_axis.value);
    // Without an animation the whole texture shows, whatever cell the previous draw left.
    if (render_as_anim)
        SetTextureTransform();
    else
        UploadIdentityCell();
    if (!glow_in_front) {
        GlowPass(*held);
        // The glow may have shown its whole texture: an animated sprite shows its own cell again.
        if (render_as_anim)
            SetTextureTransform();
    }
    // Colour, blend mode and texture are set only now because a glow drawn behind may have changed
    // all three.
    Renderer::setUniform(Renderer::ObjColor, color.value);
    Renderer::setBlendMode(blendMode);
    Renderer::setTexture(texture.lock());
    DrawMesh(*held);
    if (glow_in_front)
        GlowPass(*held);
    Renderer::setUniform(Renderer::FlipTexture, 0);
    // The next draw finds no flip and blend mode 0, whichever mode the sprite or the glow used.
    if (Renderer::getCurrentBlendMode() != 0)
        Renderer::setBlendMode(0);
}

void GlowRenderableComponent::DrawMesh(Mesh& held) {
    held.Bind();
    held.Draw();
}

void GlowRenderableComponent::GlowPass(Mesh& held) {
    if (!render_glow)
        return;
    // Without add_glow the mode stays as it is: in front that is the sprite's blendMode, behind it
    // is the mode in force before this draw.
    if (add_glow)
        Renderer::setBlendMode(1);
    const Color& c = color.value;
    // The tint is the sprite's but its alpha is not used: a glowAlpha of 200 gives 0.784 even over
    // a faded sprite.
    Renderer::setUniform(Renderer::ObjColor, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, glowAlpha / 255.0f);
    // With a fixed frame or render_glow_as_anim the cell uploaded by Draw stays, so the glow shows
    // the same part of its texture as the sprite does.
    if (frop_frame.value == kNoFrame && !render_glow_as_anim)
        UploadIdentityCell();
    Renderer::setTexture(glowTexture.lock());
    DrawMesh(held);
}

bool GlowRenderableComponent::ReadEditable(const Json::Value& object) {
    RenderableComponent::ReadEditable(object);
    frop_frame.ReadEditable(object);
    if (glow_texture.ReadEditable(object))
        glowTexture = GraphicsSystem::getTexture(glow_texture.value);
    return false;
}

void GlowRenderableComponent::WriteEditable(Json::Value& object) const {
    RenderableComponent::WriteEditable(object);
    glow_texture.WriteEditable(object);
    frop_frame.WriteEditable(object);
}

void GlowRenderableComponent::SetGlowTexture(const std::string& name) {
    // An expired pointer means the texture was freed or never set, so the same name is looked up
    // again. A name that finds nothing ends up cleared by the overload below.
    if (glow_texture.value == name && !glowTexture.expired())
        return;
    SetGlowTexture(GraphicsSystem::getTexture(name));
}

void GlowRenderableComponent::SetGlowTexture(std::shared_ptr<Texture> value) {
    glow_texture.value = value ? value->GetName() : std::string();
    glowTexture = value;
}
