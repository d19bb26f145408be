#include "objects/Factory.h"

#include "foundation/Log.h"
#include "objects/Entity.h"

#include <utility>

namespace {

// Releases entities in rounds: an entity's destructor may queue further entities (the children
// its hierarchy terminates, or other live objects its components destroy), so nothing is released
// while a container is being walked, and each later round first leaves the live-object map, as
// the flush does, so that no destroyed object stays findable.
void ReleaseAll(Factory::EntityList& list) {
    while (!list.empty()) {
        Factory::EntityList released;
        released.swap(list);
        released.clear();
        if (!list.empty())
            Factory::FlushDestroyed();
    }
}

struct FactoryState {
    Factory::EntityList toDestroy;
    Factory::CreatorMap creators;
    std::map<std::uint32_t, std::string> registeredNames;
    Factory::ObjectMap objects;
    std::int32_t counter = 0;
};

// Never destroyed: entities still held at exit would otherwise reach back into a state that
// is being torn down. The application empties it through Factory::Shutdown.
FactoryState& State() {
    static FactoryState* state = new FactoryState;
    return *state;
}

} // namespace

Factory::CreatorMap& Factory::creators() {
    return State().creators;
}

std::map<std::uint32_t, std::string>& Factory::registeredNames() {
    return State().registeredNames;
}

std::string Factory::RegisteredName(std::uint32_t typeId) {
    const auto& names = registeredNames();
    const auto found = names.find(typeId);
    return found == names.end() ? std::string() : found->second;
}

Factory::ObjectMap& Factory::objects() {
    return State().objects;
}

Factory::EntityList& Factory::toDestroy() {
    return State().toDestroy;
}

std::int32_t& Factory::objectCounter() {
    return State().counter;
}

std::shared_ptr<Creator> Factory::FindCreator(const std::string& name) {
    const CreatorMap& map = creators();
    auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

std::vector<std::string> Factory::CreatorNames() {
    std::vector<std::string> names;
    for (const auto& [name, creator] : creators())
        names.push_back(name);
    return names;
}

void Factory::LogCreateFailure(const std::string& name) {
    GetLogStream() << "ERROR Factory::CreateObject: Could not create an " << name << std::endl;
}

void Factory::AddObject(std::shared_ptr<Entity> entity) {
    if (!entity)
        return;
    std::int32_t& counter = objectCounter();
    const std::int32_t id = counter++;
    entity->setObjectId(id);
    objects()[id] = std::move(entity);
}

std::shared_ptr<Entity> Factory::FindObject(const std::string& name) {
    for (const auto& [id, entity] : objects())
        if (entity && entity->getName() == name)
            return entity;
    return nullptr;
}

Factory::EntityList Factory::FindObjects(const std::string& name) {
    EntityList found;
    for (const auto& [id, entity] : objects())
        if (entity && entity->getName() == name)
            found.push_back(entity);
    return found;
}

void Factory::QueueDestroy(std::shared_ptr<Entity> entity) {
    toDestroy().push_back(std::move(entity));
}

void Factory::ReleaseDestroyed() {
    FlushDestroyed();
    ClearDestroyed();
}

void Factory::FlushDestroyed() {
    ObjectMap& live = objects();
    // The list keeps its references, so erasing a map entry releases nothing here.
    for (const std::shared_ptr<Entity>& entity : toDestroy()) {
        if (!entity)
            continue;
        auto found = live.find(entity->getObjectId());
        if (found != live.end() && found->second == entity)
            live.erase(found);
    }
}

void Factory::ClearDestroyed() {
    ReleaseAll(toDestroy());
}
