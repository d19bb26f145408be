/*
 * Sets up a crawler with one state per direction of travel, and turns contacts into changes of
 * state. Initialize registers the handlers and states, then takes the first state, the wall side
 * and the roll from two one-letter settings. After that a started contact can attach a body and
 * turn the crawler onto it, and an ended one wraps it round that body's edge or releases the body.
 * The handlers share attachedBody, wallSide, previousPosition and the flags tileTurnDone and
 * falling. The tile lookups, the dust and the removal of arrows are helpers beside this path.
 */
#include "game/enemies/WallEnemyComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/DoorComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"

#include <algorithm>

const char* const WallEnemyComponent::kDustNames[kDustCount] = {"leftB", "leftT", "rightB", "rightT",
                                                                "DownL", "DownR", "UpL",    "UpR"};

WallEnemyComponent::WallEnemyComponent() : StateMachineComponent("WallEnemyComponent") {}

void WallEnemyComponent::Load(const Json::Value& value) {
    speed = value["speed"].asFloat();
    Utils::LoadValue(value["rotation_speed_in"], rotation_speed_in);
    Utils::LoadValue(value["rotation_speed_out"], rotation_speed_out);
    // The range is squared once here, so DestroyNearbyArrows can compare without a root: a range
    // of 50 is kept as 2500.
    const float range = value["destroy_arrow_range"].asFloat();
    arrowRangeSquared = range * range;
}

Json::Value WallEnemyComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["speed"] = static_cast<double>(speed);
    return value;
}

bool WallEnemyComponent::ReadEditable(const Json::Value& object) {
    initialDirection.ReadEditable(object);
    initialTerrain.ReadEditable(object);
    return false;
}

void WallEnemyComponent::WriteEditable(Json::Value& object) const {
    initialDirection.WriteEditable(object);
    initialTerrain.WriteEditable(object);
}

void WallEnemyComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.AddHandler<WallEnemyComponent, const CollisionStartedEvent>(
        this, &WallEnemyComponent::OnCollisionStarted);
    listener.AddHandler<WallEnemyComponent, const CollisionEndedEvent>(this,
                                                                       &WallEnemyComponent::OnCollisionEnded);
    listener.AddHandler<WallEnemyComponent, const DoorOpenedEvent>(this, &WallEnemyComponent::OnDoorOpened);

    using W = WallEnemyComponent;
    AddState(this, "SearchTerrain", nullptr, &W::SearchTerrainUpdate, nullptr);
    AddState(this, "MoveUp", &W::MoveUpEnter, &W::MoveUpUpdate, &W::MoveExit);
    AddState(this, "MoveDown", &W::MoveDownEnter, &W::MoveDownUpdate, &W::MoveExit);
    AddState(this, "MoveRight", &W::MoveRightEnter, &W::MoveRightUpdate, &W::MoveExit);
    AddState(this, "MoveLeft", &W::MoveLeftEnter, &W::MoveLeftUpdate, &W::MoveExit);
    AddState(this, "Fall", &W::FallEnter, &W::FallUpdate, &W::FallExit);
    AddState(this, "Inactive", nullptr, &W::InactiveUpdate, nullptr);

    // Held as a weak pointer that each lookup locks. Without a map, TileAt answers empty
    // everywhere.
    const std::shared_ptr<Entity> map = Factory::FindObject("TileMap");
    tileMap = map ? map->GetComponent<TileMapComponent>() : nullptr;
    if (tileMap.expired())
        WarnMissing("\"TileMap\" with a TileMapComponent");
    if (const auto body = GetOwnerComponent<PhysicsComponent>())
        body->SetActive(false);
    cornerDelay = 0.4f;

    // Only the first letter counts, and '\0' stands for an empty setting so that the switches
    // below fall to their defaults.
    const char dir = initialDirection.value.empty() ? '\0' : initialDirection.value[0];
    const char terrain = initialTerrain.value.empty() ? '\0' : initialTerrain.value[0];
    switch (dir) {
    case 'L':
        SetInitialState("MoveLeft");
        break;
    case 'R':
        SetInitialState("MoveRight");
        break;
    case 'T':
        SetInitialState("MoveUp");
        break;
    case 'B':
        SetInitialState("MoveDown");
        break;
    // A letter that names no direction leaves the crawler parked instead of guessing one.
    default:
        SetInitialState("Inactive");
        break;
    }
    switch (terrain) {
    case 'T':
        wallSide = kAbove;
        break;
    case 'B':
        wallSide = kBelow;
        break;
    case 'L':
        wallSide = kLeft;
        break;
    case 'R':
        wallSide = kRight;
        break;
    // An unknown letter leaves wallSide as it was, which is kNone on a new component.
    default:
        break;
    }
    // These pairs roll clockwise.
    if ((terrain == 'B' && dir == 'R') || (terrain == 'L' && dir == 'B') || (terrain == 'R' && dir == 'T') ||
        (terrain == 'T' && dir == 'L'))
        rollSign = -1;

    // Emptied first so that a second Initialize does not append behind old entries and shift the
    // indexes.
    dust.clear();
    const Color white(255, 255, 255, 255);
    for (const char* name : kDustNames) {
        const std::shared_ptr<Entity> child = Child(name);
        const auto system = child ? child->GetComponent<ParticleSystemComponent>() : nullptr;
        if (!system)
            WarnMissing(std::string("dust child \"") + name + "\"");
        // A missing child is stored too, as an empty pointer, so that an index into dust still
        // matches the same index in kDustNames.
        dust.push_back(system);
        if (!system)
            continue;
        // All dust starts switched off; StartDust turns on the emitter that is wanted.
        system->setEmit(false);
        if (const std::shared_ptr<ParticleEmitter> first = system->getFirstEmitter()) {
            // Equal minimum and maximum at start, middle and end leave no spread, so the particles
            // stay white throughout.
            first->setColorStartMin(white);
            first->setColorStartMax(white);
            first->setColorMidMin(white);
            first->setColorMidMax(white);
            first->setColorEndMin(white);
            first->setColorEndMax(white);
        }
    }
}

void WallEnemyComponent::StartFalling() {
    ChangeState("Fall");
    // From here on OnCollisionEnded returns at once, so contacts lost during the drop do not start
    // a wrap round an edge.
    falling = true;
    if (IsCurrentState("MoveUp"))
        rollSign = static_cast<signed char>(-rollSign);
}

// Only stores the settings. They take effect when Initialize reads them, so call this before it.
void WallEnemyComponent::SetInitialPlacement(const std::string& newDirection, const std::string& terrain) {
    initialDirection.value = newDirection;
    initialTerrain.value = terrain;
}

// Judges each system by its first emitter and passes over entries whose child is missing or gone.
int WallEnemyComponent::EmittingDust() const {
    for (int index = 0; index < static_cast<int>(dust.size()); ++index) {
        const std::shared_ptr<ParticleSystemComponent> system = dust[index].lock();
        const std::shared_ptr<ParticleEmitter> first = system ? system->getFirstEmitter() : nullptr;
        if (first && first->emit)
            return index;
    }
    return -1;
}

void WallEnemyComponent::StopDust() {
    for (const std::weak_ptr<ParticleSystemComponent>& entry : dust)
        if (const std::shared_ptr<ParticleSystemComponent> system = entry.lock())
            system->setEmit(false);
}

// Switches one emitter on and leaves the others alone, so StopDust has to come first where a
// single one should emit. The index follows the order of kDustNames, from 0 to 7. The child to be
// moved is looked up by its own name, independently of the index.
void WallEnemyComponent::StartDust(int index, const Vector2& offset, const std::string& child) {
    if (index < static_cast<int>(dust.size()))
        if (const std::shared_ptr<ParticleSystemComponent> system = dust[index].lock())
            system->setEmit(true);
    const std::shared_ptr<Entity> entity = Child(child);
    if (const auto transform = entity ? entity->GetComponent<TransformComponent>() : nullptr)
        transform->transform.get().translation = offset;
}

void WallEnemyComponent::CellBehind(float dx, float dy, int& row, int& column) const {
    const std::shared_ptr<TileMapComponent> map = tileMap.lock();
    const Vector2 cell = map ? map->WorldToCell(Position()) : Vector2();
    // The shift is added before the fraction is dropped, so where in its cell the crawler stands
    // matters: x at 5.7 with dx 0.5 is 6.2 and gives column 6, while 5.2 gives 5.7 and stays in
    // column 5.
    row = static_cast<int>(cell.y + dy);
    column = static_cast<int>(cell.x + dx);
}

std::uint32_t WallEnemyComponent::TileAt(int row, int column) const {
    const std::shared_ptr<TileMapComponent> map = tileMap.lock();
    // Negative cells are turned away before the casts, as -1 made unsigned would be a huge index.
    if (!map || row < 0 || column < 0)
        return TileMapComponent::kEmpty;
    const std::uint32_t value =
        map->getCollisionTile(static_cast<unsigned>(row), static_cast<unsigned>(column));
    // Deadly tiles are reported as empty, so the crawler does not take them for a surface.
    return value == TileMapComponent::kDeadly ? TileMapComponent::kEmpty : value;
}

bool WallEnemyComponent::IsSolidTile(int row, int column) const {
    return TileAt(row, column) == TileMapComponent::kSolid;
}

// Looks at the arrows listed by the player's control, not at every arrow in the level. Without a
// player it does nothing.
void WallEnemyComponent::DestroyNearbyArrows() {
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    const auto control = player ? player->GetComponent<PlayerControlComponent>() : nullptr;
    if (!control)
        return;
    const Vector2 position = Position();
    for (const std::weak_ptr<Entity>& entry : control->GetShotArrows()) {
        const std::shared_ptr<Entity> arrow = entry.lock();
        // An arrow can be destroyed already and still be listed, so it is passed over.
        if (!arrow || !arrow->isAlive())
            continue;
        const auto transform = arrow->GetComponent<TransformComponent>();
        if (!transform)
            continue;
        const Vector2 d = transform->transform.get().translation - position;
        // The comparison is strict: with a range of 50, an arrow 30 across and 40 up is at exactly
        // 2500 and is spared.
        if (d.x * d.x + d.y * d.y < arrowRangeSquared)
            arrow->Destroy();
    }
}

void WallEnemyComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    const std::shared_ptr<Entity>& other = event.other;
    // The tile map names itself in some contacts: that is no body either.
    if (IsCurrentState("Fall") || !other || other->GetComponent<TileMapComponent>())
        return;
    // None of these may become the attached body, so contact with them leaves the course
    // unchanged.
    if (event.IsOtherNamed("red_davide") || event.OtherNameContains("enemy") ||
        event.IsOtherNamed("moving_platform") || event.IsOtherGhost())
        return;
    // Doors are dealt with before the attachment below, so a door turns the crawler back but is
    // not climbed.
    if (event.IsOtherNamed("Door_Top") || event.IsOtherNamed("Door_Bot")) {
        Reverse();
        return;
    }
    // One body at a time: further contacts are ignored until the held body is released or gone.
    if (attachedBody.lock())
        return;
    previousWallSide = wallSide;
    attachedBody = other;
    const Vector2& n = event.normal;
    // The vertical part is tested first, so a slanted normal counts as floor or ceiling.
    if (n.y != 0.0f) {
        if (wallSide == kLeft)
            ChangeState("MoveRight");
        else if (wallSide == kRight)
            ChangeState("MoveLeft");
        wallSide = n.y < 0.0f ? kAbove : kBelow;
    } else if (n.x != 0.0f) {
        // The turn is chosen by the old wallSide, so the new side is written afterwards. Crawling
        // along a floor, a contact with n.x = 1 asks for MoveUp and then sets kRight: it climbs
        // with the body on its right. If it was on a side wall already, only the side is updated.
        if (wallSide == kAbove)
            ChangeState("MoveDown");
        else if (wallSide == kBelow)
            ChangeState("MoveUp");
        wallSide = n.x > 0.0f ? kRight : kLeft;
    }
}

void WallEnemyComponent::OnCollisionEnded(const CollisionEndedEvent& event) {
    if (falling)
        return;
    if (!event.other || event.other->GetComponent<TileMapComponent>()) {
        // A crawler a little sunk into the floor leaves it as it climbs a body: that body stays.
        if (!TouchesAttachedBody())
            ReleaseBody();
        return;
    }
    // Used up by one event: the first contact that ends after a tile turn is swallowed, because
    // that turn has already changed the course.
    if (tileTurnDone) {
        tileTurnDone = false;
        return;
    }
    if (event.IsOtherGhost())
        return;
    // Other bodies may end their contact without effect; only the held one has an edge to go
    // round.
    if (event.other != attachedBody.lock())
        return;
    // Past the end of the body's face: back onto it and round its edge.
    SetPosition(previousPosition);
    previousWallSide = wallSide;
    // The surface moves to the side the crawler came from. Going right on top of a body (kBelow),
    // it turns to MoveDown with the body now at kLeft; going right along the underside (kAbove),
    // it turns to MoveUp, again with kLeft.
    if (IsCurrentState("MoveRight") || IsCurrentState("MoveLeft")) {
        wallSide = IsCurrentState("MoveRight") ? kLeft : kRight;
        ChangeState(previousWallSide == kBelow ? "MoveDown" : "MoveUp");
    } else {
        // The same for side faces: going up with the body at kRight, it turns to MoveRight with
        // the body at kBelow.
        wallSide = IsCurrentState("MoveUp") ? kBelow : kAbove;
        ChangeState(previousWallSide == kRight ? "MoveRight" : "MoveLeft");
    }
}

// False as well when the body no longer exists, so the caller then drops the attachment.
bool WallEnemyComponent::TouchesAttachedBody() const {
    const std::shared_ptr<Entity> body = attachedBody.lock();
    const auto own = GetOwnerComponent<CollisionComponent>();
    return body && own && own->IsCollidingWith(body->GetComponent<CollisionComponent>());
}

// The chain of else branches allows one change per call. wallSide is kept, since the same surface
// is crawled the other way, and in Fall or Inactive nothing happens.
void WallEnemyComponent::Reverse() {
    if (IsCurrentState("MoveRight"))
        ChangeState("MoveLeft");
    else if (IsCurrentState("MoveLeft"))
        ChangeState("MoveRight");
    else if (IsCurrentState("MoveDown"))
        ChangeState("MoveUp");
    else if (IsCurrentState("MoveUp"))
        ChangeState("MoveDown");
}

// Without a transform this is the default vector, so callers need no check of their own.
Vector2 WallEnemyComponent::Position() const {
    const auto transform = GetOwnerComponent<TransformComponent>();
    return transform ? transform->transform.get().translation : Vector2();
}

void WallEnemyComponent::SetPosition(const Vector2& position) {
    if (const auto transform = GetOwnerComponent<TransformComponent>())
        transform->transform.get().translation = position;
}

std::shared_ptr<Entity> WallEnemyComponent::Child(const std::string& name) const {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    return hierarchy ? hierarchy->FindChild(name) : nullptr;
}

// The text itself is the key, so a lack that is met again must be worded the same to stay silent.
void WallEnemyComponent::WarnMissing(const std::string& what) {
    if (std::find(warned.begin(), warned.end(), what) != warned.end())
        return;
    warned.push_back(what);
    const std::shared_ptr<Entity> owner = getOwner();
    GetLogStream() << "WARNING WallEnemyComponent: " << (owner ? owner->getName() : std::string("?"))
                   << " has no " << what << ", its step is skipped." << std::endl;
}
