/*
 * Runs a machine of named states. Requests only fill nextState; the following Update notices that
 * it differs from currentState, runs Exit, shifts the slots, runs Enter and then updates the new
 * state in the same call. The slots share ownership with the state map.
 */
#include "objects/StateMachineComponent.h"

#include "engine/Engine.h"
#include "objects/StateMachineSystem.h"

StateMachineComponent::StateMachineComponent(std::string typeName) : Component(std::move(typeName)) {}

StateMachineComponent::StateMachineComponent(const StateMachineComponent& other)
    : Component(other.getTypeName()) {}

void StateMachineComponent::Redirect(const std::shared_ptr<State>& from, const std::shared_ptr<State>& to) {
    // Every slot is checked, since one left on the replaced object would differ from its successor
    // and cause a switch nobody requested.
    for (std::shared_ptr<State>* slot : {&previousState, &currentState, &nextState, &initialState}) {
        if (*slot == from)
            *slot = to;
    }
}

void StateMachineComponent::SetInitialState(std::string_view name) {
    std::shared_ptr<State> state = FindState(name);
    if (!state)
        return;
    initialState = state;
    previousState = state;
    nextState = state;
    // An empty current slot guarantees a difference, so the next Update runs Enter, with no Exit
    // before it.
    currentState.reset();
}

void StateMachineComponent::ChangeState(std::string_view name) {
    if (std::shared_ptr<State> state = FindState(name))
        nextState = std::move(state);
}

void StateMachineComponent::Restart() {
    nextState = initialState;
    currentState.reset();
    timeInState = 0.0f;
    totalTime = 0.0f;
}

std::shared_ptr<StateMachineComponent::State> StateMachineComponent::FindState(std::string_view name) const {
    const auto found = states.find(name);
    return found == states.end() ? nullptr : found->second;
}

void StateMachineComponent::Update(const LogicUpdateEvent& event) {
    lastUpdateEvent.dt = event.dt;
    lastUpdateEvent.frame = event.frame;
    timeInState += event.dt;
    totalTime += event.dt;

    if (currentState != nextState) {
        if (currentState)
            currentState->Exit();
        previousState = currentState;
        // Read only now: a request made by that Exit redirects this very switch.
        currentState = nextState;
        // Includes this frame's dt: after two updates of 0.5 in a state, a switch in the third
        // records 1.5.
        lastStateDuration = timeInState;
        // Enter still sees the time spent in the state just left.
        if (currentState)
            currentState->Enter();
        timeInState = 0.0f;
    }

    if (currentState)
        currentState->Update();
}

void StateMachineComponent::Register() {
    Engine::get<StateMachineSystem>()->Register(getSelf());
}

void StateMachineComponent::Unregister() {
    // Runs from entity destructors, so it must not throw when the system is already gone.
    if (StateMachineSystem* system = Engine::find<StateMachineSystem>())
        system->Unregister(getSelf());
}
