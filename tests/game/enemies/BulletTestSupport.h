#pragma once
// The "bullet" archetype as the data builds it, in a layer seen by its own camera.
#include "game/GameTestSupport.h"

#include <string>

// A persistent trail of particles living 0.05 s; `extra` adds keys to the system's record.
inline std::string TrailText(const std::string& layer) {
    return "{\"TransformComponent\": " + TransformText({}) +
           ", \"ParticleSystemComponent\": {\"RenderableComponent\": {\"sprite_layer\": \"" + layer +
           "\"}, \"destroy_when_finished\": false, \"emitters\": {\"CircularParticleEmitter\": {\"active\": "
           "true, "
           "\"emit\": true, \"persistent\": true, \"transform\": " +
           TransformText({}) +
           ", \"particles_to_emit_min\": 4, \"particles_to_emit_max\": 4, \"emit_rate_per_second_min\": 600, "
           "\"emit_rate_per_second_max\": 600, \"lifetime_min\": 0.05, \"lifetime_max\": 0.05}}}}";
}

// The bullet's components; `children` are the hierarchy's entity files, comma-separated.
inline std::string BulletText(const std::string& layer, const Vector2& at, const std::string& children,
                              const std::string& ownComponents = "\"BulletComponent\": {}, ") {
    return "{\"TransformComponent\": " + TransformText(at, {24, 24}) + ", " + ownComponents +
           "\"DestroyOutOfViewComponent\": {}, \"PhysicsComponent\": {\"mass\": 1}, \"CollisionComponent\": "
           "{\"coll_type\": 1, \"coll_shape\": 1}, \"RenderableComponent\": {\"mesh\": \"Quad\", "
           "\"program\": "
           "\"Simple\", \"sprite_layer\": \"" +
           layer + "\"}, \"ObjectHierarchyComponent\": {\"childs\": [" + children + "]}}";
}

inline std::string ChildText(const std::string& name, const std::string& components) {
    return "{\"Entity\": {\"name\": \"" + name + "\"}, \"components\": " + components + "}";
}
