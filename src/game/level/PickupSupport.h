#pragma once
// What the pick-ups share: the hero's mana on "ManaBar", children found anywhere below an object,
// one warning per object for whatever its data lacks, and their records in the checkpoint file.
#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

class Entity;
class ManaComponent;

// The mana of "ManaBar"; empty without the object or its component.
std::shared_ptr<ManaComponent> FindManaBar();
// Raises the mana by the amount, stopping at the limit; false, and nothing changes, when the
// mana is already at its limit.
bool CreditMana(ManaComponent& mana, int amount);

// A descendant of the entity by name (direct children first); empty without a hierarchy.
std::shared_ptr<Entity> FindDescendant(const std::shared_ptr<Entity>& entity, const std::string& name);

// The scene id as the checkpoint file writes it (-1 becomes 4294967295).
std::uint32_t CheckpointId(const std::shared_ptr<Entity>& entity);

// The member of an object, or null when the value is not an object: a damaged file reads as
// missing instead of throwing.
const Json::Value& MemberOf(const Json::Value& value, const std::string& key);

// The entity's member of the payload's object `record`, keyed by its scene id; null when the
// payload, the record or the member is missing or of another kind.
const Json::Value& ObjectRecord(const Json::Value* payload, const std::string& record,
                                const std::shared_ptr<Entity>& entity);

// Says the first thing an object lacks, once; the game goes on without that step.
class OnceWarning {
public:
    void Say(const std::string& who, const std::string& what);

private:
    bool said = false;
};
