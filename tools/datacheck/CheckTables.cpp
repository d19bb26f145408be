// The resource tables: texture tables with their sheets, and the sound, font and shader tables
// once they exist. Collects the names the other checks look up.
#include "DataCheck.h"

#include "platform/Files.h"

#include <fstream>

namespace datacheck {
namespace {

// Loaded by the first state and kept for the whole run.
const std::string kMainTable = "data\\load\\textures.json";

// Width and height from a PNG's header; nothing for other files.
std::optional<std::pair<unsigned, unsigned>> PngSize(const std::string& gamePath) {
    // A file that does not open, or holds fewer than 24 bytes, fails the read below and so counts
    // as no PNG.
    std::ifstream file;
    platform::OpenFile(file, gamePath, std::ios::in | std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return std::nullopt;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i])
            return std::nullopt;
    // PNG numbers are big-endian: the bytes 0, 0, 2, 0 make 2 * 256 = 512. The casts keep the
    // shift by 24 out of signed int, which a first byte of 0x80 or more would overflow.
    auto word = [&](int at) {
        return (unsigned(header[at]) << 24) | (unsigned(header[at + 1]) << 16) |
               (unsigned(header[at + 2]) << 8) | unsigned(header[at + 3]);
    };
    // The 8 signature bytes, a 4-byte chunk length and the 4-byte chunk type come first, which
    // puts the width at byte 16 and the height at byte 20, the last four bytes read.
    return std::make_pair(word(16), word(20));
}

// [[name, path], ...] pairs into the set; returns name -> path.
std::map<std::string, std::string> ReadPairs(DataSet& data, const std::string& file, const Json::Value& list,
                                             const std::string& key, std::set<std::string>& names) {
    std::map<std::string, std::string> paths;
    // A member the table lacks reads as a null value, so a missing list ends here too, with an
    // empty map.
    if (!list.isArray()) {
        data.Fail(file, key, "missing, or not a list of [name, path] pairs");
        return paths;
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& pair = list[i];
        // Checked before any asString call, so a malformed entry costs one fault and the rest of
        // the list is still read.
        if (!pair.isArray() || pair.size() != 2 || !pair[0].isString() || !pair[1].isString()) {
            data.Fail(file, Index(key, i), "not a [name, path] pair");
            continue;
        }
        const std::string name = pair[0].asString();
        if (paths.count(name))
            data.Fail(file, Index(key, i), "\"" + name + "\" is named twice in this table");
        // After a duplicate the later path wins in the map, while the set holds the name once.
        paths[name] = pair[1].asString();
        names.insert(name);
    }
    return paths;
}

// Checks one sprite sheet record against the texture paths its table can see. It stops at the
// first fault that would make the later sums meaningless, but a wrong frame count or time list
// still lets the picture be checked.
void CheckAnimation(DataSet& data, const std::string& file, const Json::Value& animation,
                    const std::string& key, const std::map<std::string, std::string>& paths) {
    // Zero has to be turned away here: rows and cols are divisors in the sheet test at the end.
    for (const char* number : {"rows", "cols", "frames"})
        if (!animation[number].isUInt() || animation[number].asUInt() == 0) {
            data.Fail(file, Member(key, number), "missing, or not a whole number of at least 1");
            return;
        }
    const unsigned rows = animation["rows"].asUInt();
    const unsigned cols = animation["cols"].asUInt();
    const unsigned frames = animation["frames"].asUInt();
    // The last row may be partly empty: 3 rows by 4 columns take up to 12 frames, so 10 pass and
    // 13 are reported.
    if (frames > rows * cols)
        data.Fail(file, Member(key, "frames"),
                  std::to_string(frames) + " frames do not fit " + std::to_string(rows) + " x " +
                      std::to_string(cols) + " cells");
    // With 6 frames the list holds either 1 time or 6; only the length is tested, not the entries.
    const Json::Value& times = animation["time_array"];
    if (!times.isArray() || (times.size() != 1 && times.size() != frames))
        data.Fail(file, Member(key, "time_array"), "needs one time for all frames or one per frame");
    const std::string texture = animation["texturemap"].asString();
    // An empty sheet keeps each sprite's own texture.
    if (texture.empty())
        return;
    const auto found = paths.find(texture);
    if (found == paths.end()) {
        data.Fail(file, Member(key, "texturemap"),
                  "\"" + texture + "\" is not a texture of this state's tables");
        return;
    }
    if (!Exists(found->second))
        return; // reported with the table that names it
    const auto size = PngSize(found->second);
    if (!size) {
        data.Fail(file, Member(key, "texturemap"), "\"" + found->second + "\" is not a PNG image");
        return;
    }
    // Cells must come out in whole pixels: 512 x 256 with 4 columns and 2 rows gives cells of 128
    // x 128, while a width of 500 with 3 columns leaves 2 pixels over and is reported.
    const auto [width, height] = *size;
    if (width % cols != 0 || height % rows != 0)
        data.Fail(file, key,
                  "the sheet \"" + found->second + "\" is " + std::to_string(width) + " x " +
                      std::to_string(height) + ", not a whole multiple of " + std::to_string(cols) +
                      " columns by " + std::to_string(rows) + " rows");
}

// Records one table's names in the data set, then tests its unload settings and its animations.
// `main` holds the main table's names and paths, and must be complete before the first call.
void CheckTextureTable(DataSet& data, const std::string& path,
                       const std::map<std::string, std::string>& main) {
    const Json::Value* table = data.Read(path);
    if (!table)
        return;
    // The reference stays good while other tables are added, since a std::map does not move its
    // entries. A table that does not parse returned above and gets no entry.
    std::set<std::string>& own = data.names.texturesByTable[path];
    std::map<std::string, std::string> paths =
        ReadPairs(data, path, (*table)["Textures"]["Texture"], "Textures.Texture", own);
    data.names.allTextures.insert(own.begin(), own.end());
    // Leaving a state unloads its marked textures by name: the main table's must stay.
    const bool unloadAll = (*table)["UnloadAll"].asBool();
    const Json::Value& pairs = (*table)["Textures"]["Texture"];
    const Json::Value& unload = (*table)["UnloadTextures"];
    // The main table is taken first: in the next branch each of its own names would be found in
    // `main` and reported one by one.
    if (unloadAll && path == kMainTable) {
        data.Fail(path, "UnloadAll", "must be false: the main table's textures stay for the whole run");
    } else if (unloadAll) {
        // Everything this table lists gets unloaded, so sharing a single name with the main table
        // is enough for a fault.
        for (Json::ArrayIndex i = 0; pairs.isArray() && i < pairs.size(); ++i)
            if (main.count(pairs[i][0].asString()))
                data.Fail(path, Index("Textures.Texture", i),
                          "\"" + pairs[i][0].asString() +
                              "\" is a texture of the main table too, which leaving the state would unload");
    } else {
        // Without UnloadAll only the names listed for unloading matter; the table may then share a
        // name with the main table as long as it does not list it here.
        for (Json::ArrayIndex i = 0; unload.isArray() && i < unload.size(); ++i)
            if (main.count(unload[i].asString()))
                data.Fail(path, Index("UnloadTextures", i),
                          "\"" + unload[i].asString() +
                              "\" is a texture of the main table, which stays for the run");
    }
    // A sheet may use the main table's textures, which every state loads.
    paths.insert(main.begin(), main.end());
    const Json::Value& animations = (*table)["Animations"]["Animation"];
    for (Json::ArrayIndex i = 0; i < animations.size() && animations.isArray(); ++i) {
        // Where both tables define a name, `paths` leads to this table's picture, because a map's
        // insert leaves an existing key as it is.
        CheckAnimation(data, path, animations[i], Index("Animations.Animation", i), paths);
        // Collected even when the record has faults, so its name still counts as defined.
        data.names.allAnimations.insert(animations[i]["name"].asString());
    }
}

// A table of {"name", ...} records; nothing when the file does not exist yet.
std::optional<std::set<std::string>> ReadNamedRecords(DataSet& data, const std::string& path,
                                                      const char* group, const char* record) {
    // Unset and empty differ: no file leaves the kind unchecked, while a file that does not parse
    // gives an empty set, its fault already recorded by Read.
    if (!Exists(path))
        return std::nullopt;
    std::set<std::string> names;
    const Json::Value* table = data.Read(path);
    if (!table)
        return names;
    const Json::Value& list = (*table)[group][record];
    const std::string key = std::string(group) + "." + record;
    for (Json::ArrayIndex i = 0; i < list.size() && list.isArray(); ++i) {
        // A record without a name reads as an empty string, which the next test reports.
        const std::string name = list[i]["name"].asString();
        if (name.empty())
            data.Fail(path, Member(Index(key, i), "name"), "missing");
        else if (!names.insert(name).second)
            data.Fail(path, Member(Index(key, i), "name"), "\"" + name + "\" is named twice");
    }
    return names;
}

// Fills the program names and checks that the shaders each program lists are defined in the same
// file.
void CheckPrograms(DataSet& data) {
    const std::string path = "data\\load\\shader_programs.json";
    // Both calls read the same file; the second gets the parsed copy kept by the data set, so a
    // parse fault is not repeated.
    const std::optional<std::set<std::string>> shaders = ReadNamedRecords(data, path, "Shaders", "Shader");
    data.names.programs = ReadNamedRecords(data, path, "Programs", "Program");
    // Read would report a missing file as a fault, so it is asked only when the first call found
    // the file.
    const Json::Value* table = shaders ? data.Read(path) : nullptr;
    if (!table)
        return;
    const Json::Value& programs = (*table)["Programs"]["Program"];
    for (Json::ArrayIndex i = 0; i < programs.size() && programs.isArray(); ++i) {
        const Json::Value& list = programs[i]["shaders"];
        // A fault's key counts both lists from zero, as in "Programs.Program[1].shaders[0]".
        for (Json::ArrayIndex s = 0; s < list.size() && list.isArray(); ++s)
            if (!shaders->count(list[s].asString()))
                data.Fail(path, Index(Member(Index("Programs.Program", i), "shaders"), s),
                          "\"" + list[s].asString() + "\" is not a shader of \"Shaders\"");
    }
}

} // namespace

// Needs the archetypes and the list of texture tables in the data set. It completes that list
// first, then reads the main table, then checks the tables against it, and last fills the sound,
// font and program names.
void CheckTables(DataSet& data) {
    // The loading screen names its own table.
    for (const auto& [name, archetype] : data.archetypes)
        Walk(archetype, "", "", [&](const Json::Value& value, const std::string&, const std::string& member) {
            // Found at whatever depth the archetype holds it, and added before the loop over the
            // tables below so that it is checked with them.
            if (member == "loading_screen_data_file" && value.isString())
                AddOnce(data.textureTables, value.asString());
        });

    // Read ahead of the loop because the other tables are compared with it, wherever it stands in
    // the list. If it is missing or does not parse, the map stays empty and nothing counts as
    // shared.
    std::map<std::string, std::string> main;
    if (const Json::Value* table = Exists(kMainTable) ? data.Read(kMainTable) : nullptr) {
        std::set<std::string> ignored;
        DataSet quiet; // its faults are reported with the table's own check
        main = ReadPairs(quiet, kMainTable, (*table)["Textures"]["Texture"], "", ignored);
    }
    // A listed table that does not exist is passed over here without a fault.
    for (const std::string& path : data.textureTables)
        if (Exists(path))
            CheckTextureTable(data, path, main);

    const std::string sounds = "data\\load\\sounds.json";
    if (Exists(sounds)) {
        // Set before the read, so sounds count as a known kind even when the file does not parse.
        data.names.sounds.emplace();
        if (const Json::Value* table = data.Read(sounds))
            ReadPairs(data, sounds, (*table)["Sounds"], "Sounds", *data.names.sounds);
    }
    data.names.fonts = ReadNamedRecords(data, "data\\load\\fonts.json", "Fonts", "Font");
    CheckPrograms(data);
}

} // namespace datacheck
