#pragma once
// TGridTransEdit / TGridTransCombo: the editors of fixed cells (header and
// row-heading cells). With MouseActions.FixedRowsEdit or FixedColsEdit the
// grid places one of them over the fixed cell a press (or double click)
// asks for (TExStringGrid::OpenFixedCellEditor); leaving it stores its text
// straight into the cell once OnCellValidate accepts it (StopEdit). Enter
// typed into either does nothing.
//
// Both are made by the grid on first use on its window and hidden while not
// in use; the window owns them.

#include "platform/Controls.h"

class TExStringGrid;

// What both editors are, on their base control.
template <class TBase> class TGridTransControl : public TBase {
public:
    TGridTransControl(TExStringGrid* grid, TWinControl* parent);
    ~TGridTransControl() override;
    // The fixed cell the editor writes to (real column).
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    void SetCol(int v) { FCol = v; }
    void SetRow(int v) { FRow = v; }
    // Stores the text into the cell after OnCellValidate and hides the
    // editor; false (the editor keeps the focus) when the text is refused.
    bool StopEdit();

protected:
    bool DoKeyDown(int& key, TShiftState shift) override;
    bool DoKeyPress(char32_t& key) override;
    void DoExit() override;
    // A combo's open list (it takes Enter, and the focus for a moment).
    virtual bool ListOpen() const { return false; }

private:
    friend class TFixedCellEditors;
    int FRow = -1;
    int FCol = -1;
    TExStringGrid* FGrid;
};

class TGridTransEdit : public TGridTransControl<TEdit> {
public:
    using TGridTransControl::TGridTransControl;
    const char* ClassName() const override { return "TGridTransEdit"; }
};

class TGridTransCombo : public TGridTransControl<TComboBox> {
public:
    using TGridTransControl::TGridTransControl;
    const char* ClassName() const override { return "TGridTransCombo"; }

protected:
    bool ListOpen() const override { return DroppedDown(); }
};

// The grid's two fixed-cell editors (made on first use); the grid owns this
// record, the grid's window the controls.
class TFixedCellEditors {
public:
    explicit TFixedCellEditors(TExStringGrid* grid) : FGrid(grid) {}
    ~TFixedCellEditors();
    TFixedCellEditors(const TFixedCellEditors&) = delete;
    TFixedCellEditors& operator=(const TFixedCellEditors&) = delete;

    TGridTransEdit* Edit();
    TGridTransCombo* Combo();
    TGridTransEdit* EditIfMade() const { return FEdit; }
    TGridTransCombo* ComboIfMade() const { return FCombo; }
    // A control went with the grid's window.
    void Forget(const TControl* c);
    // A press on the grid while an editor shows: the editor is left first
    // (unless the grid taking the focus for the press just left it and its
    // value was refused); false while the editor stays, and the press is
    // then over.
    bool LeaveForPress();
    // The last leaving was refused and no press has answered it yet.
    bool FRefused = false;

private:
    TExStringGrid* FGrid;
    TGridTransEdit* FEdit = nullptr;
    TGridTransCombo* FCombo = nullptr;
};
