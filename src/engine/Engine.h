#pragma once

#include "engine/System.h"
#include "foundation/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// The process-wide registry of systems. It owns them, keeps their registration order (the
// order of every per-frame and end-of-state call) and finds one by its type.
class Engine {
public:
    // Builds a T from the arguments, appends it to the list and makes it the one found for T
    // (replacing an earlier T).
    template <class T, class... Args> static T* RegisterSystem(Args&&... args) {
        auto system = std::make_shared<T>(std::forward<Args>(args)...);
        const TypeInfo& info = TypeInfo::get<T>();
        system->name_ = info.getName();
        Engine& engine = instance();
        engine.systems_.push_back(system);
        engine.byType_[info.id] = system;
        return system.get();
    }

    // Throws std::runtime_error when no T is registered.
    template <class T> static T* get() { return static_cast<T*>(getById(TypeInfo::get<T>().id)); }

    // The registered T, or nullptr: for callers that must not throw (destructors, teardown).
    template <class T> static T* find() noexcept { return static_cast<T*>(findById(TypeInfo::get<T>().id)); }

    template <class T> static bool IsRegistered() noexcept { return find<T>() != nullptr; }

    // Every system in registration order, active or not.
    static void ForEachSystem(const std::function<void(System&)>& function);

    // Drops every system; afterwards get<T> throws for every T.
    static void Clear();

private:
    struct IdHash {
        std::size_t operator()(std::uint32_t id) const noexcept { return id; }
    };

    static Engine& instance();
    static System* getById(std::uint32_t id);
    static System* findById(std::uint32_t id) noexcept;

    std::vector<std::shared_ptr<System>> systems_;
    std::unordered_map<std::uint32_t, std::shared_ptr<System>, IdHash> byType_;
};
