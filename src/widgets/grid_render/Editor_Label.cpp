/*
 * Returns the top-left corner for a caption label at each label position around an edit control,
 * measured from the control's bounds and the label's size.
 */
#include "widgets/grid_render/Editor_Label.h"

TPoint EditLabelPlace(TLabelPosition pos, int L, int T, int W, int H, int lw, int lh, int tw, int m)
{
    const int midTop = T + (H - lh) / 2;
    const int midLeft = L + (W - lw) / 2;
    switch (pos) {
    // Left-side places use the text width tw, not lw, so the text ends m pixels before the
    // control: L=100, tw=40, m=4 gives left 56.
    case lpLeftTop: return {L - tw - m, T};
    case lpLeftCenter: return {L - tw - m, midTop};
    case lpLeftBottom: return {L - tw - m, T + H - lh};
    case lpTopLeft: return {L, T - lh - m};
    case lpBottomLeft: return {L, T + H + m};
    case lpLeftTopLeft: return {L - m, T};
    case lpLeftCenterLeft: return {L - m, midTop};
    case lpLeftBottomLeft: return {L - m, T + H - lh};
    case lpTopCenter: return {midLeft, T - lh - m};
    case lpBottomCenter: return {midLeft, T + H + m};
    case lpRightTop: return {L + W + m, T};
    case lpRightCenter: return {L + W + m, midTop};
    case lpRighBottom: return {L + W + m, T + H - lh};
    // Positions of the drop-down edits only.
    case lpTopRight:
    case lpBottomRight: break;
    }
    // lpTopRight, lpBottomRight and any unlisted value fall back to the control's own corner.
    return {L, T};
}
