#pragma once
// The process-wide home of objects: creators by class name, archetypes, scene loading, the
// registry of live objects by object id and the deferred destruction of entities. It has no
// instance; its state lives from program start to exit behind static operations.
#include "foundation/TypeInfo.h"
#include "objects/Creator.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

class Entity;
class Vector2;

class Factory {
public:
    class CogPath;
    class Archetype;

    // One object made by the last scene load.
    struct SceneRecord {
        // The id the scene gave the object; its object id when the scene gave none.
        std::int32_t sceneId = -1;
        std::string sceneName;
        std::int32_t objectId = -1;
        std::string archetypeEntityName;
        std::weak_ptr<Entity> entity;
    };

    // What the last scene load leaves for reference resolution and scene ids.
    struct SceneContext {
        std::vector<SceneRecord> records;
        // Every reference constructed since the last scene load began, in construction order.
        std::vector<CogPath*> pending;
    };

    using CreatorMap = std::map<std::string, std::shared_ptr<Creator>>;
    using ObjectMap = std::map<std::int32_t, std::shared_ptr<Entity>>;
    using EntityList = std::vector<std::shared_ptr<Entity>>;

    Factory() = delete;

    // Creators.
    // Installs a creator of T under the name, replacing any earlier one, and records the name as
    // T's registration name.
    template <class T> static void RegisterCreator(const std::string& name) {
        creators()[name] = std::make_shared<TCreator<T>>();
        registeredNames()[TypeInfo::get<T>().id] = name;
    }
    // The name T was last registered under, by T's type id; empty for a type never registered.
    // Kept through Shutdown, so that what is saved late still loads again.
    static std::string RegisteredName(std::uint32_t typeId);
    // Exact, case-sensitive lookup; empty when the name is not registered. Logs nothing.
    static std::shared_ptr<Creator> FindCreator(const std::string& name);
    // Every name a creator is installed under, in byte order.
    static std::vector<std::string> CreatorNames();
    // Empty, with an error line, when no creator has the name; empty without one when the object
    // made is not a T.
    template <class T> static std::shared_ptr<T> CreateObject(const std::string& name);
    // The engine's own types, then the game's.
    static void RegisterCreators();
    // The engine type that lives above objects/ (the tile map) joins the engine table, in its
    // place, through the registration the application hands over here.
    using TypeRegistration = void (*)();
    static void SetTileMapRegistration(TypeRegistration registration);
    static void RegisterGameCreators();

    // Archetypes.
    static void LoadAllArchetypes(const std::string& path);
    static std::shared_ptr<Archetype> getArchetype(const std::string& name);
    static void ReloadArchetypeResources();
    static std::shared_ptr<Entity> CreateArchetype(const std::string& name, bool initialize);
    static std::shared_ptr<Entity> CreateArchetypeAt(const std::string& name, const Vector2& position);

    // Live objects.
    // Gives the entity the next object id and keeps it under that id.
    static void AddObject(std::shared_ptr<Entity> entity);
    // The first live object with exactly that name, in creation order.
    static std::shared_ptr<Entity> FindObject(const std::string& name);
    static EntityList FindObjects(const std::string& name);
    static const ObjectMap& getObjects() { return objects(); }

    // Scenes.
    static std::int32_t GetSceneId(const std::shared_ptr<Entity>& entity);
    static bool LoadScene(const std::string& path);
    static void ResolveCogPaths();
    // The context of the last scene load; null once the program is shutting down.
    static SceneContext* getSceneContext();

    // Destruction.
    static void DestroyNonPersistentObjects();
    // Queues an entity that Entity::Destroy has terminated; an empty entry is skipped by the flush.
    static void QueueDestroy(std::shared_ptr<Entity> entity);
    static const EntityList& getToDestroy() { return toDestroy(); }
    // The flush, after every frame's systems and at the end of every state: FlushDestroyed, then
    // ClearDestroyed. Callers use this; either step alone leaves destroyed entities alive.
    static void ReleaseDestroyed();
    // Takes the queued entities out of the live-object map. An entry is erased only when it holds
    // the queued entity itself: a child keeps an id of its own (-1, or the scene id its
    // properties gave it), which may be a live object's id.
    static void FlushDestroyed();
    // Empties the to-destroy list, releasing its references (and entities queued meanwhile).
    static void ClearDestroyed();
    static void Shutdown();

private:
    static CreatorMap& creators();
    static std::map<std::uint32_t, std::string>& registeredNames();
    static ObjectMap& objects();
    static EntityList& toDestroy();
    static std::int32_t& objectCounter();
    static void LogCreateFailure(const std::string& name);
};

template <class T> std::shared_ptr<T> Factory::CreateObject(const std::string& name) {
    std::shared_ptr<Creator> creator = FindCreator(name);
    if (!creator) {
        LogCreateFailure(name);
        return nullptr;
    }
    return std::dynamic_pointer_cast<T>(creator->Create());
}
