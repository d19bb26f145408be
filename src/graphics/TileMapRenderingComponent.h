#pragma once
// Draws the tile map of its entity in two passes: the tiles, each visible cell a quad cut from the
// tileset sheet, and the fill, a repeating texture over the whole view shown only where a mask of
// the ground and rail cells lets it through. The mask is rendered each frame into one half-size
// render texture shared by every map. A map whose entity's name holds "back" hands itself to the
// lights layer, which redraws its tiles above the lights.
#include "foundation/Property.h"
#include "graphics/LitTileMap.h"
#include "graphics/RenderableComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class Mesh;
class Program;
class RenderTexture;
class Texture;
class TileMapComponent;

class TileMapRenderingComponent : public RenderableComponent, public ILitTileMap {
public:
    // Cells of one pass, both ends included, already inside the grid; empty when a first is past
    // its last.
    struct CellRange {
        int firstRow = 0;
        int lastRow = -1;
        int firstColumn = 0;
        int lastColumn = -1;
    };

    TileMapRenderingComponent();
    TileMapRenderingComponent(const TileMapRenderingComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // The renderable under "RenderableComponent", "tileset_name", "texture_name", then the shared
    // mask, made on first use.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // The sheet's grid from the animation named by tileset_name, the fill and its program.
    void ReloadResources() override;
    void Initialize() override;
    // The fill pass, then the tiles pass, as switched.
    void Draw(const Matrix3& view) override;

    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;

    // The full-view quad; on the first call a "back" map also hands itself to "LightsLayer".
    std::shared_ptr<Mesh> getQuadMesh();
    std::shared_ptr<RenderTexture> getMaskRenderTexture() const override { return maskRenderTexture.lock(); }
    void setRenderPasses(bool tiles, bool mask) override;

    // The cells under the view of this renderable's layer, clamped to the map's grid.
    static CellRange VisibleCells(const TileMapComponent& map);

    std::shared_ptr<Texture> getMaskedTexture() const { return maskedTexture.lock(); }
    unsigned getTilesetColumns() const { return tilesetColumns; }
    unsigned getTilesetRows() const { return tilesetRows; }
    float getTextureRepeatU() const { return textureRepeatU; }
    float getTextureRepeatV() const { return textureRepeatV; }

    static constexpr const char* kMaskName = "tilemap_mask_render_texture";
    static constexpr int kMaskWidth = 640;
    static constexpr int kMaskHeight = 360;

private:
    void DrawTiles(const Matrix3& view);
    void DrawTileRange(const TileMapComponent& map, const Matrix3& cellToView, const CellRange& range);
    void DrawMasked(const Matrix3& view);
    void RenderMaskTexture(const Matrix3& view);
    void DrawMaskTiles(const TileMapComponent& map, const Matrix3& cellToView, const CellRange& range);
    // The fill's window onto its texture, from the view's corners in cell space.
    bool SetFillUniforms(const TileMapComponent& map);
    void TakeTilesetGrid();
    std::shared_ptr<TileMapComponent> getTileMap() const;

    std::weak_ptr<Texture> maskedTexture;
    std::weak_ptr<Program> maskedProgram;
    std::weak_ptr<Mesh> quadMesh;

public:
    Property<std::string> tileset_name{"tileset_name", std::string()};
    // The fill; hides the base's texture_name, which stays the sheet's.
    Property<std::string> texture_name{"texture_name", std::string()};

private:
    float textureRepeatU = 1.0f;
    float textureRepeatV = 1.0f;
    std::weak_ptr<RenderTexture> maskRenderTexture;

public:
    Property<bool> render_tiles{"render_tiles", true};
    Property<bool> render_mask{"render_mask", true};

private:
    std::uint32_t tilesetColumns = 0;
    std::uint32_t tilesetRows = 0;
};
