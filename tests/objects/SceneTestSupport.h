#pragma once
// Shared by the archetype and scene tests: a folder of data files written by the test, and a
// probe component that journals its lifecycle and carries one object reference.
#include "foundation/Property.h"
#include "objects/CogPath.h"
#include "objects/Component.h"
#include "objects/Entity.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Lines like "register Guard" and "initialize Guard -> Lamp", in call order.
inline std::vector<std::string>& ProbeJournal() {
    static std::vector<std::string> journal;
    return journal;
}

class ScenarioProbeComponent : public Component {
public:
    ScenarioProbeComponent() : Component("ScenarioProbeComponent") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override {
        Component::Load(value);
        tag = value["tag"].asString();
    }
    void Register() override { ProbeJournal().push_back("register " + OwnerName()); }
    void Initialize() override {
        // What initialisation sees of its reference.
        std::shared_ptr<Entity> seen = target.get().getEntity();
        ProbeJournal().push_back("initialize " + OwnerName() + " -> " + (seen ? seen->getName() : "none"));
    }
    void Terminate() override { ProbeJournal().push_back("terminate " + OwnerName()); }
    // Prototypes have no owner to name, hence the tag from the archetype file.
    void ReloadResources() override { ProbeJournal().push_back("reload " + tag); }
    bool ReadEditable(const Json::Value& object) override {
        target.ReadEditable(object);
        return false;
    }

    Property<Factory::CogPath> target{"Target", Factory::CogPath()};
    std::string tag;

private:
    std::string OwnerName() const {
        std::shared_ptr<Entity> owner = getOwner();
        return owner ? owner->getName() : "?";
    }
};

// A fresh folder under the test's temporary home.
class DataFolder {
public:
    explicit DataFolder(const std::string& name) : root(std::string(std::getenv("HOME")) + "/" + name + "/") {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Writes the file and returns its full path.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = root + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
        return path;
    }
    const std::string root;
};
