/*
 * Draws an entity's mesh in a sprite layer and keeps its links to layer, texture, mesh and
 * program. Load resolves mesh and program at once but only stores the names of texture and layer,
 * which ReloadResources looks up later. Initialize caches the owner's animation and transform, on
 * which Update, Draw and IsPointInside depend. Register and Unregister act on whatever layer is
 * held at that moment, so a move between layers has to leave the old one before the link is
 * replaced. The links are weak, so each use locks them and copes with null.
 */
#include "graphics/RenderableComponent.h"
#include "graphics/RenderablePoint.h"

#include "engine/Engine.h"
#include "foundation/Matrix3.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/Program.h"
#include "graphics/Renderer.h"
#include "graphics/RendererCulling.h"
#include "graphics/SpriteLayer.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

#include <algorithm>
#include <iomanip>

namespace {

// Null without a graphics system, which callers treat like having no layer.
std::shared_ptr<SpriteLayer> FindLayer(const std::string& name) {
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    return graphics ? graphics->getSpriteLayer(name) : nullptr;
}

Vector2 Rotated(const Vector2& point, float degrees) {
    Matrix3 rotation;
    // Degrees become radians: 90 * 6.2831855 / 360 is about 1.5708.
    rotation.MakeRotation(degrees * 6.2831855f / 360.0f);
    return rotation * point;
}

// Calls f on the renderable of each child visited; children without one are passed over, and a
// null owner or one without a hierarchy means no calls.
template <class F> void ForEachChildRenderable(const std::shared_ptr<Entity>& owner, F f) {
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy =
        owner ? owner->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (!hierarchy)
        return;
    hierarchy->ForEachChild(
        [&f](const std::shared_ptr<Entity>& child) {
            if (const auto renderable = child->GetComponent<RenderableComponent>())
                f(*renderable);
        },
        false);
}

} // namespace

RenderableComponent::RenderableComponent() : RenderableComponent("RenderableComponent") {}

RenderableComponent::RenderableComponent(const std::string& typeName) : Component(typeName) {}

std::shared_ptr<IClonable> RenderableComponent::Clone() const {
    return CloneOf(*this);
}

void RenderableComponent::Load(const Json::Value& value) {
    Component::Load(value["Component"]);
    color.value.Load(value["color"]);
    visible.value = value.get("visible", true).asBool();
    pickable = value.get("pickable", true).asBool();
    z_order.value = value["z_order"].asInt();
    // An invalid number is logged and becomes mode 0.
    blendMode = Renderer::getBlendMode(value.get("blend_mode", 0u).asUInt());
    const Json::Value& transform = value["transform"];
    // Without a transform record the offset keeps the value it already had.
    if (!transform.empty())
        offset.Load(transform);
    flip_axis.value = value["flip_texture"].asInt();
    texture_name.value = value["texture"].asString();
    layer_name.value = value["sprite_layer"].asString();
    mesh = GraphicsSystem::getMesh(value["mesh"].asString());
    program = GraphicsSystem::getProgram(value["program"].asString());
}

Json::Value RenderableComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["color"] = color.value.Save();
    value["transform"] = offset.Save();
    value["pickable"] = pickable;
    value["flip_texture"] = flip_axis.value;
    value["z_order"] = z_order.value;
    // Names of what is held; "" for nothing, which Load reads back as nothing.
    const std::shared_ptr<Mesh> heldMesh = getMesh();
    // The names come from the live objects rather than the stored name properties, so a texture or
    // layer that has gone is saved as nothing.
    const std::shared_ptr<Program> heldProgram = getProgram();
    const std::shared_ptr<Texture> heldTexture = getTexture();
    const std::shared_ptr<SpriteLayer> heldLayer = getSpriteLayer();
    value["mesh"] = heldMesh ? heldMesh->GetName() : std::string();
    value["program"] = heldProgram ? heldProgram->GetName() : std::string();
    value["texture"] = heldTexture ? heldTexture->GetName() : std::string();
    value["sprite_layer"] = heldLayer ? heldLayer->getName() : std::string();
    value["visible"] = visible.value;
    value["blend_mode"] = static_cast<int>(blendMode);
    return value;
}

void RenderableComponent::Initialize() {
    animationComponent = GetOwnerComponent<AnimationComponent>();
    transformComponent = GetOwnerComponent<TransformComponent>();
}

void RenderableComponent::Register() {
    if (const std::shared_ptr<SpriteLayer> layer = spriteLayer.lock())
        layer->Add(getSelfAs<RenderableComponent>());
}

void RenderableComponent::Unregister() {
    if (const std::shared_ptr<SpriteLayer> layer = spriteLayer.lock())
        layer->Remove(getSelfAs<RenderableComponent>());
}

// A link that was never set counts as expired too, so this also makes the first lookup after Load.
// Links still alive are left alone, even if the stored name has changed.
void RenderableComponent::ReloadResources() {
    if (spriteLayer.expired())
        spriteLayer = FindLayer(layer_name.value);
    if (texture.expired())
        texture = GraphicsSystem::getTexture(texture_name.value);
}

void RenderableComponent::Update(const LogicUpdateEvent& event) {
    const std::shared_ptr<AnimationComponent> animation = animationComponent.lock();
    if (!animation || !animation->isActive())
        return;
    // An entity with several renderables (a body, its glow, a view cone) steps its animation once
    // a frame: through the renderable the animation draws on, or, while that one is switched off
    // (a dying enemy's sprite), through the others, once.
    const std::shared_ptr<RenderableComponent> drawn = animation->getRenderable();
    // TakeFrame is asked last, only when the animation draws on another renderable that is
    // inactive; in the other cases the decision needs no frame bookkeeping.
    if (!drawn || drawn.get() == this || (!drawn->isActive() && animation->TakeFrame(event.frame)))
        animation->Update(event);
}

void RenderableComponent::Draw(const Matrix3& view) {
    const std::shared_ptr<Mesh> heldMesh = mesh.lock();
    if (!heldMesh)
        return;
    const std::shared_ptr<TransformComponent> transform = transformComponent.lock();
    if (!transform)
        return;
    // The offset is applied inside the owner's space, so it turns and scales with the owner.
    const Transform drawn = transform->getWorldTransform() * offset;
    if (!Renderer::IsOnScreen(drawn, view))
        return;
    // The program has to come first: setUniform writes to the locations of the current program, so
    // values set earlier would go to the previous one.
    Renderer::setProgram(program.lock());
    Renderer::setUniform(Renderer::ObjMtx, view * drawn.GetMatrix());
    Renderer::setTexture(texture.lock());
    Renderer::setUniform(Renderer::ObjColor, color.value);
    Renderer::setUniform(Renderer::FlipTexture, flip_axis.value);
    Renderer::setBlendMode(blendMode);
    SetTextureTransform();
    heldMesh->Bind();
    // The mesh is bound and the state set even when the draw is skipped, so whatever follows finds
    // the renderer as after a real draw.
    if (!ChangesNoPixel(program.lock()))
        heldMesh->Draw();
    PostDraw();
    // Flip and blend mode go back to their defaults here, so later drawing that sets neither does
    // not inherit them.
    Renderer::setUniform(Renderer::FlipTexture, 0);
    if (Renderer::getCurrentBlendMode() != 0)
        Renderer::setBlendMode(0);
}

bool RenderableComponent::ChangesNoPixel(const std::shared_ptr<Program>& drawing) const {
    // The sprite programs scale the texel by the colour: at alpha 0, blended by its alpha (mode 0
    // or 1), the quad changes no pixel. A faded-out screen cover is a full-view quad every frame.
    if (color.value.a != 0 || blendMode > 1 || !drawing)
        return false;
    const std::string& name = drawing->GetName();
    // Any other program is drawn, since its output at alpha 0 is not known here.
    return name == "Simple" || name == "Screen";
}

void RenderableComponent::SetTextureTransform() {
    // Stays as constructed when there is no current animation, so the whole texture is shown.
    Matrix3 cell;
    if (const std::shared_ptr<AnimationComponent> animation = animationComponent.lock())
        if (const std::shared_ptr<Animation> playing = animation->getCurrentAnimation())
            // A frame left below 0 (backward play of an empty animation) shows the first cell.
            cell.SetAnimationFrame(static_cast<unsigned>(std::max(animation->getCurrFrame(), 0)),
                                   playing->getRows(), playing->getCols());
    Renderer::setUniform(Renderer::AnimMtx, cell);
}

// Each property reads its own key and reports whether it took a new value. Only texture and layer
// need more work, because their names stand for objects that must be looked up again.
bool RenderableComponent::ReadEditable(const Json::Value& object) {
    color.ReadEditable(object);
    flip_axis.ReadEditable(object);
    z_order.ReadEditable(object);
    const bool newTexture = texture_name.ReadEditable(object);
    const bool newLayer = layer_name.ReadEditable(object);
    visible.ReadEditable(object);
    if (newTexture)
        texture = GraphicsSystem::getTexture(texture_name.value);
    if (newLayer) {
        spriteLayer = FindLayer(layer_name.value);
        const std::shared_ptr<Entity> owner = getOwner();
        if (const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>())
            hierarchy->Initialize();
        ForEachChildRenderable(owner, [this](RenderableComponent& child) {
            // Has to precede the new link: Unregister removes the child from the layer it holds at
            // that moment, and would otherwise look in the new one.
            child.Unregister();
            child.spriteLayer = spriteLayer;
            child.layer_name.value = layer_name.value;
        });
    }
    return false;
}

void RenderableComponent::WriteEditable(Json::Value& object) const {
    color.WriteEditable(object);
    flip_axis.WriteEditable(object);
    z_order.WriteEditable(object);
    texture_name.WriteEditable(object);
    layer_name.WriteEditable(object);
    visible.WriteEditable(object);
}

void RenderableComponent::Print(std::ostream& os) const {
    const std::shared_ptr<Entity> owner = getOwner();
    os << std::left << std::setw(24) << (owner ? owner->getName() : std::string()) << std::right << "| "
       << std::setw(4) << z_order.value;
    if (const std::shared_ptr<Texture> held = getTexture())
        os << "| " << held->GetName();
}

std::shared_ptr<Camera> RenderableComponent::getCamera() const {
    const std::shared_ptr<SpriteLayer> layer = spriteLayer.lock();
    return layer ? layer->getCamera() : nullptr;
}

// Without an owner transform the offset alone is returned.
Transform RenderableComponent::getRenderTransform() const {
    const std::shared_ptr<TransformComponent> transform = transformComponent.lock();
    return transform ? transform->getWorldTransform() * offset : offset;
}

void RenderableComponent::SetTexture(const std::string& name) {
    // Avoids a lookup when nothing changes; a texture that has expired under the same name is
    // fetched again.
    if (texture_name.value == name && !texture.expired())
        return;
    SetTexture(GraphicsSystem::getTexture(name));
}

void RenderableComponent::SetTexture(std::shared_ptr<Texture> value) {
    // The name follows the texture, so a later ReloadResources looks for this one and not for its
    // predecessor.
    texture_name.value = value ? value->GetName() : std::string();
    texture = value;
}

void RenderableComponent::SetSpriteLayer(const std::string& name) {
    SetSpriteLayer(FindLayer(name));
}

// Leaves the old layer, switches the link, moves the children, then joins the new layer. Each
// child runs the same method and so passes the layer on to its own children. A renderable already
// in the layer returns at once, without visiting its children.
void RenderableComponent::SetSpriteLayer(std::shared_ptr<SpriteLayer> layer) {
    if (layer == spriteLayer.lock())
        return;
    Unregister();
    spriteLayer = layer;
    // With a null layer the old name is kept, so ReloadResources can find that layer again.
    if (layer)
        layer_name.value = layer->getName();
    ForEachChildRenderable(getOwner(), [&layer](RenderableComponent& child) { child.SetSpriteLayer(layer); });
    Register();
}

void RenderableComponent::SetMesh(const std::string& name) {
    SetMesh(GraphicsSystem::getMesh(name));
}

void RenderableComponent::setZOrder(int order) {
    z_order.value = order;
    // Changing the order does not move the entry in the layer's list; it only marks the list for
    // sorting.
    if (const std::shared_ptr<SpriteLayer> layer = spriteLayer.lock())
        layer->needsSort = true;
}

std::optional<Vector2> PointInOwnerFrame(const RenderableComponent& renderable, const Vector2& point) {
    const std::shared_ptr<TransformComponent> transform = renderable.GetOwnerComponent<TransformComponent>();
    if (!transform)
        return std::nullopt;
    Vector2 world = point;
    if (const std::shared_ptr<Camera> camera = renderable.getCamera()) {
        // The camera's turn is applied to the point by hand, and the camera is then asked to map
        // it as if unrotated. This edits the live camera transform for a moment, so the
        // orientation must be put back before anything else reads it.
        Transform& placement = camera->getTransform();
        const float orientation = placement.orientation;
        const Vector2 turned = Rotated(point, orientation);
        placement.orientation = 0.0f;
        world = camera->ViewToWorld(turned);
        placement.orientation = orientation;
    }
    const Transform owner = transform->getWorldTransform();
    // Moves the owner's centre to 0, then undoes its turn. For an owner at (10, 0) turned by 180
    // degrees, the world point (13, 0) becomes (3, 0) and then (-3, 0).
    return Rotated(world - owner.translation, -owner.orientation);
}

bool RenderableComponent::IsPointInside(const Vector2& point) const {
    const std::shared_ptr<TransformComponent> transform = transformComponent.lock();
    const std::optional<Vector2> q = transform ? PointInOwnerFrame(*this, point) : std::nullopt;
    if (!q)
        return false;
    const Transform owner = transform->getWorldTransform();
    // The owner's scale is its full size, so half of it reaches from the centre to an edge. With a
    // scale of 100 by 40, x = 49 is inside and x = 50 is not; a scale of zero or below on either
    // axis contains no point.
    const float hx = owner.scale.x / 2.0f;
    const float hy = owner.scale.y / 2.0f;
    return -hx < q->x && q->x < hx && -hy < q->y && q->y < hy;
}
