/*
 * Implements an owner-drawn list of text lines and a horizontal splitter bar. The list keeps its
 * lines and a top index; Paint fills the background, then calls DrawItem for each line from the
 * top index down until the control's height is used up. DrawItem hands the line to OnDrawItem or
 * draws it as plain text. The splitter follows a left-button drag from MouseDown to MouseUp,
 * resizing its control on each MouseMove within the room the other side allows.
 */
#include "platform/DrawListBox.h"

#include "platform/services/SysUtils.h"

#include <algorithm>

// --- owner-drawn list ---------------------------------------------------------------------

TDrawListBox::TDrawListBox(TWinControl* parent) : TCustomControl(parent)
{
    SetColor(clWindow);
}

const std::string& TDrawListBox::Line(int i) const
{
    if (i < 0 || i >= Count()) RaiseListIndexError(i);
    return lines_[static_cast<std::size_t>(i)];
}

void TDrawListBox::Add(const std::string& line)
{
    lines_.push_back(line);
    Invalidate();
}

void TDrawListBox::Clear()
{
    lines_.clear();
    // Resetting top keeps a later Add from starting beyond the lines, where Paint would draw none
    // of them.
    top_ = 0;
    Invalidate();
}

void TDrawListBox::SetItemHeight(int h)
{
    // Kept at least 1, because VisibleLines divides by it and Paint steps y by it.
    itemHeight_ = std::max(h, 1);
    Invalidate();
}

int TDrawListBox::VisibleLines() const { return std::max(Height() / itemHeight_, 1); }

void TDrawListBox::SetTopIndex(int i)
{
    // With 50 lines and 10 visible, top stays in 0..40, so the last page is full; with fewer lines
    // than fit, top is 0.
    const int top = std::clamp(i, 0, std::max(Count() - VisibleLines(), 0));
    if (top == top_) return;
    top_ = top;
    Invalidate();
}

// Count() is past the upper bound, so the clamp yields Count - VisibleLines.
void TDrawListBox::ScrollToEnd() { SetTopIndex(Count()); }

void TDrawListBox::DrawItem(TCanvas& canvas, int i, const TRect& rect)
{
    const std::string& line = Line(i);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    if (OnDrawItem) {
        OnDrawItem(canvas, i, rect, line);
        return;
    }
    canvas.Font().SetColor(clWindowText);
    canvas.TextRect(rect, rect.Left + 2, rect.Top + 1, line);
}

void TDrawListBox::Paint()
{
    TCanvas& c = Canvas();
    c.Font().Assign(static_cast<const TControl&>(*this).Font());
    c.Brush().SetColor(Color());
    c.FillRect(TRect{0, 0, Width(), Height()});
    for (int i = top_, y = 0; i < Count() && y < Height(); ++i, y += itemHeight_)
        DrawItem(c, i, TRect{0, y, Width(), y + itemHeight_});
}

bool TDrawListBox::MouseWheel(TShiftState, int delta, int, int)
{
    // A delta of 120 scrolls up 3 lines and -120 down 3; integer division makes any |delta| under
    // 40 move nothing.
    SetTopIndex(top_ - delta / 40);
    return true;
}

// --- splitter ------------------------------------------------------------------------------

TSplitter::TSplitter(TWinControl* parent) : TCustomControl(parent)
{
    SetCursor(crVSplit);
    SetHeight(4);
}

void TSplitter::Attach(TControl* control, int height)
{
    SetHeight(height);
    const bool below = control->Align() == TAlign::alBottom;
    // A bottom-aligned control gets the bar just above it, any other just below it.
    SetTop(below ? control->Top() - height : control->Top() + control->Height());
    SetAlign(below ? TAlign::alBottom : TAlign::alTop);
    SetControl(control);
}

void TSplitter::Paint()
{
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(TRect{0, 0, Width(), Height()});
}

void TSplitter::MouseDown(TMouseButton button, TShiftState, int, int y)
{
    if (button != mbLeft || !control_) return;
    dragging_ = true;
    grabY_ = y;
}

void TSplitter::MouseMove(TShiftState, int, int y)
{
    if (!dragging_ || !control_) return;
    // A control below the bar grows as the bar goes up.
    const bool below = control_->Top() >= Top() + Height();
    // For a control below the bar, dragging up (y less than grabY_) grows it.
    const int wanted = control_->Height() + (below ? grabY_ - y : y - grabY_);
    // How much the control may grow: what the client-aligned control on the
    // other side can give, else the room up to the parent's edge.
    int room = 0;
    TControl* other = nullptr;
    if (TWinControl* p = Parent())
        for (int i = 0; i < p->ControlCount(); ++i)
            if (TControl* c = p->Controls(i); c != this && c != control_ && c->Visible() && c->Align() == TAlign::alClient)
                other = c;
    if (other) room = other->Height() - minSize_;
    else if (!Parent()) room = 0;
    else if (below) room = Top() - minSize_;
    else room = Parent()->Height() - (Top() + Height()) - minSize_;
    // With the control at 100, a client control at 200 and minSize 30, room is 170 and h is kept
    // within 30..270. The max keeps clamp's upper bound from falling below its lower one when room
    // is negative.
    const int h = std::clamp(wanted, minSize_, std::max(control_->Height() + room, minSize_));
    if (h == control_->Height()) return;
    control_->SetHeight(h);
    if (Parent()) Parent()->Realign();
    if (OnMoved) OnMoved(this);
}

void TSplitter::MouseUp(TMouseButton, TShiftState, int, int) { dragging_ = false; }
