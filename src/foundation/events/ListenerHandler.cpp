#include "foundation/events/ListenerHandler.h"

#include <algorithm>
#include <typeinfo>

namespace kesh {

ListenerHandler::ListenerHandler(const ListenerHandler& other) : enabled(other.enabled), name(other.name) {}

ListenerHandler& ListenerHandler::operator=(const ListenerHandler& other) {
    // Keeps its own handlers and registrations, for the reason given at the copy constructor.
    enabled = other.enabled;
    name = other.name;
    return *this;
}

ListenerHandler::~ListenerHandler() {
    *alive = false;
    if (!EventDispatcher::Exists()) {
        return;
    }
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    for (const TypeInfo& type : subscribedTypes) {
        dispatcher.RemoveListener(this, type);
    }
}

void ListenerHandler::HandleEvent(Event& event) {
    if (!enabled) {
        return;
    }
    CallHandlers(event);
}

void ListenerHandler::CallHandlers(Event& event) {
    auto found = handlers.find(TypeInfo::get(typeid(event)));
    if (found == handlers.end()) {
        return;
    }
    const std::shared_ptr<bool> stillAlive = alive;
    // Map nodes stay put and entries are never removed, so the list may be held by reference;
    // it is indexed because a handler may add to it. Handlers added during the walk wait for the
    // next event.
    HandlerList& list = found->second;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<HandlerFunction> handler = list[i];
        handler->Call(event);
        if (!*stillAlive) {
            return;
        }
    }
}

void ListenerHandler::Register(const TypeInfo& type) {
    auto known = std::find_if(subscribedTypes.begin(), subscribedTypes.end(),
                              [&](const TypeInfo& t) { return t.id == type.id; });
    if (known != subscribedTypes.end()) {
        return;
    }
    EventDispatcher::getInstance().AddListener(this, type);
    subscribedTypes.push_back(type);
}

void ListenerHandler::Append(const TypeInfo& type, std::shared_ptr<HandlerFunction> handler) {
    handlers[type].push_back(std::move(handler));
}

} // namespace kesh
