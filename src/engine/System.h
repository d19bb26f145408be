#pragma once

#include <memory>
#include <string>

class Component;
class LogicUpdateEvent;

// One of the engine's per-frame workers. The Engine owns every system; the state loop and the
// frame step reach them only through this interface.
class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System() = default;

    // Runs on every system at the end of every game state, restarts included.
    virtual void EndState() {}
    // Runs on every system when the game state really changes (not on a restart).
    virtual void LeaveState() {}
    virtual void Register(std::shared_ptr<Component> component) { (void)component; }
    virtual void Unregister(std::shared_ptr<Component> component) { (void)component; }
    virtual void Update(const LogicUpdateEvent& event) = 0;

    // The run-time name of the system's class, given by Engine::RegisterSystem.
    const std::string& getName() const { return name_; }
    // The frame step skips an inactive system's Update; the end-of-state calls do not.
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }

private:
    friend class Engine;

    std::string name_;
    bool active_ = true;
};
