/*
 * Loads, saves and edits the settings of a tile-map renderer, resolves the resources they name and
 * limits drawing to cells that exist. Load stores the names, ReloadResources turns them into the
 * sheet's grid, the fill texture and its program, and Initialize fetches the quad that the fill
 * pass needs. Textures, program, mesh and mask are held weakly, so users lock them each time and
 * cope with null.
 */
#include "graphics/TileMapRenderingComponent.h"

#include "engine/Engine.h"
#include "graphics/Animation.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/LightSpriteLayer.h"
#include "graphics/Mesh.h"
#include "graphics/Program.h"
#include "graphics/RenderTexture.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "physics/TileMapComponent.h"

#include <algorithm>

TileMapRenderingComponent::TileMapRenderingComponent() : RenderableComponent("TileMapRenderingComponent") {}

std::shared_ptr<IClonable> TileMapRenderingComponent::Clone() const {
    return CloneOf(*this);
}

void TileMapRenderingComponent::Load(const Json::Value& value) {
    RenderableComponent::Load(value["RenderableComponent"]);
    tileset_name.value = value["tileset_name"].asString();
    texture_name.value = value["texture_name"].asString();
    maskRenderTexture = GraphicsSystem::getOrMakeRenderTexture(kMaskName, kMaskWidth, kMaskHeight);
}

Json::Value TileMapRenderingComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["RenderableComponent"] = RenderableComponent::Save();
    value["tileset_name"] = tileset_name.value;
    value["texture_name"] = texture_name.value;
    return value;
}

void TileMapRenderingComponent::ReloadResources() {
    RenderableComponent::ReloadResources();
    // Depends on tileset_name, so the names have to be loaded before resources are.
    TakeTilesetGrid();
    maskedTexture = GraphicsSystem::getTexture(texture_name.value);
    maskedProgram = GraphicsSystem::getProgram("MaskedTexture");
}

// The tiles pass cuts each tile id's cell out of the sheet by these two counts, so they have to
// follow every change of tileset.
void TileMapRenderingComponent::TakeTilesetGrid() {
    // Without that animation the grid stays as it was.
    if (const std::shared_ptr<Animation> sheet = GraphicsSystem::getAnimation(tileset_name.value)) {
        tilesetColumns = sheet->getCols();
        tilesetRows = sheet->getRows();
    }
}

void TileMapRenderingComponent::Initialize() {
    RenderableComponent::Initialize();
    // The fill pass locks this field directly and draws nothing without it, so it relies on this
    // call.
    quadMesh = getQuadMesh();
}

std::shared_ptr<Mesh> TileMapRenderingComponent::getQuadMesh() {
    // While the quad is alive the call ends here, which keeps the map from being handed to the
    // lights layer again.
    if (const std::shared_ptr<Mesh> held = quadMesh.lock())
        return held;
    const std::shared_ptr<Entity> owner = getOwner();
    // Matches anywhere in the name and by case: "background" counts, "Back" does not.
    if (owner && owner->getName().find("back") != std::string::npos) {
        // Without a graphics system or that layer only the hand-over is skipped; the quad is still
        // returned.
        GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
        if (const auto lights =
                graphics ? graphics->getSpriteLayer<LightSpriteLayer>("LightsLayer") : nullptr)
            lights->SetTileMap(owner->GetComponent<TileMapComponent>());
    }
    return GraphicsSystem::getMesh("Quad");
}

void TileMapRenderingComponent::setRenderPasses(bool tiles, bool mask) {
    render_tiles.value = tiles;
    render_mask.value = mask;
}

std::shared_ptr<TileMapComponent> TileMapRenderingComponent::getTileMap() const {
    return GetOwnerComponent<TileMapComponent>();
}

// The draw loops index the map's rows and columns with these numbers unchecked, so the clamp is
// what keeps them inside the grid. On a map of 20 rows and 30 columns, rows -2 to 25 and columns
// 28 to 40 become rows 0 to 19 and columns 28 to 29.
TileMapRenderingComponent::CellRange TileMapRenderingComponent::VisibleCells(const TileMapComponent& map) {
    CellRange range;
    map.GetVisibleCellRange(range.firstRow, range.lastRow, range.firstColumn, range.lastColumn);
    // Signed, so that a range left open below the grid visits nothing instead of wrapping.
    range.firstRow = std::max(range.firstRow, 0);
    range.firstColumn = std::max(range.firstColumn, 0);
    // The last index is included, hence the minus one; a map of no rows gives -1 and the loops do
    // not run.
    range.lastRow = std::min(range.lastRow, map.rows - 1);
    range.lastColumn = std::min(range.lastColumn, map.columns - 1);
    return range;
}

bool TileMapRenderingComponent::ReadEditable(const Json::Value& object) {
    RenderableComponent::ReadEditable(object);
    if (texture_name.ReadEditable(object))
        maskedTexture = GraphicsSystem::getTexture(texture_name.value);
    // One name serves two lookups: the sheet's texture and the animation that supplies its grid.
    // Both must change together, or tiles would be cut by the old grid.
    if (tileset_name.ReadEditable(object)) {
        SetTexture(GraphicsSystem::getTexture(tileset_name.value));
        // The new sheet comes with its own grid.
        TakeTilesetGrid();
    }
    // The switches need no follow-up, as Draw reads them on each call.
    render_tiles.ReadEditable(object);
    render_mask.ReadEditable(object);
    return false;
}

void TileMapRenderingComponent::WriteEditable(Json::Value& object) const {
    RenderableComponent::WriteEditable(object);
    tileset_name.WriteEditable(object);
    texture_name.WriteEditable(object);
    render_tiles.WriteEditable(object);
    render_mask.WriteEditable(object);
}
