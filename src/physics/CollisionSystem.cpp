/*
 * Finds the contacts among the registered colliders once per frame, reports them and separates the
 * bodies. Update works in three steps: RunPass tests the lists and sends started and persisted
 * events, SendEndedEvents reports the contacts not found again, and ResolveContact moves the
 * transforms. Pushing comes last, so no push-out of this frame disturbs its tests. While RunPass
 * walks the lists, additions and removals wait in pending lists, which keeps its indices and
 * references valid.
 */
#include "physics/CollisionSystem.h"

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Transform.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "physics/ShapeTests.h"

#include <algorithm>
#include <cmath>

namespace {

bool BoxVsBox(const Transform& first, const Transform& second, CollisionInfo& info) {
    return AabbVsAabb(first.translation, first.scale, second.translation, second.scale, &info);
}

bool BoxVsCircle(const Transform& box, const Transform& circle, CollisionInfo& info) {
    // A circle's size is its x scale alone; its y scale is ignored.
    return AabbVsCircle(box.translation, circle.translation, box.scale.x, box.scale.y, circle.scale.x, &info);
}

// The box comes second: exchanging the colliders keeps the normal pointing at the first.
bool CircleVsBox(const Transform& circle, const Transform& box, CollisionInfo& info) {
    info.SwapColliders();
    return AabbVsCircle(box.translation, circle.translation, box.scale.x, box.scale.y, circle.scale.x, &info);
}

bool CircleVsCircleTest(const Transform& first, const Transform& second, CollisionInfo& info) {
    return CircleVsCircle(first.translation, second.translation, first.scale.x, second.scale.x, &info);
}

std::shared_ptr<Entity> OwnerOf(const std::shared_ptr<CollisionComponent>& collider) {
    return collider ? collider->getOwner() : nullptr;
}

void Translate(const std::shared_ptr<CollisionComponent>& collider, const Vector2& offset) {
    // The offset goes into the local translation, so entities placed relative to this one move
    // along.
    if (const std::shared_ptr<TransformComponent> placement = collider ? collider->getTransform() : nullptr)
        placement->transform.get().translation += offset;
}

// Takes out one occurrence and keeps the order of the rest; false means it was not there.
bool RemoveFirst(CollisionSystem::List& list, const std::shared_ptr<CollisionComponent>& collider) {
    const auto found = std::find(list.begin(), list.end(), collider);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

// Rows are the first shape and columns the second, so [1][0] is circle against box. A new shape
// needs a row and a column here and an entry in HasTestableShape.
CollisionSystem::CollisionSystem()
    : shapeTests{{&BoxVsBox, &BoxVsCircle}, {&CircleVsBox, &CircleVsCircleTest}} {
    Factory::RegisterCreator<CollisionComponent>("CollisionComponent");
}

int CollisionSystem::ListIndex(const std::shared_ptr<CollisionComponent>& collider) {
    const int list = collider ? collider->collisionList.get() : -1;
    // The default list value 3 ends up as -1, so an unconfigured collider is never listed.
    return list >= 0 && list <= 2 ? list : -1;
}

void CollisionSystem::Register(std::shared_ptr<Component> component) {
    // Components of another type become null here and are ignored without a warning. The list
    // number must stay the same until Unregister, which searches only the list it names at that
    // time.
    const auto collider = std::dynamic_pointer_cast<CollisionComponent>(component);
    const int index = ListIndex(collider);
    if (index >= 0)
        (inPass ? pendingAdditions[index] : lists[index]).push_back(collider);
}

void CollisionSystem::Unregister(std::shared_ptr<Component> component) {
    const auto collider = std::dynamic_pointer_cast<CollisionComponent>(component);
    const int index = ListIndex(collider);
    if (index < 0)
        return;
    // Not yet merged means no loop is walking it, so it can leave at once even during a pass.
    if (RemoveFirst(pendingAdditions[index], collider))
        return;
    List& list = lists[index];
    const bool listed = std::find(list.begin(), list.end(), collider) != list.end();
    if (listed && inPass) {
        // Erasing now would shift the elements under the loops in RunPass.
        pendingRemovals[index].push_back(collider);
        return;
    }
    if (listed) {
        RemoveFirst(list, collider);
        return;
    }
    GetLogStream() << "WARNING CollisionSystem::Unregister: "
                   << "Could not unregister a cmp." << std::endl;
}

void CollisionSystem::Update(const LogicUpdateEvent&) {
    inPass = true;
    RunPass();
    // Cleared before the ended events, so list changes made by their handlers apply directly.
    inPass = false;
    SendEndedEvents();
    for (CollisionInfo& record : contactRecords) {
        ResolveContact(record);
        // The records stay readable until the next pass, but with their penetration already spent.
        record.penetration = 0.0f;
    }
}

void CollisionSystem::EndState() {
    // Records share ownership of their colliders, so keeping them would keep those colliders
    // alive.
    contactRecords.clear();
}

void CollisionSystem::RunPass() {
    contactRecords.clear();
    // Runs before the merge below, so colliders joining now keep the flags and contacts they
    // arrive with.
    for (int index : {0, 1, 2})
        for (const std::shared_ptr<CollisionComponent>& collider : lists[index])
            collider->BeginPass();
    for (int index : {1, 0, 2}) {
        lists[index].insert(lists[index].end(), pendingAdditions[index].begin(),
                            pendingAdditions[index].end());
        pendingAdditions[index].clear();
    }

    // Handlers run inside the pass, but every change to the lists waits for its end.
    const std::shared_ptr<TileMapComponent> map = tileMap.lock();
    for (const std::shared_ptr<CollisionComponent>& body : lists[2])
        TestAgainstTileMap(body, map);
    const List& bodies = lists[1];
    const List& statics = lists[0];
    // Starting j at i + 1 tests each pair once: three bodies give (0,1), (0,2) and (1,2). List-0
    // colliders are never paired with each other.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const std::shared_ptr<CollisionComponent>& body = bodies[i];
        if (body->collideAgainstTileMap.get())
            TestAgainstTileMap(body, map);
        for (std::size_t j = i + 1; j < bodies.size(); ++j)
            TestPair(body, bodies[j]);
        for (const std::shared_ptr<CollisionComponent>& still : statics)
            TestPair(still, body);
    }

    // The walks are over, so the waiting removals can be carried out. A collider queued twice does
    // no harm if it is listed once: the second search finds nothing.
    for (int index : {1, 0, 2}) {
        for (const std::shared_ptr<CollisionComponent>& collider : pendingRemovals[index])
            RemoveFirst(lists[index], collider);
        pendingRemovals[index].clear();
    }
}

void CollisionSystem::TestPair(const std::shared_ptr<CollisionComponent>& a,
                               const std::shared_ptr<CollisionComponent>& b) {
    // Checked anew for each pair, because a handler may have deactivated a collider earlier in the
    // pass. The shape check also keeps the table indices below within 0 and 1.
    if (!a->isActive() || !b->isActive() || !a->HasTestableShape() || !b->HasTestableShape())
        return;
    // Bad data: a collider without a transform has no place to be tested at.
    if (!a->getTransform() || !b->getTransform())
        return;
    CollisionInfo info;
    info.colliders[0] = a;
    info.colliders[1] = b;
    if (!shapeTests[a->shape.get()][b->shape.get()](a->getWorldTransform(), b->getWorldTransform(), info))
        return;
    // The order matters: the record takes velocities before handlers can change them, and the
    // events must look up the previous contacts before AddContact removes the partner from them.
    RecordContact(info);
    SendContactEvents(info);
    a->AddContact(b);
    b->AddContact(a);
    // A purely sideways normal such as (1, 0) grounds nobody. BeginPass cleared the flag, so it
    // has to be earned again in each pass.
    if (info.normal.y > 0.0f) {
        // A body resting on a solid list-0 body is grounded.
        if (!a->ghost.get() && a->collisionList.get() == 0)
            b->grounded = true;
        if (!b->ghost.get() && b->collisionList.get() == 0)
            a->grounded = true;
    }
}

void CollisionSystem::RecordContact(CollisionInfo& info) {
    // Contacts with a ghost leave no record and so cause no push, yet TestPair still sends their
    // events.
    if (info.colliders[0]->ghost.get() || info.colliders[1]->ghost.get())
        return;
    for (int side : {0, 1}) {
        const std::shared_ptr<CollisionComponent>& collider = info.colliders[side];
        const std::shared_ptr<PhysicsComponent> body =
            collider ? collider->GetOwnerComponent<PhysicsComponent>() : nullptr;
        // Without a physics component the inverse mass is 0, which makes the collider immovable in
        // ResolveContact.
        info.inverseMasses[side] = body ? body->inverseMass : 0.0f;
        info.velocities[side] = body ? body->velocity : Vector2();
        info.accelerations[side] = body ? body->acceleration : Vector2();
    }
    contactRecords.push_back(info);
}

void CollisionSystem::SendContactEvents(const CollisionInfo& info) {
    const std::shared_ptr<CollisionComponent>& first = info.colliders[0];
    const std::shared_ptr<CollisionComponent>& second = info.colliders[1];
    // Asking one side is enough, since TestPair adds each contact to both colliders.
    const bool persisted = first->WasCollidingWith(second);
    // These pointers keep both entities alive while the handlers run.
    const std::shared_ptr<Entity> firstEntity = OwnerOf(first);
    const std::shared_ptr<Entity> secondEntity = OwnerOf(second);
    // Generic, so that one body fills and sends either event type. The second entity is told after
    // the first one's handlers have finished.
    const auto deliver = [&](auto event) {
        event.normal = info.normal;
        event.penetration = info.penetration;
        event.contactKind = 1;
        if (firstEntity) {
            event.other = secondEntity;
            firstEntity->SendEvent(event);
        }
        if (secondEntity) {
            event.other = firstEntity;
            secondEntity->SendEvent(event);
        }
    };
    if (persisted)
        deliver(CollisionPersistedEvent());
    else
        deliver(CollisionStartedEvent());
}

void CollisionSystem::SendEndedEvents() {
    // Handlers may unregister colliders, which now changes the lists at once.
    endedWalk.assign(lists[0].begin(), lists[0].end());
    // List 2 is left out because its colliders take no part in pair tests.
    endedWalk.insert(endedWalk.end(), lists[1].begin(), lists[1].end());
    for (const std::shared_ptr<CollisionComponent>& collider : endedWalk) {
        for (std::size_t i = 0; i < collider->previousContacts.size(); ++i) {
            // Fetched again for each contact: if a handler removed the owner, the remaining events
            // are dropped.
            const std::shared_ptr<Entity> owner = collider->getOwner();
            if (!owner)
                break;
            CollisionEndedEvent event;
            event.other = OwnerOf(collider->previousContacts[i].lock());
            owner->SendEvent(event);
        }
    }
    // Releases the colliders but keeps the storage.
    endedWalk.clear();
}

// Splits the overlap by inverse mass. With inverse masses 1 and 3, normal (0, 1), penetration 8
// and factor 1, v is (0, 2), so the first moves by (0, 2) and the second by (0, -6), together the
// full 8.
void CollisionSystem::ResolveContact(CollisionInfo& record) {
    const float iA = record.inverseMasses[0];
    const float iB = record.inverseMasses[1];
    const Vector2& n = record.normal;
    Vector2 v = n * record.penetration;
    const float sum = iA + iB;
    // Two immovable colliders skip the division by zero, and the factors of 0 below make both
    // corrections zero.
    if (sum != 0.0f)
        v = Vector2(v.x / sum, v.y / sum);
    v = v * correctionFactor;
    record.corrections[0] = v * iA;
    record.corrections[1] = v * (-iB);
    // The y part must be exactly -1, so contacts on a slant do not count as standing.
    const bool standing = n.y == -1.0f && std::fabs(n.x) < math::kEpsilon;
    const std::shared_ptr<CollisionComponent>& first = record.colliders[0];
    const std::shared_ptr<CollisionComponent>& second = record.colliders[1];
    if (!record.tileContact) {
        // Being grounded passes from one body to the one stacked with it. Records are handled in
        // order, so it climbs a stack only as far as later records carry it.
        if (standing && (first->grounded || second->grounded)) {
            first->grounded = true;
            second->grounded = true;
        }
        Translate(first, record.corrections[0]);
        Translate(second, record.corrections[1]);
        return;
    }
    // Tile records carry the opposite normal direction.
    if (standing) {
        // The first side with a nonzero inverse mass is the body that stands; if both are
        // immovable, neither is marked.
        if (math::IsNearZero(iA)) {
            if (!math::IsNearZero(iB))
                second->grounded = true;
        } else {
            first->grounded = true;
        }
    }
    Translate(first, -record.corrections[0]);
    Translate(second, -record.corrections[1]);
}
