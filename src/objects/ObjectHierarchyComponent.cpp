/*
 * Lets an entity own a tree of child entities: the list shares ownership of the children, and each
 * child's own hierarchy component links back to the parent. Load or cloning fills the list,
 * Initialize then gives the children their owner and parent links and starts them, and Terminate
 * destroys them. Initialize, Terminate and ReloadResources walk a copy of the list, so a child's
 * code may change it meanwhile.
 */
#include "objects/ObjectHierarchyComponent.h"

#include "foundation/DataError.h"
#include "foundation/JsonUtils.h"
#include "objects/Factory.h"

ObjectHierarchyComponent::ObjectHierarchyComponent() : Component("ObjectHierarchyComponent") {}

// Clones the children deeply, so two hierarchies never share a child. The parent link is not
// copied; Initialize or AddChild on the new parent sets it. Children must not be null, which Load
// and AddChild ensure by skipping null ones.
ObjectHierarchyComponent::ObjectHierarchyComponent(const ObjectHierarchyComponent& other) : Component(other) {
    children.reserve(other.children.size());
    for (const std::shared_ptr<Entity>& child : other.children)
        children.push_back(child->CloneEntity());
}

ObjectHierarchyComponent::~ObjectHierarchyComponent() = default;

std::shared_ptr<IClonable> ObjectHierarchyComponent::Clone() const {
    return CloneOf(*this);
}

void ObjectHierarchyComponent::Load(const Json::Value& value) {
    const Json::Value& childs = Utils::ExpectArray(value["childs"], "childs");
    for (Json::ArrayIndex i = 0; i < childs.size(); ++i) {
        std::shared_ptr<Entity> child = Factory::CreateObject<Entity>("Entity");
        if (!child)
            continue;
        child->Load(childs[i]);
        // Every child carries a hierarchy of its own, so walks and parent links reach it.
        if (!child->GetComponent<ObjectHierarchyComponent>()) {
            auto hierarchy = std::make_shared<ObjectHierarchyComponent>();
            hierarchy->setSelf(hierarchy);
            child->AddComponent(hierarchy);
        }
        children.push_back(child);
    }
}

Json::Value ObjectHierarchyComponent::Save() const {
    Json::Value value(Json::objectValue);
    Json::Value& childs = value["childs"] = Json::Value(Json::arrayValue);
    for (const std::shared_ptr<Entity>& child : children)
        childs.append(child->Save());
    return value;
}

void ObjectHierarchyComponent::Initialize() {
    if (children.empty())
        return;
    // The first child tells whether the list was set up already (a second Initialize).
    const std::shared_ptr<Entity>& first = children.front();
    // An owner on the probed component means SetComponentsOwner has already run for the list. A
    // first child with no components gives no probe, and the setup goes ahead.
    std::shared_ptr<Component> probe = first->GetComponent<ObjectHierarchyComponent>();
    if (!probe && !first->getComponents().empty())
        probe = first->getComponents().front().component;
    if (probe && probe->getOwner())
        return;

    std::shared_ptr<Entity> owner = getOwner();
    const std::vector<std::shared_ptr<Entity>> pending = children;
    for (const std::shared_ptr<Entity>& child : pending) {
        // Owner and parent link come before initialisation, so the child's components can already
        // reach both when they start.
        child->SetComponentsOwner();
        if (auto hierarchy = child->GetComponent<ObjectHierarchyComponent>())
            hierarchy->parent = owner;
        child->RegisterAndInitialize();
    }
}

void ObjectHierarchyComponent::Terminate() {
    const std::vector<std::shared_ptr<Entity>> terminated = children;
    for (const std::shared_ptr<Entity>& child : terminated)
        child->Destroy(false);
}

void ObjectHierarchyComponent::ReloadResources() {
    const std::vector<std::shared_ptr<Entity>> reloaded = children;
    for (const std::shared_ptr<Entity>& child : reloaded)
        child->ReloadResources();
}

bool ObjectHierarchyComponent::ReadEditable(const Json::Value& object) {
    const Json::Value& data = object["child_data"];
    if (Utils::IsMissing(data) || children.empty())
        return false;
    if (!data.isArray() && !data.isObject())
        return false;
    const Json::ArrayIndex count = data.size();
    for (Json::ArrayIndex i = 0; i < count && i < children.size(); ++i) {
        // Entries are matched by name, not position: with children A and B and entries for B then
        // A, child A reads the second entry and B the first. The held pointer keeps the child
        // alive while it reads.
        const std::shared_ptr<Entity> child = children[i];
        for (const Json::Value& element : data)
            if (element["CogPath"]["name"].asString() == child->getName())
                child->ReadEditable(element);
    }
    return false;
}

// Checks all direct children before descending, so a direct child wins over a deeper one of the
// same name. Below that the search finishes one child's subtree before the next: a match three
// levels under the first child beats one directly under the second.
std::shared_ptr<Entity> ObjectHierarchyComponent::FindChild(const std::string& name) const {
    for (const std::shared_ptr<Entity>& child : children)
        if (child->getName() == name)
            return child;
    for (const std::shared_ptr<Entity>& child : children)
        if (auto hierarchy = child->GetComponent<ObjectHierarchyComponent>())
            if (std::shared_ptr<Entity> found = hierarchy->FindChild(name))
                return found;
    return nullptr;
}

// Only links and appends: the child's components are neither given their owner nor initialised
// here. The parent link must be set before the move, which leaves the argument null.
void ObjectHierarchyComponent::AddChild(std::shared_ptr<Entity> child) {
    if (!child)
        return;
    if (auto hierarchy = child->GetComponent<ObjectHierarchyComponent>())
        hierarchy->parent = getOwner();
    children.push_back(std::move(child));
}
