// Scene loading, object references, scene ids and the end of objects' lives.
#include "objects/CogPath.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "foundation/Log.h"
#include "foundation/Parser.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// An exception's message as one log line; the parser's messages already end with a line break.
void LogErrorLine(const std::exception& error) {
    const std::string message = error.what();
    GetLogStream() << message;
    if (message.empty() || message.back() != '\n')
        GetLogStream() << std::endl;
}

// The context exists from program start to exit; its pointer is cleared before its lists are
// freed, so references destroyed during exit leave nothing behind.
Factory::SceneContext* currentContext = nullptr;

struct SceneContextHolder {
    Factory::SceneContext context;
    SceneContextHolder() { currentContext = &context; }
    ~SceneContextHolder() { currentContext = nullptr; }
} sceneContextHolder;

// How many generations of objects made by dying objects the sweep and the shutdown follow.
constexpr int kMaxTeardownRounds = 8;

// One object of the scene being loaded, with the object id the factory gave it.
struct CreatedObject {
    std::shared_ptr<Entity> entity;
    std::int32_t objectId;
};

// Creates one scene element with its overrides; skipped when the archetype is unknown. The
// object is listed before its overrides are read, so a failing load can take it back.
void LoadSceneObject(const Json::Value& element, std::vector<CreatedObject>& created) {
    std::shared_ptr<Entity> entity = Factory::CreateArchetype(element["archetype"].asString(), false);
    if (!entity)
        return;
    const std::int32_t objectId = entity->getObjectId();
    const std::string archetypeEntityName = entity->getName();
    created.push_back({entity, objectId});
    if (element.isMember("properties"))
        entity->ReadEditable(element["properties"]);
    // Reading the overrides left the scene id in the object id field.
    if (Factory::SceneContext* context = Factory::getSceneContext())
        context->records.push_back(Factory::SceneRecord{entity->getObjectId(), entity->getName(), objectId,
                                                        archetypeEntityName, entity});
    entity->setObjectId(objectId);
}

} // namespace

Factory::SceneContext* Factory::getSceneContext() {
    return currentContext;
}

std::int32_t Factory::GetSceneId(const std::shared_ptr<Entity>& entity) {
    if (!entity || !currentContext)
        return -1;
    for (const SceneRecord& record : currentContext->records)
        if (record.objectId == entity->getObjectId())
            return record.sceneId;
    return -1;
}

void Factory::ResolveCogPaths() {
    if (!currentContext)
        return;
    for (CogPath* reference : currentContext->pending) {
        if (!reference)
            continue;
        for (const SceneRecord& record : currentContext->records) {
            if (record.sceneId == reference->id) {
                reference->Bind(record.objectId, record.entity);
                break;
            }
        }
    }
}

bool Factory::LoadScene(const std::string& path) {
    GetLogStream() << "Factory::LoadScene: Loading scene \"" << path << "\"" << std::endl;
    std::vector<CreatedObject> created;
    try {
        const Json::Value scene = Parser::ParseFile(path);
        const Json::Value& elements = scene["objects"];
        DestroyNonPersistentObjects();
        // Entries of references destroyed since the last load are dropped unread.
        if (currentContext) {
            currentContext->records.clear();
            currentContext->pending.clear();
        }
        for (const Json::Value& element : elements)
            LoadSceneObject(element, created);
        ResolveCogPaths();
        // Every component is registered before any initialises, so initialisation sees the
        // whole scene with its references bound.
        for (const CreatedObject& object : created)
            object.entity->RegisterComponents();
        for (const CreatedObject& object : created)
            object.entity->InitializeComponents();
        return true;
    } catch (const std::exception& error) {
        LogErrorLine(error);
        // A half-loaded scene must not stay live: its objects go at the next flush.
        for (const CreatedObject& object : created) {
            object.entity->setObjectId(object.objectId);
            object.entity->Destroy(false);
        }
        return false;
    }
}

void Factory::DestroyNonPersistentObjects() {
    // A terminating component may create objects (an effect left by something that dies): they
    // get higher ids, so seeking the next id above the last one visited reaches them too, and the
    // map may change under the walk without harm. Objects that keep making objects as they die
    // would keep the sweep going for ever; after a few such rounds the rest is left alive.
    ObjectMap& live = objects();
    std::int32_t roundEnd = objectCounter();
    int round = 0;
    for (auto it = live.begin(); it != live.end();) {
        const std::int32_t id = it->first;
        if (id >= roundEnd) {
            roundEnd = objectCounter();
            if (++round == kMaxTeardownRounds) {
                GetLogStream() << "WARNING Factory::DestroyNonPersistentObjects: the objects destroyed keep "
                                  "making new ones; the newest are left alive."
                               << std::endl;
                return;
            }
        }
        // Held here: destruction may take the object out of the map.
        const std::shared_ptr<Entity> entity = it->second;
        if (entity && !entity->isPersistent())
            entity->Destroy(false);
        it = live.upper_bound(id);
    }
}

void Factory::Shutdown() {
    // Each container is emptied before its contents are released, since an entity's destructor
    // may reach back into the factory; objects that a teardown creates go in a further round.
    for (int round = 0; !objects().empty() || !toDestroy().empty(); ++round) {
        if (round == kMaxTeardownRounds) {
            // Releasing them would only make more: they are kept, unreleased, until the end.
            GetLogStream() << "WARNING Factory::Shutdown: the objects released keep making new ones; "
                              "the newest are not released."
                           << std::endl;
            static auto& abandoned = *new std::vector<std::shared_ptr<Entity>>;
            for (auto& [id, entity] : objects())
                abandoned.push_back(std::move(entity));
            for (std::shared_ptr<Entity>& entity : toDestroy())
                abandoned.push_back(std::move(entity));
            objects().clear();
            toDestroy().clear();
            break;
        }
        ClearDestroyed();
        ObjectMap liveObjects;
        liveObjects.swap(objects());
        liveObjects.clear();
    }
    CreatorMap registered;
    registered.swap(creators());
    registered.clear();
}
