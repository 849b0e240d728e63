// TExColumnGrid: the column items, their collection and the grid that asks
// them first.

#include "widgets/ExColumnGrid.h"
#include "widgets/grid_render/Editor_Link.h"
#include "widgets/grid_render/Parts.h"

#include "widgets/GridParsers.h"
#include "widgets/GridControlLook.h"
#include "widgets/grid_io/FilterSettings.h"
#include "widgets/grid_render/Editor_Controls.h"

#include "platform/GridView.h"
#include "platform/Menus.h"

#include <algorithm>
#include <cmath>
#include <vector>

// --- TGridColumnItem -----------------------------------------------------------------

TGridColumnItem::TGridColumnItem(TCollection* ACollection) : TCollectionItem(ACollection)
{
    // The border pens get their colours even for an item outside any grid; fonts and colour are
    // copied from the grid only when there is one.
    FBorderPen.SetColor(0xC0C0C0);
    FPrintBorderPen.SetColor(0x000000);
    TExColumnGrid* g = Grid();
    // An item outside a column collection, such as FSaveCol, keeps its defaults and gets no change
    // links.
    if (!g) return;
    FFont.Assign(g->Font());
    FHeaderFont.Assign(g->Font());
    FPrintFont.Assign(g->Font());
    FColor = g->Color();
    // Font, header-font and border-pen changes reach TGridColumnCollection::Update through
    // Changed(false). The print font and print pen have no such links.
    FFont.OnChange = [this] { NotifyUpdate(); };
    FHeaderFont.OnChange = [this] { NotifyUpdate(); };
    FBorderPen.OnChange = [this] { NotifyUpdate(); };
}

TGridColumnItem::~TGridColumnItem()
{
    // The links must not reach a collection that is letting the item go.
    FFont.OnChange = nullptr;
    FHeaderFont.OnChange = nullptr;
    FBorderPen.OnChange = nullptr;
}

TGridColumnCollection* TGridColumnItem::ColumnCollection() const
{
    // The result is null when the item has no collection or belongs to a collection of another
    // type.
    return dynamic_cast<TGridColumnCollection*>(Collection());
}

TExColumnGrid* TGridColumnItem::Grid() const
{
    const TGridColumnCollection* c = ColumnCollection();
    return c ? c->GetOwner() : nullptr;
}

TExColumnGrid* TGridColumnItem::OwnGrid() const
{
    TExColumnGrid* g = Grid();
    // Unlike Grid, this returns null when the item's collection is not the grid's current
    // FColumns. Items of any other collection owned by the same grid therefore never read or write
    // the grid.
    if (!g || !g->FColumns || g->FColumns.get() != Collection()) return nullptr;
    return g;
}

void TGridColumnItem::NotifyUpdate() { Changed(false); }

void TGridColumnItem::RepaintGrid() const
{
    if (TExColumnGrid* g = OwnGrid()) g->Invalidate();
}

std::string TGridColumnItem::GetDisplayName() const
{
    // Worked example: the item at index 2 named Price shows "Col 2: Price"; an unnamed one shows
    // "Column 2".
    const std::string idx = IntToStr(Index());
    if (!Name.empty()) return "Col " + idx + ": " + Name;
    return "Column " + idx;
}

int TGridColumnItem::Width() const
{
    if (TExColumnGrid* g = OwnGrid()) {
        const int i = Index();
        // Without hidden columns the real index is the displayed one.
        if (g->NumHiddenColumns() == 0) return g->ColWidths(i);
        // With hidden columns, the width is looked up among all columns, counting the hidden ones.
        return g->AllColWidths(i);
    }
    // Outside the grid, the stored FWidth is returned; an item in no collection reports 0.
    return Collection() ? FWidth : 0;
}

void TGridColumnItem::SetWidth(int Value)
{
    // FWidth is stored first, so an item detached from the grid still keeps the width.
    FWidth = Value;
    TExColumnGrid* g = OwnGrid();
    if (!g) return;
    const int i = Index();
    if (g->NumHiddenColumns() == 0) {
        // An index at or beyond ColCount is not written to the visible widths.
        if (i < g->ColCount()) g->SetColWidths(i, Value);
    } else {
        g->SetAllColWidths(i, Value);
    }
}

void TGridColumnItem::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    RepaintGrid();
}

void TGridColumnItem::SetHeaderAlignment(TAlignment Value)
{
    FHeaderAlignment = Value;
    RepaintGrid();
}

void TGridColumnItem::SetFloatFormat(const std::string& Value)
{
    FFloatFormat = Value;
    RepaintGrid();
}

void TGridColumnItem::SetHeader(const std::string& Value)
{
    FHeader = Value;
    TExColumnGrid* g = OwnGrid();
    if (!g) return;
    // Row 0 is written only when there is a fixed row and no column move is running. ColumnMoved
    // sets FColMoving while it reorders the items.
    if (g->FixedRows() > 0 && !g->FColMoving) {
        g->SetCells(Index(), 0, Value);
        NotifyUpdate();
    }
    // The grid's header list is rebuilt from every item's FHeader, in collection order.
    TStringList& headers = g->ColumnHeaders();
    headers.Clear();
    for (int i = 0; i < g->FColumns->Count(); ++i) headers.Add(g->FColumns->Items(i)->FHeader);
}

void TGridColumnItem::SetFont(const TFont& Value)
{
    // The font's change link updates the collection.
    FFont.Assign(Value);
}

void TGridColumnItem::SetHeaderFont(const TFont& Value)
{
    // The header font's change link also calls NotifyUpdate, so this leads to a collection update
    // as well as a repaint.
    FHeaderFont.Assign(Value);
    RepaintGrid();
}

void TGridColumnItem::SetColor(TColor Value)
{
    FColor = Value;
    NotifyUpdate();
}

void TGridColumnItem::SetShowBands(bool Value)
{
    FShowBands = Value;
    NotifyUpdate();
}

void TGridColumnItem::SetFixed(bool Value)
{
    FFixed = Value;
    NotifyUpdate();
}

void TGridColumnItem::SetPassword(bool Value)
{
    FPassword = Value;
    NotifyUpdate();
}

void TGridColumnItem::SetBorders(TCellBorders Value)
{
    FBorders = Value;
    NotifyUpdate();
}

void TGridColumnItem::SetFilter(const TStringList& Value)
{
    FFilter = Value;
    RepaintGrid();
}

void TGridColumnItem::SetEditor(TEditorType Value)
{
    if (Value == FEditor) return;
    // Only a change to or from the data check-box editor alters how empty cells paint, through the
    // shared virtual check box, so only such a change repaints.
    const bool checkBoxes = Value == edDataCheckBox || FEditor == edDataCheckBox;
    FEditor = Value;
    if (checkBoxes) RepaintGrid();
}

void TGridColumnItem::SetColumnPopup(TComponent* Value)
{
    FColumnPopup = Value;
    // FreeNotification makes the grid's Notification clear this reference when the component is
    // removed.
    if (Value)
        if (TExColumnGrid* g = Grid()) g->FreeNotification(Value);
}

void TGridColumnItem::SetEditLink(TComponent* Value)
{
    FEditLink = Value;
    if (Value)
        if (TExColumnGrid* g = Grid()) g->FreeNotification(Value);
}

std::string TGridColumnItem::Rows(int idx) const
{
    TExColumnGrid* g = OwnGrid();
    // The cell accessors read and write the grid's cell in this item's column. Outside the grid,
    // reads give an empty or zero value and writes are dropped.
    return g ? g->Cells(Index(), idx) : std::string();
}

void TGridColumnItem::SetRows(int idx, const std::string& Value)
{
    if (TExColumnGrid* g = OwnGrid()) g->SetCells(Index(), idx, Value);
}

int TGridColumnItem::Ints(int idx) const
{
    TExColumnGrid* g = OwnGrid();
    return g ? g->Ints(Index(), idx) : 0;
}

void TGridColumnItem::SetInts(int idx, int Value)
{
    if (TExColumnGrid* g = OwnGrid()) g->SetInts(Index(), idx, Value);
}

double TGridColumnItem::Floats(int idx) const
{
    TExColumnGrid* g = OwnGrid();
    return g ? g->Floats(Index(), idx) : 0.0;
}

void TGridColumnItem::SetFloats(int idx, double Value)
{
    if (TExColumnGrid* g = OwnGrid()) g->SetFloats(Index(), idx, Value);
}

double TGridColumnItem::Dates(int idx) const
{
    TExColumnGrid* g = OwnGrid();
    return g ? g->Dates(Index(), idx) : 0.0;
}

void TGridColumnItem::SetDates(int idx, double Value)
{
    if (TExColumnGrid* g = OwnGrid()) g->SetDates(Index(), idx, Value);
}

double TGridColumnItem::Times(int idx) const
{
    TExColumnGrid* g = OwnGrid();
    return g ? g->Times(Index(), idx) : 0.0;
}

void TGridColumnItem::SetTimes(int idx, double Value)
{
    if (TExColumnGrid* g = OwnGrid()) g->SetTimes(Index(), idx, Value);
}

void TGridColumnItem::CopySettings(const TGridColumnItem& s, bool visualsOnly)
{
    // One collection update for the whole copy.
    TCollection* coll = Collection();
    // The catch block ends the update before rethrowing, so a failed copy does not leave the
    // collection's update count raised.
    if (coll) coll->BeginUpdate();
    try {
        FAlignment = s.FAlignment;
        FHeaderAlignment = s.FHeaderAlignment;
        FBorderPen.Assign(s.FBorderPen);
        FBorders = s.FBorders;
        CheckFalse = s.CheckFalse;
        CheckTrue = s.CheckTrue;
        EditLength = s.EditLength;
        FEditLink = s.FEditLink;
        EditMask = s.EditMask;
        FEditor = s.FEditor;
        FFixed = s.FFixed;
        FPassword = s.FPassword;
        FPrintBorderPen.Assign(s.FPrintBorderPen);
        PrintBorders = s.PrintBorders;
        PrintColor = s.PrintColor;
        FPrintFont.Assign(s.FPrintFont);
        ReadOnly = s.ReadOnly;
        SortPrefix = s.SortPrefix;
        SortStyle = s.SortStyle;
        SortSuffix = s.SortSuffix;
        SpinMax = s.SpinMax;
        SpinMin = s.SpinMin;
        SpinStep = s.SpinStep;
        FColumnPopup = s.FColumnPopup;
        // Width() is read rather than FWidth, so a source that sits in the grid passes on its live
        // column width.
        FWidth = s.Width();
        FShowBands = s.FShowBands;
        MinSize = s.MinSize;
        MaxSize = s.MaxSize;
        AutoMinSize = s.AutoMinSize;
        AutoMaxSize = s.AutoMaxSize;
        FFilter = s.FFilter;
        FilterCaseSensitive = s.FilterCaseSensitive;
        FDefIdx = s.FDefIdx;
        FFloatFormat = s.FFloatFormat;
        // With visualsOnly, the colour and font come from the grid. Combo items, drop-down count,
        // header font, name, tag and header keep their current values.
        if (visualsOnly) {
            if (TExColumnGrid* g = Grid()) {
                FColor = g->Color();
                FFont.Assign(g->Font());
            }
        } else {
            FColor = s.FColor;
            FFont.Assign(s.FFont);
            FComboItems = s.FComboItems;
            DropDownCount = s.DropDownCount;
            FHeaderFont.Assign(s.FHeaderFont);
            Name = s.Name;
            Tag = s.Tag;
            // The header goes through SetHeader so that row 0 and the grid's header list follow.
            SetHeader(s.FHeader);
        }
        // References the grid lets go of when their component goes.
        if (TExColumnGrid* g = Grid()) {
            if (FColumnPopup) g->FreeNotification(FColumnPopup);
            if (FEditLink) g->FreeNotification(FEditLink);
        }
    } catch (...) {
        if (coll) coll->EndUpdate();
        throw;
    }
    if (coll) coll->EndUpdate();
}

void TGridColumnItem::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TGridColumnItem*>(Source);
    // Sources that are not column items, and self-assignment, are ignored.
    if (!s || s == this) return;
    CopySettings(*s, false);
}

void TGridColumnItem::AssignVisuals(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TGridColumnItem*>(Source);
    if (!s || s == this) return;
    CopySettings(*s, true);
}

// --- TGridColumnCollection -------------------------------------------------------------

TGridColumnCollection::TGridColumnCollection(TExColumnGrid* AOwner)
    : TCollection([](TCollection* c) { return new TGridColumnItem(c); }), FOwner(AOwner)
{
}

TGridColumnItem* TGridColumnCollection::Items(int Index) const
{
    return static_cast<TGridColumnItem*>(TCollection::Items(Index));
}

void TGridColumnCollection::SetItem(int Index, const TGridColumnItem& Value) { Items(Index)->Assign(&Value); }

TGridColumnItem* TGridColumnCollection::Add()
{
    auto* item = static_cast<TGridColumnItem*>(TCollection::Add());
    // A new column copies the settings of the column before it, except the parts that visualsOnly
    // skips. Adding a fourth column copies from the third.
    if (Count() > 1) item->AssignVisuals(Items(Count() - 2));
    return item;
}

TGridColumnItem* TGridColumnCollection::Insert(int Index)
{
    return static_cast<TGridColumnItem*>(TCollection::Insert(Index));
}

void TGridColumnCollection::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    // No grid sync happens inside BeginUpdate/EndUpdate, while a grid-driven change holds
    // NoRecursiveUpdate, without an owner, or while loading.
    if (UpdateCount() > 0 || NoRecursiveUpdate || !FOwner || FOwner->Loading()) return;
    // Only the grid's own items steer the grid.
    if (FOwner->FColumns.get() != this) return;
    // Worked example: 6 items with 1 hidden column give n = 5. ColCount becomes 5 only if it
    // differs and 5 exceeds FixedCols, so item changes never shrink the grid to its fixed columns
    // alone.
    const int n = Count() - FOwner->NumHiddenColumns();
    if (n != FOwner->ColCount() && n > FOwner->FixedCols()) FOwner->SetColCount(n);
    FOwner->RebuildColumnHeaders();
    FOwner->Invalidate();
}

void TGridColumnCollection::SetOrganization()
{
    const bool old = NoRecursiveUpdate;
    // The old flag value is restored afterwards, so nested callers keep their own setting;
    // SyncColumns' adds and deletes do not re-enter Update.
    NoRecursiveUpdate = true;
    if (FOwner && FOwner->FColumns.get() == this) FOwner->SyncColumns();
    NoRecursiveUpdate = old;
    // The current order is recorded as each item's default position, which ResetOrganization reads
    // back.
    for (int i = 0; i < Count(); ++i) Items(i)->FDefIdx = i;
}

void TGridColumnCollection::ResetOrganization()
{
    if (!FOwner || FOwner->FColumns.get() != this) return;
    // Stored positions that are not a permutation of the columns would move
    // columns out of the grid or never settle: they change nothing.
    std::vector<int> pos;
    for (int i = 0; i < Count(); ++i) pos.push_back(Items(i)->FDefIdx);
    if (!IsPermutation(pos, Count())) return;
    // Columns the grid shows can be moved; the positions must lie among them.
    if (Count() > FOwner->ColCount()) return;
    // Each pass moves every item whose stored position lies left of its index. Worked example:
    // positions [1,2,0] move item 2 to 0 and give [0,1,2]; the next pass moves nothing and the
    // loop ends.
    bool moved = true;
    while (moved) {
        moved = false;
        const int count = Count();
        for (int i = 0; i < count; ++i) {
            const int d = Items(i)->FDefIdx;
            if (d < i) {
                FOwner->MoveColumn(i, d);
                moved = true;
            }
        }
    }
}

// --- TExColumnGrid ---------------------------------------------------------------------

namespace {
// The version is packed one byte per part, most significant first; GetVersionString unpacks it to
// 3.1.3.1.
constexpr int ColumnGridVersion = (3 << 24) | (1 << 16) | (3 << 8) | 1;
} // namespace

TExColumnGrid::TExColumnGrid(TComponent* AOwner) : TExStringGrid(AOwner)
{
    FColumns = std::make_unique<TGridColumnCollection>(this);
    // Items are created with NoRecursiveUpdate set, so Update does not change ColCount during
    // construction.
    FColumns->NoRecursiveUpdate = true;
    SyncColumns();
    FColumns->NoRecursiveUpdate = false;
    FColMoving = false;
    FVirtCheckBox = std::make_unique<TCellGraphic>();
    FVirtCheckBox->CellType = ctVirtCheckBox;
    // FSaveCol belongs to no collection; Group stores a column's settings in it for UnGroup.
    FSaveCol = std::make_unique<TGridColumnItem>(nullptr);
}

TExColumnGrid::~TExColumnGrid()
{
    // Once FColumns and FSaveCol are reset, Notification finds them null and skips the column
    // work.
    FColumns.reset();
    FVirtCheckBox.reset();
    FSaveCol.reset();
}

void TExColumnGrid::SetColumns(const TGridColumnCollection& Value) { FColumns->Assign(&Value); }

void TExColumnGrid::SetColCount(int Value)
{
    // The base resize comes first. The items are then matched to it under NoRecursiveUpdate, so
    // Update cannot set ColCount back, and the flag is restored even on an exception.
    TExStringGrid::SetColCount(Value);
    const bool old = FColumns->NoRecursiveUpdate;
    FColumns->NoRecursiveUpdate = true;
    try {
        SyncColumns();
    } catch (...) {
        FColumns->NoRecursiveUpdate = old;
        throw;
    }
    FColumns->NoRecursiveUpdate = old;
}

void TExColumnGrid::SyncColumns()
{
    // One item per visible or hidden column. Items are added at the end through Add, which copies
    // the previous column's settings, and surplus items are deleted from the end.
    const int want = ColCount() + NumHiddenColumns();
    while (FColumns->Count() < want) FColumns->Add();
    while (FColumns->Count() > want) FColumns->Delete(FColumns->Count() - 1);
    // In design mode, each column's first non-fixed row shows a placeholder caption.
    if (Designing())
        for (int i = 0; i < ColCount(); ++i) SetCells(i, FixedRows(), "Column " + IntToStr(i));
}

void TExColumnGrid::RebuildColumnHeaders()
{
    if (FixedRows() < 1) return;
    TStringList& headers = ColumnHeaders();
    headers.Clear();
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumnItem* it = FColumns->Items(i);
        // An empty header is filled from the row-0 cell, so a caption typed into that cell becomes
        // the item's header.
        if (it->FHeader.empty()) {
            const std::string cell = Cells(i, 0);
            if (!cell.empty()) it->FHeader = cell;
        }
        headers.Add(it->FHeader);
    }
}

TGridColumnItem* TExColumnGrid::GetColumnByName(const std::string& AValue) const
{
    // Returns the first item with that name, or null when none has it.
    for (int i = 0; i < FColumns->Count(); ++i)
        if (FColumns->Items(i)->Name == AValue) return FColumns->Items(i);
    return nullptr;
}

int TExColumnGrid::GetVersionNr() const { return ColumnGridVersion; }

std::string TExColumnGrid::GetVersionString() const
{
    const int v = GetVersionNr();
    return IntToStr((v >> 24) & 0xFF) + "." + IntToStr((v >> 16) & 0xFF) + "." + IntToStr((v >> 8) & 0xFF) + "." +
           IntToStr(v & 0xFF) + " Aug, 2012";
}

void TExColumnGrid::Loaded()
{
    TExStringGrid::Loaded();
    SyncColumns();
    // After loading, the loaded column order is recorded as the default order.
    FColumns->SetOrganization();
}

void TExColumnGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TExStringGrid::Notification(AComponent, Operation);
    // Only removals matter. Any column, and the saved grouped column, drops its reference to the
    // removed component.
    if (Operation != opRemove || !FColumns) return;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumnItem* it = FColumns->Items(i);
        if (it->FEditLink == AComponent) it->FEditLink = nullptr;
        if (it->FColumnPopup == AComponent) it->FColumnPopup = nullptr;
    }
    if (FSaveCol) {
        if (FSaveCol->FEditLink == AComponent) FSaveCol->FEditLink = nullptr;
        if (FSaveCol->FColumnPopup == AComponent) FSaveCol->FColumnPopup = nullptr;
    }
}

bool TExColumnGrid::IsNormalItemCell(int ACol, int ARow) const
{
    // Worked example: with ColCount 5, one hidden column and one fixed right column, a normal cell
    // needs ACol below 5 - 1 + 1 = 5, at or above FixedCols, below the footers and not in a header
    // row.
    return ACol >= 0 && ACol < ItemCount() && ACol >= FixedCols() &&
           ACol < ColCount() + NumHiddenColumns() - FixedRightCols && ARow >= FixedRows() &&
           ARow < RowCount() - FixedFooters;
}

// --- per-cell questions -----------------------------------------------------------------

void TExColumnGrid::GetCellDefaults(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                                    TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA, TVAlignment& VA,
                                    bool& WW, TCellGradientDirection& GD)
{
    // Columns without an item get the string grid's defaults.
    if (ACol < 0 || ACol >= ItemCount()) {
        TExStringGrid::GetCellDefaults(ACol, ARow, AFont, ABrush, AColorTo, AMirrorColor, AMirrorColorTo, HA, VA,
                                       WW, GD);
        return;
    }
    const TGridColumnItem* it = Item(ACol);
    AFont->Assign(it->Font());
    ABrush->SetColor(it->Color());
    AColorTo = clNone;
    AMirrorColor = clNone;
    AMirrorColorTo = clNone;
    HA = ARow < FixedRows() ? it->HeaderAlignment() : it->Alignment();
    VA = VAlignment;
    WW = WordWrap;
    GD = GradientVertical;
    // Fixed cells, and banded columns while bands are active, get clNone instead of the column
    // colour.
    if (IsFixed(ACol, ARow) || (Bands().Active() && it->ShowBands())) {
        ABrush->SetColor(clNone);
        AColorTo = clNone;
    }
}

std::string TExColumnGrid::GetColumnFloatFormat(int ACol)
{
    // A column's own non-empty format wins over the grid-wide FloatFormat.
    if (ACol >= 0 && ACol < ItemCount() && !Item(ACol)->FloatFormat().empty()) return Item(ACol)->FloatFormat();
    return FloatFormat;
}

std::string TExColumnGrid::GetFormattedCell(int ACol, int ARow)
{
    if (ACol < 0 || ACol >= ItemCount()) return TExStringGrid::GetFormattedCell(ACol, ARow);
    std::string format = Item(ACol)->FloatFormat();
    const std::string text = Cells(ACol, ARow);
    // Only integer or decimal text counts as a number. The handler may change both the flag and
    // the format.
    const int kind = NumberTextKind(text);
    bool isNumber = kind == nkInteger || kind == nkDecimal;
    if (OnGetFloatFormat) OnGetFloatFormat(this, ACol, ARow, isNumber, format);
    // With no format, or text that is not a number, the raw cell text is shown.
    if (format.empty() || !isNumber) return text;
    try {
        return Format(format, {Floats(ACol, ARow)});
    } catch (const EConvertError&) {
        // A format that does not fit a number, or a text the handler took
        // for one: the cell shows its own text.
    } catch (const EExGridError&) {
    }
    return text;
}

TCellType TExColumnGrid::GetCellType(int ACol, int ARow)
{
    // A type the string grid already gives wins. An empty normal cell in a data check-box column
    // becomes ctDataCheckBox.
    const TCellType t = TExStringGrid::GetCellType(ACol, ARow);
    if (Destroying() || t != ctEmpty || !IsNormalItemCell(ACol, ARow)) return t;
    return Item(ACol)->Editor() == edDataCheckBox ? ctDataCheckBox : t;
}

TCellGraphic* TExColumnGrid::GetCellGraphic(int ACol, int ARow)
{
    TCellGraphic* g = TExStringGrid::GetCellGraphic(ACol, ARow);
    // Every such cell gets the same grid-owned FVirtCheckBox, and its fields are reset on each
    // call; it is not a per-cell object.
    if (g || Destroying() || !FVirtCheckBox || !IsNormalItemCell(ACol, ARow)) return g;
    if (Item(ACol)->Editor() != edDataCheckBox) return g;
    FVirtCheckBox->CellType = ctVirtCheckBox;
    FVirtCheckBox->CellTransparent = ControlLook()->ControlStyle() == csFlat;
    return FVirtCheckBox.get();
}

bool TExColumnGrid::EmptyCellsShareGraphic()
{
    // The check box of a check-box column's cells holding nothing.
    if (!FVirtCheckBox) return false;
    // Any single data check-box column is enough for the empty cells to share the graphic.
    for (int c = 0; c < ItemCount(); ++c)
        if (Item(c)->Editor() == edDataCheckBox) return true;
    return TExStringGrid::EmptyCellsShareGraphic();
}

void TExColumnGrid::UpdateColumnSize(int ACol, int& AWidth)
{
    if (ACol >= 0 && ACol < ItemCount()) {
        const TGridColumnItem* it = Item(ACol);
        // A limit of 0 means no limit. Worked example: MinSize 40 turns a width of 25 into 40, and
        // MaxSize 100 turns 150 into 100, before the base adjusts the width further.
        if (it->MinSize > 0 && AWidth < it->MinSize) AWidth = it->MinSize;
        if (it->MaxSize > 0 && AWidth > it->MaxSize) AWidth = it->MaxSize;
    }
    TExStringGrid::UpdateColumnSize(ACol, AWidth);
}

void TExColumnGrid::UpdateAutoColumnSize(int ACol, int& AWidth)
{
    if (ACol >= 0 && ACol < ItemCount()) {
        const TGridColumnItem* it = Item(ACol);
        // The same clamping applies to auto-sizing, with its own AutoMinSize and AutoMaxSize
        // limits.
        if (it->AutoMinSize > 0 && AWidth < it->AutoMinSize) AWidth = it->AutoMinSize;
        if (it->AutoMaxSize > 0 && AWidth > it->AutoMaxSize) AWidth = it->AutoMaxSize;
    }
    TExStringGrid::UpdateAutoColumnSize(ACol, AWidth);
}

void TExColumnGrid::ColumnHeadersChanged()
{
    if (!FColumns) return;
    // Headers are copied up to the shorter of the two lists; items beyond it keep their headers.
    const int n = std::min(FColumns->Count(), ColumnHeaders().Count());
    for (int i = 0; i < n; ++i) FColumns->Items(i)->FHeader = ColumnHeaders()[i];
}

void TExColumnGrid::AllCellsChanged()
{
    TExStringGrid::AllCellsChanged();
    // InsertCols and RemoveCols set FColumnsChanging and resync the items themselves afterwards.
    if (FColumnsChanging) return;
    const bool old = FColumns->NoRecursiveUpdate;
    FColumns->NoRecursiveUpdate = true;
    SyncColumns();
    FColumns->NoRecursiveUpdate = old;
}

void TExColumnGrid::GetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    // Column colours apply only outside the fixed left and right columns and the footers. Per-cell
    // properties override the column, and the base runs last for every cell.
    if (ACol >= 0 && ARow >= 0 && ACol < ItemCount() && ACol >= FixedCols() &&
        ACol < ColCount() + NumHiddenColumns() - FixedRightCols && ARow < RowCount() - FixedFooters) {
        const TGridColumnItem* it = Item(ACol);
        if (it->Fixed())
            ABrush->SetColor(FixedColor());
        else if (ARow >= FixedRows() && (!it->ShowBands() || !Bands().Active()))
            ABrush->SetColor(it->Color());
        AFont->Assign(ARow < FixedRows() ? it->HeaderFont() : it->Font());
        if (const TCellProperties* p = FindCellProperties(ACol, ARow)) {
            if (p->BrushColor() != clNone) ABrush->SetColor(p->BrushColor());
            if (p->FontColor != clNone) AFont->SetColor(p->FontColor);
        }
    }
    TExStringGrid::GetCellColor(ACol, ARow, AState, ABrush, AFont);
}

void TExColumnGrid::GetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    if (ACol >= 0 && ARow >= 0 && ACol < ItemCount()) {
        // Left and right fixed columns, header rows and footers all count as fixed here.
        const bool fixedCell = ACol < FixedCols() || ARow < FixedRows() ||
                               (FixedRightCols > 0 && ACol >= ColCount() + NumHiddenColumns() - FixedRightCols) ||
                               (FixedFooters > 0 && ARow >= RowCount() - FixedFooters);
        // Fixed cells print with the print settings' fixed font, a part of
        // the printing code.
        if (!fixedCell) {
            const TGridColumnItem* it = Item(ACol);
            const TCellProperties* p = FindCellProperties(ACol, ARow);
            if (it->Fixed()) {
                ABrush->SetColor(FixedColor());
            } else {
                // The column's print colour applies unless bands are printed for a banded column;
                // a cell's own brush colour then overrides it.
                if (!(it->ShowBands() && Bands().Active() && Bands().Print)) ABrush->SetColor(it->PrintColor);
                if (p && p->BrushColor() != clNone) ABrush->SetColor(p->BrushColor());
            }
            // The column print font is used only when PrintFontCustom is set; any cell property
            // overrides one piece of it.
            if (it->PrintFontCustom) {
                AFont->Assign(it->PrintFont());
                if (p) {
                    if (p->FontColor != clNone) AFont->SetColor(p->FontColor);
                    if (!p->FontStyle.Empty()) AFont->SetStyle(p->FontStyle);
                    if (p->FontSize != 0) AFont->SetSize(p->FontSize);
                    if (!p->FontName.empty()) AFont->SetName(p->FontName);
                }
            }
        }
    }
    TExStringGrid::GetCellPrintColor(ACol, ARow, AState, ABrush, AFont);
}

void TExColumnGrid::GetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    // Column borders and pen apply to all non-fixed cells, including the fixed right columns and
    // footers.
    if (ACol >= 0 && ACol < ItemCount() && ACol >= FixedCols() && ARow >= FixedRows()) {
        const TGridColumnItem* it = Item(ACol);
        Borders = it->Borders();
        APen->Assign(it->BorderPen());
    }
    TExStringGrid::GetCellBorder(ACol, ARow, APen, Borders);
}

void TExColumnGrid::GetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    // Print borders come from the column only when PrintBorderCustom is set.
    if (ACol >= 0 && ACol < ItemCount() && ACol >= FixedCols() && ARow >= FixedRows() &&
        Item(ACol)->PrintBorderCustom) {
        const TGridColumnItem* it = Item(ACol);
        Borders = it->PrintBorders;
        APen->Assign(it->PrintBorderPen());
    }
    TExStringGrid::GetCellPrintBorder(ACol, ARow, APen, Borders);
}

void TExColumnGrid::GetCellAlign(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    if (ACol >= 0 && ACol < ItemCount()) {
        const TGridColumnItem* it = Item(ACol);
        HAlign = ARow < FixedRows() ? it->HeaderAlignment() : it->Alignment();
        // A cell's own alignment overrides the column's.
        if (const TCellProperties* p = FindCellProperties(ACol, ARow)) HAlign = p->Alignment;
    }
    TExStringGrid::GetCellAlign(ACol, ARow, HAlign, VAlign);
}

void TExColumnGrid::GetColFormat(int ACol, TSortStyle& AStyle, std::string& aPrefix, std::string& aSuffix)
{
    if (ACol >= 0 && ACol < ItemCount()) {
        const TGridColumnItem* it = Item(ACol);
        AStyle = it->SortStyle;
        aPrefix = it->SortPrefix;
        aSuffix = it->SortSuffix;
    }
    TExStringGrid::GetColFormat(ACol, AStyle, aPrefix, aSuffix);
}

void TExColumnGrid::GetCellEditor(int ACol, int ARow, TEditorType& AEditor)
{
    if (ACol >= 0 && ACol < ItemCount()) {
        const TGridColumnItem* it = Item(ACol);
        if (ACol >= FixedCols() && ARow >= FixedRows()) {
            AEditor = it->Editor();
            // The grid's edit link becomes null when the column's component is not a TEditLink.
            SetEditLink(dynamic_cast<TEditLink*>(it->EditLink()));
            // The shared combo editor offers the column's items, as many at
            // once as the column asks.
            ClearComboString();
            for (const std::string& c : it->ComboItems()) AddComboString(c);
            ControlLook()->DropDownCount = it->DropDownCount;
            // A spin column's limits and step go into the spin editor (made
            // here when the grid has a window and the column needs it).
            const TEditorType e = it->Editor();
            if (View() && (e == edSpinEdit || e == edFloatSpinEdit || e == edTimeSpinEdit || e == edDateSpinEdit)) {
                TGridSpin* s = Editors().Spin();
                s->SetMinValue(it->SpinMin);
                s->SetMaxValue(it->SpinMax);
                s->SetIncrement(it->SpinStep);
            }
        }
        // A non-empty column format is written into the grid-wide FloatFormat, the value
        // GetColumnFloatFormat falls back to.
        if (!it->FloatFormat().empty()) FloatFormat = it->FloatFormat();
    }
    TExStringGrid::GetCellEditor(ACol, ARow, AEditor);
}

void TExColumnGrid::IsFixedCell(int ACol, int ARow, bool& IsFixed) const
{
    if (ACol >= FixedCols() && ARow >= FixedRows()) {
        // Here the displayed column is mapped to its item through RealCol; the other per-cell
        // hooks above index items with ACol directly.
        const int rc = RealCol(ACol);
        if (rc >= 0 && rc < ItemCount()) IsFixed = Item(rc)->Fixed();
    }
    TExStringGrid::IsFixedCell(ACol, ARow, IsFixed);
}

void TExColumnGrid::CanEditCell(int ACol, int ARow, bool& CanEdit)
{
    // Editing is off by default. Only normal cells of columns that are neither ReadOnly nor Fixed
    // can be edited, and cell properties can still make a cell read-only.
    CanEdit = false;
    if (!Loading() && ACol >= 0 && ACol < ItemCount() && ACol >= FixedCols() && ARow >= FixedRows()) {
        const TGridColumnItem* it = Item(ACol);
        CanEdit = !(it->ReadOnly || it->Fixed());
        if (CanEdit && HasCellProperties(ACol, ARow)) CanEdit = !TExStringGrid::ReadOnly(ACol, ARow);
    }
    // The handler gets the coordinates that BaseCell returns, not necessarily ACol and ARow.
    const TPoint b = BaseCell(ACol, ARow);
    FireCanEditCell(b.X, b.Y, CanEdit);
}

void TExColumnGrid::IsPasswordCell(int ACol, int ARow, bool& IsPassword)
{
    if (ACol >= 0 && ACol < ItemCount()) IsPassword = Item(ACol)->Password();
    TExStringGrid::IsPasswordCell(ACol, ARow, IsPassword);
}

bool TExColumnGrid::HasCombo(int ACol, int ARow)
{
    bool has = false;
    if (ACol >= 0 && ACol < ItemCount() && ACol >= FixedCols() && ARow >= FixedRows()) {
        const TEditorType e = Item(ACol)->Editor();
        has = e == edComboEdit || e == edComboList;
    }
    // The handler has the final say, also for cells outside the items.
    if (OnHasComboBox) OnHasComboBox(this, ACol, ARow, has);
    return has;
}

std::string TExColumnGrid::GetCheckTrue(int ACol, int ARow)
{
    std::string v = TExStringGrid::GetCheckTrue(ACol, ARow);
    // For normal cells, the column's value replaces the base value even when it is empty.
    if (IsNormalItemCell(ACol, ARow)) v = Item(ACol)->CheckTrue;
    return v;
}

std::string TExColumnGrid::GetCheckFalse(int ACol, int ARow)
{
    std::string v = TExStringGrid::GetCheckFalse(ACol, ARow);
    if (IsNormalItemCell(ACol, ARow)) v = Item(ACol)->CheckFalse;
    return v;
}

bool TExColumnGrid::GetColumnFilter(int ACol)
{
    const bool own = TExStringGrid::GetColumnFilter(ACol);
    if (ACol >= 0 && ACol < ItemCount() && Item(ACol)->Filter().Count() > 0) {
        TStringList& list = FilterList();
        list.Clear();
        for (const std::string& e : Item(ACol)->Filter()) {
            const auto eq = e.find('=');
            // Filter entries read caption=condition, and the list shows only the caption. Worked
            // example: Over 10=>10 lists as Over 10.
            list.Add(eq == std::string::npos ? e : e.substr(0, eq));
        }
        return true;
    }
    // A column without a filter list of its own keeps the grid's entries.
    return own;
}

// --- columns inserted, removed, grouped ------------------------------------------------

namespace {
// Keeps the grid's bulk-change notification from resyncing the items while
// the string grid inserts or removes columns (the items follow afterwards,
// at the column's index); cleared on every way out.
class ColumnsChanging {
public:
    explicit ColumnsChanging(bool& flag) : FFlag(flag) { FFlag = true; }
    ~ColumnsChanging() { FFlag = false; }
    ColumnsChanging(const ColumnsChanging&) = delete;
    ColumnsChanging& operator=(const ColumnsChanging&) = delete;

private:
    bool& FFlag;
};
} // namespace

void TExColumnGrid::InsertCols(int ColIndex, int CCount)
{
    if (CCount <= 0) return;
    {
        // The guard ends before the items are touched, so only the string grid's own insert is
        // shielded from the resync.
        const ColumnsChanging changing(FColumnsChanging);
        TExStringGrid::InsertCols(ColIndex, CCount);
    }
    const bool old = FColumns->NoRecursiveUpdate;
    FColumns->NoRecursiveUpdate = true;
    // The insert position is clamped to the items. Worked example: ColIndex 10 with 6 items
    // inserts at 6, the end; SyncColumns then trims or adds to ColCount plus the hidden columns.
    const int at = std::clamp(ColIndex, 0, FColumns->Count());
    for (int i = 0; i < CCount; ++i) FColumns->Insert(at);
    SyncColumns();
    FColumns->NoRecursiveUpdate = old;
    RebuildColumnHeaders();
    Invalidate();
}

void TExColumnGrid::RemoveCols(int ColIndex, int CCount)
{
    // A nonpositive count or an index outside the items goes to the base only, and the items stay
    // as they are.
    if (CCount <= 0 || ColIndex < 0 || ColIndex >= ItemCount()) {
        TExStringGrid::RemoveCols(ColIndex, CCount);
        return;
    }
    {
        const ColumnsChanging changing(FColumnsChanging);
        TExStringGrid::RemoveCols(ColIndex, CCount);
    }
    const bool old = FColumns->NoRecursiveUpdate;
    FColumns->NoRecursiveUpdate = true;
    // Deleting at the same index removes CCount consecutive items and stops at the end of the
    // collection.
    for (int i = 0; i < CCount && ColIndex >= 0 && ColIndex < FColumns->Count(); ++i) FColumns->Delete(ColIndex);
    SyncColumns();
    FColumns->NoRecursiveUpdate = old;
    RebuildColumnHeaders();
    Invalidate();
}

void TExColumnGrid::Group(int ColIndex)
{
    if (ColIndex < 0 || ColIndex >= ItemCount()) return;
    // The column's settings are saved before the base Group changes the columns; UnGroup puts them
    // back at the same index.
    FSaveCol->Assign(Item(ColIndex));
    TExStringGrid::Group(ColIndex);
    FGroupedCol = ColIndex;
}

void TExColumnGrid::UnGroup()
{
    // The grouped column is read before the base UnGroup runs, because FGroupedCol is cleared
    // right after.
    const int col = FGroupedCol;
    TExStringGrid::UnGroup();
    FGroupedCol = -1;
    if (col >= 0 && col < ItemCount()) Item(col)->Assign(FSaveCol.get());
}

// --- column moves, widths, edit limits -------------------------------------------------

void TExColumnGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    const bool old = FColumns->NoRecursiveUpdate;
    FColumns->NoRecursiveUpdate = true;
    const int top = TopRow();
    // Real indices are taken before the base move, which can change the displayed-to-real mapping.
    const int f = RealCol(FromIndex);
    const int t = RealCol(ToIndex);
    TExStringGrid::ColumnMoved(FromIndex, ToIndex);
    FColMoving = true;
    // FColMoving keeps SetHeader, reached through item updates, from writing row 0 while the items
    // are reordered.
    if (f >= 0 && t >= 0 && f < FColumns->Count() && t < FColumns->Count() && f != t) FColumns->Move(f, t);
    // The top row saved before the move is restored, so the view does not scroll.
    SetTopRow(top);
    FColMoving = false;
    FColumns->NoRecursiveUpdate = old;
    if (OnAfterColumnMoved) OnAfterColumnMoved(this, f, t);
}

void TExColumnGrid::ChangeScale(int M, int D)
{
    TExStringGrid::ChangeScale(M, D);
    if (Designing() || M == D || D == 0) return;
    // Worked example: M = 120 and D = 96 turn size 8 into lround(10.0) = 10 and size 9 into
    // lround(11.25) = 11.
    auto scaled = [M, D](int size) { return static_cast<int>(std::lround(static_cast<double>(size) * M / D)); };
    for (int i = 0; i < ColCount() && i < ItemCount(); ++i) {
        TGridColumnItem* it = Item(i);
        TFont f = it->Font();
        // The copy's change link is cleared so SetSize on the copy does not notify the item. The
        // item's own link fires when SetFont assigns the font.
        f.OnChange = nullptr;
        f.SetSize(scaled(f.Size()));
        it->SetFont(f);
        TFont h = it->HeaderFont();
        h.OnChange = nullptr;
        h.SetSize(scaled(h.Size()));
        it->SetHeaderFont(h);
    }
}

void TExColumnGrid::FilterSelected(int ItemIndex)
{
    const int col = FilterDropColumn();
    // A column without a filter list of its own chose from the grid's.
    if (col >= 0 && col < ItemCount() && Item(col)->Filter().Count() == 0) {
        TExStringGrid::FilterSelected(ItemIndex);
        return;
    }
    // The drop column is cleared before the entry is used, whatever happens next.
    SetFilterDropColumn(-1);
    if (col < 0 || col >= ItemCount()) return;
    TGridColumnItem* it = Item(col);
    if (ItemIndex < 0 || ItemIndex >= it->Filter().Count()) return;
    const std::string entry = it->Filter()[ItemIndex];
    const std::size_t eq = entry.find('=');
    // Worked example: Over 10=>10 gives caption Over 10 and condition >10; an entry without '='
    // serves as both.
    const std::string caption = eq == std::string::npos ? entry : entry.substr(0, eq);
    if (AutoFilterDisplay) it->SetHeader(caption);
    // The filter is switched off before the condition changes and on again after, so the new
    // condition gets applied.
    if (AutoFilterUpdate) SetFilterActive(false);
    std::string condition = eq == std::string::npos ? entry : entry.substr(eq + 1);
    if (OnFilterSelect) OnFilterSelect(this, col, ItemIndex, caption, condition);
    TFilterData* f = Filter().GetColFilter(col);
    f->Condition = condition;
    f->CaseSensitive = it->FilterCaseSensitive;
    if (AutoFilterUpdate) {
        SetFilterActive(true);
        // Selection moves to the first non-fixed row, if there is one.
        if (RowCount() > FixedRows()) SetRow(FixedRows());
        FireFilterDone();
    }
}

void TExColumnGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TExStringGrid::MouseDown(Button, Shift, X, Y);
    int c = -1, r = -1;
    LayoutMouseToCell(X, Y, c, r);
    // A press outside any cell gives a negative index and ends here.
    if (c < 0 || r < 0) return;
    // The column's own item, also where hidden columns stand before it.
    const int dc = c;
    // dc keeps the displayed column, which CellRect needs for placing the menu.
    c = RealCol(c);
    if (c >= ItemCount()) return;
    const TGridColumnItem* item = Item(c);
    if (!item->ColumnPopup()) return;
    const TColumnPopupType t = item->ColumnPopupType;
    bool matches = false;
    if (Button == mbLeft)
        matches = t == cpFixedCellsLClick || t == cpNormalCellsLClick || t == cpAllCellsLClick;
    else if (Button == mbRight)
        matches = t == cpFixedCellsRClick || t == cpNormalCellsRClick || t == cpAllCellsRClick;
    if (!matches) return;
    // The event comes for every press of the matching button, also in the
    // area where the menu does not open; the menu then pops up at the
    // cell's bottom-left corner.
    if (OnColumnPopup) OnColumnPopup(this, c, r, item->ColumnPopup());
    const bool fixedArea = t == cpFixedCellsLClick || t == cpFixedCellsRClick;
    const bool normalArea = t == cpNormalCellsLClick || t == cpNormalCellsRClick;
    // Fixed-area types open only in header rows and normal-area types only below them; the
    // all-cells types open anywhere. Worked example: cpNormalCellsRClick on row 0 with one fixed
    // row does not open.
    const bool inArea = r < FixedRows() ? !normalArea : !fixedArea;
    // A handler may have removed the column or its menu.
    if (!inArea || c >= ItemCount()) return;
    // The menu opens only when the column's component is a TPopupMenu.
    if (auto* menu = dynamic_cast<TPopupMenu*>(Item(c)->ColumnPopup())) {
        const TRect cell = CellRect(dc, r);
        menu->Popup(ClientToScreen({cell.Left, cell.Bottom}), View());
    }
}

void TExColumnGrid::ColWidthsChanged()
{
    TExStringGrid::ColWidthsChanged();
    if (!FColumns || Loading() || Destroying()) return;
    // Each displayed width is stored in its real item through RealCol, so hidden columns keep
    // their stored widths.
    for (int c = 0; c < ColCount(); ++c) {
        const int rc = RealCol(c);
        if (rc >= 0 && rc < FColumns->Count()) FColumns->Items(rc)->FWidth = ColWidths(c);
    }
}

int TExColumnGrid::GetEditLimit()
{
    const int c = Col();
    if (c < ItemCount() && c >= FixedCols()) {
        const int rc = RealCol(c);
        // The edit limit comes from the current column's EditLength, found through RealCol.
        if (rc >= 0 && rc < ItemCount()) return Item(rc)->EditLength;
    }
    return TExStringGrid::GetEditLimit();
}

std::string TExColumnGrid::GetEditMask(int ACol, int ARow)
{
    std::string mask;
    if (ACol >= 0 && ACol < ItemCount() && ACol >= FixedCols()) {
        const int rc = RealCol(ACol);
        if (rc >= 0 && rc < ItemCount()) mask = Item(rc)->EditMask;
    }
    const std::string own = TExStringGrid::GetEditMask(ACol, ARow);
    // A non-empty mask from the string grid wins over the column's mask.
    if (!own.empty()) mask = own;
    return mask;
}
