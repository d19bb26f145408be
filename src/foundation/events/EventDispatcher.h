#pragma once
#include "foundation/TypeInfo.h"
#include "foundation/events/Event.h"
#include "foundation/events/Listener.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace kesh {

// The one global dispatcher: for every event type the listeners registered for it, in
// registration order. It does not own the listeners; they withdraw themselves before they die.
//
// Handlers send events and subscribe while an event is being delivered, so sends nest. While any
// send is under way, registrations are queued and applied at the start of the next send (of any
// type), and a send calls only the listeners that were registered when it began. A listener
// removed during a send leaves an empty slot in its list, so the walks going on keep their
// places; the slots are swept when the outermost send returns.
class EventDispatcher {
public:
    static EventDispatcher& getInstance();
    // False once the global dispatcher has been destroyed at exit; listeners that outlive it
    // have nothing to withdraw from.
    static bool Exists();

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void AddListener(Listener* listener, const TypeInfo& type);
    void RemoveListener(Listener* listener, const TypeInfo& type);
    // Calls every listener registered for the event's exact dynamic type.
    void SendEvent(Event& event);

    bool IsSending() const { return sending > 0; }
    // The listeners registered for a type now, in order (queued registrations not included).
    std::vector<Listener*> GetListeners(const TypeInfo& type) const;

private:
    EventDispatcher();
    ~EventDispatcher();

    struct TypeHash {
        std::size_t operator()(const TypeInfo& type) const { return type.id; }
    };
    struct TypeEqual {
        bool operator()(const TypeInfo& a, const TypeInfo& b) const { return a.id == b.id; }
    };
    struct Registration {
        TypeInfo type;
        Listener* listener;
    };
    struct Entry {
        // Null slots are listeners removed during a send.
        std::vector<Listener*> list;
        bool hasHoles = false;
    };

    void ApplyPending();
    void SweepRemoved();

    // Node-based: an entry stays where it is while other entries are added.
    std::unordered_map<TypeInfo, Entry, TypeHash, TypeEqual> listeners;
    std::vector<Registration> pending;
    // Depth of nested sends.
    int sending = 0;
};

} // namespace kesh
