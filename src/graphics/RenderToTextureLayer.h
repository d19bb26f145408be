#pragma once
// A sprite layer that draws its renderables into a render texture of its own, then draws that
// texture onto the current target as one quad. Each of the two steps has its own blend mode.
#include "foundation/Transform.h"
#include "graphics/SpriteLayer.h"

#include <cstdint>
#include <memory>

class Mesh;
class Program;
class RenderTexture;

class RenderToTextureLayer : public SpriteLayer {
public:
    RenderToTextureLayer() = default;
    ~RenderToTextureLayer() override = default;

    // The layer record under "SpriteLayer"; missing blend modes read 0, a missing "program_name"
    // is "Simple". Makes the render texture at 1.5 times the quad's size.
    void Load(const Json::Value& record) override;
    Json::Value Save() const override;
    // Nothing while hidden; afterwards the renderer's blend mode is the one it had before.
    void Render(const LogicUpdateEvent& event) override;

    std::shared_ptr<RenderTexture> getRenderTexture() const { return renderTexture.lock(); }
    std::shared_ptr<Program> getProgram() const { return program.lock(); }

    bool render_debug_texture = false;
    // Places the texture's quad in view space; its scale also sizes the render texture.
    Transform texture_transform;
    std::uint8_t to_texture_blendmode = 1;
    std::uint8_t to_frame_buffer_blendmode = 2;

protected:
    // Around the quad's draw, with the layer's program and texture bound.
    virtual void PreDrawTexture() {}
    virtual void PostDrawTexture() {}

private:
    void DrawTexture();
    // Whether the texture still holds nothing but the clear colour this layer left in it.
    bool HoldsOnlyItsClear(const std::shared_ptr<RenderTexture>& target) const;

    std::weak_ptr<Program> program;
    std::weak_ptr<RenderTexture> renderTexture;
    std::weak_ptr<Mesh> quad;
    bool empty = false;
    // The texture as this layer left it cleared and empty: its bind count then, and the colour.
    std::weak_ptr<RenderTexture> clearedTarget;
    unsigned clearedBinds = 0;
    Color clearedColor;
};
