// Line walks through the collision grid, for ray casts. Cells outside the grid are never solid,
// so a walk only visits the steps that lie inside it: a far or endless line costs no more than
// one across the map.
#include "physics/CellMath.h"
#include "physics/TileMapComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// An inclusive range of step numbers. The defaults, 1 to 0, make it empty, so a loop from first to
// last runs zero times.
struct Steps {
    long long first = 1;
    long long last = 0;
    bool empty() const { return first > last; }
};

// The steps i in 1..count at which start + direction * i lies in [0, size).
Steps InGrid(long long start, long long direction, long long count, long long size) {
    Steps steps;
    steps.last = count;
    // Direction is -1, 0 or 1, so a step moves one cell. With start -3, size 10 and count 20,
    // steps 3 to 12 cover cells 0 to 9.
    if (direction > 0) {
        steps.first = std::max(1LL, -start);
        steps.last = std::min(count, size - 1 - start);
    } else if (direction < 0) {
        // Walking down from start 12 with size 10, step 3 is the first inside, at cell 9, and step
        // 12 reaches cell 0.
        steps.first = std::max(1LL, start - size + 1);
        steps.last = std::min(count, start);
    } else if (start < 0 || start >= size) {
        // A fixed coordinate outside the grid rules out the whole walk: first is still 1, so the
        // range becomes empty.
        steps.last = 0;
    }
    return steps;
}

// Intersects the ranges of the two axes; ranges that don't overlap give first above last, which is
// empty.
Steps Both(const Steps& a, const Steps& b) {
    return Steps{std::max(a.first, b.first), std::min(a.last, b.last)};
}

long long Sign(long long value) {
    return (value > 0) - (value < 0);
}

bool IsFinite(const Vector2& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

} // namespace

// Truncates both ends to cells, then steps along the axis that changes faster. Steps count from 1,
// so the starting cell is tested only when both ends share one cell. The hit is written only when
// the result is true, and may be null.
bool TileMapComponent::WalkLine(const Vector2& a, const Vector2& b, Vector2* hit) const {
    if (!IsFinite(a) || !IsFinite(b))
        return false;
    const long long ax = cells::Truncate(a.x);
    const long long ay = cells::Truncate(a.y);
    const long long bx = cells::Truncate(b.x);
    const long long by = cells::Truncate(b.y);
    // A walk going left or down meets the cell from its far side, hence the added cell width or
    // height. Returning true lets callers chain it after IsSolid.
    const auto report = [&](const Vector2& cell, bool left, bool down) {
        if (hit)
            *hit = CellToWorld(cell) + Vector2(left ? cellWidth : 0.0f, down ? cellHeight : 0.0f);
        return true;
    };
    const auto at = [](long long value) { return static_cast<float>(value); };

    // Taking equal columns here also keeps the divisor of the slope below from being zero.
    if (ax == bx) {
        const long long step = Sign(by - ay);
        const bool down = b.y < a.y;
        if (step == 0)
            return IsSolid(ay, ax) && report(Vector2(at(ax), at(ay)), false, down);
        const long long count = std::llabs(by - ay);
        const Steps steps = Both(InGrid(ay, step, count, rows), InGrid(ax, 0, count, columns));
        for (long long i = steps.first; i <= steps.last; ++i)
            if (IsSolid(ay + step * i, ax))
                return report(Vector2(at(ax), at(ay + step * i)), false, down);
        return false;
    }

    const float slope = (b.y - a.y) / (b.x - a.x);
    // Finite ends can still overflow when subtracted, and infinity over infinity is NaN.
    if (std::isnan(slope))
        return false;
    const float steepness = std::fabs(slope);

    // On an exact diagonal both indices move by whole cells, so no rounding error builds up.
    if (steepness == 1.0f) {
        const long long sx = Sign(bx - ax);
        const long long sy = Sign(by - ay);
        const long long count = std::llabs(bx - ax);
        const Steps steps = Both(InGrid(ax, sx, count, columns), InGrid(ay, sy, count, rows));
        for (long long i = steps.first; i <= steps.last; ++i)
            if (IsSolid(ay + sy * i, ax + sx * i))
                return report(Vector2(at(ax + sx * i), at(ay + sy * i)), sx < 0, sy < 0);
        return false;
    }

    if (steepness < 1.0f) {
        // Horizontal walks (slope 0) are this walk with a row that never changes.
        const long long s = Sign(bx - ax);
        const Steps steps = InGrid(ax, s, std::llabs(bx - ax), columns);
        // Change of y per step walked, not per unit of x: from (0, 0) to (-4, 2) the slope is
        // -0.5, s is -1 and change is 0.5.
        const float change = slope * static_cast<float>(s);
        // Starts one step early because the loop adds before it tests. With a.y 1, change 0.5 and
        // first 3, y starts at 2 and is 2.5 at step 3.
        float y = steps.first > 1 ? a.y + change * static_cast<float>(steps.first - 1) : a.y;
        for (long long i = steps.first; i <= steps.last; ++i) {
            y += change;
            if (IsSolid(cells::Truncate(y), ax + s * i))
                return report(Vector2(at(ax + s * i), slope == 0.0f ? at(ay) : y), s < 0, false);
        }
        return false;
    }

    const long long s = Sign(by - ay);
    const Steps steps = InGrid(ay, s, std::llabs(by - ay), rows);
    // Columns crossed per row: a slope of -4 walked downwards gives 0.25. An infinite slope gives
    // 0, which keeps x in place.
    const float change = static_cast<float>(s) / slope;
    float x = steps.first > 1 ? a.x + change * static_cast<float>(steps.first - 1) : a.x;
    for (long long i = steps.first; i <= steps.last; ++i) {
        x += change;
        if (IsSolid(ay + s * i, cells::Truncate(x)))
            return report(Vector2(x, at(ay + s * i)), false, s < 0);
    }
    return false;
}
