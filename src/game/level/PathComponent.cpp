/*
 * Builds a path from a list in the scene data, writes it back and answers questions about its
 * nodes. The component stores no nodes itself: they are children of the owner's
 * ObjectHierarchyComponent, which ReadEditable fills with clones of one archetype and the other
 * methods read on each call. A node's index is thus its place among those children, and the
 * hierarchy must be on the owner before the nodes are read.
 */
#include "game/level/PathComponent.h"

#include "foundation/Log.h"
#include "objects/Archetype.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

namespace {

// The name written for a node, whatever its JSON type.
std::string NameText(const Json::Value& value) {
    // asString throws on arrays and objects, so whatever is not text or null is written as one
    // line of JSON: the number 7 gives the text 7.
    if (value.isString() || value.isNull())
        return value.asString();
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    return Json::writeString(compact, value);
}

std::shared_ptr<Entity> MakeNode(const std::string& archetype) {
    const std::shared_ptr<Factory::Archetype> found = Factory::getArchetype(archetype);
    const std::shared_ptr<Entity> prototype = found ? found->getPrototype() : nullptr;
    if (!prototype)
        return nullptr;
    // A clone, so that the properties read later change this node and not the prototype.
    std::shared_ptr<Entity> node = prototype->CloneEntity();
    // A node reaches its path only through a hierarchy of its own.
    if (!node->GetComponent<ObjectHierarchyComponent>()) {
        auto hierarchy = std::make_shared<ObjectHierarchyComponent>();
        hierarchy->setSelf(hierarchy);
        node->AddComponent(hierarchy);
        // Ownerless like the node's other fresh copies, so the path's Initialize still sets it up.
        hierarchy->setOwner(nullptr);
    }
    return node;
}

} // namespace

PathComponent::~PathComponent() = default;

std::shared_ptr<ObjectHierarchyComponent> PathComponent::Hierarchy() const {
    return GetOwnerComponent<ObjectHierarchyComponent>();
}

bool PathComponent::ReadEditable(const Json::Value& properties) {
    node_archetype = "path_node";
    const Json::Value& nodes = properties["nodes"];
    if (!nodes.isArray() && !nodes.isObject())
        return false;
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy = Hierarchy();
    for (const Json::Value& element : nodes) {
        const std::shared_ptr<Entity> node = MakeNode(node_archetype);
        // Without a hierarchy the finished node has nowhere to go and is dropped, with one warning
        // per element.
        if (!node || !hierarchy) {
            GetLogStream() << "WARNING DronePathComponent::LoadProperties: Could not create a \""
                           << NameText(element.isObject() ? element["archetype"] : Json::Value()) << "\"."
                           << std::endl;
            continue;
        }
        if (element.isObject() && element.isMember("properties"))
            node->ReadEditable(element["properties"]);
        hierarchy->AddChild(node);
    }
    return false;
}

void PathComponent::WriteEditable(Json::Value& properties) const {
    // The empty array is set before the hierarchy is looked up, so a path without one still writes
    // "nodes".
    Json::Value& nodes = properties["nodes"] = Json::Value(Json::arrayValue);
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy = Hierarchy();
    if (!hierarchy)
        return;
    for (const std::shared_ptr<Entity>& child : hierarchy->children) {
        Json::Value element(Json::objectValue);
        element["archetype"] = child->getArchetypeName();
        Json::Value written;
        child->WriteEditable(written);
        if (!written.isNull() && !written.empty())
            element["properties"] = written;
        nodes.append(element);
    }
}

// Counts all children of the owner's hierarchy, including any that ReadEditable did not make.
unsigned PathComponent::GetNodeCount() const {
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy = Hierarchy();
    return hierarchy ? static_cast<unsigned>(hierarchy->children.size()) : 0u;
}

Vector2 PathComponent::GetNodePosition(unsigned index) const {
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy = Hierarchy();
    if (!hierarchy || index >= hierarchy->children.size())
        return Vector2();
    // A child without a transform also gives (0, 0), which a caller cannot tell from a node at the
    // origin.
    const auto transform = hierarchy->children[index]->GetComponent<TransformComponent>();
    return transform ? transform->getWorldTransform().translation : Vector2();
}
