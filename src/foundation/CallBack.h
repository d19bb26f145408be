#pragma once
#include <memory>
#include <type_traits>

// A parameterless action, registered with the one object that will call it when something it
// watches ends (an animation, a particle system, an interpolation, a menu button).
class CallBack {
public:
    virtual ~CallBack() = default;
    virtual void Call() = 0;
};

// Calls a member function of an object it does not own; the object must outlive every holder.
template <class C, class R> class MemberCallBack : public CallBack {
public:
    using Function = R (C::*)();

    MemberCallBack(C* object, Function function) : object(object), function(function) {}

    void Call() override { (object->*function)(); }

    C* object;
    Function function;
};

// The object is taken as a C pointer, so a derived class can bind a base class's member.
template <class C>
std::shared_ptr<CallBack> MakeMemberCallBack(std::type_identity_t<C>* object, void (C::*function)()) {
    return std::make_shared<MemberCallBack<C, void>>(object, function);
}
