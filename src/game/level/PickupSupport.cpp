/*
 * Lets callers reach mana, descendants and checkpoint records without testing each step: a missing
 * entity, component or JSON member comes back as an empty pointer or a null value.
 */
#include "game/level/PickupSupport.h"

#include "foundation/Log.h"
#include "game/player/ManaComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"

#include <algorithm>
#include <string>

std::shared_ptr<ManaComponent> FindManaBar() {
    const std::shared_ptr<Entity> bar = Factory::FindObject("ManaBar");
    return bar ? bar->GetComponent<ManaComponent>() : nullptr;
}

bool CreditMana(ManaComponent& mana, int amount) {
    if (mana.mana >= mana.manaLimit)
        return false;
    // With a limit of 100, 90 plus 20 stops at 100, and the caller still gets true.
    mana.mana = std::min(mana.mana + amount, mana.manaLimit);
    return true;
}

std::shared_ptr<Entity> FindDescendant(const std::shared_ptr<Entity>& entity, const std::string& name) {
    const auto hierarchy = entity ? entity->GetComponent<ObjectHierarchyComponent>() : nullptr;
    return hierarchy ? hierarchy->FindChild(name) : nullptr;
}

std::uint32_t CheckpointId(const std::shared_ptr<Entity>& entity) {
    return static_cast<std::uint32_t>(Factory::GetSceneId(entity));
}

// The member is returned by reference and lives in the value passed in, which must outlive its
// use.
const Json::Value& MemberOf(const Json::Value& value, const std::string& key) {
    return value.isObject() ? value[key] : Json::Value::nullSingleton();
}

const Json::Value& ObjectRecord(const Json::Value* payload, const std::string& record,
                                const std::shared_ptr<Entity>& entity) {
    if (!payload)
        return Json::Value::nullSingleton();
    // A missing record comes back from the inner call as null, which is not an object, so the
    // outer call returns null as well.
    return MemberOf(MemberOf(*payload, record), std::to_string(CheckpointId(entity)));
}

void OnceWarning::Say(const std::string& who, const std::string& what) {
    // One flag covers all messages, so a second, different lack goes unreported.
    if (said)
        return;
    said = true;
    LogLine("WARNING " + who + ": ", what + "; that step is skipped.");
}
