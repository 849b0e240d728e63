#pragma once
// Where a caption label stands beside its control: the grid's combo and
// date-time editors take the first thirteen positions, the drop-down edits
// all fifteen. "lpRighBottom" is spelled so.

#include <cstdint>

enum TLabelPosition : std::uint8_t {
    lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft, lpLeftCenterLeft,
    lpLeftBottomLeft, lpTopCenter, lpBottomCenter, lpRightTop, lpRightCenter, lpRighBottom, lpTopRight,
    lpBottomRight
};
