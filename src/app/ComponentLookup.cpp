/*
 * Looks up components by class name at run time and limits repeated warnings by remembering the
 * entity last warned about.
 */
#include "app/ComponentLookup.h"

#include "foundation/Log.h"
#include "objects/Entity.h"

std::shared_ptr<Component> FindComponentOfClass(const std::shared_ptr<Entity>& entity,
                                                const std::string& className) {
    if (!entity)
        return nullptr;
    const std::string typeName = "class " + className;
    for (const Entity::ComponentRecord& record : entity->getComponents())
        if (record.component && record.type.getName() == typeName)
            return record.component;
    return nullptr;
}

void WarnOnce(std::weak_ptr<Entity>& warnedAbout, const std::shared_ptr<Entity>& entity, const char* source,
              const char* text) {
    // An empty or expired warnedAbout locks to null, so a null entity matches it and nothing is
    // logged.
    if (warnedAbout.lock() == entity)
        return;
    warnedAbout = entity;
    GetLogStream() << "WARNING " << source << ": " << text << std::endl;
}
