#include "graphics/RenderToTextureLayer.h"

#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/Program.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"

namespace {

// A blend mode read as unsigned; a negative or non-numeric value is as invalid as 3.
std::uint8_t ReadBlendMode(const Json::Value& value) {
    const unsigned mode = value.isUInt() ? value.asUInt() : (value.isNull() ? 0u : 3u);
    return Renderer::getBlendMode(mode);
}

} // namespace

void RenderToTextureLayer::Load(const Json::Value& record) {
    SpriteLayer::Load(record["SpriteLayer"]);
    texture_transform.Load(record["texture_transform"]);
    render_debug_texture = record["render_debug_texture"].asBool();
    to_texture_blendmode = ReadBlendMode(record["to_texture_blendmode"]);
    to_frame_buffer_blendmode = ReadBlendMode(record["to_frame_buffer_blendmode"]);
    // Supersampled: the quad shows it at two thirds of its size.
    const int width = static_cast<int>(1.5f * texture_transform.scale.x);
    const int height = static_cast<int>(1.5f * texture_transform.scale.y);
    renderTexture =
        GraphicsSystem::MakeRenderTexture(record["render_texture_name"].asString(), width, height);
    const std::string programName =
        record.isMember("program_name") ? record["program_name"].asString() : std::string("Simple");
    program = GraphicsSystem::getProgram(programName);
}

Json::Value RenderToTextureLayer::Save() const {
    Json::Value record(Json::objectValue);
    record["SpriteLayer"] = SpriteLayer::Save();
    record["texture_transform"] = texture_transform.Save();
    record["render_debug_texture"] = render_debug_texture;
    record["to_texture_blendmode"] = static_cast<int>(to_texture_blendmode);
    record["to_frame_buffer_blendmode"] = static_cast<int>(to_frame_buffer_blendmode);
    const std::shared_ptr<RenderTexture> held = renderTexture.lock();
    record["render_texture_name"] = held ? held->GetName() : std::string();
    return record;
}

void RenderToTextureLayer::Render(const LogicUpdateEvent& event) {
    if (!visible)
        return;
    const std::uint8_t blendMode = Renderer::getCurrentBlendMode();
    const std::shared_ptr<RenderTexture> previousTarget = Renderer::getRenderTarget();
    const std::shared_ptr<RenderTexture> target = renderTexture.lock();
    // A texture left cleared and untouched since needs no clear: a full-size pass saved on every
    // frame a layer stays empty (the arrow menu while closed).
    const bool clears = clear_bg;
    if (clears && previousTarget != target && HoldsOnlyItsClear(target))
        clear_bg = false;
    Renderer::setRenderTarget(target);
    Renderer::setBlendMode(to_texture_blendmode);
    // Colours add up; the texture keeps the most opaque alpha drawn into it.
    gl.BlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    drawnLastRender = 0;
    SpriteLayer::Render(event);
    clear_bg = clears;
    const bool untouched = clears && drawnLastRender == 0 && target && target->IsLoaded();
    clearedTarget = untouched ? target : nullptr;
    clearedBinds = untouched ? target->getBindCount() : 0;
    clearedColor = clear_color;
    Renderer::setRenderTarget(previousTarget);
    // A texture cleared to nothing and left empty changes no pixel when blended on with its alpha:
    // the full-screen quad is skipped, the state set as if drawn.
    empty = clear_bg && clear_color.a == 0 && drawnLastRender == 0 && to_frame_buffer_blendmode <= 1;
    DrawTexture();
    empty = false;
    // Before the first frame the renderer holds no mode yet: there is nothing to go back to.
    if (blendMode <= 2)
        Renderer::setBlendMode(blendMode);
}

bool RenderToTextureLayer::HoldsOnlyItsClear(const std::shared_ptr<RenderTexture>& target) const {
    return target && target == clearedTarget.lock() && target->getBindCount() == clearedBinds &&
           clear_color == clearedColor;
}

void RenderToTextureLayer::DrawTexture() {
    Renderer::setBlendMode(to_frame_buffer_blendmode);
    Renderer::setProgram(program.lock());
    Renderer::setUniform(Renderer::ObjMtx, texture_transform.GetMatrix());
    Renderer::setTexture(renderTexture.lock());
    Renderer::setUniform(Renderer::ObjColor, 1.0f, 1.0f, 1.0f, 1.0f);
    Renderer::setUniform(Renderer::FlipTexture, 0);
    PreDrawTexture();
    std::shared_ptr<Mesh> mesh = quad.lock();
    if (!mesh) {
        mesh = GraphicsSystem::getMesh("Quad_flip_Y");
        quad = mesh;
    }
    if (mesh) {
        mesh->Bind();
        if (!empty)
            mesh->Draw();
    }
    PostDrawTexture();
}
