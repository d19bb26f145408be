/*
 * Sits between drawing code and GL and remembers what was last set, so that repeated requests cost
 * no GL call. One shared State holds the program, its uniform locations, blend mode, clear colour,
 * viewport and projection. Init sets the starting state and runs BeginFrame, which restores the
 * defaults and clears the target. Uniforms go to the current program only, so setProgram has to
 * come before them. Changing the cached GL state directly would leave the record wrong and make
 * later calls skip work that is needed.
 */
#include "graphics/Renderer.h"

#include "foundation/Log.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Letterbox.h"
#include "graphics/Program.h"
#include "graphics/RendererState.h"
#include "platform/Window.h"

namespace Renderer {

// Sized by UniformCount: a Uniform added without a name here would leave a null entry at the end.
const char* const kUniformNames[UniformCount] = {"proj_mtx",
                                                 "obj_mtx",
                                                 "obj_color",
                                                 "tex_1",
                                                 "has_texture",
                                                 "anim_mtx",
                                                 "flip_texture",
                                                 "tex_2",
                                                 "mix_value",
                                                 "time",
                                                 "partial_texture_percentages",
                                                 "texture_u",
                                                 "texture_v",
                                                 "use_x",
                                                 "texture_u_start",
                                                 "texture_v_start",
                                                 "use_red"};

// Created on first use, so it is ready whichever caller comes first.
State& state() {
    static State instance;
    return instance;
}

namespace {

void SetGLViewport(int x, int y, int width, int height) {
    // No context yet (or any more): the state is kept all the same.
    if (gl.Viewport)
        gl.Viewport(x, y, width, height);
}

// Does nothing when mode 0 is already recorded.
void ApplyAlphaBlending() {
    State& s = state();
    if (s.blendMode != 0) {
        s.blendMode = 0;
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void UploadProjection() {
    // A negative location means the program has no such uniform, and the upload is skipped.
    const int location = state().locations[ProjMtx];
    if (location >= 0)
        gl.UniformMatrix4fv(location, 1, GL_FALSE, state().projection.data());
}

} // namespace

void ResetState() {
    // The culling switch is a setting rather than GL state, so it outlives the reset.
    const bool culling = state().cullingEnabled;
    state() = State{};
    state().cullingEnabled = culling;
}

void Init() {
    State& s = state();
    // Only recorded, with no GL call: the setClearColor in BeginFrame reaches GL if its colour
    // differs from this one.
    s.clearColor = Color(0, 255, 255, 255);
    // Maps x from -640..640 and y from -360..360 onto GL's -1..1, with the origin in the centre: x
    // = 320 lands at 0.5.
    s.projection = {1.0f / 640.0f, 0, 0, 0, 0, 1.0f / 360.0f, 0, 0, 0, 0, -1.0f, 0, 0, 0, 0, 1.0f};
    UploadProjection();
    if (s.viewport.width != kVirtualWidth || s.viewport.height != kVirtualHeight)
        setViewport(0, 0, kVirtualWidth, kVirtualHeight, true, true);
    ApplyAlphaBlending();
    BeginFrame();
    gl.BlendEquation(GL_FUNC_ADD);
    // Colours add, while alpha takes the larger of source and target: drawing alpha 0.3 over 0.8
    // leaves 0.8. GL_MAX ignores the blend factors, so this holds in all three blend modes.
    gl.BlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    // Textures are bound on unit 1, matching the value setProgram gives Tex1.
    gl.ActiveTexture(GL_TEXTURE1);
}

void BeginFrame() {
    setProgram(GraphicsSystem::getProgram("Simple"));
    state().mesh = nullptr;
    setTexture(nullptr);
    setUniform(ObjMtx, Matrix3{});
    ApplyAlphaBlending();
    setUniform(ObjColor, 1.0f, 1.0f, 1.0f, 1.0f);
    // The target is switched before the clear, so the clear does not land in a render texture left
    // over from earlier drawing.
    setRenderTarget(nullptr);
    setClearColor(state().defaultClearColor);
    ClearTarget();
}

std::uint8_t getBlendMode(unsigned value) {
    // Only the three modes pass; a value such as 256 must not wrap into one of them.
    if (value <= 2)
        return static_cast<std::uint8_t>(value);
    GetLogStream() << "ERROR Renderer::getBlendMode: Invalid BlendMode value. Value is " << value
                   << " and the maximun valid is " << 2 << std::endl;
    return 0;
}

// Mode 0 mixes by source alpha, mode 1 adds the source weighted by its alpha, and mode 2
// multiplies: a source of 0.5 over 0.8 gives 0.4.
void setBlendMode(std::uint8_t mode) {
    State& s = state();
    if (mode > 2)
        GetLogStream() << "ERROR Renderer::setBlendMode: the input blend mode is not valid" << std::endl;
    if (mode == s.blendMode)
        return;
    s.blendMode = mode;
    switch (mode) {
    case 0:
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 1:
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case 2:
        gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    default:
        // Stored, so the next valid mode applies, but the GL blend function stays.
        break;
    }
}

std::uint8_t getCurrentBlendMode() {
    return state().blendMode;
}

void setProgram(const std::shared_ptr<Program>& program) {
    State& s = state();
    if (!program) {
        gl.UseProgram(0);
        s.program.reset();
        s.programObject = nullptr;
        // With every location at -1, later setUniform calls do nothing until a program is set.
        s.locations.fill(-1);
        return;
    }
    // The address alone is not enough: a new program may be allocated where a destroyed one stood,
    // and the expired link tells them apart.
    if (program.get() == s.programObject && !s.program.expired())
        return;
    gl.UseProgram(program->getGLProgram());
    s.program = program;
    s.programObject = program.get();
    // The locations must be replaced before the uploads below, which look them up in the state.
    s.locations = program->getRendererLocations();
    UploadProjection();
    // "has_texture" and "tex_1" belong to each program: a texture bound under the previous one
    // would otherwise draw untextured, or from unit 0, here.
    setUniform(HasTexture, s.textureId != 0 ? 1 : 0);
    setUniform(Tex1, 1);
}

std::shared_ptr<Program> getProgram() {
    return state().program.lock();
}

int getUniformLocation(Uniform uniform) {
    return state().locations[uniform];
}

void setUniform(Uniform uniform, int value) {
    const int location = state().locations[uniform];
    if (location >= 0)
        gl.Uniform1i(location, value);
}

void setUniform(Uniform uniform, float value) {
    const int location = state().locations[uniform];
    if (location >= 0)
        gl.Uniform1f(location, value);
}

void setUniform(Uniform uniform, float x, float y) {
    const int location = state().locations[uniform];
    if (location >= 0)
        gl.Uniform2f(location, x, y);
}

void setUniform(Uniform uniform, float x, float y, float z, float w) {
    const int location = state().locations[uniform];
    if (location >= 0)
        gl.Uniform4f(location, x, y, z, w);
}

void setUniform(Uniform uniform, const Color& color) {
    // Bytes become fractions: 255 gives 1.0 and 51 gives 0.2.
    setUniform(uniform, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

void setUniform(Uniform uniform, const Matrix3& matrix) {
    const int location = state().locations[uniform];
    // GL_TRUE has GL transpose the matrix, because m is stored row by row.
    if (location >= 0)
        gl.UniformMatrix3fv(location, 1, GL_TRUE, matrix.m);
}

void setClearColor(const Color& color) {
    State& s = state();
    if (color == s.clearColor)
        return;
    s.clearColor = color;
    gl.ClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

const Color& getClearColor() {
    return state().clearColor;
}

void ClearTarget() {
    // Clears colour only; a depth buffer attached to the target keeps its contents.
    gl.Clear(GL_COLOR_BUFFER_BIT);
}

Mesh* getCurrentMesh() {
    return state().mesh;
}

void setCurrentMesh(Mesh* mesh) {
    state().mesh = mesh;
}

// Scales a size given in virtual units to the box fitted into the window. Half of kVirtualWidth in
// a box 960 pixels wide gives 480; fractions are cut off.
void GetLetterboxedViewport(int width, int height, int clientWidth, int clientHeight, int out[4]) {
    const Letterbox box = ComputeLetterbox(clientWidth, clientHeight);
    out[0] = static_cast<int>(box.offsetX);
    out[1] = static_cast<int>(box.offsetY);
    out[2] = static_cast<int>(static_cast<float>(width) * box.width / static_cast<float>(kVirtualWidth));
    out[3] = static_cast<int>(static_cast<float>(height) * box.height / static_cast<float>(kVirtualHeight));
}

void setViewport(int x, int y, int width, int height, int unused, bool letterbox, bool force) {
    Viewport& viewport = state().viewport;
    // Only the size is compared, so a new position alone needs force. So does a resized window,
    // since the requested size stays the same while the fitted one changes.
    if (!force && width == viewport.width && height == viewport.height)
        return;
    // Records the size as requested, so getViewport reports virtual units and not the fitted
    // pixels.
    viewport = {x, y, width, height, unused};
    if (!letterbox) {
        SetGLViewport(0, 0, width, height);
        return;
    }
    const platform::WindowSize client = platform::GetClientSize();
    int fitted[4];
    GetLetterboxedViewport(width, height, client.width, client.height, fitted);
    SetGLViewport(fitted[0], fitted[1], fitted[2], fitted[3]);
}

void setViewport(int x, int y, int width, int height, bool letterbox, bool force) {
    setViewport(x, y, width, height, 0, letterbox, force);
}

const Viewport& getViewport() {
    return state().viewport;
}

} // namespace Renderer
