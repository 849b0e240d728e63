// The grid drop-down edit's pop-up: the list grid, its configuration from
// the drop-down at every opening, its keys, mouse and wheel, the pop-up
// cycle's steps, the choice of a row, the header-click sort that keeps the
// chosen item and the list grid's events forwarded to the drop-down.

#include "widgets/dropdown/ExCustomGridDropDown.h"

#include "widgets/grid_io/SortSettings.h"
#include "widgets/dropdown/DropDownForm.h"
#include "widgets/GridDragDropSettings.h"

#include "platform/ControlMessages.h"
#include "platform/GridView.h"
#include "platform/KeyCodes.h"

#include <algorithm>

namespace {

// Adds or removes one option by a flag, so a setting that was turned off since the last opening is
// taken out of the grid's options, not just left as it was.
void SetOption(TGridOptions& o, TGridOption Option, bool On)
{
    if (On)
        o += Option;
    else
        o -= Option;
}
} // namespace

namespace ExCustomGridDropDown {

// --- the list grid -----------------------------------------------------------------------

TExColGrid::TExColGrid(TComponent* AOwner) : TDropDownListGrid(AOwner)
{
    // The header row stays when every row is filtered away.
    FixedRowAlways = true;
    // With one fixed header row, list row 1 shows the first data row; the drop-down's row count of
    // items plus one depends on this single fixed row.
    SetFixedRows(1);
    SetFixedCols(0);
    TGridOptions o = Options();
    // Range selection is turned off and row selection on, so a click or key marks one whole row,
    // and that row is the value.
    o -= goRangeSelect;
    o += goHorzLine;
    o += goRowSelect;
    SetOptions(o);
}

TExColGrid::~TExColGrid() = default;

void TExColGrid::KeyDown(int& Key, TShiftState Shift)
{
    // The shared list-grid key handling runs first; when it reports the key as handled, the grid
    // never sees the key.
    if (ListKeyDown(Key, Shift)) return;
    if (Key == VK_RETURN) {
        // Enter chooses the row; the grid does not move on with it.
        int none = 0;
        // The grid's own key handling still runs, but with key 0, so Enter does not move the row
        // before DoSelect reads it.
        TExStringGrid::KeyDown(none, Shift);
        DoSelect();
        return;
    }
    TExStringGrid::KeyDown(Key, Shift);
}

void TExColGrid::KeyDownMessage(int& Key, TShiftState Shift)
{
    // Tab is dropped before the grid's message handling, so it does not move between cells of the
    // list.
    if (Key == VK_TAB) return;
    TExStringGrid::KeyDownMessage(Key, Shift);
}

void TExColGrid::CharMessage(TKeyChar& Key)
{
    // The Enter character is dropped because KeyDown has already chosen the row on VK_RETURN.
    if (Key == 13) return;
    TExStringGrid::CharMessage(Key);
}

void TExColGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The base runs first so the click has already moved the row. Only a left release on a data
    // row chooses: header clicks (which sort) are excluded, and so are check-box cells, whose
    // click only toggles the box.
    TExStringGrid::MouseUp(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft) return;
    const TGridCoord c = LayoutMouseCoord(X, Y);
    if (c.Y < FixedRows() || c.Y >= RowCount()) return;
    if (c.X >= 0 && c.X < ColCount() && HasCheckBox(c.X, c.Y)) return;
    DoSelect();
}

} // namespace ExCustomGridDropDown

// --- the pop-up cycle --------------------------------------------------------------------

void TCustomExGridDropDown::CreateDropDownForm()
{
    TExLookupDropDown::CreateDropDownForm();
    PlaceListGrid(*this, FExColGrid);
    // Home and End move to the first and last row of the list.
    if (FExColGrid) FExColGrid->Navigation().HomeEndKey = heFirstLastRow;
}

void TCustomExGridDropDown::DropDownFormDestroyed()
{
    // The grid lived on the destroyed form. Clearing the pointer first makes every later
    // FExColGrid check see nullptr.
    FExColGrid = nullptr;
    TExLookupDropDown::DropDownFormDestroyed();
}

void TCustomExGridDropDown::UpdateFromDropDown()
{
    // Requires a list grid; it is called only from BeforeDropDown, inside its FExColGrid check.
    TExColGrid& g = *FExColGrid;
    g.SetExDropDown(this);
    g.SetBiDiMode(BiDiMode());
    g.SetColumns(*FColumns);
    // Never fewer columns than the drop-down has (never shrinking here).
    if (g.ColCount() < FColumns->Count()) g.SetColCount(FColumns->Count());
    // One row per item plus the header row: 4 items give 5 rows, rows 1 to 4.
    if (FUseItems) g.SetRowCount(FItems->Count() + 1);
    g.TakeListLooks(*this);
    g.HoverRow = FHoverRow;
    g.SetHoverRowColor(FHoverRowColor);
    g.SetHoverRowColorTo(FHoverRowColorTo);
    TGridOptions o = g.Options();
    SetOption(o, goColSizing, FColumnSizing);
    SetOption(o, goColMoving, FColumnMoving);
    SetOption(o, goRowSizing, FRowSizing);
    SetOption(o, goRowMoving, FRowMoving);
    g.SetOptions(o);
    if (FAutoSizeColumns) {
        // Rows from Items: only columns whose definition asks for AutoSize are sized from the item
        // texts. Rows set by the application: the whole grid sizes from its own cells.
        if (FUseItems) {
            for (int c = 0; c < FColumns->Count(); ++c)
                if (FColumns->Items(c)->AutoSize())
                    SizeListColumnToContent(g, g.Columns(), FItems.get(), g.Images(), c);
        } else {
            g.AutoSizeColumns(true, 4);
        }
    }
    // Row heights for word wrap are set after the column widths they depend on.
    SizeListWordWrapRows(g, g.Columns(), FItems.get(), g.Images());
}

void TCustomExGridDropDown::BeforeDropDown()
{
    // A click elsewhere keeps what was chosen in the list.
    if (TDropDownForm* f = DropDownForm()) f->SetCancelOnDeActivate(false);
    if (FExColGrid) {
        TExColGrid& g = *FExColGrid;
        // The handler is removed while rows are filled, positioned and sorted, so those moves do
        // not change the value; it is set again at the end of this block.
        g.OnSelectCell = nullptr;
        UpdateFromDropDown();
        g.SetColor(DropDownColor());
        TSortSettings& s = g.SortSettings();
        // The sort indicator shows for either kind of sorting; the index numbers show only for
        // multi-column sorting.
        s.SetShow(FSorting != gsNone);
        s.IndexShow = FSorting == gsMultiColumn;
        // The first mouse move of this opening rebuilds the balloon hints again; see the
        // OnMouseMove wrapper.
        FBalloonInit = false;
        // The wiring is redone at every opening, so handlers assigned to the drop-down since the
        // last opening take effect.
        WireGridEvents();
        g.SearchFooter().Assign(FSearchFooter.get());
        g.MouseActions().Assign(FMouseActions.get());
        g.Navigation().Assign(FNavigation.get());
        g.Bands().Assign(FBands.get());
        TGridOptions o = g.Options();
        o += goThumbTracking;
        SetOption(o, goRowSelect, FRowSelect);
        SetOption(o, goEditing, FGridEditable);
        g.SetOptions(o);
        g.SetGridImages(FGridImages);
        g.SetComponentStyle(GetComponentStyle());
        if (FUseItems) {
            // The application may fill Items now.
            TExLookupDropDown::BeforeDropDown();
            // The application may have changed Items inside the base step, so the row count and
            // fixed rows are set again from the current count.
            g.SetRowCount(FItems->Count() + 1);
            g.SetFixedRows(1);
            FillFromItems();
            const int row = RowOfItem(FItemIndex);
            // An item not in the list leaves the row as it is; with ItemIndex -1, RowOfItem gives
            // -1, which is below the fixed rows.
            if (row >= g.FixedRows() && row < g.RowCount()) g.SetRow(row);
        } else {
            std::string found;
            int row = -1;
            // For application rows, the row matching the edit text is chosen, else the first data
            // row; a list with no data rows is left unchanged.
            if (FindLookup(Text(), found, row))
                g.SetRow(row);
            else if (g.RowCount() > g.FixedRows())
                g.SetRow(g.FixedRows());
        }
        // Rows are put back in their unsorted order, so the last sort column is applied again
        // before the list shows.
        if (s.Column >= 0 && s.Show()) g.QSort();
        // Moving in the list changes the value from now on (not while the
        // rows are being put in place).
        g.OnSelectCell = [this](TObject*, int, int ARow, bool&) { GridSelectCell(ARow); };
    } else if (FUseItems) {
        // On each of the three paths the base's BeforeDropDown runs exactly once; without Items it
        // runs last, after the rows are placed.
        TExLookupDropDown::BeforeDropDown();
    }
    // Kept for a cancelled close, which restores it.
    FOldItemIndex = FItemIndex;
    if (!FUseItems) TExLookupDropDown::BeforeDropDown();
}

void TCustomExGridDropDown::DoShowDropDown()
{
    TExLookupDropDown::DoShowDropDown();
    TDropDownForm* f = DropDownForm();
    if (!f || !f->Visible() || !FExColGrid) return;
    TExColGrid& g = *FExColGrid;
    // Every grid column has a column definition for the sizing.
    if (!FUseItems)
        while (FColumns->Count() < g.ColCount()) FColumns->Add();
    WireListKeys();
    SizeColumnsToDropDown();
    const int visible = g.VisibleRowCount();
    // Scrolling happens only when the data rows do not all fit. A chosen row out of view becomes
    // the top row; for example, TopRow 1 with 10 visible rows and Row 15 gives TopRow 15.
    if (g.RowCount() - g.FixedRows() > visible) {
        if (g.Row() > g.TopRow() + visible || g.Row() < g.TopRow()) g.SetTopRow(g.Row());
    }
    // The row shown chosen is the one an Enter takes.
    FSelRow = g.Row();
    // Focus goes to the grid so keys reach the list; this happens only when it can take focus.
    g.View()->SetTabStop(true);
    if (g.View()->CanFocus()) g.View()->SetFocus();
}

void TCustomExGridDropDown::DoHideDropDown(bool Cancelled)
{
    TDropDownForm* f = DropDownForm();
    if (f && f->Visible()) {
        // Cancel restores the index from the opening. A confirmed close takes the row last
        // recorded in FSelRow.
        if (Cancelled) {
            FItemIndex = FOldItemIndex;
        } else if (FExColGrid && FExColGrid->ConfirmSelection()) {
            SetItemIndex(ItemOfListRow(FSelRow));
        }
        FOldItemIndex = FItemIndex;
        // Cleared so the next close does not apply the same confirmation again.
        if (FExColGrid) FExColGrid->SetConfirmSelection(false);
    }
    TExLookupDropDown::DoHideDropDown(Cancelled);
}

void TCustomExGridDropDown::GridSelectCell(int Row)
{
    // FSelRow follows every move, including wheel moves, but the value changes only for moves that
    // are not wheel selections.
    FSelRow = Row;
    if (!FExColGrid || FExColGrid->MouseWheelSelection()) return;
    if (FUseItems) {
        SetItemIndex(ItemOfRow(Row));
    } else {
        SetText(ListCell(FLookupColumn, Row));
        // Set directly rather than through SetItemIndex: with one fixed row, row 3 gives index 2.
        FItemIndex = Row - FExColGrid->FixedRows();
    }
}

void TCustomExGridDropDown::GridSelect()
{
    if (FExColGrid && FExColGrid->ConfirmSelection()) SetItemIndex(ItemOfListRow(FExColGrid->Row()));
    // An editable list stays open so its cells can be edited; OnSelect fires in either case.
    if (!FGridEditable) DoHideDropDown(false);
    if (OnSelect) OnSelect(this);
}

// --- the list grid's events --------------------------------------------------------------

namespace {

// Fires the drop-down's event with the grid's arguments; with Blocks the
// pop-up is not activated for the duration (a dialog the handler opens
// would close it).
template <class E>
E Forwarder(const E& Event, TDropDownForm* Form, bool Blocks)
{
    // The drop-down's event is captured by reference, so each call runs whatever handler the
    // member holds at that moment; if it has been cleared since, the call does nothing.
    return [&Event, Form, Blocks](auto&&... a) {
        if (!Event) return;
        if (!Blocks || !Form) {
            Event(a...);
            return;
        }
        // The block is lifted whether the handler returns or throws; an exception is passed on
        // after that.
        Form->SetBlockActivate(true);
        try {
            Event(a...);
        } catch (...) {
            Form->SetBlockActivate(false);
            throw;
        }
        Form->SetBlockActivate(false);
    };
}

} // namespace

// WireGridEvents and UnwireGridEvents share this one list. Only the anchor click, button click and
// ellipsis click block activation, since their handlers may open a dialog.
template <class F>
void TCustomExGridDropDown::EachForwarder(TExColGrid& g, F Step)
{
    Step(g.OnAnchorClick, OnGridAnchorClick, true);
    Step(g.OnAnchorEnter, OnGridAnchorEnter, false);
    Step(g.OnAnchorExit, OnGridAnchorExit, false);
    Step(g.OnAnchorHint, OnGridAnchorHint, false);
    Step(g.OnButtonClick, OnGridButtonClick, true);
    Step(g.OnCustomCompare, OnGridCustomCompare, false);
    Step(g.OnRawCompare, OnGridRawCompare, false);
    Step(g.OnColumnSize, OnGridColumnSize, false);
    Step(g.OnColumnSizing, OnGridColumnSizing, false);
    Step(g.OnEndColumnSize, OnGridEndColumnSize, false);
    Step(g.OnRowSize, OnGridRowSize, false);
    Step(g.OnRowSizing, OnGridRowSizing, false);
    Step(g.OnEndRowSize, OnGridEndRowSize, false);
    Step(g.OnRowMove, OnGridRowMove, false);
    Step(g.OnRowMoving, OnGridRowMoving, false);
    Step(g.OnRowMoved, OnGridRowMoved, false);
    Step(g.OnColumnMove, OnGridColumnMove, false);
    Step(g.OnColumnMoving, OnGridColumnMoving, false);
    Step(g.OnColumnMoved, OnGridColumnMoved, false);
    Step(g.OnCustomCellDraw, OnGridCustomCellDraw, false);
    Step(g.OnCustomCellBkgDraw, OnGridCustomCellBkgDraw, false);
    Step(g.OnCellBalloon, OnGridCellBalloon, false);
    Step(g.OnGetCellGradient, OnGridGetCellGradient, false);
    Step(g.OnGetEditorType, OnGridGetEditorType, false);
    Step(g.OnGetEditorProp, OnGridGetEditorProp, false);
    Step(g.OnCanEditCell, OnGridCanEditCell, false);
    Step(g.OnEllipsClick, OnGridEllipsClick, true);
    Step(g.OnGetDisplText, OnGridGetDiplText, false);
    Step(g.OnGetFormat, OnGridGetFormat, false);
    Step(g.OnGridHint, OnGridHint, false);
    Step(g.OnMouseMove, OnGridMouseMove, false);
    Step(g.OnMouseDown, OnGridMouseDown, false);
    Step(g.OnMouseUp, OnGridMouseUp, false);
    Step(g.OnRightClickCell, OnGridRightClickCell, false);
    Step(g.OnScrollHint, OnGridScrollHint, false);
    Step(g.OnTopLeftChanged, OnGridTopLeftChanged, false);
    Step(g.OnSearchEditChange, OnGridSearchEditChange, false);
    Step(g.OnSpinClick, OnGridSpinClick, false);
    Step(g.OnAutoAddRow, OnGridAutoAddRow, false);
    Step(g.OnAutoInsertRow, OnGridInsertRow, false);
    Step(g.OnAutoInsertCol, OnGridInsertCol, false);
    Step(g.OnAutoDeleteRow, OnGridDeleteRow, false);
    Step(g.OnCanAddRow, OnGridCanAddRow, false);
    Step(g.OnCanInsertRow, OnGridCanInsertRow, false);
    Step(g.OnCanDeleteRow, OnGridCanDeleteRow, false);
    Step(g.OnCheckBoxClick, OnGridCheckBoxClick, false);
}

void TCustomExGridDropDown::WireGridEvents()
{
    TExColGrid& g = *FExColGrid;
    TDropDownForm* form = DropDownForm();
    // A grid event the application does not take stays unassigned: an
    // assigned one changes what some grid steps do.
    EachForwarder(g, [form](auto& GridEvent, const auto& Event, bool Blocks) {
        if (Event)
            GridEvent = Forwarder(Event, form, Blocks);
        else
            GridEvent = nullptr;
    });
    // The drop-down column's alignment and colour first.
    g.OnGetAlignment = [this](TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVAlignment& VAlign) {
        // The column definition sets the alignment first and the application's handler may
        // override it; columns without a definition are left as they are.
        if (ACol >= 0 && ACol < FColumns->Count()) HAlign = FColumns->Items(ACol)->Alignment();
        if (OnGridGetAlignment) OnGridGetAlignment(Sender, ARow, ACol, HAlign, VAlign);
    };
    g.OnGetCellColor = [this](TObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush* ABrush,
                              TFont* AFont) {
        if (ABrush && ACol >= 0 && ACol < FColumns->Count()) ABrush->SetColor(FColumns->Items(ACol)->Color());
        if (OnGridGetCellColor) OnGridGetCellColor(Sender, ARow, ACol, AState, ABrush, AFont);
    };
    // The format is cleared before each call, so a handler that does not set it leaves no stale
    // format.
    g.OnGetFloatFormat = nullptr;
    if (OnGridGetFloatFormat)
        g.OnGetFloatFormat = [this](TObject* Sender, int ACol, int ARow, bool& IsFloat, std::string& FloatFormat) {
            FloatFormat.clear();
            OnGridGetFloatFormat(Sender, ACol, ARow, IsFloat, FloatFormat);
        };
    g.OnStartBlockFocus = [](TObject*) {};
    g.OnEndBlockFocus = [this](TObject*) {
        // When block focus ends, the pop-up may be activated again.
        if (TDropDownForm* f = DropDownForm()) f->SetBlockActivate(false);
    };
    g.OnSelect = [this](TObject*) { GridSelect(); };
    // The sort keeps the chosen item chosen.
    g.OnCanSort = [this](TObject*, int, bool&) { FTempItemIndex = FItemIndex; };
    g.OnClickSort = [this](TObject*, int) {
        const int r = RowOfItem(FTempItemIndex);
        // Example: the chosen item is on row 3 before the sort and on row 1 after it, so row 1
        // becomes current; a row out of range leaves the row unchanged.
        if (FExColGrid && r >= FExColGrid->FixedRows() && r < FExColGrid->RowCount()) FExColGrid->SetRow(r);
    };
    // The first pointer move over the opened list makes its balloon hints
    // anew, so they belong to the list's window as it is now.
    g.OnMouseMove = [this, forward = g.OnMouseMove](auto&&... a) {
        if (!FBalloonInit && FExColGrid) {
            FBalloonInit = true;
            TBalloonSettings& b = FExColGrid->Balloon();
            if (b.Enable()) {
                // The hints are rebuilt only when balloons are enabled, by turning them off and on
                // again.
                b.SetEnable(false);
                b.SetEnable(true);
            }
        }
        if (forward) forward(a...);
    };
}

void TCustomExGridDropDown::UnwireGridEvents()
{
    // Requires a list grid. This clears the forwarded events and every other handler from the
    // wiring except OnSelect.
    TExColGrid& g = *FExColGrid;
    EachForwarder(g, [](auto& GridEvent, const auto&, bool) { GridEvent = nullptr; });
    g.OnGetAlignment = nullptr;
    g.OnGetCellColor = nullptr;
    g.OnGetFloatFormat = nullptr;
    g.OnStartBlockFocus = nullptr;
    g.OnEndBlockFocus = nullptr;
    g.OnCanSort = nullptr;
    g.OnClickSort = nullptr;
}
