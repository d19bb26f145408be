#pragma once
// Emitter records for the particle tests, written as the data writes them.
#include "graphics/ParticleEmitter.h"
#include "objects/Factory.h"

#include "SpriteTestSupport.h"

#include <json/json.h>

#include <memory>
#include <string>

// The keys every emitter record of the data gives, then `extra` (more members, each with a
// leading comma).
inline std::string EmitterJson(const std::string& extra) {
    return "{\"active\": true, \"emit\": true, \"transform\": {\"translation\": [0, 0], \"scale\": [1, 1], "
           "\"orientation\": 0}" +
           extra + "}";
}

// A range as its two keys.
inline std::string Range(const std::string& key, double min, double max) {
    return ", \"" + key + "_min\": " + std::to_string(min) + ", \"" + key + "_max\": " + std::to_string(max);
}

inline std::string ColorRange(const std::string& key, const std::string& color) {
    return ", \"" + key + "_min\": " + color + ", \"" + key + "_max\": " + color;
}

inline std::string ColorJson(int r, int g, int b, int a = 255) {
    return "{\"r\": " + std::to_string(r) + ", \"g\": " + std::to_string(g) +
           ", \"b\": " + std::to_string(b) + ", \"a\": " + std::to_string(a) + "}";
}

// Loaded from the common keys and `extra`, as a particle system loads its emitters.
template <class T = ParticleEmitter> std::shared_ptr<T> LoadEmitter(const std::string& extra) {
    auto emitter = std::make_shared<T>();
    emitter->Load(ParseJsonText(EmitterJson(extra)));
    return emitter;
}
