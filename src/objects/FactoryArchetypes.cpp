// Archetypes: prototype entities loaded from files, kept in the resource manager and cloned
// into live objects.
#include "objects/Archetype.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "objects/TransformComponent.h"

#include "foundation/DataError.h"
#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "foundation/Vector2.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

// Walks a copy of the component pointers, so a component that adds or removes others while
// reloading cannot invalidate the loop, and each one stays alive through its call.
void ReloadComponentResources(const Entity& entity) {
    std::vector<std::shared_ptr<Component>> components;
    for (const Entity::ComponentRecord& record : entity.getComponents())
        components.push_back(record.component);
    for (const std::shared_ptr<Component>& component : components)
        component->ReloadResources();
}

// One element of the archetype list. A failure after the name is read concerns this archetype
// alone: it is logged and the caller goes on with the next one.
void LoadArchetype(const Json::Value& element, const std::string& filePath, const std::string& extension) {
    // Read outside the try: an element that is an array or object makes asString throw, which ends
    // the whole list in LoadAllArchetypes.
    const std::string name = element.asString();
    // Plain concatenation, so the list file must supply the separator and the dot: "data/", "Ship"
    // and ".json" give data/Ship.json.
    const std::string path = filePath + name + extension;
    try {
        const Json::Value value = Parser::ParseFile(path);
        auto archetype = std::make_shared<Factory::Archetype>(path, name);
        archetype->Load(value);
        if (const std::shared_ptr<Entity>& prototype = archetype->getPrototype())
            prototype->setArchetypeName(name);
        // Reached only when Load did not throw. An archetype whose Load could not create an entity
        // is still added, without a prototype, and CreateArchetype turns it down.
        ResourceManager::getInstance().Add<Factory::Archetype>(archetype);
    } catch (const std::exception& error) {
        Utils::LogDataError(error, path);
    }
}

} // namespace

Factory::Archetype::Archetype(std::string path, std::string name)
    : path(std::move(path)), name(std::move(name)) {}

Factory::Archetype::~Archetype() = default;

// Starts from a new Entity rather than reading into the old one, so nothing from an earlier load
// carries over. The archetype is left without a prototype when no creator is registered as Entity.
void Factory::Archetype::Load(const Json::Value& value) {
    prototype = Factory::CreateObject<Entity>("Entity");
    if (!prototype)
        return;
    try {
        prototype->Load(value);
    } catch (...) {
        // A half-loaded prototype is still a prototype: releasing it must not run live teardown.
        prototype->setAlive(false);
        prototype->SetPrototype(true);
        throw;
    }
    prototype->setAlive(false);
    prototype->SetPrototype(true);
}

Json::Value Factory::Archetype::Save() const {
    return prototype ? prototype->Save() : Json::Value();
}

void Factory::Archetype::Reload() {
    try {
        // Parsed before Load replaces the prototype, so a parse that throws leaves the old one in
        // use.
        const Json::Value value = Parser::ParseFile(path);
        // Copied now because Load swaps in a new entity, which has not been given the name that
        // LoadArchetype set.
        const std::string archetypeName = prototype ? prototype->getArchetypeName() : std::string();
        Load(value);
        if (prototype) {
            prototype->setArchetypeName(archetypeName);
            ReloadComponentResources(*prototype);
        }
    } catch (const std::exception& error) {
        Utils::LogDataError(error, path, "", "ERROR Factory::Archetype::Reload: ");
    }
}

void Factory::LoadAllArchetypes(const std::string& path) {
    // Stays empty until the loop starts, so a logged error points at an element, such as
    // Archetypes[2] for the third, only once the loop has reached it.
    std::string place;
    try {
        const Json::Value list = Parser::ParseFile(path);
        const std::string filePath = list["file_path"].asString();
        const std::string extension = list["extension"].asString();
        const Json::Value& names = Utils::ExpectArray(list["Archetypes"], "Archetypes");
        for (Json::ArrayIndex i = 0; i < names.size(); ++i) {
            place = "Archetypes[" + std::to_string(i) + "]";
            LoadArchetype(names[i], filePath, extension);
        }
    } catch (const std::exception& error) {
        Utils::LogDataError(error, path, place);
    }
}

std::shared_ptr<Factory::Archetype> Factory::getArchetype(const std::string& name) {
    return ResourceManager::getInstance().getResource<Archetype>(name);
}

void Factory::ReloadArchetypeResources() {
    try {
        ResourceManager::ResourceStorage* storage =
            ResourceManager::getInstance().getResourceStorage<Archetype>();
        // Re-binding may load resources; walk the archetypes present now, in name order.
        std::vector<std::shared_ptr<IResource>> archetypes;
        for (const auto& [name, resource] : storage->resources)
            archetypes.push_back(resource);
        for (const std::shared_ptr<IResource>& resource : archetypes) {
            auto archetype = std::dynamic_pointer_cast<Archetype>(resource);
            if (archetype && archetype->getPrototype())
                ReloadComponentResources(*archetype->getPrototype());
        }
    } catch (const std::exception& error) {
        Utils::LogDataError(error, "");
    }
}

// Clones the prototype into a live object, or returns null with a warning when the name is unknown
// or has no prototype. With initialize false the caller must register and initialise the
// components itself, as LoadScene does once all its objects exist.
std::shared_ptr<Entity> Factory::CreateArchetype(const std::string& name, bool initialize) {
    std::shared_ptr<Archetype> archetype = getArchetype(name);
    if (!archetype || !archetype->getPrototype()) {
        GetLogStream() << "WARNING Factory::CreateArchetype: Unable to create the archetype\"" << name << "\""
                       << std::endl;
        return nullptr;
    }
    std::shared_ptr<Entity> clone = archetype->getPrototype()->CloneEntity();
    // Must precede initialising: EventComponent and ObjectHierarchyComponent, for example, ask for
    // their owner in Initialize.
    clone->SetComponentsOwner();
    // Until it is added below the object has id -1 and cannot find itself by name.
    if (initialize)
        clone->RegisterAndInitialize();
    AddObject(clone);
    return clone;
}

// The position replaces the archetype's own x and y rather than offsetting them: a prototype at
// (5, 5) created at (2, 3) ends at (2, 3). An entity without a transform is returned unplaced.
std::shared_ptr<Entity> Factory::CreateArchetypeAt(const std::string& name, const Vector2& position) {
    std::shared_ptr<Entity> entity = CreateArchetype(name, true);
    if (!entity)
        return nullptr;
    // Placed after initialisation: the components initialise at the archetype's position.
    if (std::shared_ptr<TransformComponent> transform = entity->GetComponent<TransformComponent>()) {
        transform->transform.get().translation.x = position.x;
        transform->transform.get().translation.y = position.y;
    }
    return entity;
}
