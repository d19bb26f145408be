/*
 * Base construction, copying and loading shared by the concrete components.
 */
#include "objects/Component.h"

#include "foundation/JsonUtils.h"

#include <utility>

Component::Component(std::string typeName) : typeName(std::move(typeName)) {}

// self and owner stay empty here; CloneOf sets self once the copy has a shared pointer.
Component::Component(const Component& other) : typeName(other.typeName), active(other.active) {}

Component::~Component() = default;

void Component::Load(const Json::Value& value) {
    const Json::Value& member = value["active"];
    active = Utils::IsMissing(member) ? true : member.asBool();
}

Json::Value Component::Save() const {
    return Json::Value();
}
