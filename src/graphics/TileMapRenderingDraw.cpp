// The two passes of the tile-map renderer: the tiles from the sheet, and the fill through the mask.
#include "graphics/Camera.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/Program.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TileMapRenderingComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "physics/TileMapComponent.h"

#include <string>

namespace {

// A cell-sized quad centred on cell (column, row), grown by the factor.
Matrix3 CellMatrix(int row, int column, float scale = 1.0f) {
    Matrix3 cell;
    cell.m[0] = scale;
    cell.m[4] = scale;
    cell.m[2] = static_cast<float>(column) + 0.5f;
    cell.m[5] = static_cast<float>(row) + 0.5f;
    return cell;
}

bool IsMasked(std::uint32_t collision) {
    return collision == TileMapComponent::kSolid || collision == TileMapComponent::kSoft;
}

void SetWrapMode(GLint mode) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

} // namespace

void TileMapRenderingComponent::Draw(const Matrix3& view) {
    if (render_mask.value)
        DrawMasked(view);
    if (render_tiles.value)
        DrawTiles(view);
}

void TileMapRenderingComponent::DrawTiles(const Matrix3& view) {
    const std::shared_ptr<TileMapComponent> map = getTileMap();
    if (!map)
        return;
    DrawTileRange(*map, view * map->getCellToWorldMatrix(), VisibleCells(*map));
}

void TileMapRenderingComponent::DrawTileRange(const TileMapComponent& map, const Matrix3& cellToView,
                                              const CellRange& range) {
    const std::shared_ptr<Mesh> quad = mesh.lock();
    if (!quad)
        return;
    Renderer::setProgram(program.lock());
    Renderer::setTexture(texture.lock());
    Renderer::setBlendMode(blendMode);
    Renderer::setUniform(Renderer::ObjColor, color.value);
    long long uploaded = -1;
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        const std::vector<std::uint32_t>& ids = map.tileIds[static_cast<std::size_t>(r)];
        for (int col = range.firstColumn; col <= range.lastColumn; ++col) {
            const std::uint32_t id = ids[static_cast<std::size_t>(col)];
            if (id == 0 || id == 180)
                continue;
            Renderer::setUniform(Renderer::ObjMtx, cellToView * CellMatrix(r, col));
            if (id != uploaded) {
                Matrix3 cell;
                cell.SetAnimationFrame(id, tilesetRows, tilesetColumns);
                Renderer::setUniform(Renderer::AnimMtx, cell);
                uploaded = id;
            }
            quad->Bind();
            quad->Draw();
        }
    }
}

void TileMapRenderingComponent::RenderMaskTexture(const Matrix3& view) {
    const std::shared_ptr<RenderTexture> mask = maskRenderTexture.lock();
    if (!mask)
        return;
    const Renderer::Viewport screen = Renderer::getViewport();
    Renderer::setRenderTarget(mask);
    Renderer::setViewport(0, 0, mask->getWidth(), mask->getHeight(), false, true);
    Renderer::setClearColor(Color(0, 0, 0, 0));
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (const std::shared_ptr<TileMapComponent> map = getTileMap()) {
        DrawMaskTiles(*map, view * map->getCellToWorldMatrix(), VisibleCells(*map));
        const std::shared_ptr<Texture> fill = maskedTexture.lock();
        if (fill && fill->GetPath().find("Brenlo") != std::string::npos) {
            // The city's tiles also let the fill through, drawn from their own sheet.
            const std::shared_ptr<Texture> sheet = texture.lock();
            texture = GraphicsSystem::getTexture("city_mask_tiles");
            DrawTiles(view);
            texture = sheet;
        }
    }
    Renderer::setRenderTarget(nullptr);
    Renderer::setViewport(screen.x, screen.y, screen.width, screen.height, screen.unused, true, false);
}

void TileMapRenderingComponent::DrawMaskTiles(const TileMapComponent& map, const Matrix3& cellToView,
                                              const CellRange& range) {
    Renderer::setProgram(GraphicsSystem::getProgram("Simple"));
    Renderer::setUniform(Renderer::ObjColor, 1.0f, 0.0f, 0.0f, 1.0f);
    if (Renderer::getCurrentBlendMode() != 0)
        Renderer::setBlendMode(0);
    Renderer::setTexture(nullptr);
    const std::shared_ptr<Mesh> quad = GraphicsSystem::getMesh("Quad");
    if (!quad)
        return;
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        const std::vector<std::uint32_t>& values = map.collisionTiles[static_cast<std::size_t>(r)];
        for (int col = range.firstColumn; col <= range.lastColumn; ++col) {
            if (!IsMasked(values[static_cast<std::size_t>(col)]))
                continue;
            // Grown a little, so that neighbouring cells leave no seam.
            Renderer::setUniform(Renderer::ObjMtx, cellToView * CellMatrix(r, col, 1.1f));
            quad->Bind();
            quad->Draw();
        }
    }
}

void TileMapRenderingComponent::DrawMasked(const Matrix3& view) {
    const std::shared_ptr<Mesh> quad = quadMesh.lock();
    if (!quad)
        return;
    RenderMaskTexture(view);
    const std::shared_ptr<Texture> fill = maskedTexture.lock();
    const std::shared_ptr<Program> masked = maskedProgram.lock();
    const std::shared_ptr<TileMapComponent> map = getTileMap();
    // Without a fill, its program or a map there is nothing to cover the view with.
    if (!fill || !masked || !map)
        return;
    Renderer::setProgram(masked);
    Renderer::setTexture(fill);
    if (const std::shared_ptr<RenderTexture> mask = maskRenderTexture.lock())
        Renderer::setSecondTexture(mask);
    if (!SetFillUniforms(*map))
        return;
    SetWrapMode(GL_REPEAT);
    Matrix3 screen;
    screen.m[0] = 1280.0f;
    screen.m[4] = 720.0f;
    Renderer::setUniform(Renderer::ObjMtx, screen);
    quad->Bind();
    quad->Draw();
    Renderer::setUniform(Renderer::UseRed, 0);
    SetWrapMode(GL_CLAMP_TO_BORDER);
}

bool TileMapRenderingComponent::SetFillUniforms(const TileMapComponent& map) {
    const std::shared_ptr<Texture> fill = maskedTexture.lock();
    const std::shared_ptr<TransformComponent> placement = transformComponent.lock();
    if (!fill || !placement)
        return false;
    const Vector2 size = placement->transform.get().scale;
    const Vector2 texels = fill->getSize();
    // A map or a fill without size has no repeat: dividing by it would spread NaN over the view.
    if (size.x == 0.0f || size.y == 0.0f || texels.x == 0.0f || texels.y == 0.0f)
        return false;
    textureRepeatU = size.x / texels.x;
    textureRepeatV = size.y / texels.y;
    const std::shared_ptr<Camera> camera = getCamera();
    const Vector2 topLeft = map.WorldToCell(TopLeftOfView(camera));
    const Vector2 bottomRight = map.WorldToCell(BottomRightOfView(camera));
    const float cw = map.cellWidth;
    const float ch = map.cellHeight;
    const float uStart = (cw * topLeft.x / size.x) * textureRepeatU;
    const float uEnd = (cw * bottomRight.x - cw * topLeft.x) * textureRepeatU / size.x + uStart;
    const float vEnd = (ch * bottomRight.y / size.y) * textureRepeatV;
    const float vStart = vEnd - (ch * bottomRight.y - ch * topLeft.y) * textureRepeatV / size.y;
    Renderer::setUniform(Renderer::TextureUStart, uStart);
    Renderer::setUniform(Renderer::TextureVStart, vStart);
    Renderer::setUniform(Renderer::TextureU, uEnd);
    Renderer::setUniform(Renderer::TextureV, vEnd);
    Renderer::setUniform(Renderer::UseRed, 1);
    return true;
}
