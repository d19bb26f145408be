#pragma once
#include "foundation/TypeInfo.h"
#include "foundation/events/Event.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/HandlerFunction.h"
#include "foundation/events/Listener.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace kesh {

// A listener with typed handlers: for each event type, the handlers in the order they were added.
// Subscribe registers the listener with the global dispatcher (once per type) and adds a handler;
// AddHandler only adds the handler, for events delivered straight to this listener (collisions).
// There is no unsubscription: the destructor withdraws every registration.
//
// Copying takes only the enabled flag and the name. The source's handlers are bound to the
// source's objects, so a copy that kept them would call into objects it does not know about.
class ListenerHandler : public Listener {
public:
    ListenerHandler() = default;
    ListenerHandler(const ListenerHandler& other);
    ListenerHandler& operator=(const ListenerHandler& other);
    ~ListenerHandler() override;

    // The object is taken as a C pointer, so a derived component can subscribe a base class's
    // handler with `this`.
    template <class C, class E> void Subscribe(std::type_identity_t<C>* object, void (C::*function)(E&)) {
        Register(TypeInfo::get<std::remove_const_t<E>>());
        AddHandler<C, E>(object, function);
    }

    template <class E> void Subscribe(void (*function)(E&)) {
        const TypeInfo& type = TypeInfo::get<std::remove_const_t<E>>();
        Register(type);
        Append(type, std::make_shared<GlobalFunctionHandler<E>>(function));
    }

    template <class C, class E> void AddHandler(std::type_identity_t<C>* object, void (C::*function)(E&)) {
        Append(TypeInfo::get<std::remove_const_t<E>>(),
               std::make_shared<MemberFunctionHandler<C, E>>(object, function));
    }

    // Drops the event while the listener is disabled.
    void HandleEvent(Event& event) override;
    // Calls the handlers of the event's dynamic type.
    void CallHandlers(Event& event);
    std::string GetName() const override { return name; }

    // The types this listener registered for with the dispatcher, in order of first subscription.
    const std::vector<TypeInfo>& getSubscribedTypes() const { return subscribedTypes; }

    bool enabled = true;
    std::string name;

private:
    struct TypeLess {
        bool operator()(const TypeInfo& a, const TypeInfo& b) const { return a.id < b.id; }
    };
    using HandlerList = std::vector<std::shared_ptr<HandlerFunction>>;

    void Register(const TypeInfo& type);
    void Append(const TypeInfo& type, std::shared_ptr<HandlerFunction> handler);

    std::map<TypeInfo, HandlerList, TypeLess> handlers;
    std::vector<TypeInfo> subscribedTypes;
    // Cleared by the destructor, so a handler walk going on when a handler destroys this
    // listener stops without touching it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace kesh
