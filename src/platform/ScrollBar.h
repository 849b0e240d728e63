#pragma once
// The scroll bar control and a scroll bar's picture.
//
// TScrollBar is a bar over Min..Max whose thumb stands for PageSize units.
// What the user does with it (an arrow, a page area, the thumb dragged or
// let go) reaches OnScroll with the scroll code and the position the bar
// would take; the handler may change that position, and the bar stands
// where the handler leaves it (kept within Min..Max - PageSize + 1); when
// that moved it, OnChange follows. Changes made by the program fire
// nothing.

#include "platform/Controls.h"

#include <functional>

// The scroll codes of the window system's scroll messages.
enum TScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

enum class TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TWinControl {
public:
    TScrollBar(TWinControl* parent, TScrollBarKind kind);
    ~TScrollBar() override;
    const char* ClassName() const override { return "TScrollBar"; }

    TScrollBarKind Kind() const { return FKind; }
    int Min() const;
    int Max() const;
    int PageSize() const;
    int Position() const;
    // Sets the range, the page and the position at once.
    void SetParams(int Position, int Min, int Max, int PageSize);
    void SetPosition(int Value);

    std::function<void(TControl* Sender, TScrollCode ScrollCode, int& ScrollPos)> OnScroll;
    TNotifyEvent OnChange;

private:
    TScrollBarKind FKind;
    bool FSetting = false;
};

// Draws a scroll bar with its arrows and its thumb into R, as the window
// system draws one, at Position within Min..Max with a thumb of PageSize.
void PaintScrollBar(TCanvas& Canvas, const TRect& R, TScrollBarKind Kind, int Min, int Max, int PageSize,
                    int Position);
