#pragma once
#include "engine/System.h"
#include "foundation/Matrix3.h"
#include "platform/GLContext.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SDL_Window;
class Animation;
class Camera;
class Font;
class Mesh;
class Program;
class Quad;
class RenderTexture;
class Shader;
class SpriteLayer;
class Texture;

// The engine system of rendering: owns the OpenGL context on the game window, loads the graphics
// tables of each game state and draws every frame. The resources it loads live in the resource
// manager; the getters below find them there by name.
class GraphicsSystem : public System {
public:
    GraphicsSystem() = default;
    // Frees the graphics resources, shuts FreeType down and releases the context.
    ~GraphicsSystem() override;

    // Start-up, right after registration: the creators of the graphics types, the context, the
    // shader table, the built-in meshes, FreeType and the font table, and the renderer's initial
    // state. A failure is logged and rethrown as "ERROR GraphicsSystem::Init: Unable to initialize
    // correctly.".
    bool Init();
    // The 3.3 forward-compatible context on the game window, its entry points, V-sync on and the
    // initial GL state. Throws std::runtime_error on failure. Returns 0.
    int CreateOpenGLContext();

    // The shader and program table; returns the number of programs held afterwards.
    int LoadAllPrograms(const std::string& path);
    void LoadDefaultMeshes();
    // The font table; returns the number of fonts held afterwards, -1 when it cannot be read.
    int LoadAllFonts(const std::string& path);
    // Picks the stage from the file name (".vert" before ".frag") and loads the shader; throws
    // std::runtime_error for a name with neither.
    static void LoadShader(Shader& shader, const std::string& filename);

    // Owner callbacks of the table loaders: into the resource manager, which keeps only loaded ones.
    std::shared_ptr<Shader> AddShader(std::shared_ptr<Shader> shader);
    std::shared_ptr<Program> AddProgram(std::shared_ptr<Program> program);
    std::shared_ptr<Font> AddFont(std::shared_ptr<Font> font);
    std::shared_ptr<Texture> AddTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Animation> AddAnimation(std::shared_ptr<Animation> animation);
    // Names the mesh and stores it.
    static std::shared_ptr<Mesh> AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh);
    // An opaque white quad of that half size, stored under the name.
    static std::shared_ptr<Quad> MakeQuad(const std::string& name, float halfSize);

    // An empty name gives null without a lookup (and without a warning).
    static std::shared_ptr<Mesh> getMesh(const std::string& name);
    static std::shared_ptr<Program> getProgram(const std::string& name);
    static std::shared_ptr<Texture> getTexture(const std::string& name);
    // The resource manager's lookup; a missing name, the empty one included, is warned about.
    static std::shared_ptr<Shader> getShader(const std::string& name);
    static std::shared_ptr<Font> getFont(const std::string& name);
    static std::shared_ptr<Animation> getAnimation(const std::string& name);
    static std::shared_ptr<RenderTexture> getRenderTexture(const std::string& name);
    // Stored under the name when its GL objects could be made; null otherwise.
    static std::shared_ptr<RenderTexture> MakeRenderTexture(const std::string& name, int width, int height);
    // The stored render texture of that name, made when there is none yet; a first use logs no
    // warning for the missing one.
    static std::shared_ptr<RenderTexture> getOrMakeRenderTexture(const std::string& name, int width,
                                                                 int height);

    // Appends the layer (duplicates are warned about, and appended too); the next render pass
    // sorts the layers by z order.
    std::shared_ptr<SpriteLayer> RegisterSpriteLayer(std::shared_ptr<SpriteLayer> layer);
    // The first layer of that name, silently null when there is none.
    std::shared_ptr<SpriteLayer> getSpriteLayer(const std::string& name) const;
    // Null as well when the layer is of another class.
    template <class T> std::shared_ptr<T> getSpriteLayer(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getSpriteLayer(name));
    }
    const std::vector<std::shared_ptr<SpriteLayer>>& getSpriteLayers() const { return spriteLayers; }
    // Enters the camera under its name, replacing (with a warning) an earlier camera of that name;
    // the same camera twice is refused.
    std::shared_ptr<Camera> RegisterCamera(std::shared_ptr<Camera> camera);
    // Only when the table holds this very camera under its name.
    void UnregisterCamera(Camera* camera);
    // Silently null when there is none.
    std::shared_ptr<Camera> getCamera(const std::string& name) const;
    // Null as well when the camera is of another class.
    template <class T> std::shared_ptr<T> getCamera(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getCamera(name));
    }
    const std::map<std::string, std::shared_ptr<Camera>>& getCameras() const { return cameras; }

    // What the application runs between the records of a texture table that asks for loading frames.
    void setLoadingFrame(std::function<void()> frame) { loadingFrame = std::move(frame); }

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

    // The render pass: sorts the layers when one was added, starts the frame from the renderer's
    // reset state, updates "MainCamera" and then the other cameras, draws every layer, announces
    // the frame (PreRenderEvent, PostRenderEvent) while the render-events flag is set and swaps.
    void Update(const LogicUpdateEvent& event) override;
    // Forgets the cameras.
    void EndState() override;
    // Forgets the cameras and drops the textures that the state's tables marked.
    void LeaveState() override;

private:
    void RegisterCreators();
    void ReleaseContext();
    // Waits until the frame before the one just swapped is drawn, so that at most two are ever
    // queued: a renderer nothing paces (software, headless, without V-sync) would otherwise take
    // frames as fast as the loop makes them, far ahead of the one it draws (a fade is timed by the
    // clock, not by frames), and the next texture load would wait for all of them.
    void ThrottleFrames();

    SDL_Window* window = nullptr;
    platform::GLContextHandle context = nullptr;
    // The fence (a GLsync) after the last frame swapped.
    void* lastFrame = nullptr;
    std::map<std::string, std::shared_ptr<Camera>> cameras;
    std::vector<std::shared_ptr<SpriteLayer>> spriteLayers;
    std::set<std::string> unloadSet;
    bool renderEvents = true;
    bool verticalSync = true;
    std::function<void()> loadingFrame;
    // Set by a new layer; the render pass sorts the layers and clears it.
    static inline bool layerOrderDirty = false;
    // The main table is read by whichever state loads first and stays for the whole run.
    static inline bool mainTextureTableLoaded = false;
};
