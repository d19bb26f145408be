#pragma once
// The run's working directory: a mirror of the bundled data/ (links to the real files) whose
// settings have V-sync off, plus what the benchmark generates: scenes of many objects with their
// archetype and game states, the sandbox's cameras alone, and the drawing cases' texture. The game
// itself reads it as it reads the repository root; nothing of the bundled data is changed.
#include <string>
#include <vector>

namespace bench {

struct GeneratedState {
    int objects = 0;
    std::string name;  // "Level20", "Level21", ...: screens, so no standing objects join them
    std::string scene; // path of its scene file, as the data writes it
};

struct RunFolder {
    std::string root; // absolute
    std::vector<GeneratedState> generated;
    // The bundled state whose "Load" section the generated states share, and whose cameras their
    // scenes carry.
    std::string sandboxState = "Level7";
    // A scene of the sandbox's cameras alone, as the data writes its path: the drawing cases'.
    std::string camerasScene = "bench\\scene_cameras.json";
    // The bundled states, in the order of the settings.
    std::vector<std::string> bundledStates;
};

// Builds the folder (a fresh one under $TMPDIR, default /tmp) from the repository's data and makes
// it the working directory. Throws when something cannot be made.
RunFolder MakeRunFolder(const std::string& repositoryRoot, const std::vector<int>& sceneSizes);
void RemoveRunFolder(const RunFolder& folder);

// The bundled settings with V-sync off, the bundled states first, then the generated ones; the
// archetype list adds the generated scenes' archetype. Returns its path as the data writes it.
std::string WriteBenchSettings(const RunFolder& folder, const std::string& initialState);

// The bundled settings with V-sync off, where the game looks for them.
constexpr const char* kGameSettings = "data\\load\\Application.json";

} // namespace bench
