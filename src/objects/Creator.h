#pragma once
// Makers of objects by class name: one TCreator<T> per creatable type, kept by the Factory.
#include "foundation/Persistence.h"

#include <memory>

struct Creator {
    virtual ~Creator() = default;
    // A new, default-constructed object; the caller loads it and wires it up.
    virtual std::shared_ptr<IPersistable> Create() = 0;
};

template <class T> struct TCreator : Creator {
    // The conversion adjusts the pointer when IPersistable is not T's first base (Entity).
    std::shared_ptr<IPersistable> Create() override { return std::make_shared<T>(); }
};
