#pragma once
// A component's reference to another object of a level scene: the target's scene id in data,
// bound to the live entity once the scene's objects exist.
#include "foundation/Persistence.h"
#include "objects/Factory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Entity;

class Factory::CogPath : public IPersistable {
public:
    // Starts unresolved and joins the references the next scene load resolves.
    CogPath();
    // Reads nothing from the source: a copy starts unresolved, like a new reference.
    CogPath(const CogPath& other);
    // Takes the source's target; keeps its own place among the pending references.
    CogPath& operator=(const CogPath& other);
    // Leaves the pending references, so resolution never writes through a destroyed reference.
    ~CogPath() override;

    // "name" (informational) and "id", the target's scene id (read as unsigned).
    void Load(const Json::Value& value) override;
    // {"name": "null", "id": 4294967295} while the target is unresolved or gone.
    Json::Value Save() const override;

    void setEntity(const std::shared_ptr<Entity>& target);
    // Empty when unresolved or gone.
    std::shared_ptr<Entity> getEntity() const { return entity.lock(); }
    std::int32_t getId() const { return id; }
    const std::string& getName() const { return name; }

private:
    friend class Factory;
    static constexpr std::size_t kNotPending = static_cast<std::size_t>(-1);

    void Bind(std::int32_t objectId, const std::weak_ptr<Entity>& target);

    std::int32_t id = -1;
    std::string name;
    std::weak_ptr<Entity> entity;
    // Position in the scene context's pending list, or kNotPending.
    std::size_t pendingIndex = kNotPending;
};
