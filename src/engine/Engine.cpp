#include "engine/Engine.h"

#include <stdexcept>

Engine& Engine::instance() {
    static Engine engine;
    return engine;
}

System* Engine::findById(std::uint32_t id) noexcept {
    const auto& byType = instance().byType_;
    const auto found = byType.find(id);
    return found == byType.end() ? nullptr : found->second.get();
}

System* Engine::getById(std::uint32_t id) {
    System* system = findById(id);
    if (!system)
        throw std::runtime_error("Engine::Engine::get: Trying to get an unregistered system.");
    return system;
}

void Engine::ForEachSystem(const std::function<void(System&)>& function) {
    // Indexed, and each system held while it runs, so a call that registers or clears
    // systems cannot leave the walk on a dangling element.
    auto& systems = instance().systems_;
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const std::shared_ptr<System> system = systems[i];
        function(*system);
    }
}

void Engine::Clear() {
    Engine& engine = instance();
    // Taken out first, so a system's destructor finds an empty registry instead of a half-torn one;
    // the map goes before the list so that the systems are destroyed in registration order.
    auto systems = std::move(engine.systems_);
    auto byType = std::move(engine.byType_);
    engine.systems_.clear();
    engine.byType_.clear();
    byType.clear();
    for (auto& system : systems)
        system.reset();
}
