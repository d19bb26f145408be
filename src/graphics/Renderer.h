#pragma once
// The one renderer state, through which drawing code sets the GL program, blend mode, viewport and
// clear colour without redundant calls: every setter compares with what it set last.
#include "foundation/Color.h"
#include "foundation/Matrix3.h"

#include <array>
#include <cstdint>
#include <memory>

class Mesh;
class Program;
class RenderTexture;
class Texture;

namespace Renderer {

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1280;
    int height = 720;
    int unused = 0;
};

// The uniforms the renderer and the drawing code set, in this order; a program keeps their
// locations (-1 for those it does not list), so switching programs looks nothing up.
enum Uniform : int {
    ProjMtx,
    ObjMtx,
    ObjColor,
    Tex1,
    HasTexture,
    AnimMtx,
    FlipTexture,
    Tex2,
    MixValue,
    Time,
    PartialTexturePercentages,
    TextureU,
    TextureV,
    UseX,
    TextureUStart,
    TextureVStart,
    UseRed,
    UniformCount
};
using UniformLocations = std::array<int, UniformCount>;
extern const char* const kUniformNames[UniformCount];

// A new context knows nothing of what was set on an earlier one.
void ResetState();
// Initial state, once the shader table and the meshes are loaded.
void Init();
// Per-frame reset: program "Simple", no texture, identity object matrix, alpha blending, white
// object colour, the default clear colour and a cleared screen.
void BeginFrame();

// 0 alpha blending, 1 additive, 2 multiply. A value read from data: anything above 2 is logged
// and becomes 0.
std::uint8_t getBlendMode(unsigned value);
void setBlendMode(std::uint8_t mode);
std::uint8_t getCurrentBlendMode();

// Null uses no program. A new program gets the projection and the current texture's uniforms.
void setProgram(const std::shared_ptr<Program>& program);
std::shared_ptr<Program> getProgram();
// The location of a renderer uniform in the current program, -1 when it has none.
int getUniformLocation(Uniform uniform);
// Uploads to the current program; a uniform it does not have costs no GL call.
void setUniform(Uniform uniform, int value);
void setUniform(Uniform uniform, float value);
void setUniform(Uniform uniform, float x, float y);
void setUniform(Uniform uniform, float x, float y, float z, float w);
// Each byte as 0..1.
void setUniform(Uniform uniform, const Color& color);
// Row-major, uploaded transposed.
void setUniform(Uniform uniform, const Matrix3& matrix);

// Binds the texture on unit 1 (null unbinds) unless it is the current one.
void setTexture(const std::shared_ptr<Texture>& texture);
std::shared_ptr<Texture> getTexture();
// Binds a GL texture on the active unit and sets "has_texture" and "tex_1", bypassing the record
// of the current texture.
void BindTextureId(unsigned id);
// Something bound another texture on unit 1 behind the renderer's back: the next request binds.
void ForgetTexture();
// Binds on unit 2 and sets "tex_2"; nothing is recorded, so it always binds.
void setSecondTexture(const std::shared_ptr<Texture>& texture);
// Binds the render texture's framebuffer, or the default one for null or an unloaded target,
// with a viewport of the target's size (the letterboxed 1280 x 720 for the default).
void setRenderTarget(const std::shared_ptr<RenderTexture>& target);
std::shared_ptr<RenderTexture> getRenderTarget();

void setClearColor(const Color& color);
const Color& getClearColor();
// Clears the current target's colour to the clear colour. No pass tests depth or stencil, so
// their buffers are left as they are: clearing them too would only double a full-size pass.
void ClearTarget();

// The mesh whose vertex array and buffer are bound; drawing code binds a mesh only when it
// differs from this one and records it here.
Mesh* getCurrentMesh();
void setCurrentMesh(Mesh* mesh);

// Unless forced, nothing happens when width and height equal the last ones. Otherwise they are
// kept (with x and y, which never move the GL viewport) and the GL viewport becomes
// (0, 0, width, height), or with letterbox the fitted part of the window's client area:
// (left bar, top bar, width x fitted width / 1280, height x fitted height / 720).
void setViewport(int x, int y, int width, int height, int unused, bool letterbox, bool force);
void setViewport(int x, int y, int width, int height, bool letterbox, bool force);

const Viewport& getViewport();

// The GL viewport of a width x height part of the virtual screen, letterboxed into a client area.
void GetLetterboxedViewport(int width, int height, int clientWidth, int clientHeight, int out[4]);

} // namespace Renderer
