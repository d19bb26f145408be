#pragma once
// The base of every component: owned by one entity, made by class name through the Factory and
// driven through the hooks below in a fixed order (create, setSelf, AddComponent, Load,
// ReadEditable, Register, Initialize, frames, Terminate, Unregister, destruction).
#include "foundation/Persistence.h"

#include <memory>
#include <string>

class Entity;
class LogicUpdateEvent;

class Component : public IPersistable, public IClonable, public IEditable {
public:
    explicit Component(std::string typeName);
    // Copies the configuration only: a copy belongs to no entity until it is added to one.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // Reads "active" (true when absent).
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;

    virtual void Initialize() {}
    virtual void Terminate() {}
    virtual void Register() {}
    virtual void Unregister() {}
    virtual void SetActive(bool value) { active = value; }
    virtual void ReloadResources() {}
    // Called by the component's system every frame while it is active.
    virtual void Update(const LogicUpdateEvent&) {}

    // No editor properties: reads nothing and answers false.
    bool ReadEditable(const Json::Value&) override { return false; }
    void WriteEditable(Json::Value&) const override {}
    void Edit() override {}

    // Empty before the component was added to an entity and once that entity is gone.
    std::shared_ptr<Entity> getOwner() const { return owner.lock(); }
    // The owner's component of type T (as Entity::GetComponent finds it); empty without an owner.
    // Defined in objects/Entity.h, which every caller includes.
    template <class T> std::shared_ptr<T> GetOwnerComponent() const;
    std::shared_ptr<Component> getSelf() const { return self.lock(); }
    // Every concrete component has Component as its first base, so the conversion is static.
    template <class T> std::shared_ptr<T> getSelfAs() const { return std::static_pointer_cast<T>(getSelf()); }
    void setSelf(const std::shared_ptr<Component>& component) { self = component; }
    void setOwner(const std::shared_ptr<Entity>& entity) { owner = entity; }

    // The name the concrete class gave itself.
    const std::string& getTypeName() const { return typeName; }
    bool isActive() const { return active; }

protected:
    // What every concrete component's Clone returns: a shared copy that knows its own pointer.
    template <class T> static std::shared_ptr<IClonable> CloneOf(const T& source) {
        auto copy = std::make_shared<T>(source);
        copy->setSelf(copy);
        return copy;
    }

private:
    std::string typeName;

public:
    // Systems read it directly and skip inactive components.
    bool active = true;

private:
    std::weak_ptr<Component> self;
    std::weak_ptr<Entity> owner;
};
