// The two passes of the tile-map renderer: the tiles from the sheet, and the fill through the mask.
#include "graphics/Camera.h"
#include "graphics/CoverGrid.h"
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

#include <algorithm>
#include <cmath>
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

// Whether the city's fill, whose own sheet's tiles also go into the mask.
bool IsCityFill(const std::shared_ptr<Texture>& fill) {
    return fill && fill->GetPath().find("Brenlo") != std::string::npos;
}

// Whether the cell went into the mask: a solid or soft one, or in the city any tile drawn.
bool LetsFillThrough(const TileMapComponent& map, int row, int column, bool city) {
    const std::size_t r = static_cast<std::size_t>(row);
    const std::size_t c = static_cast<std::size_t>(column);
    if (IsMasked(map.collisionTiles[r][c]))
        return true;
    const std::uint32_t id = map.tileIds[r][c];
    return city && id != 0 && id != 180;
}

// Draws the fill quad through scissor boxes around the runs of cells in each row that went into
// the mask, grown as the mask's cells are and by two mask texels for its filtering. Elsewhere the
// mask holds nothing, the fill's alpha is zero and blending leaves the pixel as it was. The boxes
// never overlap (a pixel blended twice would differ), so they draw what the whole quad would.
void DrawThroughRuns(const TileMapComponent& map, const Matrix3& cellToView,
                     const TileMapRenderingComponent::CellRange& range, bool city, Mesh& quad) {
    GLint viewport[4] = {0, 0, 0, 0};
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    CoverGrid grid(CoverGrid::Rect{viewport[0], viewport[1], viewport[2], viewport[3]}, 16);
    // Two texels of the 640 x 360 mask, in the virtual screen's units.
    const float margin = 2.0f * 1280.0f / static_cast<float>(TileMapRenderingComponent::kMaskWidth);
    const float grown = 0.55f;
    // The virtual 1280 x 720 screen spans the viewport.
    const auto toX = [&](float x) { return viewport[0] + (x / 1280.0f + 0.5f) * viewport[2]; };
    const auto toY = [&](float y) { return viewport[1] + (y / 720.0f + 0.5f) * viewport[3]; };
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        for (int col = range.firstColumn; col <= range.lastColumn; ++col) {
            if (!LetsFillThrough(map, r, col, city))
                continue;
            int last = col;
            while (last < range.lastColumn && LetsFillThrough(map, r, last + 1, city))
                ++last;
            const float x0 = static_cast<float>(col) + 0.5f - grown;
            const float x1 = static_cast<float>(last) + 0.5f + grown;
            const float y0 = static_cast<float>(r) + 0.5f - grown;
            const float y1 = static_cast<float>(r) + 0.5f + grown;
            float left = 1e30f;
            float right = -1e30f;
            float bottom = 1e30f;
            float top = -1e30f;
            for (const Vector2& corner :
                 {Vector2(x0, y0), Vector2(x1, y0), Vector2(x1, y1), Vector2(x0, y1)}) {
                const Vector2 at = cellToView * corner;
                left = std::min(left, at.x);
                right = std::max(right, at.x);
                bottom = std::min(bottom, at.y);
                top = std::max(top, at.y);
            }
            grid.Mark(toX(left - margin) - 1.0f, toY(bottom - margin) - 1.0f, toX(right + margin) + 1.0f,
                      toY(top + margin) + 1.0f);
            col = last;
        }
    }
    gl.Enable(GL_SCISSOR_TEST);
    for (const CoverGrid::Rect& box : grid.Rects()) {
        gl.Scissor(box.x, box.y, box.width, box.height);
        quad.Draw();
    }
    gl.Disable(GL_SCISSOR_TEST);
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
    Renderer::ClearTarget();
    if (const std::shared_ptr<TileMapComponent> map = getTileMap()) {
        DrawMaskTiles(*map, view * map->getCellToWorldMatrix(), VisibleCells(*map));
        if (IsCityFill(maskedTexture.lock())) {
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
    // A multiplying blend changes a pixel even at zero alpha: it takes the whole view.
    if (Renderer::getCurrentBlendMode() <= 1)
        DrawThroughRuns(*map, view * map->getCellToWorldMatrix(), VisibleCells(*map), IsCityFill(fill),
                        *quad);
    else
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
