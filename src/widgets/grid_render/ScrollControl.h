#pragma once
// The slim scroller: a thin strip along the right (rows) or bottom
// (columns) edge of a grid whose ScrollType is ssMetro, in place of the
// window's scroll bars. It draws nothing but its thumb over the grid's own
// picture (the strip is a transparent child of the grid's window); a press
// beside the thumb pages, a drag of the thumb scrolls.

#include "platform/Controls.h"

class TExStringGrid;

enum TScrollDirection : std::uint8_t { sdVertical, sdHorizontal };

class TScrollControl : public TCustomControl {
public:
    // A child of the grid's window (nullptr: a strip without a grid, which
    // draws nothing and ignores the mouse).
    explicit TScrollControl(TWinControl* AParent);
    const char* ClassName() const override { return "TScrollControl"; }

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) override;
    int ScrollWidth() const { return FScrollWidth; }
    void SetScrollWidth(int Value) { FScrollWidth = Value; }
    TScrollDirection Direction() const { return FDirection; }
    void SetDirection(TScrollDirection Value) { FDirection = Value; }

    // The grid whose window the strip lies on (nullptr when none).
    TExStringGrid* GridOf() const;
    // The strip's length less the fixed columns (rows) at both ends.
    int TrackLength() const;
    // The fixed columns' widths (the fixed rows' heights) before the track.
    int TrackStart() const;
    // The thumb's start and size along the strip (0, 0 without a grid).
    void ThumbRect(int& Start, int& Size) const;
    bool DownOnScroller() const { return FDownOnScroller; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TColor FColor = 0xC0C0C0;
    int FScrollWidth = 4;
    bool FDownOnScroller = false;
    int FDownPos = 0;
    int FDownRow = 0;
    TScrollDirection FDirection = sdVertical;
};
