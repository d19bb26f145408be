// The part of the map a view shows.
#include "graphics/Camera.h"
#include "graphics/TileMapRenderingComponent.h"
#include "objects/Entity.h"
#include "physics/CellMath.h"
#include "physics/TileMapComponent.h"

namespace {

// Near misses of the grid's low edges read as its first cells.
int FirstCell(int cell) {
    return cell >= -999 && cell <= -1 ? 0 : cell;
}

int LastCell(int cell) {
    return cell >= -999 && cell <= -1 ? 1 : cell;
}

} // namespace

void TileMapComponent::GetVisibleCellRange(int& firstRow, int& lastRow, int& firstColumn,
                                           int& lastColumn) const {
    const auto renderer = GetOwnerComponent<TileMapRenderingComponent>();
    const std::shared_ptr<Camera> camera = renderer ? renderer->getCamera() : nullptr;
    const Vector2 topLeft = WorldToCell(TopLeftOfView(camera));
    const Vector2 bottomRight = WorldToCell(BottomRightOfView(camera));
    firstRow = FirstCell(cells::TruncateToInt(bottomRight.y));
    lastRow = LastCell(cells::TruncateToInt(topLeft.y));
    firstColumn = FirstCell(cells::TruncateToInt(topLeft.x));
    lastColumn = LastCell(cells::TruncateToInt(bottomRight.x));
}
