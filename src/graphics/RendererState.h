#pragma once
// What the renderer set last, shared by the files that make up the renderer. One instance for the
// program; a new context starts it again.
#include "foundation/Color.h"
#include "graphics/Renderer.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Renderer {

struct State {
    std::weak_ptr<Program> program;
    // Identity of the current program, compared before anything is locked.
    const Program* programObject = nullptr;
    UniformLocations locations = [] {
        UniformLocations none;
        none.fill(-1);
        return none;
    }();
    std::weak_ptr<Texture> texture;
    const Texture* textureObject = nullptr;
    // The GL texture bound on unit 1, whoever bound it.
    unsigned textureId = 0;
    std::weak_ptr<RenderTexture> target;
    const RenderTexture* targetObject = nullptr;
    Mesh* mesh = nullptr;
    // None of the valid modes, so that the first request applies.
    std::uint8_t blendMode = 3;
    bool cullingEnabled = true;
    Viewport viewport;
    Color clearColor{0, 0, 0, 255};
    Color defaultClearColor{0, 0, 0, 255};
    std::array<float, 16> projection{};
};

State& state();

} // namespace Renderer
