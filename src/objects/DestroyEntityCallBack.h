#pragma once
// Destroys an entity when called, for effects whose end removes their owner (a trail that has
// faded). It holds the entity weakly and may be called every frame once the effect is over, so
// an entity already gone or going is left alone.
#include "foundation/CallBack.h"
#include "objects/Entity.h"

#include <memory>

class DestroyEntityCallBack : public CallBack {
public:
    explicit DestroyEntityCallBack(std::weak_ptr<Entity> entity) : entity(std::move(entity)) {}

    void Call() override {
        const std::shared_ptr<Entity> held = entity.lock();
        if (held && held->isAlive())
            held->Destroy(false);
    }

private:
    std::weak_ptr<Entity> entity;
};
