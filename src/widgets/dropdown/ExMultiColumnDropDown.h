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
#include "widgets/dropdown/DropDownListGrid.h"
#include "widgets/dropdown/ExLookupDropDown.h"

#include <functional>
#include <memory>
#include <string>

class TExMultiColumnDropDown;

// The list grid of the pop-up.
class TExColGrid : public TDropDownListGrid<TStringGrid, TExMultiColumnDropDown> {
public:
    explicit TExColGrid(TComponent* AOwner = nullptr);
    ~TExColGrid() override;
    std::string ClassName() const override { return "TExColGrid"; }

    // Content sizing, run by the configuration (only while the grid sits
    // in a pop-up).
    void SizeColumnToContent(int Index);
    void SizeAutoSizeColumns();
    void SizeWordWrapRows();

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool InPopup() const;
    // The column's settings when the grid has a column for ACol.
    const TDropDownColumn* ColumnAt(int ACol) const;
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
