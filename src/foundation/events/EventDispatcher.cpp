/*
 * Keeps lists of listener pointers keyed by event type and walks the matching list for an event
 * sent. The depth counter decides how a change is made: at depth zero lists are edited at once,
 * during a send additions go to the queue and removals leave null slots. SendEvent applies the
 * queue before it walks, and the end of the outermost send sweeps the nulls.
 */
#include "foundation/events/EventDispatcher.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>

namespace kesh {

namespace {
// A plain bool needs no destruction, so Exists can still read it after the static instance is
// gone. It is also false until the first getInstance call.
bool dispatcherAlive = false;
} // namespace

EventDispatcher& EventDispatcher::getInstance() {
    static EventDispatcher instance;
    return instance;
}

bool EventDispatcher::Exists() {
    return dispatcherAlive;
}

EventDispatcher::EventDispatcher() {
    dispatcherAlive = true;
}

EventDispatcher::~EventDispatcher() {
    dispatcherAlive = false;
}

void EventDispatcher::AddListener(Listener* listener, const TypeInfo& type) {
    if (sending > 0) {
        pending.push_back({type, listener});
        return;
    }
    listeners[type].list.push_back(listener);
}

// The queue is searched first: a listener that subscribes and is destroyed within one send would
// otherwise be added later as a dangling pointer. At most one queued and one listed registration
// go per call.
void EventDispatcher::RemoveListener(Listener* listener, const TypeInfo& type) {
    auto queued = std::find_if(pending.begin(), pending.end(), [&](const Registration& r) {
        return r.type.id == type.id && r.listener == listener;
    });
    if (queued != pending.end()) {
        pending.erase(queued);
    }

    auto found = listeners.find(type);
    if (found == listeners.end()) {
        return;
    }
    Entry& entry = found->second;
    auto slot = std::find(entry.list.begin(), entry.list.end(), listener);
    if (slot == entry.list.end()) {
        return;
    }
    if (sending > 0) {
        // A send may be walking this list by index: keep every position where it is.
        *slot = nullptr;
        entry.hasHoles = true;
        return;
    }
    entry.list.erase(slot);
    if (entry.list.empty()) {
        // Reached only at depth zero, because SendEvent holds a reference to its entry while it
        // walks.
        listeners.erase(found);
    }
}

void EventDispatcher::SendEvent(Event& event) {
    ApplyPending();

    const TypeInfo& type = TypeInfo::get(typeid(event));
    Entry& entry = listeners[type];

    // Being a destructor, the decrement also happens when a handler throws, so the depth can't
    // stay raised and keep later registrations queued.
    struct Depth {
        int& sending;
        EventDispatcher& dispatcher;
        explicit Depth(EventDispatcher& d) : sending(d.sending), dispatcher(d) { ++sending; }
        ~Depth() {
            if (--sending == 0) {
                dispatcher.SweepRemoved();
            }
        }
    } depth(*this);

    // Index walk: the list may grow (a nested send applies queued registrations) while we go.
    const std::size_t count = entry.list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Listener* listener = entry.list[i]) {
            listener->HandleEvent(event);
        }
    }
}

std::vector<Listener*> EventDispatcher::GetListeners(const TypeInfo& type) const {
    std::vector<Listener*> result;
    auto found = listeners.find(type);
    if (found != listeners.end()) {
        std::copy_if(found->second.list.begin(), found->second.list.end(), std::back_inserter(result),
                     [](Listener* l) { return l != nullptr; });
    }
    return result;
}

void EventDispatcher::ApplyPending() {
    for (const Registration& r : pending) {
        listeners[r.type].list.push_back(r.listener);
    }
    pending.clear();
}

void EventDispatcher::SweepRemoved() {
    // Only lists flagged with holes are touched. An empty entry that SendEvent created for a type
    // without listeners has no holes and stays.
    for (auto it = listeners.begin(); it != listeners.end();) {
        Entry& entry = it->second;
        if (entry.hasHoles) {
            std::erase(entry.list, nullptr);
            entry.hasHoles = false;
            if (entry.list.empty()) {
                it = listeners.erase(it);
                continue;
            }
        }
        ++it;
    }
}

} // namespace kesh
