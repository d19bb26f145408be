#pragma once
// Makes its entity the parent of a tree of owned child entities (a menu and its buttons, a path
// and its nodes). Children never enter the Factory's live-object map; they are set up,
// initialised, reloaded and destroyed along with the entity that owns this component.
#include "objects/Component.h"
#include "objects/Entity.h"

#include <memory>
#include <string>
#include <vector>

class ObjectHierarchyComponent : public Component {
public:
    ObjectHierarchyComponent();
    // Deep-copies the children; the copies are set up by the new owner's Initialize.
    ObjectHierarchyComponent(const ObjectHierarchyComponent& other);
    ~ObjectHierarchyComponent() override;

    std::shared_ptr<IClonable> Clone() const override;
    // Appends the entities of "childs".
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // Points freshly copied children at themselves and at their parent, then brings them live.
    void Initialize() override;
    void Terminate() override;
    void ReloadResources() override;
    // Hands each element of "child_data" to the child it names; answers false.
    bool ReadEditable(const Json::Value& object) override;

    std::shared_ptr<Entity> getParent() const { return parent.lock(); }
    void setParent(const std::shared_ptr<Entity>& entity) { parent = entity; }
    // Breadth before depth: a level's own children are compared before any deeper level.
    std::shared_ptr<Entity> FindChild(const std::string& name) const;
    void AddChild(std::shared_ptr<Entity> child);
    // Pre-order walk; each level works on its own copy of f.
    template <class F> void ForEachChild(F f, bool recursive);
    // The component of the named descendant; empty when either is missing.
    template <class T> std::shared_ptr<T> GetChildComponent(const std::string& name) const;

private:
    std::weak_ptr<Entity> parent;

public:
    // Owning references, in order of addition.
    std::vector<std::shared_ptr<Entity>> children;
};

template <class F> void ObjectHierarchyComponent::ForEachChild(F f, bool recursive) {
    // A function may add children; walk the ones present now.
    const std::vector<std::shared_ptr<Entity>> visited = children;
    for (const std::shared_ptr<Entity>& child : visited) {
        f(child);
        if (!recursive)
            continue;
        if (auto hierarchy = child->GetComponent<ObjectHierarchyComponent>())
            hierarchy->ForEachChild(f, recursive);
    }
}

template <class T>
std::shared_ptr<T> ObjectHierarchyComponent::GetChildComponent(const std::string& name) const {
    std::shared_ptr<Entity> child = FindChild(name);
    return child ? child->GetComponent<T>() : nullptr;
}
