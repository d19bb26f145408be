#pragma once
// Float-to-cell conversions that never see a value no integer holds: a point that is not a
// number, infinite or beyond the integers lies outside every grid.
#include <climits>
#include <cmath>

namespace cells {

// Far beyond any grid, yet with room to add and subtract steps.
inline constexpr long long kFar = 1LL << 40;

// Towards zero; not a number gives -1, values beyond +-kFar give +-kFar.
inline long long Truncate(float value) {
    if (std::isnan(value))
        return -1;
    const double clamped = std::fmax(-static_cast<double>(kFar), std::fmin(static_cast<double>(kFar), value));
    return static_cast<long long>(clamped);
}

// The same, saturated to int: every such value outside int lies outside the grid anyway.
inline int TruncateToInt(float value) {
    const long long cell = Truncate(value);
    if (cell < INT_MIN)
        return INT_MIN;
    if (cell > INT_MAX)
        return INT_MAX;
    return static_cast<int>(cell);
}

} // namespace cells
