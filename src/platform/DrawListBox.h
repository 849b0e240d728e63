#pragma once
// A list of text lines drawn by its owner: each visible line is handed to
// OnDrawItem with the canvas and the line's rectangle (the background
// already filled); without a handler the line is drawn as plain text. The
// list shows the lines from TopIndex down; the wheel scrolls it.

#include "platform/Controls.h"

#include <functional>
#include <string>
#include <vector>

class TDrawListBox : public TCustomControl {
public:
    explicit TDrawListBox(TWinControl* parent);
    const char* ClassName() const override { return "TDrawListBox"; }

    int Count() const { return static_cast<int>(lines_.size()); }
    // Line i; raises EListError outside 0..Count-1.
    const std::string& Line(int i) const;
    void Add(const std::string& line);
    void Clear();

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int h);
    int TopIndex() const { return top_; }
    void SetTopIndex(int i);
    // Lines that fit the control's height.
    int VisibleLines() const;
    // Scrolls so that the last line is the bottom one shown.
    void ScrollToEnd();

    // Draws line i into rect on canvas as the list does (for printing and tests).
    void DrawItem(TCanvas& canvas, int i, const TRect& rect);

    std::function<void(TCanvas& Canvas, int Index, const TRect& Rect, const std::string& Line)> OnDrawItem;

protected:
    void Paint() override;
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;

private:
    std::vector<std::string> lines_;
    int itemHeight_ = 16;
    int top_ = 0;
};

// A horizontal bar between controls stacked in its parent: dragging it
// with the left button moves the border between the control it sizes and
// the controls on its other side. The sized control lies above the bar (a
// top-aligned bar) or below it (a bottom-aligned bar); it never gets
// smaller than MinSize pixels, and the client-aligned control on the other
// side (or, without one, the room up to the parent's edge) keeps MinSize.
class TSplitter : public TCustomControl {
public:
    explicit TSplitter(TWinControl* parent);
    const char* ClassName() const override { return "TSplitter"; }
    // The control whose height the bar changes (not owned).
    void SetControl(TControl* control) { control_ = control; }
    // The bar height pixels high on the control's side towards the rest,
    // aligned as the control is (alTop: just below it, alBottom: just
    // above it), sizing it.
    void Attach(TControl* control, int height);
    int MinSize() const { return minSize_; }
    void SetMinSize(int v) { minSize_ = v; }
    // After every move of the bar.
    TNotifyEvent OnMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    TControl* control_ = nullptr;
    int minSize_ = 30;
    bool dragging_ = false;
    int grabY_ = 0;
};
