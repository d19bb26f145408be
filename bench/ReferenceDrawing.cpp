/*
 * Draws frames straight through the GL table, to be timed against the engine's. QuadReference
 * builds the program, texture and unit quad once, then hands out a Side whose callbacks save the
 * engine's GL state, draw frames and restore that state. RawQuadsFrame sends one uniform update
 * and draw call per quad; RawInstancedFrame moves the quads on the CPU, uploads them and draws
 * them in one call. Both start from BeginFrame and end with a buffer swap. The engine's context
 * must be current and its viewport set before a reference is constructed, because the constructor
 * reads that viewport and reuses it for its frames.
 */
#include "ReferenceDrawing.h"

#include "graphics/GL.h"
#include "platform/GLContext.h"
#include "platform/Window.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

// The transform already holds size, centre and the scaling to clip space, so the shader does one
// matrix product per corner.
constexpr const char* kQuadVertexShader = R"(#version 330 core
layout(location = 0) in vec2 corner;
layout(location = 1) in vec2 uv;
uniform mat3 transform;
out vec2 texCoord;
void main() {
    vec3 position = transform * vec3(corner, 1.0);
    gl_Position = vec4(position.xy, 0.0, 1.0);
    texCoord = uv;
}
)";

// Turns the corner, scales it by the size, adds the centre and only then converts pixels to clip
// space. With angle 0, size 32 and centre (624, 344), corner (0.5, 0.5) becomes pixel (640, 360),
// and screenScale makes that (1, 1), the top right of the screen.
constexpr const char* kInstancedVertexShader = R"(#version 330 core
layout(location = 0) in vec2 corner;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 placement; // centre x, centre y, size, angle in radians
layout(location = 3) in vec4 colour;
uniform vec2 screenScale;
out vec2 texCoord;
out vec4 instanceTint;
void main() {
    float c = cos(placement.w);
    float s = sin(placement.w);
    vec2 turned = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
    gl_Position = vec4((turned * placement.z + placement.xy) * screenScale, 0.0, 1.0);
    texCoord = uv;
    instanceTint = colour;
}
)";

constexpr const char* kQuadFragmentShader = R"(#version 330 core
in vec2 texCoord;
uniform sampler2D image;
uniform vec4 tint;
out vec4 fragment;
void main() {
    fragment = texture(image, texCoord) * tint;
}
)";

constexpr const char* kInstancedFragmentShader = R"(#version 330 core
in vec2 texCoord;
in vec4 instanceTint;
uniform sampler2D image;
out vec4 fragment;
void main() {
    fragment = texture(image, texCoord) * instanceTint;
}
)";

// A unit quad as a counter-clockwise strip: corner x, y, then u, v.
constexpr float kUnitQuad[] = {-0.5f, -0.5f, 0.0f, 0.0f, 0.5f, -0.5f, 1.0f, 0.0f,
                               -0.5f, 0.5f,  0.0f, 1.0f, 0.5f, 0.5f,  1.0f, 1.0f};
// Floats per instance: placement in 0 to 3, colour in 4 to 7. The attribute offsets in
// RawInstancedFrame's constructor and the writes in Move must keep to this layout.
constexpr int kInstanceFloats = 8;

// Returns a compiled shader that the caller must delete, or throws with the driver's log, cut to
// fit 1024 bytes.
GLuint CompileShader(GLenum kind, const char* source) {
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char text[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof text, nullptr, text);
        gl.DeleteShader(shader);
        throw std::runtime_error(std::string("reference shader: ") + text);
    }
    return shader;
}

// The shaders can be deleted straight after linking: GL keeps an attached shader until its program
// goes. The sampler is set to unit 0, the unit BeginFrame binds the texture on. Leaves no program
// in use, so the caller has to restore the earlier one.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        gl.DeleteProgram(program);
        throw std::runtime_error("reference program did not link");
    }
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "image"), 0);
    gl.UseProgram(0);
    return program;
}

GLuint MakeTexture(const QuadField& field) {
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kQuadPixels, kQuadPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  field.pixels.data());
    // The default minifying filter reads mipmaps. Only level 0 is uploaded, so without this line
    // the texture would be incomplete and would not sample as the disc.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// The unit quad in attributes 0 (corner) and 1 (uv) of a new vertex array, left bound.
void MakeUnitQuad(GLuint* vertexArray, GLuint* vertexBuffer) {
    gl.GenVertexArrays(1, vertexArray);
    gl.BindVertexArray(*vertexArray);
    gl.GenBuffers(1, vertexBuffer);
    // VertexAttribPointer records the buffer bound at the time of the call, so the buffer is bound
    // before the attributes are described. The vertex array then remembers both, and drawing needs
    // only the array.
    gl.BindBuffer(GL_ARRAY_BUFFER, *vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof kUnitQuad, kUnitQuad, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                           reinterpret_cast<const void*>(2 * sizeof(float)));
}

std::array<GLint, 4> CurrentViewport() {
    std::array<GLint, 4> viewport{};
    gl.GetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

void Swap() {
    platform::SwapGLBuffers(platform::GetWindowHandle());
}

} // namespace

// Also selects texture unit 0 and leaves it selected, so that the texture binding read here is the
// one a reference will replace. The active unit is read first, or the engine's own choice would be
// lost.
void GLStateSaver::Save() {
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    gl.GetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    blend = gl.IsEnabled(GL_BLEND);
    gl.GetIntegerv(GL_BLEND_SRC_RGB, &blendSource);
    gl.GetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
    gl.GetIntegerv(GL_VIEWPORT, viewport.data());
}

// Valid only after Save: the initial values would unbind everything and set an empty viewport. The
// texture goes back on unit 0 before the engine's active unit is selected again, since BindTexture
// acts on the active unit.
void GLStateSaver::Restore() const {
    gl.UseProgram(static_cast<GLuint>(program));
    gl.BindVertexArray(static_cast<GLuint>(vertexArray));
    gl.BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    gl.ActiveTexture(static_cast<GLenum>(activeTexture));
    if (blend)
        gl.Enable(GL_BLEND);
    else
        gl.Disable(GL_BLEND);
    gl.BlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDestination));
    gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void RawClearFrame::Frame() {
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Swap();
}

// Keeps a reference to the quads, not a copy, so the QuadField must outlive this object.
QuadReference::QuadReference(const QuadField& quads, const char* vertexShader, const char* fragmentShader)
    : field(quads), viewport(CurrentViewport()) {
    // Linking uses the program and making the texture binds it: the engine's current ones must
    // still be bound afterwards, or its next frame draws with nothing.
    saved.Save();
    program = LinkProgram(vertexShader, fragmentShader);
    texture = MakeTexture(field);
    MakeUnitQuad(&vertexArray, &vertexBuffer);
    saved.Restore();
}

// Needs the context in which the objects were made to be current still.
QuadReference::~QuadReference() {
    gl.DeleteBuffers(1, &vertexBuffer);
    gl.DeleteVertexArrays(1, &vertexArray);
    gl.DeleteTextures(1, &texture);
    gl.DeleteProgram(program);
}

// The callbacks capture this object, so it must outlive the Side. Frame is virtual, so each call
// runs the derived class's loop.
Side QuadReference::AsSide() {
    return Side{[this] { Frame(); }, [this] { saved.Save(); }, [this] { saved.Restore(); }};
}

// Sets all the state again on each frame, so a frame relies on nothing left over from the one
// before. Blending matches the texture's straight alpha.
void QuadReference::BeginFrame() const {
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    gl.UseProgram(program);
    gl.BindVertexArray(vertexArray);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The base constructor has linked the program by the time these locations are looked up.
RawQuadsFrame::RawQuadsFrame(const QuadField& quads)
    : QuadReference(quads, kQuadVertexShader, kQuadFragmentShader),
      transformLocation(gl.GetUniformLocation(program, "transform")),
      tintLocation(gl.GetUniformLocation(program, "tint")) {}

void RawQuadsFrame::Frame() {
    BeginFrame();
    // The screen is 2 units wide in clip space, so a 32-pixel quad gets an x scale of 32 * 2 /
    // 1280 = 0.05, and a centre at x = 624 lands at 0.975.
    const float toClipX = 2.0f / kVirtualWidth;
    const float toClipY = 2.0f / kVirtualHeight;
    // Column-major: scale on the diagonal, the centre in the last column.
    float transform[9] = {
        field.size * toClipX, 0.0f, 0.0f, 0.0f, field.size * toClipY, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < field.count; ++i) {
        const Vector2& centre = field.centres[static_cast<std::size_t>(i)];
        transform[6] = centre.x * toClipX;
        transform[7] = centre.y * toClipY;
        gl.UniformMatrix3fv(transformLocation, 1, GL_FALSE, transform);
        // Alternates alpha between 0.5 for even quads and 1.0 for odd ones, so the tint really
        // changes from call to call.
        gl.Uniform4f(tintLocation, 1.0f, 1.0f, 1.0f, 0.5f + 0.5f * static_cast<float>(i % 2));
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    Swap();
}

// The centres are copied because Move changes them while the shared field stays const. The base
// constructor has already restored the engine's state, so this one needs a save and restore of its
// own.
RawInstancedFrame::RawInstancedFrame(const QuadField& quads)
    : QuadReference(quads, kInstancedVertexShader, kInstancedFragmentShader), centres(quads.centres),
      instances(static_cast<std::size_t>(quads.count) * kInstanceFloats) {
    saved.Save();
    gl.UseProgram(program);
    gl.Uniform2f(gl.GetUniformLocation(program, "screenScale"), 2.0f / kVirtualWidth, 2.0f / kVirtualHeight);
    gl.BindVertexArray(vertexArray);
    gl.GenBuffers(1, &instanceBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Only reserves room, 32 bytes per quad; Frame supplies the contents before each draw.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), nullptr,
                  GL_STREAM_DRAW);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // A divisor of 1 advances the attribute once per quad. Attributes 0 and 1 keep the default of
    // 0 and advance with each corner.
    gl.VertexAttribDivisor(2, 1);
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(4 * sizeof(float)));
    gl.VertexAttribDivisor(3, 1);
    saved.Restore();
}

RawInstancedFrame::~RawInstancedFrame() {
    gl.DeleteBuffers(1, &instanceBuffer);
}

// A centre that leaves the screen reappears at the opposite edge through a change of sign. At 60
// pixels a second and a step of 1/60, x = 640.5 becomes -640.5, and the next step brings it to
// -639.5, inside again. The velocity is left alone. Fills the instance array in the same pass.
void RawInstancedFrame::Move(float dt) {
    const float halfWidth = kVirtualWidth / 2.0f;
    const float halfHeight = kVirtualHeight / 2.0f;
    angle += dt;
    float* out = instances.data();
    for (std::size_t i = 0; i < centres.size(); ++i, out += kInstanceFloats) {
        Vector2& centre = centres[i];
        centre.x += field.velocities[i].x * dt;
        centre.y += field.velocities[i].y * dt;
        if (std::fabs(centre.x) > halfWidth)
            centre.x = -centre.x;
        if (std::fabs(centre.y) > halfHeight)
            centre.y = -centre.y;
        out[0] = centre.x;
        out[1] = centre.y;
        out[2] = field.size;
        out[3] = angle;
        out[4] = 1.0f;
        out[5] = 1.0f;
        out[6] = 1.0f;
        out[7] = 0.75f;
    }
}

void RawInstancedFrame::Frame() {
    // A fixed step, not the measured time, so a slow frame does not change how far the quads move.
    Move(1.0f / 60.0f);
    BeginFrame();
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Replacing the whole store lets the driver supply fresh memory instead of waiting for the
    // previous frame's draw to finish with the old one.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                  instances.data(), GL_STREAM_DRAW);
    gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, field.count);
    Swap();
}

} // namespace bench
