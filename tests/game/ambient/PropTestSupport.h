/*
 * Builds a small object world from text for each test and steps it by hand. Load writes one JSON
 * file per archetype and a list that names them, then has the Factory read that list, so it has to
 * run before a test creates anything. SetUp and TearDown both reset the Factory, the resource
 * manager and the engine, which are shared by the whole process, so neither a test's start nor its
 * end depends on its neighbours. In between, each call of Frame sends one update event and then
 * releases what was destroyed.
 */
#pragma once
// The props' unit fixture: the real Factory over a folder of archetype files written by the
// test, frames sent through the global dispatcher as the state loop sends them.
#include "engine/Engine.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/ambient/PropReactionSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "objects/SceneTestSupport.h"
#include "objects/StateMachineSystem.h"
#include "objects/TransformComponent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace proptest {

// Archetype files by name: each an entity with a transform and the given components' JSON.
inline std::string ArchetypeFile(const std::string& name, const std::string& components) {
    // Empty components drop the comma as well, since a trailing one would break the JSON.
    return R"({"Entity": {"name": ")" + name + R"(", "persistent": false}, "components": {
        "TransformComponent": {"translation": [0, 0], "scale": [1, 1], "orientation": 0})" +
           (components.empty() ? "" : ", " + components) + "}}";
}

inline std::size_t CountObjects(const std::string& name) {
    return Factory::FindObjects(name).size();
}

class PropTest : public testing::Test {
protected:
    // The system archetype always; the test's own archetypes on top.
    void Load(const std::map<std::string, std::string>& archetypes, bool withSystem = true) {
        std::string names;
        if (withSystem)
            Add("PropReactionSystem", R"("PropReactionSystemComponent": {})", names);
        for (const auto& [name, components] : archetypes)
            Add(name, components, names);
        const std::string list =
            folder.Write("list.json", R"({"file_path": ")" + folder.root +
                                          R"(arch/", "extension": ".json", "Archetypes": [)" + names + "]}");
        Factory::LoadAllArchetypes(list);
        Factory::ReloadArchetypeResources();
    }

    void SetUp() override {
        Factory::Shutdown();
        ResourceManager::getInstance().Shutdown();
        Engine::Clear();
        Engine::RegisterSystem<StateMachineSystem>();
        Factory::RegisterCreators();
        // Cleared last, so that a test searching the log doesn't find messages from the resets
        // above.
        ClearLog();
    }
    void TearDown() override {
        DestroyAll();
        Factory::Shutdown();
        ResourceManager::getInstance().Shutdown();
        Engine::Clear();
    }

    void Frame(float dt = 1.0f / 60.0f) {
        LogicUpdateEvent event(dt, frame++);
        kesh::EventDispatcher::getInstance().SendEvent(event);
        Factory::ReleaseDestroyed();
    }

    static void DestroyAll() {
        // The loop walks a copy, so Destroy may change the Factory's own map without upsetting the
        // iteration.
        const Factory::ObjectMap live = Factory::getObjects();
        for (const auto& entry : live)
            entry.second->Destroy(false);
        Factory::ReleaseDestroyed();
    }

    // The reference leads into the component itself, so a test can also place an entity by
    // assigning to it; it must not outlive the entity.
    static Vector2& TranslationOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<TransformComponent>()->transform.value.translation;
    }

    DataFolder folder{"prop_test"};
    int frame = 0;

private:
    void Add(const std::string& name, const std::string& components, std::string& names) {
        folder.Write("arch/" + name + ".json", ArchetypeFile(name, components));
        // The first name gets no comma: adding "a" and then "b" gives "a", "b" in quotes, ready to
        // go between the list's brackets.
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
    }
};

} // namespace proptest
