// TExStringGrid: the per-cell questions the painter, the editors and the
// file code ask (colour, border, alignment, editor, editability, check
// texts, filter list, hint) and the event relays. Each question ends with
// the application's event when one is assigned.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"
#include "widgets/grid_render/Html_Render.h"

#include "widgets/GridControlLook.h"
#include "widgets/GridUtil.h"

#include <algorithm>
#include <vector>

// --- operations of the base grid ---------------------------------------------------------

bool TExStringGrid::IsFixed(int ACol, int ARow) const
{
    const TPoint b = BaseCell(ACol, ARow);
    // Footer rows are tested on the base cell's row, right fixed columns on the displayed
    // position. For example, with RowCount 20 and FixedFooters 2, rows 18 and 19 are fixed; with
    // ColCount 8 and FixedRightCols 1, displayed column 7 is fixed.
    if (FixedFooters > 0 && b.Y >= RowCount() - FixedFooters) return true;
    if (FixedRightCols > 0 && Model().DisplCol(ACol) >= ColCount() - FixedRightCols) return true;
    // It starts false because IsFixedCell ORs its own tests into the value passed in.
    bool fixed = false;
    IsFixedCell(ACol, ARow, fixed);
    return fixed;
}

int TExStringGrid::RowNodeIndent(int ARow) const
{
    if (!HasNodes()) return 0;
    const TCellProperties* p = FindCellProperties(0, ARow);
    // Indent comes from column 0's properties: level times the node indent. For example, level 2
    // with NodeIndent 12 gives 24. Rows without properties get 0.
    return p ? p->NodeLevel * FParts->FCellNode->NodeIndent() : 0;
}

bool TExStringGrid::HasNodes() const { return FModel->FNodeCount > 0; }

void TExStringGrid::GetCellDefaults(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                                    TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA, TVAlignment& VA,
                                    bool& WW, TCellGradientDirection& GD)
{
    TGridDrawState state;
    GetVisualProperties(ACol, ARow, state, false, false, false, ABrush, AColorTo, AMirrorColor, AMirrorColorTo, AFont,
                        HA, VA, WW, GD);
    // A background drawn by the grid (fixed cells, bands, gradient
    // backgrounds, selection) is not taken into the cell's own looks.
    const TBackGroundDisplay bd = FParts->FBackGround->Display();
    if (IsFixed(ACol, ARow) || FParts->FBands->Active() || bd == bdGradientHorz || bd == bdGradientVert ||
        state.Contains(gdSelected)) {
        ABrush->SetColor(clNone);
        AColorTo = clNone;
    }
}

// Custom borders exist only when the application assigned a border handler.
bool TExStringGrid::HasCustomBorders() const { return static_cast<bool>(OnGetCellBorder); }

// The grid draws with its own looks only; no visual style of the desktop
// applies here.
bool TExStringGrid::StylesActive() const { return false; }

// Maps a stored column index to its displayed position through the model.
int TExStringGrid::DisplColIndex(int ACol) const { return FModel->DisplCol(ACol); }

int TExStringGrid::TotalColCount() const { return AllColCount(); }

// --- the model's state as the grid's public face gives it ------------------------------------

TSortIndexList& TExStringGrid::SortIndexes() { return FModel->FSortIndexes; }
int TExStringGrid::NumHiddenColumns() const { return FModel->NumHiddenCols(); }
int TExStringGrid::NumHiddenRows() const { return FModel->NumHiddenRows(); }
int TExStringGrid::UpdateCount() const { return FModel->FUpdateLock.Count(); }
void TExStringGrid::StartUpdate() { FModel->FUpdateLock.Start(); }
bool TExStringGrid::LockUpdate() const { return FModel->FUpdateLock.Locked(); }
int TExStringGrid::NodeCount() const { return FModel->FNodeCount; }
int TExStringGrid::FilterLevel() const { return FModel->FHiddenRows.FilterLevel(); }
void TExStringGrid::SetFilterLevel(int Value) { FModel->FHiddenRows.SetFilterLevel(Value); }
int TExStringGrid::ModifiedRowCount() const { return FModel->FRowFlags.ModifiedCount(); }
// Each change of the list splits every column's merged cells and merges the
// listed ones again (only the first on equal text alone).
TIntList& TExStringGrid::MergedColumns() { return FModel->FMergedColumns; }
TIntList& TExStringGrid::IgnoreColumns() { return FModel->FIgnoredColumns; }
bool TExStringGrid::IsIgnoredColumn(int ACol) const { return FModel->FIgnoredColumns.HasValue(ACol); }
int TExStringGrid::GroupColumn() const { return FModel->FGroupColumn; }

// --- simple relays ---------------------------------------------------------------------------

std::string TExStringGrid::GetColumnFloatFormat(int /*ACol*/) { return FloatFormat; }

// Both events fire in this order. The second gets the row before the column.
void TExStringGrid::FireGetEditorProp(int ACol, int ARow, TEditLink* AEditLink)
{
    if (OnGetEditorProp) OnGetEditorProp(this, ACol, ARow, AEditLink);
    if (OnGetEditorPropInt) OnGetEditorPropInt(this, ARow, ACol);
}

void TExStringGrid::FireCheckBoxClick(int ACol, int ARow, bool State)
{
    if (OnCheckBoxClick) OnCheckBoxClick(this, ACol, ARow, State);
}

// Export uses the raw cell text.
std::string TExStringGrid::GetExportCell(int ACol, int ARow) { return Cells(ACol, ARow); }

void TExStringGrid::FireCanEditCell(int ACol, int ARow, bool& CanEdit)
{
    // Like several relays here, the event receives the row before the column.
    if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, CanEdit);
}

void TExStringGrid::FireSearchFooterAction(const std::string& Value, int ACol, int ARow, TSearchAction SearchAction)
{
    if (OnSearchFooterAction) OnSearchFooterAction(this, Value, ACol, ARow, SearchAction);
}

void TExStringGrid::FireButtonClick(int ACol, int ARow)
{
    if (OnButtonClick) OnButtonClick(this, ACol, ARow);
}

void TExStringGrid::FireComboCloseUp(int ACol, int ARow)
{
    if (OnComboCloseUp) OnComboCloseUp(this, ARow, ACol);
}

void TExStringGrid::FireComboDropDown(int ACol, int ARow)
{
    if (OnComboDropDown) OnComboDropDown(this, ARow, ACol);
}

void TExStringGrid::SetCellCursor(int ACol, int ARow, int X, int Y)
{
    if (!OnGetCellCursor) return;
    // Starts from the grid's current cursor, so a handler that leaves it alone keeps that cursor.
    TCursor c = FParts->FCursor;
    OnGetCellCursor(this, ACol, ARow, X, Y, c);
    // The cell's cursor is shown, not remembered as the grid's own.
    FParts->FCursor = c;
    if (Host()) Host()->SetCursor(c);
}

void TExStringGrid::GetCellHint(int ACol, int ARow, std::string& AHint, WideString& AWideHint)
{
    if (OnGridHint) OnGridHint(this, ARow, ACol, AHint);
    if (OnGridWideHint) OnGridWideHint(this, ARow, ACol, AWideHint);
    // A non-empty wide hint replaces the plain one after encoding.
    if (!AWideHint.empty()) AHint = EncodeWideText(AWideHint);
}

void TExStringGrid::GetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    if (OnGetCellPrintColor) OnGetCellPrintColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TExStringGrid::GetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    if (OnGetCellPrintBorder) OnGetCellPrintBorder(this, ARow, ACol, APen, Borders);
}

void TExStringGrid::GetColFormat(int ACol, TSortStyle& AStyle, std::string& aPrefix, std::string& aSuffix)
{
    if (OnGetFormat) OnGetFormat(this, ACol, AStyle, aPrefix, aSuffix);
}

void TExStringGrid::GetCellSpinEditor(int ACol, int ARow, TEditorType& AEditor)
{
    // Spin and general editor questions ask the same event.
    if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

void TExStringGrid::GetCellEditor(int ACol, int ARow, TEditorType& AEditor)
{
    if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

void TExStringGrid::IsPasswordCell(int ACol, int ARow, bool& IsPassword)
{
    if (OnIsPasswordCell) OnIsPasswordCell(this, ARow, ACol, IsPassword);
}

void TExStringGrid::GetCellWordWrap(int ACol, int ARow, bool& WordWrap)
{
    if (OnGetWordWrap) OnGetWordWrap(this, ACol, ARow, WordWrap);
}

void TExStringGrid::FireCanAddRow(bool& CanAdd)
{
    if (OnCanAddRow) OnCanAddRow(this, CanAdd);
}

void TExStringGrid::FireCanInsertRow(int ARow, bool& CanInsert)
{
    if (OnCanInsertRow) OnCanInsertRow(this, ARow, CanInsert);
}

void TExStringGrid::AppendRow() { SetRowCount(RowCount() + 1); }

void TExStringGrid::IsDesigningQuery(bool& IsDesigning) { IsDesigning = Designing(); }

void TExStringGrid::InvalidateQuery() { Invalidate(); }

// Only goEditing is removed; the other options stay.
void TExStringGrid::DisableEditing() { SetOptions(Options() - goEditing); }

// Goes to the first non-fixed row.
void TExStringGrid::GotoFirstRow() { SetRow(FixedRows()); }

bool TExStringGrid::AllowFormattedClipboard() { return FParts->FNavigation->AllowFmtClipboard; }

TCustomImageList* TExStringGrid::GetGridImages() { return FParts->FGridImages; }

// --- per-cell questions ----------------------------------------------------------------------

void TExStringGrid::GetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    if (ActiveCellShow) {
        const int d = Model().DisplCol(ACol);
        // With ActiveCellShow, the last fixed column of the current row and the last fixed row of
        // the current column get the active font and colour. For example, with FixedCols 1 and Row
        // 5, cell 0,5 is highlighted.
        const bool rowHeader = ARow == Row() && FixedCols() > 0 && d == FixedCols() - 1;
        const bool colHeader = d == Col() && FixedRows() > 0 && ARow == FixedRows() - 1;
        if (rowHeader || colHeader) {
            AFont->Assign(FParts->FActiveCellFont);
            ABrush->SetColor(ActiveCellColor);
        }
    }
    if (const TCellProperties* p = FindCellProperties(ACol, ARow)) {
        // Only the listed kinds take the stored brush. Font settings below apply to every kind.
        switch (GetCellType(ACol, ARow)) {
        case ctIcon:
        case ctNone:
        case ctImageList:
        case ctEmpty:
        case ctImages:
        case ctComment:
            // Check boxes, buttons and the other kinds draw their own
            // background.
            if (p->BrushColor() != clNone) ABrush->SetColor(p->BrushColor());
            break;
        default: break;
        }
        // Each stored font setting applies only when set: a colour other than clNone, a non-empty
        // style or name, a non-zero size.
        if (p->FontColor != clNone) AFont->SetColor(p->FontColor);
        if (!p->FontStyle.Empty()) AFont->SetStyle(p->FontStyle);
        if (p->FontSize != 0) AFont->SetSize(p->FontSize);
        if (!p->FontName.empty()) AFont->SetName(p->FontName);
    }
    // Runs last, so the application overrides everything above.
    if (OnGetCellColor) OnGetCellColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TExStringGrid::GetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    // Column 0 never gets these lines. The summary test runs second, so a row that is both gets
    // the top line; Borders is replaced, not added to.
    if (FParts->FGrouping->HeaderUnderline && ACol > 0 && IsNodeRow(ARow)) {
        Borders = CellBorderBit(cbBottom);
        APen->SetColor(FParts->FGrouping->HeaderLineColor);
        APen->SetWidth(FParts->FGrouping->HeaderLineWidth);
    }
    if (FParts->FGrouping->SummaryLine && ACol > 0 && IsSummary(ARow)) {
        Borders = CellBorderBit(cbTop);
        APen->SetColor(FParts->FGrouping->SummaryLineColor);
        APen->SetWidth(FParts->FGrouping->SummaryLineWidth);
    }
    if (OnGetCellBorder) OnGetCellBorder(this, ARow, ACol, APen, Borders);
}

void TExStringGrid::GetCellAlign(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    // With the row-select mouse action, column 0 is centred before the application's handler may
    // change it.
    if (ACol == 0 && FParts->FMouseActions->HotmailRowSelect()) HAlign = TAlignment::taCenter;
    if (OnGetAlignment) OnGetAlignment(this, ARow, ACol, HAlign, VAlign);
}

bool TExStringGrid::IsCellEditorNone(int ACol, int ARow)
{
    // Without a handler no cell counts as having no editor.
    if (!OnGetEditorType) return false;
    TEditorType e = edNormal;
    OnGetEditorType(this, ACol, ARow, e);
    return e == edNone;
}

void TExStringGrid::IsFixedCell(int ACol, int ARow, bool& IsFixed) const
{
    // Row and column minimums count as fixed only when the grid has shrunk to exactly that many.
    // For example, with a minimum of 1 and RowCount 1, row 0 is fixed.
    IsFixed = IsFixed || (FixedRowAlways && ARow < FParts->FFixedRowsMin && RowCount() == FParts->FFixedRowsMin) ||
              (FixedColAlways && ACol < FParts->FFixedColsMin && ColCount() == FParts->FFixedColsMin) || ACol < FixedCols() ||
              ARow < FixedRows();
    // The handler is asked only for cells not already fixed, so it can add fixed cells but never
    // remove them.
    if (!IsFixed && OnIsFixedCell) OnIsFixedCell(const_cast<TExStringGrid*>(this), ARow, ACol, IsFixed);
}

void TExStringGrid::CanEditCell(int ACol, int ARow, bool& CanEdit)
{
    const TPoint b = BaseCell(ACol, ARow);
    // Only cells with properties, and only when CanEdit is still true, are checked. Read-only
    // cells are refused, as are all cells when no editing option, edit flag or range edit allows
    // it.
    if (HasCellProperties(b.X, b.Y) && CanEdit) {
        CanEdit = !ReadOnly(b.X, b.Y);
        if (!(Options().Contains(goEditing) || FParts->FEditDisable || FParts->FMouseActions->RangeSelectAndEdit)) CanEdit = false;
    }
    // Columns past all stored ones count as editable without asking the handler.
    if (b.X < ColCount() + NumHiddenColumns())
        FireCanEditCell(b.X, b.Y, CanEdit);
    else
        CanEdit = true;
}

bool TExStringGrid::HasCombo(int ACol, int ARow)
{
    // A handler decides alone. Otherwise a combo shows only when drop-downs are always visible and
    // the editor is a combo kind.
    if (OnHasComboBox) {
        bool has = false;
        OnHasComboBox(this, ACol, ARow, has);
        return has;
    }
    if (!FParts->FControlLook->DropDownAlwaysVisible()) return false;
    TEditorType e = DefaultEditor;
    GetCellEditor(ACol, ARow, e);
    return e == edComboEdit || e == edComboList;
}

bool TExStringGrid::HasSpinEdit(int ACol, int ARow)
{
    // Fixed cells never show spin buttons.
    if (ACol < FixedCols() || ARow < FixedRows()) return false;
    if (OnHasSpinEdit) {
        bool has = false;
        OnHasSpinEdit(this, ACol, ARow, has);
        return has;
    }
    if (!FParts->FControlLook->SpinButtonsAlwaysVisible()) return false;
    TEditorType e = DefaultEditor;
    GetCellSpinEditor(ACol, ARow, e);
    return e == edSpinEdit || e == edFloatSpinEdit || e == edTimeSpinEdit || e == edDateSpinEdit;
}

std::string TExStringGrid::GetCheckTrue(int ACol, int ARow)
{
    std::string v = CheckTrue;
    // The grid-wide text is the default, and the handler may replace it per cell.
    if (OnGetCheckTrue) OnGetCheckTrue(this, ACol, ARow, v);
    return v;
}

std::string TExStringGrid::GetCheckFalse(int ACol, int ARow)
{
    std::string v = CheckFalse;
    if (OnGetCheckFalse) OnGetCheckFalse(this, ACol, ARow, v);
    return v;
}

namespace {

// An entry of a filter list: a text with a blank carries its own condition.
std::string FilterEntry(const std::string& t)
{
    // For example, New York becomes New York="New York"; a word without a blank stays as it is.
    if (t.find(' ') == std::string::npos) return t;
    return t + "=\"" + t + "\"";
}

} // namespace

bool TExStringGrid::GetColumnFilter(int ACol)
{
    FParts->FFilterList.Clear();
    // The automatic list is built for non-fixed columns, or for any column with fdAll.
    if (FilterDropDownAuto && (ACol >= FixedCols() || FilterDropDownColumns == fdAll)) {
        // Sorted without case, duplicates (without case) dropped, as a
        // sorted string list that ignores duplicates.
        std::vector<std::pair<std::string, std::string>> entries; // key, entry
        auto add = [&](const std::string& e) {
            std::string key = AnsiUpperCase(e);
            // Entries stay sorted by their upper-cased key. On an equal key the first one seen
            // wins: "abc" then "ABC" leaves "abc".
            auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                       [](const auto& a, const std::string& k) { return a.first < k; });
            if (it != entries.end() && it->first == key) return;
            entries.insert(it, {std::move(key), e});
        };
        // Footer rows are left out. Hidden rows join unless filtering is incremental.
        for (int r = FixedRows(); r < RowCount() - FixedFooters; ++r) add(FilterEntry(Trim(Cells(ACol, r))));
        if (!FilterIncremental)
            for (int h = 0; h < NumHiddenRows(); ++h) add(FilterEntry(HiddenRowCell(ACol, h)));
        for (const auto& e : entries) FParts->FFilterList.Add(e.second);
        // The clear entry goes first, outside the sort.
        if (!FilterDropDownClear.empty()) FParts->FFilterList.Insert(0, FilterDropDownClear);
    }
    // The handler may edit the list even when auto-building is off. The result is true only for a
    // non-empty list.
    if (OnGetColumnFilter) OnGetColumnFilter(this, ACol, &FParts->FFilterList);
    return FParts->FFilterList.Count() > 0;
}

// --- values of the inline controls of a cell's mini-HTML --------------------------------------

std::string TExStringGrid::ControlValues(int ACol, int ARow, const std::string& ID) const
{
    std::string value;
    // value stays empty unless HTMLGetControlValue fills it.
    HTMLGetControlValue(Cells(ACol, ARow), ID, value);
    return value;
}

void TExStringGrid::SetControlValues(int ACol, int ARow, const std::string& ID, const std::string& Value)
{
    std::string text = Cells(ACol, ARow);
    // The cell is written back only when HTMLSetControlValue returns true.
    if (HTMLSetControlValue(text, ID, Value)) SetCells(ACol, ARow, text);
}
