#pragma once
// Shared by the physics tests: the two systems registered with the Engine, bodies made from
// JSON the way archetypes make them, a recorder of the collision events an entity receives and
// a frame step that runs physics, collision and the destruction flush in the frame's order.
#include "engine/Engine.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "objects/Component.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectTestSupport.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "physics/TileMapComponent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace phystest {

using objtest::ParseJson;

struct Received {
    std::string kind;  // "started", "persisted" or "ended"
    std::string other; // "" without other entity
    Vector2 normal;
    float penetration = 0.0f;
    int contactKind = 0;
};

// Journals every collision event its entity receives; `onEvent` plays the game's handler.
class ContactRecorder : public Component {
public:
    ContactRecorder() : Component("ContactRecorder") {}
    ContactRecorder(const ContactRecorder& other) : Component(other) {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }

    void Initialize() override {
        kesh::ListenerHandler& listener = getOwner()->getEventListener();
        listener.AddHandler<ContactRecorder, const CollisionStartedEvent>(this, &ContactRecorder::OnStarted);
        listener.AddHandler<ContactRecorder, const CollisionPersistedEvent>(this,
                                                                            &ContactRecorder::OnPersisted);
        listener.AddHandler<ContactRecorder, const CollisionEndedEvent>(this, &ContactRecorder::OnEnded);
    }

    // The events of one kind, in order.
    std::vector<Received> Of(const std::string& kind) const {
        std::vector<Received> found;
        for (const Received& entry : received)
            if (entry.kind == kind)
                found.push_back(entry);
        return found;
    }

    // "<kind> <other>" per event, in order.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Received& entry : received)
            kinds.push_back(entry.kind + " " + entry.other);
        return kinds;
    }

    std::vector<Received> received;
    std::function<void(const CollisionEvent&)> onEvent;

private:
    void Note(const char* kind, const CollisionEvent& event) {
        received.push_back({kind, event.other ? event.other->getName() : "", event.normal, event.penetration,
                            event.contactKind});
        if (onEvent)
            onEvent(event);
    }
    void OnStarted(const CollisionStartedEvent& event) { Note("started", event); }
    void OnPersisted(const CollisionPersistedEvent& event) { Note("persisted", event); }
    void OnEnded(const CollisionEndedEvent& event) { Note("ended", event); }
};

// A tile-map file's text; the strings hold one grid row each, in file order.
inline std::string MapFileText(int rows, int cols, float cell, const std::vector<std::string>& ids,
                               const std::vector<std::string>& collisions, bool reversed) {
    Json::Value value(Json::objectValue);
    value["rows"] = rows;
    value["cols"] = cols;
    value["cell_with"] = cell;
    value["cell_height"] = cell;
    if (reversed)
        value["load_reversed"] = "yes";
    for (const std::string& row : ids)
        value["tile_ids"].append(row);
    for (const std::string& row : collisions)
        value["tile_cols"].append(row);
    return Json::StyledWriter().write(value);
}

// Writes a file under the test's temporary home and returns its path.
inline std::string WriteTemporary(const std::string& name, const std::string& text) {
    const std::string path = std::string(std::getenv("HOME")) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// A transform section: a box of size (w, h) centred at (x, y).
inline std::string Placement(float x, float y, float w, float h) {
    return "\"TransformComponent\": {\"translation\": [" + std::to_string(x) + ", " + std::to_string(y) +
           "], \"scale\": [" + std::to_string(w) + ", " + std::to_string(h) + "], \"orientation\": 0}";
}

inline std::string Collider(int list, int shape = 0, bool ghost = false) {
    return "\"CollisionComponent\": {\"coll_type\": " + std::to_string(list) +
           ", \"coll_shape\": " + std::to_string(shape) + ", \"ghost\": " + (ghost ? "true" : "false") + "}";
}

inline std::string Body(float mass) {
    return "\"PhysicsComponent\": {\"mass\": " + std::to_string(mass) + "}";
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Clear();
        Factory::SetTileMapRegistration(&RegisterTileMapCreator);
        Factory::RegisterCreators();
        physics = Engine::RegisterSystem<PhysicsSystem>();
        collision = Engine::RegisterSystem<CollisionSystem>();
        Factory::RegisterCreator<ContactRecorder>("ContactRecorder");
        ClearLog();
    }
    void TearDown() override {
        // The handlers the tests gave capture the test body's locals, gone by now.
        for (const auto& entry : Factory::getObjects())
            if (const auto recorder = entry.second->GetComponent<ContactRecorder>())
                recorder->onEvent = nullptr;
        objtest::DestroyAll();
        prototypes.clear();
        collision->EndState();
        Engine::Clear();
    }

    // A live entity made from a prototype of the given component sections, with a recorder.
    std::shared_ptr<Entity> Spawn(const std::string& name, const std::string& sections) {
        prototypes.push_back(objtest::MakePrototype("{\"Entity\": {\"name\": \"" + name +
                                                    "\"}, \"components\": {" + sections +
                                                    ", \"ContactRecorder\": {}}}"));
        return objtest::Instantiate(prototypes.back());
    }

    static void Flush() { objtest::Flush(); }

    // One frame of the systems, as the state loop runs it.
    void Frame(float dt = 1.0f / 60.0f) {
        const LogicUpdateEvent event(dt, ++frame);
        if (physics->isActive())
            physics->Update(event);
        if (collision->isActive())
            collision->Update(event);
        Flush();
    }

    static Vector2 Position(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<TransformComponent>()->transform.get().translation;
    }
    static void SetPosition(const std::shared_ptr<Entity>& entity, const Vector2& position) {
        entity->GetComponent<TransformComponent>()->transform.get().translation = position;
    }
    static std::shared_ptr<PhysicsComponent> BodyOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<PhysicsComponent>();
    }
    static std::shared_ptr<CollisionComponent> ColliderOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<CollisionComponent>();
    }
    static ContactRecorder& Events(const std::shared_ptr<Entity>& entity) {
        return *entity->GetComponent<ContactRecorder>();
    }

    PhysicsSystem* physics = nullptr;
    CollisionSystem* collision = nullptr;
    std::vector<std::shared_ptr<Entity>> prototypes;
    int frame = 0;
};

} // namespace phystest
