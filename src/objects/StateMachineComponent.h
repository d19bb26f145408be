#pragma once
// Base of the components whose behaviour is organised in named states. A change of state is
// requested by name at any time and carried out at the start of the machine's next Update.
#include "foundation/events/LogicUpdateEvent.h"
#include "objects/Component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// A state operation is either a member operation of the owner taking and returning nothing,
// or nullptr for none.
template <class F, class C>
concept StateOperation = std::is_null_pointer_v<F> ||
    (std::is_member_function_pointer_v<F>&& std::is_invocable_r_v<void, F, C&>);

class StateMachineComponent : public Component {
public:
    class State {
    public:
        explicit State(std::string name) : name(std::move(name)) {}
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        virtual void Enter() = 0;
        virtual void Update() = 0;
        virtual void Exit() = 0;

        const std::string& getName() const { return name; }

    protected:
        // States live only as shared objects of their concrete class.
        ~State() = default;

    private:
        std::string name;
    };

    // A state bound to up to three member operations of its owner; the owner type together with
    // the three operation types is the state's kind.
    template <class C, StateOperation<C> E, StateOperation<C> U, StateOperation<C> X>
    class TState final : public State {
    public:
        TState(std::string name, C* owner, E enter, U update, X exit)
            : State(std::move(name)), owner(owner), enter(enter), update(update), exit(exit) {}

        void Enter() override { Call(enter); }
        void Update() override { Call(update); }
        void Exit() override { Call(exit); }

        void Rebind(C* newOwner, E newEnter, U newUpdate, X newExit) {
            owner = newOwner;
            enter = newEnter;
            update = newUpdate;
            exit = newExit;
        }

    private:
        template <class F> void Call(F operation) {
            if constexpr (!std::is_null_pointer_v<F>) {
                if (operation)
                    std::invoke(operation, *owner);
            }
        }

        C* owner;
        E enter;
        U update;
        X exit;
    };

    explicit StateMachineComponent(std::string typeName);
    // A copy is a fresh machine of the same type name: no states, empty slots, zero clocks, active.
    StateMachineComponent(const StateMachineComponent& other);

    // Adds the named state; a same-named state of the same kind is rebound in place, one of another
    // kind is replaced and every slot that referred to it follows. No Enter or Exit runs.
    template <class C, StateOperation<C> E, StateOperation<C> U, StateOperation<C> X>
    void AddState(C* owner, const std::string& name, E enter, U update, X exit);

    // Unknown names are ignored by these three.
    void SetInitialState(std::string_view name);
    void ChangeState(std::string_view name);
    // Requests the initial state afresh without running the current state's Exit.
    void Restart();

    std::shared_ptr<State> FindState(std::string_view name) const;
    std::shared_ptr<State> getPreviousState() const { return previousState; }
    std::shared_ptr<State> getCurrentState() const { return currentState; }
    std::shared_ptr<State> getNextState() const { return nextState; }
    // Exact, case-sensitive comparisons; false for an empty slot.
    bool IsCurrentState(std::string_view name) const { return HasName(currentState, name); }
    bool WasPreviousState(std::string_view name) const { return HasName(previousState, name); }
    bool IsNextState(std::string_view name) const { return HasName(nextState, name); }

    void Update(const LogicUpdateEvent& event) override;
    void Register() override;
    void Unregister() override;

protected:
    // Read by the state operations, which take no arguments.
    float timeInState = 0.0f;
    float lastStateDuration = 0.0f;
    float totalTime = 0.0f;
    LogicUpdateEvent lastUpdateEvent;

private:
    using StateMap = std::map<std::string, std::shared_ptr<State>, std::less<>>;

    static bool HasName(const std::shared_ptr<State>& state, std::string_view name) {
        return state && state->getName() == name;
    }
    void Redirect(const std::shared_ptr<State>& from, const std::shared_ptr<State>& to);

    std::shared_ptr<State> previousState;
    std::shared_ptr<State> currentState;
    std::shared_ptr<State> nextState;
    std::shared_ptr<State> initialState;
    StateMap states;
};

template <class C, StateOperation<C> E, StateOperation<C> U, StateOperation<C> X>
void StateMachineComponent::AddState(C* owner, const std::string& name, E enter, U update, X exit) {
    using Kind = TState<C, E, U, X>;
    const auto found = states.find(name);
    if (found == states.end()) {
        states.emplace(name, std::make_shared<Kind>(name, owner, enter, update, exit));
        return;
    }
    if (auto* same = dynamic_cast<Kind*>(found->second.get())) {
        same->Rebind(owner, enter, update, exit);
        return;
    }
    const std::shared_ptr<State> old = found->second;
    found->second = std::make_shared<Kind>(name, owner, enter, update, exit);
    Redirect(old, found->second);
}
