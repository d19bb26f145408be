/*
 * Collects marked areas on a coarse grid and returns them as few, larger rectangles. Mark sets
 * each block an area touches, so the result can cover more than was marked, but never reaches
 * outside the grid's area. Rects joins neighbouring blocks in a row into spans, then stacks equal
 * spans of successive rows. The rectangles do not overlap.
 */
#include "graphics/CoverGrid.h"

#include <algorithm>
#include <cmath>

CoverGrid::CoverGrid(const Rect& area_, int block_) : area(area_), block(std::max(block_, 1)) {
    // Rounded up, so a partial block at the edge counts: width 100 with blocks of 32 gives 4
    // columns. A negative size gives none.
    columns = std::max(0, (area.width + block - 1) / block);
    rows = std::max(0, (area.height + block - 1) / block);
    marked.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), false);
}

void CoverGrid::Mark(float x0, float y0, float x1, float y1) {
    const float left = std::max(x0, static_cast<float>(area.x));
    const float right = std::min(x1, static_cast<float>(area.x + area.width));
    const float bottom = std::max(y0, static_cast<float>(area.y));
    const float top = std::min(y1, static_cast<float>(area.y + area.height));
    // Written as a negation so that a NaN coordinate is turned away too, along with empty areas.
    if (!(left < right && bottom < top))
        return;
    const int c0 = static_cast<int>(std::floor((left - area.x) / block));
    // The right edge is exclusive: from x 0 with blocks of 32, an edge at 64 ends in column 1, one
    // at 65 in column 2.
    const int c1 = std::min(columns - 1, static_cast<int>(std::ceil((right - area.x) / block)) - 1);
    const int r0 = static_cast<int>(std::floor((bottom - area.y) / block));
    const int r1 = std::min(rows - 1, static_cast<int>(std::ceil((top - area.y) / block)) - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            marked[static_cast<std::size_t>(r * columns + c)] = true;
}

std::vector<CoverGrid::Rect> CoverGrid::Rects() const {
    struct Span {
        int first;
        int last;
        std::size_t rect;
    };
    std::vector<Rect> rects;
    std::vector<Span> below;
    for (int r = 0; r < rows; ++r) {
        std::vector<Span> here;
        for (int c = 0; c < columns; ++c) {
            if (!marked[static_cast<std::size_t>(r * columns + c)])
                continue;
            int last = c;
            while (last + 1 < columns && marked[static_cast<std::size_t>(r * columns + last + 1)])
                ++last;
            // Only a span with the same first and last column continues a rectangle; any other
            // starts a new one.
            const auto same = std::find_if(below.begin(), below.end(), [&](const Span& span) {
                return span.first == c && span.last == last;
            });
            const int y = area.y + r * block;
            const int height = std::min(block, area.y + area.height - y);
            if (same != below.end()) {
                rects[same->rect].height += height;
                here.push_back(Span{c, last, same->rect});
            } else {
                Rect rect;
                rect.x = area.x + c * block;
                rect.y = y;
                // The last column is cut to the area: at width 100, column 3 alone gives 100 - 96
                // = 4.
                rect.width = std::min((last + 1) * block, area.width) - c * block;
                rect.height = height;
                here.push_back(Span{c, last, rects.size()});
                rects.push_back(rect);
            }
            c = last;
        }
        // Only the row just done is kept, so an empty row ends every rectangle below it.
        below.swap(here);
    }
    return rects;
}
