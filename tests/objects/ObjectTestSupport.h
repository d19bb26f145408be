#pragma once
// Shared pieces of the object-model tests: a component that journals its lifecycle, JSON
// parsing, prototypes made the way archetypes make them, and a fixture that leaves the
// Factory's live objects empty.
#include "objects/Component.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace objtest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The journal lines that end with the given operation, e.g. ":Terminate".
inline std::vector<std::string> JournalOf(const std::string& operation) {
    std::vector<std::string> lines;
    for (const std::string& line : Journal())
        if (line.size() >= operation.size() &&
            line.compare(line.size() - operation.size(), operation.size(), operation) == 0)
            lines.push_back(line);
    return lines;
}

// Writes "<tag>:<operation>" for every hook it receives; Initialize also names the owner.
class Probe : public Component {
public:
    Probe() : Component("Probe") {}
    Probe(const Probe& other) = default;
    ~Probe() override { Note("Destroyed"); }

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override {
        Component::Load(value);
        tag = value["tag"].asString();
        Note("Load");
    }
    bool ReadEditable(const Json::Value&) override {
        Note("ReadEditable");
        return false;
    }
    void Register() override { Note("Register"); }
    void Initialize() override {
        std::shared_ptr<Entity> owner = getOwner();
        Note("Initialize@" + (owner ? owner->getName() : std::string("nobody")));
    }
    void Terminate() override { Note("Terminate"); }
    void Unregister() override { Note("Unregister"); }
    void ReloadResources() override { Note("Reload"); }

    void Note(const std::string& operation) const { Journal().push_back(tag + ":" + operation); }

    std::string tag;
};

inline Json::Value ParseJson(const std::string& text) {
    Json::Value value;
    Json::Reader reader;
    if (!reader.parse(text, value))
        throw std::invalid_argument("bad JSON in test: " + text);
    return value;
}

// Loaded like an archetype's prototype: never alive, marked as prototype with its whole tree.
inline std::shared_ptr<Entity> MakePrototype(const std::string& entityFile) {
    std::shared_ptr<Entity> prototype = Factory::CreateObject<Entity>("Entity");
    prototype->Load(ParseJson(entityFile));
    prototype->setAlive(false);
    prototype->SetPrototype(true);
    return prototype;
}

// A live object made from a prototype, as archetype creation makes it.
inline std::shared_ptr<Entity> Instantiate(const std::shared_ptr<Entity>& prototype) {
    std::shared_ptr<Entity> entity = prototype->CloneEntity();
    entity->SetComponentsOwner();
    entity->RegisterAndInitialize();
    Factory::AddObject(entity);
    return entity;
}

// The flush the state loop runs after a frame's systems.
inline void Flush() {
    Factory::ReleaseDestroyed();
}

// Destroys every live object and flushes, leaving the live-object map empty.
inline void DestroyAll() {
    const Factory::ObjectMap live = Factory::getObjects();
    for (const auto& entry : live)
        entry.second->Destroy(false);
    Flush();
}

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Factory::RegisterCreators();
        Factory::RegisterCreator<Probe>("Probe");
        Journal().clear();
        ClearLog();
    }
    void TearDown() override { DestroyAll(); }
};

} // namespace objtest
