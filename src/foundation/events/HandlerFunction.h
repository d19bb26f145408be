#pragma once
#include "foundation/events/Event.h"

namespace kesh {

// One typed handler of a listener.
class HandlerFunction {
public:
    virtual ~HandlerFunction() = default;
    virtual void Call(Event& event) = 0;
};

// Calls a member function of an object it does not own. E may be const-qualified for handlers
// that only read the event.
template <class C, class E> class MemberFunctionHandler : public HandlerFunction {
public:
    using Function = void (C::*)(E&);

    MemberFunctionHandler(C* object, Function function) : object(object), function(function) {}

    // The listener only calls a handler with an event of the handler's own type.
    void Call(Event& event) override { (object->*function)(static_cast<E&>(event)); }

    C* object;
    Function function;
};

// Calls a free function.
template <class E> class GlobalFunctionHandler : public HandlerFunction {
public:
    using Function = void (*)(E&);

    explicit GlobalFunctionHandler(Function function) : function(function) {}

    void Call(Event& event) override { function(static_cast<E&>(event)); }

    Function function;
};

} // namespace kesh
