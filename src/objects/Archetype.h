#pragma once
// A prototype entity loaded from its archetype file and kept as a resource; live objects are
// clones of it.
#include "foundation/Persistence.h"
#include "objects/Factory.h"
#include "objects/IResource.h"

#include <memory>
#include <string>

class Entity;

class Factory::Archetype : public IPersistable, public IResource {
public:
    Archetype(std::string path, std::string name);
    ~Archetype() override;

    // Builds a new prototype from an entity file; it is never alive, registered or initialised.
    void Load(const Json::Value& value) override;
    // The prototype's entity file form; null without a prototype.
    Json::Value Save() const override;

    const std::string& GetName() const override { return name; }
    const std::string& GetPath() const override { return path; }
    // Reads the file again and re-binds the new prototype's resources; a failure is logged and a
    // file that does not parse leaves the archetype as it was.
    void Reload() override;
    bool IsLoaded() const override { return prototype != nullptr; }

    const std::shared_ptr<Entity>& getPrototype() const { return prototype; }

private:
    std::string path;
    std::string name;
    std::shared_ptr<Entity> prototype;
};
