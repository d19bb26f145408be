#pragma once
// Finds a component by the name of its class, for code that must work with entities whose
// component classes it does not include.
#include <memory>
#include <string>

class Component;
class Entity;

// The first component of the entity whose most derived class is `className`; empty when the
// entity is empty or has none.
std::shared_ptr<Component> FindComponentOfClass(const std::shared_ptr<Entity>& entity,
                                                const std::string& className);
