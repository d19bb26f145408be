#pragma once
// A checkpoint being taken asks every interested component to add its state to the payload; a
// restarted level hands the stored payload back.
#include "foundation/Vector2.h"
#include "foundation/events/Event.h"

#include <json/json.h>

#include <memory>

class Entity;

class CheckpointTakenEvent : public kesh::Event {
public:
    explicit CheckpointTakenEvent(std::weak_ptr<Entity> sender) : sender(std::move(sender)) {}
    bool IsSender(const std::shared_ptr<Entity>& entity) const;
    // The translation of the sender's transform; (0, 0) without one.
    Vector2 GetSenderPosition() const;

    std::weak_ptr<Entity> sender;
    // Listeners receive the event as const and add their sections here.
    mutable Json::Value payload;
};

class CheckpointLoadEvent : public kesh::Event {
public:
    explicit CheckpointLoadEvent(const Json::Value* payload) : payload(payload) {}
    // Valid during the dispatch only.
    const Json::Value* payload = nullptr;
};
