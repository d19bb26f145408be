#pragma once
#include "engine/System.h"
#include "foundation/Matrix3.h"
#include "platform/GLContext.h"

#include <set>
#include <string>

struct SDL_Window;

// The engine system of rendering: owns the OpenGL context on the game window, loads the graphics
// tables of each game state and draws every frame.
class GraphicsSystem : public System {
public:
    GraphicsSystem() = default;
    ~GraphicsSystem() override;

    // Start-up, right after registration: the context and the renderer's initial state. Any
    // failure is logged and rethrown as "ERROR GraphicsSystem::Init: Unable to initialize correctly.".
    bool Init();
    // The 3.3 forward-compatible context on the game window, its entry points, V-sync on and the
    // initial GL state. Throws std::runtime_error on failure. Returns 0.
    int CreateOpenGLContext();

    // Switching V-sync off also zeroes the swap interval; a driver that refuses the interval
    // (headless ones do) is not an error.
    void EnableVSync(bool enable);
    bool isVSyncEnabled() const { return verticalSync; }

    // While clear, the render pass announces nothing around its drawing; the state loop clears it
    // while a state loads.
    void setRenderEvents(bool enabled) { renderEvents = enabled; }
    bool getRenderEvents() const { return renderEvents; }

    // The sprite layer file, read only while no layer exists. Failures are logged, never thrown.
    void LoadCamerasAndSpriteLayers(const std::string& path);
    // A texture and animation table; with loadingFrames the application runs a loading frame after
    // every resource. Returns the number of textures created, 0 for a skipped file, -1 on failure.
    int LoadAllTextues(const std::string& path, bool loadingFrames);
    // Texture names that leaving the state drops from memory.
    const std::set<std::string>& getUnloadSet() const { return unloadSet; }

    // Maps window pixels (centred, y up) onto the 1280 x 720 virtual screen with 16:9 bars.
    Matrix3 getLetterboxMatrix() const;

    // The render pass: clears the frame, announces it (PreRenderEvent, PostRenderEvent) while the
    // render-events flag is set and swaps the window's buffers.
    void Update(const LogicUpdateEvent& event) override;
    void EndState() override;
    void LeaveState() override;

private:
    void ReleaseContext();

    SDL_Window* window = nullptr;
    platform::GLContextHandle context = nullptr;
    std::set<std::string> unloadSet;
    bool renderEvents = true;
    bool verticalSync = true;
    // The main table is read by whichever state loads first and stays for the whole run.
    static inline bool mainTextureTableLoaded = false;
};
