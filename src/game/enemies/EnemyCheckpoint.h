#pragma once
// The enemies' records in the checkpoint payload, keyed by scene id as an unsigned 32-bit number
// (-1, an enemy outside the scene, is 4294967295): "enemies" -> "alive_ids" lists the living, and
// "enemies_position_and_orientation" -> id text -> "pos" and "orientation" keeps a dead one's wreck.
#include <json/json.h>

#include <memory>

class CheckpointLoadEvent;
class CheckpointTakenEvent;
class Entity;
class RenderableComponent;

// A living enemy joins "alive_ids"; a dead one with keepWreck leaves its position and, with a
// renderable, bit 0 of its "flip_axis".
void SaveEnemyCheckpoint(Json::Value& payload, bool dead, bool keepWreck,
                         const std::shared_ptr<Entity>& entity, const RenderableComponent* renderable);

// True when the enemy was alive. Otherwise, with restoreWreck, the wreck's position and facing are
// restored, or without a wreck record the enemy is destroyed when destroyIfGone (unless the file
// lists nobody alive at all). The file is the
// user's: a member of the wrong kind counts as missing, so nothing here throws.
bool LoadEnemyCheckpoint(const Json::Value& file, bool destroyIfGone, bool restoreWreck,
                         const std::shared_ptr<Entity>& entity, RenderableComponent* renderable);

// The same, as the handlers of the checkpoint events call them; a load without a payload finds
// nobody alive.
void SaveEnemyCheckpoint(const CheckpointTakenEvent& event, bool dead, bool keepWreck,
                         const std::shared_ptr<Entity>& entity, const RenderableComponent* renderable);
bool LoadEnemyCheckpoint(const CheckpointLoadEvent& event, bool destroyIfGone, bool restoreWreck,
                         const std::shared_ptr<Entity>& entity, RenderableComponent* renderable);
