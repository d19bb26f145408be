#pragma once
// A named game object: an ordered list of components keyed by their run-time type. Entities are
// loaded into archetype prototypes, cloned into live objects and destroyed in two steps:
// terminated at once, released when the Factory flushes its to-destroy list.
#include "foundation/Persistence.h"
#include "foundation/TypeInfo.h"
#include "objects/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kesh {
class Event;
class ListenerHandler;
} // namespace kesh

class Entity : public IClonable, public IPersistable, public IEditable {
public:
    struct ComponentRecord {
        // Run-time type of the component's most derived class.
        TypeInfo type;
        std::shared_ptr<Component> component;
    };

    Entity();
    // Copies name, archetype name, persistence and a clone of every component; the copies have
    // no owner until SetComponentsOwner runs on the new entity.
    Entity(const Entity& other);
    Entity& operator=(const Entity&) = delete;
    ~Entity() override;

    // A copy whose self reference is set; the result converts to Entity.
    std::shared_ptr<IClonable> Clone() const override;
    // Clone, already as an Entity.
    std::shared_ptr<Entity> CloneEntity() const;
    virtual void ReloadResources();

    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    bool ReadEditable(const Json::Value& properties) override;
    void WriteEditable(Json::Value& properties) const override;
    void Edit() override {}

    // Component list.
    void AddComponent(std::shared_ptr<Component> component);
    // An exact type match anywhere in the list wins over a derived class earlier in it.
    template <class T> std::shared_ptr<T> GetComponent() const;
    // The first component that is a T or derives from it.
    template <class T> std::shared_ptr<T> GetDerivedComponent() const;
    // Unregisters and removes the first component of exactly type T (not terminated).
    template <class T> void RemoveComponent();
    void SetComponentsOwner();
    void DeactivateComponents();
    const std::vector<ComponentRecord>& getComponents() const { return components; }

    // Lifecycle.
    void RegisterAndInitialize();
    void RegisterComponents();
    void InitializeComponents();
    // Terminates the components and queues the entity for the flush. With root set, a child of a
    // hierarchy takes its parent chain along instead of queueing itself.
    void Destroy(bool root);
    void Destroy() { Destroy(false); }
    void SetPrototype(bool flag);

    // Events.
    // The listener of the entity's EventComponent, made on first demand.
    kesh::ListenerHandler& getEventListener();
    // Delivers the event to this entity's listener alone; nothing when it has no EventComponent.
    void SendEvent(kesh::Event& event);

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    const std::string& getArchetypeName() const { return archetypeName; }
    void setArchetypeName(const std::string& value) { archetypeName = value; }
    bool isPersistent() const { return persistent; }
    void setPersistent(bool value) { persistent = value; }
    bool isAlive() const { return alive; }
    void setAlive(bool value) { alive = value; }
    bool isPrototype() const { return prototype; }
    std::int32_t getObjectId() const { return objectId; }
    void setObjectId(std::int32_t id) { objectId = id; }
    std::shared_ptr<Entity> getSelf() const { return self.lock(); }
    void setSelf(const std::shared_ptr<Entity>& entity) { self = entity; }

private:
    std::vector<std::shared_ptr<Component>> SnapshotComponents() const;

    std::vector<ComponentRecord> components;
    std::string name;
    std::weak_ptr<Entity> self;
    bool prototype = false;
    std::string archetypeName;
    bool persistent = false;
    bool alive = true;
    std::int32_t objectId = -1;
};

// Two references name the same entity only when both lock to one live entity.
bool SameEntity(const std::weak_ptr<Entity>& a, const std::weak_ptr<Entity>& b);

template <class T> std::shared_ptr<T> Entity::GetComponent() const {
    static const std::uint32_t id = TypeInfo::get<T>().id;
    for (const ComponentRecord& record : components)
        if (record.type.id == id)
            if (auto found = std::dynamic_pointer_cast<T>(record.component))
                return found;
    return GetDerivedComponent<T>();
}

template <class T> std::shared_ptr<T> Entity::GetDerivedComponent() const {
    for (const ComponentRecord& record : components)
        if (auto found = std::dynamic_pointer_cast<T>(record.component))
            return found;
    return nullptr;
}

template <class T> std::shared_ptr<T> Component::GetOwnerComponent() const {
    const std::shared_ptr<Entity> entity = getOwner();
    return entity ? entity->GetComponent<T>() : nullptr;
}

template <class T> void Entity::RemoveComponent() {
    static const std::uint32_t id = TypeInfo::get<T>().id;
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (it->type.id != id)
            continue;
        // Keep the component alive through Unregister and the erase.
        std::shared_ptr<Component> component = it->component;
        component->Unregister();
        for (auto again = components.begin(); again != components.end(); ++again) {
            if (again->component == component) {
                components.erase(again);
                break;
            }
        }
        return;
    }
}
