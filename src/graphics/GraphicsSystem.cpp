/*
 * Brings up the OpenGL context and the graphics resources, draws each frame and takes everything
 * down again. Init comes first; Update then sorts the layers, moves the cameras, renders and
 * swaps, and does nothing while there is no context. LeaveState and EndState drop what belongs to
 * one game state, while the context stays until the destructor or another CreateOpenGLContext. The
 * function table gl is shared by these steps and is usable only from its loading until
 * ReleaseContext.
 */
#include "graphics/GraphicsSystem.h"

#include "foundation/Log.h"
#include "foundation/events/EventDispatcher.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/Camera.h"
#include "graphics/CircularParticleEmitter.h"
#include "graphics/Font.h"
#include "graphics/GL.h"
#include "graphics/Letterbox.h"
#include "graphics/Mesh.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/Program.h"
#include "graphics/RectangularParticleEmitter.h"
#include "graphics/RenderEvents.h"
#include "graphics/RenderTexture.h"
#include "graphics/RenderToTextureLayer.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Renderer.h"
#include "graphics/Shader.h"
#include "graphics/SpriteLayer.h"
#include "graphics/SpriteTextComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "graphics/TileMapRenderingComponent.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "platform/Window.h"

#include <algorithm>
#include <stdexcept>

namespace {

const std::string kMainCamera = "MainCamera";

const char* GLText(GLenum name) {
    // Both the entry point and its answer may be null; the empty text keeps a null pointer out of
    // the log stream.
    const GLubyte* text = gl.GetString ? gl.GetString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool HasVersion33() {
    // GL leaves the outputs untouched on an error, so the zeros make a context that does not know
    // these queries fail the test. Version 3.2 fails; 3.3 and 4.0 pass.
    GLint major = 0;
    GLint minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    return major > 3 || (major == 3 && minor >= 3);
}

} // namespace

GraphicsSystem::~GraphicsSystem() {
    // Every GL object goes while its context is still there; fonts before FreeType.
    ResourceManager& resources = ResourceManager::getInstance();
    resources.Free<Texture>();
    // The table's textures go with the system: a later system must read it again.
    mainTextureTableLoaded = false;
    resources.Free<RenderTexture>();
    resources.Free<Mesh>();
    resources.Free<Program>();
    resources.Free<Shader>();
    resources.Free<Font>();
    Font::ShutdownFontLibrary();
    ReleaseContext();
}

void GraphicsSystem::RegisterCreators() {
    Factory::RegisterCreator<Font>("Font");
    Factory::RegisterCreator<Texture>("Texture");
    Factory::RegisterCreator<Program>("Program");
    Factory::RegisterCreator<Shader>("Shader");
    Factory::RegisterCreator<Camera>("Camera");
    Factory::RegisterCreator<SpriteLayer>("SpriteLayer");
    Factory::RegisterCreator<RenderToTextureLayer>("RenderToTextureLayer");
    Factory::RegisterCreator<RenderableComponent>("RenderableComponent");
    Factory::RegisterCreator<Animation>("Animation");
    Factory::RegisterCreator<AnimationComponent>("AnimationComponent");
    Factory::RegisterCreator<SpriteTextComponent>("SpriteTextComponent");
    Factory::RegisterCreator<TailRenderableComponent>("TailRenderableComponent");
    Factory::RegisterCreator<ParticleEmitter>("ParticleEmitter");
    Factory::RegisterCreator<CircularParticleEmitter>("CircularParticleEmitter");
    Factory::RegisterCreator<RectangularParticleEmitter>("RectangularParticleEmitter");
    Factory::RegisterCreator<ParticleSystemComponent>("ParticleSystemComponent");
    Factory::RegisterCreator<TileMapRenderingComponent>("TileMapRenderingComponent");
}

bool GraphicsSystem::Init() {
    RegisterCreators();
    try {
        // The context comes before the programs and meshes, which need GL functions, and FreeType
        // starts before the font table is read.
        CreateOpenGLContext();
        LoadAllPrograms("data\\load\\shader_programs.json");
        LoadDefaultMeshes();
        Font::InitialiceFontLibrary();
        LoadAllFonts("data\\load\\fonts.json");
        Renderer::Init();
    } catch (const std::exception& error) {
        GetLogStream() << error.what() << std::endl;
        throw std::runtime_error("ERROR GraphicsSystem::Init: Unable to initialize correctly.");
    }
    return true;
}

int GraphicsSystem::CreateOpenGLContext() {
    // The window was created with the game's pixel format (colour, depth, double buffer).
    window = platform::GetWindowHandle();
    if (!window)
        throw std::runtime_error("GraphicsSystem::CreateOpenGLContext: Could not choose a pixel format");

    // SDL makes the versioned context directly: there is no legacy context and no extension
    // entry points to load first.
    GetLogStream() << "Number of wgl functions that failed to load: " << 0 << std::endl;

    ReleaseContext();
    context = platform::CreateGLContext(window, platform::GLContextVersion{});
    if (!context)
        throw std::runtime_error(
            "GraphicsSystem::CreateOpenGLContext: Could not create the OpenGL context: " +
            platform::LastGLError());
    // Made current before the lookup below, because on platforms such as Windows the entry points
    // are resolved for the current context.
    platform::MakeGLContextCurrent(window, context);
    // Nothing the renderer set on an earlier context holds on this one.
    Renderer::ResetState();

    // A missing entry ends the test below before HasVersion33 is reached, which itself calls one
    // of these functions.
    const int missing = LoadGLFunctions(&platform::GetGLProcAddress, &platform::GetGLLibraryExport);
    // The lookup answers for names the driver does not have, so the version is what proves the context.
    if (missing > 0 || !HasVersion33())
        throw std::runtime_error("GraphicsSystem::CreateOpenGLContext: gl functions couldn't be loaded");
    std::ostream& log = GetLogStream();
    log << "Number of gl functions that failed to load: " << missing << std::endl;
    log << "GL Vendor: " << GLText(GL_VENDOR) << std::endl;
    log << "GL Renderer: " << GLText(GL_RENDERER) << std::endl;
    log << "GL Version: " << GLText(GL_VERSION) << std::endl;
    log << "GLSL Version: " << GLText(GL_SHADING_LANGUAGE_VERSION) << std::endl;
    log << std::endl;

    // Set directly: verticalSync starts as true, so EnableVSync(true) would return without
    // touching the interval.
    platform::SetSwapInterval(1);
    verticalSync = true;

    gl.Enable(GL_CULL_FACE);
    gl.DepthFunc(GL_LESS);
    gl.ClearDepth(1.0);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CCW);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Enable(GL_BLEND);
    gl.BlendEquation(GL_FUNC_ADD);
    // A source alpha of 0.25 mixes a quarter of the new colour with three quarters of what is
    // already there.
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return 0;
}

void GraphicsSystem::EnableVSync(bool enable) {
    if (enable == verticalSync)
        return;
    if (!enable)
        GetLogStream() << "GraphicsSystem::EnableVSync: Disabling VSync." << std::endl;
    verticalSync = enable;
    platform::SetSwapInterval(enable ? 1 : 0);
}

Matrix3 GraphicsSystem::getLetterboxMatrix() const {
    const platform::WindowSize client = platform::GetClientSize();
    return ComputeLetterboxMatrix(client.width, client.height);
}

void GraphicsSystem::Update(const LogicUpdateEvent& event) {
    if (!context)
        return;
    if (layerOrderDirty) {
        // std::sort does not keep the order of equal elements, so layers with the same z_order may
        // come out in either order. Changing a z_order does not trigger a new sort by itself.
        std::sort(spriteLayers.begin(), spriteLayers.end(),
                  [](const std::shared_ptr<SpriteLayer>& a, const std::shared_ptr<SpriteLayer>& b) {
                      return a->z_order < b->z_order;
                  });
        layerOrderDirty = false;
    }
    // Also clears the screen.
    Renderer::BeginFrame();
    if (renderEvents) {
        PreRenderEvent pre;
        kesh::EventDispatcher::getInstance().SendEvent(pre);
    }
    // The main camera moves first, so that every layer of the frame sees it in one place.
    const auto main = cameras.find(kMainCamera);
    if (main != cameras.end() && main->second->isActive())
        main->second->Update(event);
    // Skips the main camera, which had its turn above. An Update must not remove its own camera
    // from the map, as that would invalidate the loop's iterator.
    for (const auto& [name, camera] : cameras)
        if (camera->getName() != kMainCamera && camera->isActive())
            camera->Update(event);
    // Later layers draw over earlier ones, hence the ascending sort. No layer may be added during
    // this loop, because a growing vector invalidates its iterators.
    for (const std::shared_ptr<SpriteLayer>& layer : spriteLayers)
        layer->Render(event);
    // The flag is read again, so a change made during the frame already counts here. The event
    // goes out before the swap, so that whatever a listener draws still belongs to this frame.
    if (renderEvents) {
        PostRenderEvent post;
        kesh::EventDispatcher::getInstance().SendEvent(post);
    }
    platform::SwapGLBuffers(window);
    ThrottleFrames();
}

void GraphicsSystem::ThrottleFrames() {
    if (!gl.FenceSync || !gl.ClientWaitSync || !gl.DeleteSync)
        return;
    // After frame 3 this waits on the fence set after frame 2; the first frame has nothing to wait
    // for. The flush bit sends the fence to the GPU, without which the wait might not end before
    // its limit.
    if (lastFrame) {
        // Bounded, so that a driver that never signals cannot hang the game: one second.
        gl.ClientWaitSync(static_cast<GLsync>(lastFrame), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        // Deleted after a timeout too, so at most one fence is kept.
        gl.DeleteSync(static_cast<GLsync>(lastFrame));
    }
    lastFrame = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GraphicsSystem::EndState() {
    cameras.clear();
}

void GraphicsSystem::LeaveState() {
    cameras.clear();
    if (const auto storage = ResourceManager::getInstance().FindStorage<Texture>(false))
        for (const std::string& name : unloadSet)
            storage->resources.erase(name);
    // Cleared even when there is no texture storage, so the next state does not inherit these
    // names.
    unloadSet.clear();
}

void GraphicsSystem::ReleaseContext() {
    if (!context)
        return;
    // The fence is deleted before its context goes and before ClearGLFunctions empties the table.
    // The null lastFrame then keeps ThrottleFrames from waiting on it in a later context.
    if (lastFrame && gl.DeleteSync)
        gl.DeleteSync(static_cast<GLsync>(lastFrame));
    lastFrame = nullptr;
    platform::MakeGLContextCurrent(window, nullptr);
    platform::DeleteGLContext(context);
    context = nullptr;
    ClearGLFunctions();
}
