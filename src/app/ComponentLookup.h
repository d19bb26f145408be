#pragma once
// Finds a component by the name of its class, for code that must work with entities whose
// component classes it does not include, and warns about the ones that are missing.
#include <memory>
#include <string>

class Component;
class Entity;

// The first component of the entity whose most derived class is `className`; empty when the
// entity is empty or has none.
std::shared_ptr<Component> FindComponentOfClass(const std::shared_ptr<Entity>& entity,
                                                const std::string& className);

// Logs "WARNING <source>: <text>" once per entity, not once per frame or per lookup: nothing while
// warnedAbout still names this entity, which it names afterwards.
void WarnOnce(std::weak_ptr<Entity>& warnedAbout, const std::shared_ptr<Entity>& entity, const char* source,
              const char* text);
