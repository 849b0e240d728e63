#pragma once
// TExMultiColumnDropDown: a drop-down edit whose pop-up is a table, a list
// of items (each a row of texts, one per column) under a header row with a
// caption per column. One column, the lookup column, gives an item's value:
// choosing an item puts its lookup-column text into the edit, and typing
// in the edit completes the text from the lookup-column texts.
//
// The pop-up table is the list grid TExColGrid, a string grid with its own
// keys, mouse, wheel and cell drawing, configured from the picker at every
// opening. The grid's in-place editor of this drop-down kind derives from
// the picker and calls BeginUpdate, EndUpdate, GetItemIndex, the ItemIndex
// setter, Text, Change, KeyDown and KeyPress.
//
// An item without a text at the lookup column counts as an empty text
// everywhere (lookup, completion, search); nothing raises from a keystroke.

#include "platform/Grids.h"
#include "widgets/dropdown/ExLookupDropDown.h"

#include <functional>
#include <memory>
#include <string>

class TExMultiColumnDropDown;

// The list grid of the pop-up.
class TExColGrid : public TStringGrid {
public:
    explicit TExColGrid(TComponent* AOwner = nullptr);
    ~TExColGrid() override;
    std::string ClassName() const override { return "TExColGrid"; }

    // The picker the grid belongs to (may be null).
    TExMultiColumnDropDown* ExDropDown() const { return FExDropDown; }
    void SetExDropDown(TExMultiColumnDropDown* Value) { FExDropDown = Value; }
    TDropDownColumns& Columns() { return *FColumns; }
    void SetColumns(const TDropDownColumns& Value) { FColumns->Assign(&Value); }
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
    TColor HeaderColorTo() const { return FHeaderColorTo; }
    void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { FLineColor = Value; }
    TColor FixedLineColor() const { return FFixedLineColor; }
    void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
    // Not owned.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value) { FImages = Value; }
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value) { FHeaderHeight = Value; }
    TFont& HeaderFont() { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value) { FHeaderFont.Assign(Value); }
    // The width of the lines the grid draws itself; the class library's
    // line width stays 0.
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    // Whether the current row was chosen by a key or a click (not a wheel step).
    bool ConfirmSelection() const { return FConfirmSelection; }
    bool MouseWheelSelection() const { return FMouseWheelSelection; }

    // Content sizing, run by the configuration (only while the grid sits
    // in a pop-up).
    void SizeColumnToContent(int Index);
    void SizeAutoSizeColumns();
    void SizeWordWrapRows();

    std::function<void(TObject* Sender)> OnSelect;
    // Stored only.
    TGetCellPropEvent OnGetCellProp;
    TGetCellTextEvent OnGetCellText;

    virtual void DoSelect();

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
    // A wheel step of the class library's grid, marked as one.
    bool WheelStep(bool Down, TShiftState Shift, TPoint MousePos);
    bool InPopup() const;
    // The column's settings when the grid has a column for ACol.
    const TDropDownColumn* ColumnAt(int ACol) const;

    TExMultiColumnDropDown* FExDropDown = nullptr;
    std::unique_ptr<TDropDownColumns> FColumns;
    TColor FHeaderColor = clWhite;
    TColor FHeaderColorTo = clGray;
    TColor FLineColor = clGray;
    TCustomImageList* FImages = nullptr;
    int FHeaderHeight = 25;
    TFont FHeaderFont;
    TColor FFixedLineColor = clGray;
    int FGridLineWidth = 1;
    int FOldRow = -1;
    bool FMouseWheelSelection = false;
    bool FConfirmSelection = false;
};

class TExMultiColumnDropDown : public TExLookupDropDown {
public:
    explicit TExMultiColumnDropDown(TWinControl* parent);
    ~TExMultiColumnDropDown() override;
    const char* ClassName() const override { return "TExMultiColumnDropDown"; }

    // The base's settings, then from another multi-column picker its
    // lookup, list, header and colour settings, Columns, Items and the
    // item index (without setting the text).
    void Assign(const TControl* Source);

    // The first item whose lookup-column text begins with Value (upper-
    // cased unless CaseSensitive): its text in its own case and its index;
    // false (empty, -1) when none does or there is no list grid.
    bool FindLookup(const std::string& Value, std::string& Found, int& Index) const;
    TExColGrid* ListGrid() const { return FExColGrid; }

    TNotifyEvent OnSelect;
    TDrawCellEvent OnDropDownDrawItem;
    // Stored only.
    TGetCellPropEvent OnDropDownGetItemProp;
    TGetCellTextEvent OnDropDownGetItemText;

    // --- the virtual operations that differ from the base's
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void DoShowDropDown() override;
    void UpdateDropDownControl() override;
    void DoHideDropDown(bool Cancelled) override;
    void DropDownFormDestroyed() override;
    void ControlKeyDown(int& Key, TShiftState Shift) override;
    void ControlKeyUp(int& Key, TShiftState Shift) override;
    void ControlKeyPress(char32_t& Key) override;

protected:
    TStringGrid* ListGridControl() const override { return FExColGrid; }

private:
    friend class TExColGrid;
    // Configures the list grid from the picker.
    void UpdateFromDropDown();
    // An item typed in the list (or -1).
    int LookupKey(char32_t Ch);
    void GridSelectCell(int Row);
    void GridSelect();

    bool FShowing = false;
    TExColGrid* FExColGrid = nullptr;
};
