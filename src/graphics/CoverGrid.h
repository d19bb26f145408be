#pragma once
// A window area cut into square blocks: rectangles mark the blocks they touch, and the marked
// blocks come back as rectangles that never overlap. Drawing a quad once through each of them as
// a scissor box reaches every marked pixel exactly once, as one draw over all of them would.
#include <vector>

class CoverGrid {
public:
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The area (window pixels, y upwards) and the side of a block.
    CoverGrid(const Rect& area, int block);
    // Marks every block the rectangle touches; the part outside the area, and NaN, marks nothing.
    void Mark(float x0, float y0, float x1, float y1);
    // Runs of marked blocks along each row of blocks, a run joined with the one of the same
    // columns in the row below; clipped to the area.
    std::vector<Rect> Rects() const;

private:
    Rect area;
    int block = 1;
    int columns = 0;
    int rows = 0;
    std::vector<bool> marked;
};
