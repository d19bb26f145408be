/*
 * References to entities that enlist themselves, as raw pointers, in the pending list of the scene
 * context current at construction. Load fills in only the id and name; the entity itself arrives
 * through Bind, setEntity or assignment.
 */
#include "objects/CogPath.h"

#include "objects/Entity.h"

Factory::CogPath::CogPath() {
    // Without a scene context the index stays kNotPending and nothing has to be undone later.
    if (SceneContext* context = getSceneContext()) {
        pendingIndex = context->pending.size();
        context->pending.push_back(this);
    }
}

Factory::CogPath::CogPath(const CogPath&) : CogPath() {}

Factory::CogPath& Factory::CogPath::operator=(const CogPath& other) {
    id = other.id;
    name = other.name;
    entity = other.entity;
    return *this;
}

Factory::CogPath::~CogPath() {
    // The slot is cleared rather than erased, so the other references keep their positions.
    SceneContext* context = getSceneContext();
    // kNotPending fails the range test, and the pointer comparison keeps a slot that now belongs
    // to another reference from being cleared.
    if (context && pendingIndex < context->pending.size() && context->pending[pendingIndex] == this)
        context->pending[pendingIndex] = nullptr;
}

void Factory::CogPath::Load(const Json::Value& value) {
    name = value["name"].asString();
    id = static_cast<std::int32_t>(value["id"].asUInt());
}

Json::Value Factory::CogPath::Save() const {
    Json::Value value(Json::objectValue);
    // A loaded name and id are not written back while the entity is unbound.
    if (entity.expired()) {
        value["name"] = "null";
        value["id"] = static_cast<Json::UInt>(4294967295u);
    } else {
        value["name"] = name;
        value["id"] = static_cast<Json::UInt>(id);
    }
    return value;
}

void Factory::CogPath::setEntity(const std::shared_ptr<Entity>& target) {
    id = target->getObjectId();
    name = target->getName();
    entity = target;
}

void Factory::CogPath::Bind(std::int32_t objectId, const std::weak_ptr<Entity>& target) {
    id = objectId;
    entity = target;
}
