/*
 * Implements the entity as a container that passes each lifecycle step on to its components in
 * list order. Components enter through AddComponent, whether they come from Load, from the copy
 * constructor or from getEventListener, and take their owner from the entity's self reference, so
 * that reference has to be set first or SetComponentsOwner run afterwards. Hooks run over a
 * snapshot of the list. Destroy terminates the components and queues the entity with the Factory,
 * while unregistering waits for the destructor.
 */
#include "objects/Entity.h"

#include "foundation/DataError.h"
#include "foundation/JsonUtils.h"
#include "objects/EventComponent.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"

#include <typeinfo>

namespace {

// typeid on a reference to a polymorphic object yields its most derived class, which is what the
// exact match in GetComponent compares.
const TypeInfo& RuntimeType(const Component& component) {
    return TypeInfo::get(typeid(component));
}

// The key a component is saved under: its class's registration name, so that loading the saved
// entity finds the creator again; the component's own type name for unregistered classes.
std::string SaveKey(const Entity::ComponentRecord& record) {
    const std::string key = Factory::RegisteredName(record.type.id);
    return key.empty() ? record.component->getTypeName() : key;
}

} // namespace

Entity::Entity() = default;

// alive, prototype and objectId are not copied, so a clone of a prototype starts alive, is no
// prototype itself and has id -1.
Entity::Entity(const Entity& other)
    : IClonable(other), IPersistable(other), IEditable(other), name(other.name),
      archetypeName(other.archetypeName), persistent(other.persistent) {
    components.reserve(other.components.size());
    for (const ComponentRecord& record : other.components)
        AddComponent(std::dynamic_pointer_cast<Component>(record.component->Clone()));
}

Entity::~Entity() {
    // A prototype's components are neither terminated nor unregistered.
    if (prototype)
        return;
    // Terminate has to precede Unregister, so an entity that was never destroyed goes through
    // Destroy first.
    if (alive)
        Destroy(false);
    for (const std::shared_ptr<Component>& component : SnapshotComponents())
        component->Unregister();
}

std::shared_ptr<IClonable> Entity::Clone() const {
    return CloneEntity();
}

std::shared_ptr<Entity> Entity::CloneEntity() const {
    auto copy = std::make_shared<Entity>(*this);
    // The self reference needs the finished shared pointer, so the components were added while it
    // was empty and still lack an owner when this returns.
    copy->self = copy;
    return copy;
}

void Entity::ReloadResources() {
    for (const std::shared_ptr<Component>& component : SnapshotComponents())
        component->ReloadResources();
}

void Entity::Load(const Json::Value& value) {
    const Json::Value& header = value["Entity"];
    name = header["name"].asString();
    persistent = header["persistent"].asBool();
    // Members come in the byte order of their names, whatever their order in the file.
    const Json::Value& sections = Utils::ExpectObject(value["components"], "components");
    // Components are appended to those already present, and a name for which the Factory returns
    // nothing is skipped.
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        std::shared_ptr<Component> component = Factory::CreateObject<Component>(it.name());
        if (!component)
            continue;
        // Self and owner are set before Load, so a component can use both while reading its data.
        // The owner is empty if the entity has no self reference yet.
        component->setSelf(component);
        AddComponent(component);
        component->Load(*it);
    }
}

Json::Value Entity::Save() const {
    Json::Value value(Json::objectValue);
    Json::Value& header = value["Entity"] = Json::Value(Json::objectValue);
    header["name"] = name;
    header["persistent"] = persistent;
    Json::Value& sections = value["components"] = Json::Value(Json::objectValue);
    for (const ComponentRecord& record : components)
        sections[SaveKey(record)] = record.component->Save();
    return value;
}

bool Entity::ReadEditable(const Json::Value& properties) {
    const Json::Value& cogPath = properties["CogPath"];
    if (!Utils::IsMissing(cogPath)) {
        name = cogPath["name"].asString();
        objectId = static_cast<std::int32_t>(cogPath["id"].asUInt());
    }
    // Iterates over a copy of the records, so a component may add or remove others while it reads
    // its properties.
    for (const ComponentRecord& record : std::vector<ComponentRecord>(components)) {
        // Overrides are looked up by run-time type name, not by the registration name that Save
        // uses as its key.
        const Json::Value& overrides = properties[record.type.name];
        if (!Utils::IsMissing(overrides))
            record.component->ReadEditable(overrides);
    }
    return true;
}

void Entity::WriteEditable(Json::Value& properties) const {
    Json::Value cogPath(Json::objectValue);
    cogPath["name"] = name;
    // The unassigned id -1 is written as 4294967295, and the cast in ReadEditable turns that back
    // into -1.
    cogPath["id"] = static_cast<Json::UInt>(objectId);
    properties["CogPath"] = cogPath;
    for (const ComponentRecord& record : components) {
        Json::Value overrides(Json::objectValue);
        record.component->WriteEditable(overrides);
        // Components that wrote nothing get no entry.
        if (!overrides.empty())
            properties[record.type.name] = overrides;
    }
}

void Entity::AddComponent(std::shared_ptr<Component> component) {
    if (!component)
        return;
    component->setOwner(self.lock());
    // The type is read before the pointer is moved into the record, after which component is
    // empty.
    const TypeInfo& type = RuntimeType(*component);
    components.push_back(ComponentRecord{type, std::move(component)});
}

void Entity::SetComponentsOwner() {
    // A clone needs this once its self reference is set; before that, it would only assign empty
    // owners.
    std::shared_ptr<Entity> me = self.lock();
    for (const ComponentRecord& record : components)
        record.component->setOwner(me);
}

void Entity::DeactivateComponents() {
    for (const std::shared_ptr<Component>& component : SnapshotComponents())
        component->SetActive(false);
}

void Entity::RegisterAndInitialize() {
    // Components added meanwhile were set up where they were added; removed ones stay alive
    // until the pass ends.
    for (const std::shared_ptr<Component>& component : SnapshotComponents()) {
        // Each component is initialised before the next one is registered. Calling
        // RegisterComponents and then InitializeComponents registers them all first.
        component->Register();
        component->Initialize();
    }
}

void Entity::RegisterComponents() {
    for (const std::shared_ptr<Component>& component : SnapshotComponents())
        component->Register();
}

void Entity::InitializeComponents() {
    for (const std::shared_ptr<Component>& component : SnapshotComponents())
        component->Initialize();
}

void Entity::Destroy(bool root) {
    if (!alive)
        return;
    // Cleared before the hooks run, so a Terminate that leads back to Destroy returns at once
    // instead of terminating everything twice.
    alive = false;
    for (const std::shared_ptr<Component>& component : SnapshotComponents())
        component->Terminate();
    if (root) {
        if (auto hierarchy = GetComponent<ObjectHierarchyComponent>()) {
            // The call climbs one level at a time: for a live grandchild, child and root, all
            // three are terminated on the way up and only the root is queued.
            if (std::shared_ptr<Entity> parent = hierarchy->getParent()) {
                // The root's hierarchy takes this entity along.
                parent->Destroy(true);
                return;
            }
        }
    }
    // Empty for an entity that was never cloned and in the destructor's own call.
    Factory::QueueDestroy(self.lock());
}

void Entity::SetPrototype(bool flag) {
    prototype = flag;
    // Setting the flag spreads down the hierarchy; clearing it affects this entity alone.
    if (!flag)
        return;
    if (auto hierarchy = GetComponent<ObjectHierarchyComponent>())
        for (const std::shared_ptr<Entity>& child : hierarchy->children)
            child->SetPrototype(true);
}

kesh::ListenerHandler& Entity::getEventListener() {
    std::shared_ptr<EventComponent> events = GetComponent<EventComponent>();
    if (!events) {
        // Made directly, not through the creator table, so a missing registration cannot
        // leave the entity without a listener.
        events = std::make_shared<EventComponent>();
        // Added before Initialize so that the component already has its owner, provided the
        // entity's self reference is set.
        AddComponent(events);
        events->Initialize();
    }
    return events->listener;
}

void Entity::SendEvent(kesh::Event& event) {
    // The local shared pointer keeps the listener alive even if a handler removes the
    // EventComponent during delivery.
    if (std::shared_ptr<EventComponent> events = GetComponent<EventComponent>())
        events->listener.HandleEvent(event);
}

// The copied pointers let a hook add or remove components without invalidating the caller's loop,
// and keep removed ones alive until it ends.
std::vector<std::shared_ptr<Component>> Entity::SnapshotComponents() const {
    std::vector<std::shared_ptr<Component>> snapshot;
    snapshot.reserve(components.size());
    for (const ComponentRecord& record : components)
        snapshot.push_back(record.component);
    return snapshot;
}

bool SameEntity(const std::weak_ptr<Entity>& a, const std::weak_ptr<Entity>& b) {
    std::shared_ptr<Entity> left = a.lock();
    // Testing left first keeps two empty references from comparing equal.
    return left && left == b.lock();
}
