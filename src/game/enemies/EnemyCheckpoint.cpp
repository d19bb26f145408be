/*
 * Records each enemy's fate in a JSON checkpoint and reads it back. Saving puts a living enemy's
 * id in one list and may leave a dead one's wreck in an object keyed by id. Loading looks in the
 * list first and turns to the wreck records only when the id is not there. Both directions take
 * the id from SceneId, which is what makes a saved record findable again. The overloads for the
 * checkpoint events only pass their payload on.
 */
#include "game/enemies/EnemyCheckpoint.h"

#include "game/level/CheckpointEvents.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include <cstdint>
#include <string>

namespace {

// The id is unsigned on both sides because ListsId accepts only entries that pass isUInt; a
// negative number in the list would never match.
std::uint32_t SceneId(const std::shared_ptr<Entity>& entity) {
    return static_cast<std::uint32_t>(Factory::GetSceneId(entity));
}

// The member of an object, or null when the value is not an object.
const Json::Value& Member(const Json::Value& value, const char* key) {
    // A missing key also gives a null value here, so calls can be nested and the final kind test
    // covers every level.
    return value.isObject() ? value[key] : Json::Value::nullSingleton();
}

bool ListsId(const Json::Value& ids, std::uint32_t id) {
    if (!ids.isArray())
        return false;
    // The kind is tested before asUInt, which throws on a value such as a string.
    for (const Json::Value& entry : ids)
        if (entry.isUInt() && entry.asUInt() == id)
            return true;
    return false;
}

} // namespace

void SaveEnemyCheckpoint(Json::Value& payload, bool dead, bool keepWreck,
                         const std::shared_ptr<Entity>& entity, const RenderableComponent* renderable) {
    const std::uint32_t id = SceneId(entity);
    if (!dead) {
        payload["enemies"]["alive_ids"].append(Json::UInt(id));
        return;
    }
    // A dead enemy without a wreck is written nowhere, and that absence is how loading knows it is
    // gone.
    if (!keepWreck)
        return;
    Json::Value& entry = payload["enemies_position_and_orientation"][std::to_string(id)];
    const auto transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    const Vector2 position = transform ? transform->transform.get().translation : Vector2();
    // A fresh array replaces any earlier one, so saving twice into the same payload still leaves
    // the two numbers that loading insists on.
    entry["pos"] = Json::Value(Json::arrayValue);
    entry["pos"].append(position.x);
    entry["pos"].append(position.y);
    // Without a renderable the key is left out, and loading then reads the facing as bit 0 clear.
    if (renderable)
        entry["orientation"] = (renderable->flip_axis.value & 1) != 0;
}

bool LoadEnemyCheckpoint(const Json::Value& file, bool destroyIfGone, bool restoreWreck,
                         const std::shared_ptr<Entity>& entity, RenderableComponent* renderable) {
    // Without "enemies" nobody lived, but the wrecks are still on record: a level whose every
    // enemy died before the checkpoint keeps them where they fell, and one that left no wreck
    // stays gone. A file that is no record at all changes nothing.
    const Json::Value& enemies = Member(file, "enemies");
    const std::uint32_t id = SceneId(entity);
    if (!enemies.isNull() && ListsId(Member(enemies, "alive_ids"), id))
        return true;
    if (!restoreWreck)
        return false;
    const Json::Value& entry =
        Member(Member(file, "enemies_position_and_orientation"), std::to_string(id).c_str());
    if (!entry.isObject()) {
        if (file.isObject() && destroyIfGone && entity)
            entity->Destroy();
        return false;
    }
    if (renderable) {
        const Json::Value& facing = entry["orientation"];
        const bool left = facing.isBool() && facing.asBool();
        // Only bit 0 is replaced and the other flip bits stay: 2 with left becomes 3, and 3
        // without left becomes 2.
        renderable->flip_axis.value = (renderable->flip_axis.value & ~1) | (left ? 1 : 0);
    }
    const Json::Value& pos = entry["pos"];
    const auto transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    // The size is checked before the elements are read. A bad position leaves the enemy where it
    // stands, though its facing has already been restored.
    if (transform && pos.isArray() && pos.size() == 2 && pos[0].isNumeric() && pos[1].isNumeric())
        transform->transform.value.translation = Vector2(pos[0].asFloat(), pos[1].asFloat());
    // A restored wreck still returns false, since true is kept for the living.
    return false;
}

void SaveEnemyCheckpoint(const CheckpointTakenEvent& event, bool dead, bool keepWreck,
                         const std::shared_ptr<Entity>& entity, const RenderableComponent* renderable) {
    SaveEnemyCheckpoint(event.payload, dead, keepWreck, entity, renderable);
}

bool LoadEnemyCheckpoint(const CheckpointLoadEvent& event, bool destroyIfGone, bool restoreWreck,
                         const std::shared_ptr<Entity>& entity, RenderableComponent* renderable) {
    // The payload is tested before it is dereferenced; without one the enemy is neither moved nor
    // destroyed.
    return event.payload &&
           LoadEnemyCheckpoint(*event.payload, destroyIfGone, restoreWreck, entity, renderable);
}
