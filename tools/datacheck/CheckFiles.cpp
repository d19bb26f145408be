// Files: no scrambled copies, and every data path written in any table names a file that exists,
// spelled exactly (Linux names are case-sensitive).
#include "DataCheck.h"

#include <algorithm>
#include <filesystem>

namespace datacheck {
namespace {

// Walks the table depth first, extending `key` on the way down so that a report points at the
// exact entry. Text counts as a path only if it starts with "data\"; a path elsewhere in a
// sentence, or one written with forward slashes, is not tested.
void CheckPaths(DataSet& data, const std::string& file, const Json::Value& value, const std::string& key) {
    if (value.isString()) {
        const std::string text = value.asString();
        if (text.rfind("data\\", 0) == 0 && !Exists(text))
            data.Fail(file, key, "names \"" + text + "\", which does not exist");
    } else if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            CheckPaths(data, file, value[i], Index(key, i));
    } else if (value.isObject()) {
        for (const std::string& name : value.getMemberNames())
            CheckPaths(data, file, value[name], Member(key, name));
    }
}

} // namespace

void CheckFiles(DataSet& data) {
    std::error_code error;
    std::vector<std::filesystem::path> tables;
    // A failed open or increment turns the iterator into the end iterator, which ends the loop;
    // the error is reported after it.
    for (auto it = std::filesystem::recursive_directory_iterator("data", error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::path& path = it->path();
        const std::string name = path.filename().string();
        // The folder test comes first, so a folder named "x.json" is reported and not queued as a
        // table.
        if (it->is_directory(error) && name.find(".json") != std::string::npos)
            data.Fail(path.generic_string(), "", "a folder name holding \".json\" is read as a table");
        else if (path.extension() == ".ldata")
            data.Fail(path.generic_string(), "", "a scrambled file shadows the table of the same name");
        else if (path.extension() == ".json")
            tables.push_back(path);
    }
    if (error)
        data.Fail("data\\", "", "cannot be read: " + error.message());
    // Directory order is unspecified; sorting keeps the order of the reports stable.
    std::sort(tables.begin(), tables.end());
    for (const std::filesystem::path& path : tables) {
        // Tables are read under the game's own spelling: "data/load/layers.json" becomes
        // "data\load\layers.json".
        std::string gamePath = path.generic_string();
        std::replace(gamePath.begin(), gamePath.end(), '/', '\\');
        if (const Json::Value* value = data.Read(gamePath))
            CheckPaths(data, gamePath, *value, "");
    }
}

} // namespace datacheck
