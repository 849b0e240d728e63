#pragma once
// TCustomExGridDropDown: a drop-down edit whose pop-up holds a whole grid of
// the grid component, the list grid TExColGrid (a TExStringGrid). Its rows
// come from the drop-down's Items (UseItems, the default), copied into the
// list grid at every opening, or from rows the application puts into the
// list grid itself (UseItems false). The lookup column gives the value:
// choosing a row puts its lookup-column text into the edit.
//
// Typing completes the text from the items (as the multi-column picker
// does) and, by LookupMethod, looks the typed entry up: lmLookup finds the
// first item or row whose lookup text starts with it, lmNarrowDown narrows
// the list to the rows whose lookup text contains it (literally, letters
// without case), lmNone does nothing more. The list sorts by a header
// click (the chosen item stays chosen), filters, shows a search footer,
// bands and hover rows, and edits its cells with GridEditable; the list
// grid's events reach the application as the drop-down's OnGrid... events.
//
// The grid's in-place editor of the kind edExGridDropDown derives from this
// class. Rows of the list are mapped to items through the list grid's
// FixedRows; an item without a text at the lookup column reads as empty.

#include "widgets/ExStringGrid.h"
#include "widgets/GridSettings.h"
#include "widgets/dropdown/DropDownListGrid.h"
#include "widgets/dropdown/ExLookupDropDown.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TCustomExGridDropDown;

enum TLookupMethod : std::uint8_t { lmLookup, lmNarrowDown, lmNone };
enum TDropDownStyle : std::uint8_t { dsDropDown, dsDropDownList };
enum TGridSorting : std::uint8_t { gsNone, gsSingleColumn, gsMultiColumn };

namespace ExCustomGridDropDown {

// The list grid of the grid drop-down's pop-up. It paints with the grid's
// own painter in the component style it is given; its header and line
// colours, header font, images and GridLineWidth are stored values.
class TExColGrid : public TDropDownListGrid<TExStringGrid, TCustomExGridDropDown> {
public:
    explicit TExColGrid(TComponent* AOwner = nullptr);
    ~TExColGrid() override;
    std::string ClassName() const override { return "TExColGrid"; }

    // Stored only.
    TDrawCellEvent OnDrawCell;

protected:
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyDownMessage(int& Key, TShiftState Shift) override;
    void CharMessage(TKeyChar& Key) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
};

} // namespace ExCustomGridDropDown

class TCustomExGridDropDown : public TExLookupDropDown {
public:
    using TExColGrid = ExCustomGridDropDown::TExColGrid;

    explicit TCustomExGridDropDown(TWinControl* parent);
    ~TCustomExGridDropDown() override;
    const char* ClassName() const override { return "TCustomExGridDropDown"; }

    // The list grid in the pop-up (nullptr when there is none).
    TExStringGrid* GetGrid() const { return FExColGrid; }
    TExColGrid* ListGrid() const { return FExColGrid; }

    // --- items and rows
    // Items with UseItems, else the list grid's rows below its fixed rows.
    int ItemCount() const override;
    // The item a list row shows (its row number without an item mapping).
    int ItemOfRow(int Row) const;
    // The first list row showing Item; ItemIndex when there is none.
    int RowOfItem(int Item) const;
    // With UseItems as the multi-column picker's; without, Value is a list
    // row below the fixed rows (values at or beyond the count are ignored).
    void SetItemIndex(int Value) override;
    // The first item (UseItems) or list row whose lookup text begins with
    // Value (letters without case unless CaseSensitive): its text in its own
    // case and its index (item or grid row); false (empty, -1) when none.
    bool FindLookup(const std::string& Value, std::string& Found, int& Index) const;
    // The list grid's rows from Items.
    void FillFromItems();

    // --- settings
    TLookupMethod LookupMethod() const { return FLookupMethod; }
    void SetLookupMethod(TLookupMethod Value) { FLookupMethod = Value; }
    bool UseItems() const { return FUseItems; }
    void SetUseItems(bool Value) { FUseItems = Value; }
    bool ColumnMoving() const { return FColumnMoving; }
    void SetColumnMoving(bool Value) { FColumnMoving = Value; }
    bool RowMoving() const { return FRowMoving; }
    void SetRowMoving(bool Value) { FRowMoving = Value; }
    bool RowSizing() const { return FRowSizing; }
    void SetRowSizing(bool Value) { FRowSizing = Value; }
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value) { FRowSelect = Value; }
    // Also the editor: only dsDropDown takes typed text.
    TDropDownStyle Style() const { return FStyle; }
    void SetStyle(TDropDownStyle Value);
    bool HoverRow() const { return FHoverRow; }
    void SetHoverRow(bool Value) { FHoverRow = Value; }
    TColor HoverRowColor() const { return FHoverRowColor; }
    void SetHoverRowColor(TColor Value) { FHoverRowColor = Value; }
    TColor HoverRowColorTo() const { return FHoverRowColorTo; }
    void SetHoverRowColorTo(TColor Value) { FHoverRowColorTo = Value; }
    TGridSorting Sorting() const { return FSorting; }
    void SetSorting(TGridSorting Value) { FSorting = Value; }
    bool GridEditable() const { return FGridEditable; }
    void SetGridEditable(bool Value) { FGridEditable = Value; }
    // Not owned; also the list grid's grid images. A list destroyed
    // elsewhere is let go by both.
    TCustomImageList* GridImages() const { return FGridImages; }
    void SetGridImages(TCustomImageList* Value);
    bool AutoShowDropDown() const { return FAutoShowDropDown; }
    void SetAutoShowDropDown(bool Value) { FAutoShowDropDown = Value; }
    bool AutoSizeColumns() const { return FAutoSizeColumns; }
    void SetAutoSizeColumns(bool Value) { FAutoSizeColumns = Value; }
    TSearchFooter& SearchFooter() { return *FSearchFooter; }
    void SetSearchFooter(const TSearchFooter& Value) { FSearchFooter->Assign(&Value); }
    TBands& Bands() { return *FBands; }
    void SetBands(const TBands& Value) { FBands->Assign(&Value); }
    TNavigation& Navigation() { return *FNavigation; }
    void SetNavigation(const TNavigation& Value) { FNavigation->Assign(&Value); }
    TMouseActions& MouseActions() { return *FMouseActions; }
    void SetMouseActions(const TMouseActions& Value) { FMouseActions->Assign(&Value); }

    // --- the virtual operations that differ from the base's
    std::uint32_t GetVersionNr() const override;
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void DoShowDropDown() override;
    void DoHideDropDown(bool Cancelled) override;
    void DropDownFormDestroyed() override;
    void ControlKeyDown(int& Key, TShiftState Shift) override;
    void ControlKeyUp(int& Key, TShiftState Shift) override;
    void ControlKeyPress(char32_t& Key) override;
    void SetComponentStyle(TNUVStyle AStyle) override;

    void KeyDown(int& Key, TShiftState Shift) override;

    // --- events
    TNotifyEvent OnSelect;
    // Keys typed in the open list (Sender: the drop-down).
    std::function<void(TControl* Sender, int& Key, TShiftState Shift)> OnGridKeyDown;
    std::function<void(TControl* Sender, int& Key, TShiftState Shift)> OnGridKeyUp;
    std::function<void(TControl* Sender, TKeyChar& Key)> OnGridKeyPress;
    // The list grid's events, fired with the grid's arguments.
    decltype(TExStringGrid::OnAnchorClick) OnGridAnchorClick;
    decltype(TExStringGrid::OnAnchorEnter) OnGridAnchorEnter;
    decltype(TExStringGrid::OnAnchorExit) OnGridAnchorExit;
    decltype(TExStringGrid::OnAnchorHint) OnGridAnchorHint;
    decltype(TExStringGrid::OnButtonClick) OnGridButtonClick;
    decltype(TExStringGrid::OnCanSort) OnGridCanSort;
    decltype(TExStringGrid::OnClickSort) OnGridClickSort;
    decltype(TExStringGrid::OnCustomCompare) OnGridCustomCompare;
    decltype(TExStringGrid::OnRawCompare) OnGridRawCompare;
    decltype(TExStringGrid::OnColumnSize) OnGridColumnSize;
    decltype(TExStringGrid::OnColumnSizing) OnGridColumnSizing;
    decltype(TExStringGrid::OnEndColumnSize) OnGridEndColumnSize;
    decltype(TExStringGrid::OnRowSize) OnGridRowSize;
    decltype(TExStringGrid::OnRowSizing) OnGridRowSizing;
    decltype(TExStringGrid::OnEndRowSize) OnGridEndRowSize;
    decltype(TExStringGrid::OnRowMove) OnGridRowMove;
    decltype(TExStringGrid::OnRowMoving) OnGridRowMoving;
    decltype(TExStringGrid::OnRowMoved) OnGridRowMoved;
    decltype(TExStringGrid::OnColumnMove) OnGridColumnMove;
    decltype(TExStringGrid::OnColumnMoving) OnGridColumnMoving;
    decltype(TExStringGrid::OnColumnMoved) OnGridColumnMoved;
    decltype(TExStringGrid::OnCustomCellDraw) OnGridCustomCellDraw;
    decltype(TExStringGrid::OnCustomCellBkgDraw) OnGridCustomCellBkgDraw;
    decltype(TExStringGrid::OnCellBalloon) OnGridCellBalloon;
    decltype(TExStringGrid::OnGetAlignment) OnGridGetAlignment;
    decltype(TExStringGrid::OnGetCellColor) OnGridGetCellColor;
    decltype(TExStringGrid::OnGetCellGradient) OnGridGetCellGradient;
    decltype(TExStringGrid::OnGetFloatFormat) OnGridGetFloatFormat;
    decltype(TExStringGrid::OnGetEditorType) OnGridGetEditorType;
    decltype(TExStringGrid::OnGetEditorProp) OnGridGetEditorProp;
    decltype(TExStringGrid::OnCanEditCell) OnGridCanEditCell;
    decltype(TExStringGrid::OnEllipsClick) OnGridEllipsClick;
    decltype(TExStringGrid::OnGetDisplText) OnGridGetDiplText;
    decltype(TExStringGrid::OnGetFormat) OnGridGetFormat;
    decltype(TExStringGrid::OnGridHint) OnGridHint;
    decltype(TExStringGrid::OnMouseMove) OnGridMouseMove;
    decltype(TExStringGrid::OnMouseDown) OnGridMouseDown;
    decltype(TExStringGrid::OnMouseUp) OnGridMouseUp;
    decltype(TExStringGrid::OnRightClickCell) OnGridRightClickCell;
    decltype(TExStringGrid::OnScrollHint) OnGridScrollHint;
    decltype(TExStringGrid::OnTopLeftChanged) OnGridTopLeftChanged;
    decltype(TExStringGrid::OnSearchEditChange) OnGridSearchEditChange;
    decltype(TExStringGrid::OnSpinClick) OnGridSpinClick;
    decltype(TExStringGrid::OnAutoAddRow) OnGridAutoAddRow;
    decltype(TExStringGrid::OnAutoInsertRow) OnGridInsertRow;
    decltype(TExStringGrid::OnAutoInsertCol) OnGridInsertCol;
    decltype(TExStringGrid::OnAutoDeleteRow) OnGridDeleteRow;
    decltype(TExStringGrid::OnCanAddRow) OnGridCanAddRow;
    decltype(TExStringGrid::OnCanInsertRow) OnGridCanInsertRow;
    decltype(TExStringGrid::OnCanDeleteRow) OnGridCanDeleteRow;
    decltype(TExStringGrid::OnCheckBoxClick) OnGridCheckBoxClick;

protected:
    void ComponentRemoved(TComponent* AComponent) override;
    TStringGrid* ListGridControl() const override { return FExColGrid; }
    int ListHeightMargin() const override { return 6; }
    bool HomeEndSelect(TShiftState Shift) const override
    {
        return !Shift.Contains(ssShift) && FStyle == dsDropDownList;
    }
    void KeyUp(int& Key, TShiftState Shift) override;
    bool DoKeyDown(int& Key, TShiftState Shift) override;
    bool DoKeyPress(char32_t& Key) override;
    void DoEnter() override;

private:
    friend class ExCustomGridDropDown::TExColGrid;
    // Configures the list grid from the drop-down.
    void UpdateFromDropDown();
    // Wires the list grid's events to the drop-down, and takes them off.
    void WireGridEvents();
    void UnwireGridEvents();
    // Runs Step(grid event, drop-down event, blocks) for every event the
    // list grid forwards as it stands.
    template <class F>
    void EachForwarder(TExColGrid& g, F Step);
    // A row or item typed for (or -1).
    int LookupKey(char32_t Ch);
    // The list grid's cell text, empty outside the grid.
    std::string ListCell(int ACol, int ARow) const;
    void GridSelectCell(int Row);
    void GridSelect();
    // Whether the list grid edits a cell now.
    bool ListEditing() const;
    // The list grid's row as an item (UseItems) or a row below the fixed rows.
    int ItemOfListRow(int Row) const;

    TLookupMethod FLookupMethod = lmLookup;
    bool FColumnMoving = false;
    bool FUseItems = true;
    TExColGrid* FExColGrid = nullptr;
    int FSelRow = 0;
    bool FRowSelect = true;
    std::unique_ptr<TSearchFooter> FSearchFooter;
    std::unique_ptr<TBands> FBands;
    std::unique_ptr<TNavigation> FNavigation;
    std::unique_ptr<TMouseActions> FMouseActions;
    int FTempItemIndex = -1;
    bool FBalloonInit = false;
    TDropDownStyle FStyle = dsDropDown;
    bool FHoverRow = false;
    TColor FHoverRowColor = clInfoBk;
    TColor FHoverRowColorTo = clNone;
    TGridSorting FSorting = gsNone;
    bool FGridEditable = false;
    TCustomImageList* FGridImages = nullptr;
    bool FRowMoving = false;
    bool FRowSizing = false;
    bool FAutoShowDropDown = false;
    bool FAutoSizeColumns = true;
};
