/*
 * Runs the data checks in a fixed order over one shared DataSet and supplies the helpers they use.
 * Checks reach files through Read, which parses a file once and keeps the result, and report
 * through Fail, which gathers the faults Run returns. Around the archetype check Run builds a real
 * Application, whose logged errors become faults too unless one already tells them. The
 * application stays alive through the later checks and is torn down before Run returns.
 */
#include "DataCheck.h"

#include "app/Application.h"
#include "engine/Engine.h"
#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "platform/Files.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>

namespace datacheck {

// Callers pass game paths with backslashes; the fault stores the native form.
void DataSet::Fail(const std::string& gamePath, const std::string& key, const std::string& what) {
    faults.push_back(Fault{platform::NativePath(gamePath), key, what});
}

// The pointer stays valid as long as the data set, since map entries do not move and none is
// erased. A missing file is not remembered, so each place that names it gets its own fault.
const Json::Value* DataSet::Read(const std::string& gamePath, const std::string& file,
                                 const std::string& key) {
    if (!Exists(gamePath)) {
        Fail(file.empty() ? gamePath : file, key, "names \"" + gamePath + "\", which does not exist");
        return nullptr;
    }
    auto found = parsed.find(gamePath);
    if (found == parsed.end()) {
        // The empty entry is made before parsing. If the parser throws, it stays empty, and later
        // reads return null without a second fault.
        std::optional<Json::Value>& value = parsed[gamePath];
        try {
            value = Parser::ParseFile(gamePath);
        } catch (const std::exception& error) {
            Fail(gamePath, "", Message(error));
        }
        found = parsed.find(gamePath);
    }
    return found->second ? &*found->second : nullptr;
}

std::string Message(const std::exception& error) {
    std::string message = error.what();
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    return message;
}

// A top-level name gets no leading dot.
std::string Member(const std::string& key, const std::string& name) {
    return key.empty() ? name : key + "." + name;
}

std::string Index(const std::string& key, unsigned index) {
    return key + "[" + std::to_string(index) + "]";
}

// From the key "a", the value {"b": [5]} is visited as "a", "a.b" and "a.b[0]", the last still
// under the member name "b".
void Walk(const Json::Value& value, const std::string& key, const std::string& member, const Visitor& visit) {
    visit(value, key, member);
    if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            Walk(value[i], Index(key, i), member, visit);
    } else if (value.isObject()) {
        for (const std::string& name : value.getMemberNames())
            Walk(value[name], Member(key, name), name, visit);
    }
}

bool Exists(const std::string& gamePath) {
    const std::filesystem::path path = platform::NativePath(gamePath);
    // With an error code the file system calls answer false on failure instead of throwing.
    std::error_code error;
    if (!gamePath.empty() && (gamePath.back() == '\\' || gamePath.back() == '/'))
        return std::filesystem::is_directory(path, error);
    return std::filesystem::is_regular_file(path, error);
}

std::vector<std::string> TakeLogLines(const std::string& word) {
    // The log must be going to a string stream; with another kind of stream this cast throws
    // std::bad_cast.
    auto& buffer = dynamic_cast<std::stringstream&>(GetLogStream());
    std::istringstream text(buffer.str());
    buffer.str(std::string());
    // Replacing the text does not reset the stream's error flags, so they are cleared separately.
    buffer.clear();
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        if (line.find(word) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// Keeps the order of first appearance; the search is linear, which suits short lists.
void AddOnce(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

std::vector<std::string> DistinctStateFiles(const DataSet& data, std::string StateFiles::*file) {
    std::vector<std::string> files;
    for (const StateFiles& state : data.states)
        if (!(state.*file).empty())
            AddOnce(files, state.*file);
    return files;
}

// The pointer leads into data.states and is lost if that list grows.
const StateFiles* FindState(const DataSet& data, const std::string& name) {
    for (const StateFiles& state : data.states)
        if (state.name == name)
            return &state;
    return nullptr;
}

std::vector<Fault> Run() {
    DataSet data;
    CheckFiles(data);
    ReadSettings(data);
    CheckTables(data);
    CheckLayers(data);

    // The archetypes load inside the real start-up, so they meet the systems and creators the
    // game gives them; without a start-up the creator tables alone still name the classes.
    TakeLogLines("");
    std::unique_ptr<Application> application;
    try {
        // A start-up that throws becomes a fault, and the checks go on without an application.
        application = std::make_unique<Application>("data\\load\\Application.json");
    } catch (const std::exception& error) {
        data.Fail("data\\load\\Application.json", "", "the game does not start: " + Message(error));
        Factory::RegisterCreators();
    }
    // Taken before the archetype check, so these lines come from the start-up alone.
    const std::vector<std::string> startErrors = TakeLogLines("ERROR");

    CheckArchetypes(data);
    // Errors of a file (a table that does not parse, an archetype that does not load) are
    // reported against it; the start-up repeats them.
    for (const std::string& line : startErrors) {
        // A line is known when the text of some fault contains it whole; faults added by this loop
        // count too, so a repeated line is reported once.
        bool known = false;
        for (std::size_t i = 0; i < data.faults.size() && !known; ++i)
            known = data.faults[i].what.find(line) != std::string::npos;
        if (!known)
            data.Fail("data\\load\\Application.json", "", "the start-up logs \"" + line + "\"");
    }
    CheckScenes(data);
    CheckNames(data);
    CheckTileMaps(data);
    CheckCinematics(data);
    CheckLevels(data);
    CheckReleased(data);
    CheckInventory(data);
    CheckFrameCounts(data);
    CheckStandIns(data);
    CheckSize(data);
    CheckFixedNames(data);

    if (application) {
        // Destroyed here rather than at the end of the scope, so that what it logs on the way out
        // is dropped below.
        application.reset();
    } else {
        // What a start-up that failed half-way left behind.
        Factory::Shutdown();
        ResourceManager::getInstance().Shutdown();
        Engine::Clear();
    }
    TakeLogLines("");
    return data.faults;
}

} // namespace datacheck
