/*
 * Lets the player look at another part of the level and come back, driven by collision events from
 * the owner's area and a small state machine. A key press during contact enters "ShowSegment",
 * which starts the camera move and falls back to "Idle" at once, so the showing flag and not the
 * state remembers that the view is away. The next press enters "BackFromSegment", which lasts
 * until the camera has arrived. Its exit then restores the layers, the hero and the mana bar.
 */
#include "game/cinematics/SegementShowComponent.h"

#include "app/Input.h"
#include "engine/Engine.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/PathComponent.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"

namespace {

constexpr const char* kForegroundLayers[] = {"ForegroundNearLayer", "ForegroundLayer", "ForegroundFarLayer"};
constexpr std::uint8_t kSmoothstep = 4;
// The way back is quicker than the way there.
constexpr float kBackFactor = 0.6f;

// Looked up afresh on each call, so no pointer to the hero is kept; null when he or his control
// component is absent.
std::shared_ptr<PlayerControlComponent> PlayerControl() {
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    return player ? player->GetComponent<PlayerControlComponent>() : nullptr;
}

} // namespace

SegementShowComponent::SegementShowComponent() : StateMachineComponent("SegementShowComponent") {}

SegementShowComponent::SegementShowComponent(const SegementShowComponent& other)
    : StateMachineComponent(other), pathObject(other.pathObject), cameraSize(other.cameraSize),
      interpTime(other.interpTime), savedZoom(other.savedZoom), camera(other.camera), showing(other.showing) {}

SegementShowComponent::~SegementShowComponent() = default;

bool SegementShowComponent::ReadEditable(const Json::Value& object) {
    cameraSize.ReadEditable(object);
    pathObject.ReadEditable(object);
    interpTime.ReadEditable(object);
    return false;
}

void SegementShowComponent::WriteEditable(Json::Value& object) const {
    cameraSize.WriteEditable(object);
    pathObject.WriteEditable(object);
    interpTime.WriteEditable(object);
}

void SegementShowComponent::Edit() {
    cameraSize.Edit();
    pathObject.Edit();
    interpTime.Edit();
}

// Starts in "Idle", where the collision handlers do the waiting. The camera is looked up once and
// held weakly; if it is not found, key presses are ignored later on.
void SegementShowComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.AddHandler<SegementShowComponent, const CollisionStartedEvent>(
        this, &SegementShowComponent::OnCollisionStarted);
    listener.AddHandler<SegementShowComponent, const CollisionPersistedEvent>(
        this, &SegementShowComponent::OnCollisionPersisted);
    listener.AddHandler<SegementShowComponent, const CollisionEndedEvent>(
        this, &SegementShowComponent::OnCollisionEnded);
    AddState(this, "ShowSegment", &SegementShowComponent::ShowSegmentEnter, nullptr, nullptr);
    AddState(this, "BackFromSegment", &SegementShowComponent::BackFromSegmentEnter,
             &SegementShowComponent::BackFromSegmentUpdate, &SegementShowComponent::BackFromSegmentExit);
    AddState(this, "Idle", nullptr, nullptr, nullptr);
    SetInitialState("Idle");
    if (const GraphicsSystem* graphics = Engine::find<GraphicsSystem>())
        camera = graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera");
}

// The layers belong to the graphics system, so they would stay hidden after this component is
// gone. showing stays true until the way back has ended, which covers a cut during the return
// flight too.
void SegementShowComponent::Terminate() {
    if (showing)
        ShowLayers(true);
}

// framesNeeded guards against signs with too short an animation: frame 1 is set only if there are
// at least two frames, otherwise the sign stays as it is.
void SegementShowComponent::SetSignFrame(unsigned frame, unsigned framesNeeded) {
    const auto sign = GetOwnerComponent<AnimationComponent>();
    const std::shared_ptr<Animation> animation = sign ? sign->getCurrentAnimation() : nullptr;
    if (animation && animation->getFrames() >= framesNeeded)
        sign->setCurrentFrame(frame);
}

void SegementShowComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (event.IsOtherNamed("red_davide"))
        SetSignFrame(1, 2);
}

void SegementShowComponent::OnCollisionEnded(const CollisionEndedEvent& event) {
    if (event.IsOtherNamed("red_davide"))
        SetSignFrame(0, 1);
}

// Presses during the return flight are dropped, so it cannot be restarted halfway. On the way out
// the state is already "Idle", so a press before the camera has arrived turns it back early.
void SegementShowComponent::OnCollisionPersisted(const CollisionPersistedEvent& event) {
    if (IsCurrentState("ShowSegment") || IsCurrentState("BackFromSegment"))
        return;
    if (!event.IsOtherNamed("red_davide") || !IsActionPressed("show_segment", true))
        return;
    // Without the camera there is nothing to show.
    if (camera.expired())
        return;
    if (showing) {
        ChangeState("BackFromSegment");
        return;
    }
    // Only a hero at rest may start a show. The way back skips this test, because the show itself
    // has put him in "Inactive".
    const auto player = PlayerControl();
    if (player && player->IsCurrentState("Idle"))
        ChangeState("ShowSegment");
}

void SegementShowComponent::ShowLayers(bool visible) {
    const GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    if (!graphics)
        return;
    for (const char* name : kForegroundLayers)
        if (const std::shared_ptr<SpriteLayer> layer = graphics->getSpriteLayer(name))
            layer->visible = visible;
}

// Switches everything but the camera, and serves both directions so that whatever is hidden or
// held on the way out is undone on the way back. Each part is optional and is skipped when not
// found.
void SegementShowComponent::SetSegmentShown(bool shown) {
    ShowLayers(!shown);
    if (const auto player = PlayerControl())
        player->ChangeState(shown ? "Inactive" : "Idle");
    const std::shared_ptr<Entity> bar = Factory::FindObject("ManaBar");
    if (const auto mana = bar ? bar->GetComponent<ManaComponent>() : nullptr)
        mana->SlideOut(shown);
}

void SegementShowComponent::ShowSegmentEnter() {
    const auto view = camera.lock();
    if (!view) {
        ChangeState("Idle");
        return;
    }
    showing = true;
    SetSegmentShown(true);
    // Has to be read before ZoomTo starts changing the scale; the way back zooms to this value.
    savedZoom = view->getTransform().scale.x;
    view->ZoomTo(cameraSize.get(), interpTime.get(), kSmoothstep);
    // Without a path entity, a path component or a node, the camera heads for the default Vector2.
    // Otherwise only the path's first node counts.
    Vector2 segment;
    const std::shared_ptr<Entity> pathEntity = pathObject.get().getEntity();
    if (const auto path = pathEntity ? pathEntity->GetComponent<PathComponent>() : nullptr)
        if (path->GetNodeCount() > 0)
            segment = path->GetNodePosition(0);
    view->MoveTo(segment, interpTime.get());
    // Following stays off until the return flight has ended, so that the camera is not drawn back
    // to the hero.
    view->following = false;
    view->moving = true;
    // Leaves at once while the camera is still gliding. Staying here would block the press that
    // ends the show, since the collision handler ignores presses in this state.
    ChangeState("Idle");
}

void SegementShowComponent::BackFromSegmentEnter() {
    const auto view = camera.lock();
    if (!view)
        return;
    // With the default of 1.4 s the return takes 0.6 * 1.4 = 0.84 s.
    const float time = kBackFactor * interpTime.get();
    view->ZoomTo(savedZoom, time, kSmoothstep);
    // Falls back to the camera's own position if the hero is missing. His position is read once,
    // which is enough because he is held until the state's exit.
    Vector2 target = view->getTransform().translation;
    if (const std::shared_ptr<Entity> player = Factory::FindObject("red_davide"))
        if (const auto transform = player->GetComponent<TransformComponent>())
            target = transform->transform.value.translation;
    view->MoveTo(target, time);
    view->following = false;
    view->moving = true;
}

// Waits for the position only; the zoom was started with the same time. If the camera has vanished
// the wait is skipped, so the hero is still released.
void SegementShowComponent::BackFromSegmentUpdate() {
    const auto view = camera.lock();
    if (view && !view->getPositionInterpolator().isFinished())
        return;
    if (view) {
        view->following = true;
        view->moving = false;
    }
    showing = false;
    ChangeState("Idle");
}

// Control comes back here and not on the key press, so the hero cannot walk off before the camera
// follows him again.
void SegementShowComponent::BackFromSegmentExit() {
    SetSegmentShown(false);
}
