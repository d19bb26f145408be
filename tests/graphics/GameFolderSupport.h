#pragma once
// The whole game loop on a small data folder: the application runs from the repository root (so
// the shipped shaders load) with a settings file whose "folder" is a folder of the test's home.
#include "app/Application.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/GL.h"
#include "support/LogCapture.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

class GameFolder {
public:
    explicit GameFolder(const std::string& name)
        : path(std::string(std::getenv("HOME")) + "/" + name + "/") {}
    ~GameFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path + name).parent_path());
        std::ofstream(path + name) << text;
    }

    // Each state loads "layers.json", its texture table and the scene "<state>.json"; the first
    // state starts. With vsync the frame limiter holds every frame to 1/60 s.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& statesAndTables,
                       bool vsync) const {
        std::string states;
        for (const auto& [state, table] : statesAndTables)
            states += std::string(states.empty() ? "" : ", ") + "{\"name\": \"" + state +
                      "\", \"Load\": {\"Layers_Cameras_file\": \"layers.json\", \"Textures_file\": [\"" +
                      table + "\"]}, \"Init\": {\"Level_data_file\": \"" + state + ".json\"}}";
        Write("Application.json",
              "{\"folder\": \"" + path +
                  "\", \"window_name\": \"Game\", \"enable_vsync\": " + (vsync ? "true" : "false") +
                  ", \"master_volume\": 0, \"Archetypes_file\": \"archetypes.json\", "
                  "\"full_screen\": false, \"initial_state\": \"" +
                  statesAndTables.front().first + "\", \"GameStates\": [" + states + "]}");
    }

    std::string path;
};

// Plays the part of the game's code on every frame; quits after lastFrame frames of a state.
class FrameWatcher : public kesh::ListenerHandler {
public:
    FrameWatcher() { Subscribe<FrameWatcher, const LogicUpdateEvent>(this, &FrameWatcher::OnFrame); }
    std::function<void(const std::string& state, const LogicUpdateEvent&)> onFrame;
    int lastFrame = 100;
    // What the frames logged, before the frame step hands the buffer to the log file.
    std::string log;

private:
    void OnFrame(const LogicUpdateEvent& event) {
        log += LogText();
        ClearLog();
        Application& application = Application::getInstance();
        onFrame(application.getCurrentStateName(), event);
        if (event.frame > lastFrame)
            application.quit();
    }
};

// Runs states until one asks to quit, at most six.
inline void RunGame(Application& application) {
    for (int states = 0; application.getNextStateId() != Application::kQuit && states < 6; ++states)
        application.RunState();
}

// The centre of the letterboxed picture: the window is 1229 x 720, its GL surface 1280 x 720.
inline std::array<unsigned char, 4> CentrePixel() {
    std::array<unsigned char, 4> pixel{};
    gl.ReadPixels(614, 360, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}
