/*
 * Holds a string grid's sort state: plain fields that the grid reads, plus setters that check
 * values or repaint through the grid pointer. That pointer may be null, and then every change
 * stays local: no repaint, no column check and no sort. SaveToString and LoadFromString turn the
 * sort into a short text and back. LoadFromString ends by asking the grid to sort, either by one
 * column or by its sort-index list.
 */
#include "widgets/grid_io/SortSettings.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"

#include "platform/services/SysUtils.h"

TSortSettings::TSortSettings(TExStringGrid* AGrid)
    : FGrid(AGrid), FUpGlyph(std::make_unique<TBitmap>()), FDownGlyph(std::make_unique<TBitmap>()),
      FIndexUpGlyph(std::make_unique<TBitmap>()), FIndexDownGlyph(std::make_unique<TBitmap>())
{
}

TSortSettings::~TSortSettings() = default;

void TSortSettings::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TSortSettings*>(Source);
    // A self-assignment is skipped, so no glyph bitmap is ever assigned onto itself.
    if (!s || s == this) return;
    AutoSortForGrouping = s->AutoSortForGrouping;
    AutoColumnMerge = s->AutoColumnMerge;
    Column = s->Column;
    // FShow is copied directly rather than through SetShow, so the grid is not invalidated here.
    FShow = s->FShow;
    IndexShow = s->IndexShow;
    IndexColor = s->IndexColor;
    Full = s->Full;
    SingleColumn = s->SingleColumn;
    IgnoreBlanks = s->IgnoreBlanks;
    BlankPos = s->BlankPos;
    AutoFormat = s->AutoFormat;
    Direction = s->Direction;
    FUpGlyph->Assign(s->FUpGlyph.get());
    FDownGlyph->Assign(s->FDownGlyph.get());
    FIndexUpGlyph->Assign(s->FIndexUpGlyph.get());
    FIndexDownGlyph->Assign(s->FIndexDownGlyph.get());
    IndexSortKey = s->IndexSortKey;
    InitSortDirection = s->InitSortDirection;
    FixedCols = s->FixedCols;
    NormalCellsOnly = s->NormalCellsOnly;
    FRow = s->FRow;
    UndoSort = s->UndoSort;
    FHeaderColor = s->FHeaderColor;
    FHeaderColorTo = s->FHeaderColorTo;
    FHeaderMirrorColor = s->FHeaderMirrorColor;
    FHeaderMirrorColorTo = s->FHeaderMirrorColorTo;
}

void TSortSettings::Remove()
{
    Column = -1;
    if (!FGrid) return;
    // The key columns are cleared before the header row is repainted, so the header drawing no
    // longer finds any sort keys.
    FGrid->SortIndexes().Clear();
    RepaintHeaderRow();
}

void TSortSettings::ToggleDirection()
{
    Direction = Direction == sdAscending ? sdDescending : sdAscending;
}

std::string TSortSettings::SaveToString() const
{
    // With a null grid, the indexed form is just "i;" with no keys.
    if (IndexShow) return "i;" + (FGrid ? FGrid->SortIndexes().SaveToString() : std::string());
    return (Direction == sdDescending ? "d" : "u") + std::to_string(Column);
}

void TSortSettings::LoadFromString(const std::string& Value)
{
    if (Value.empty()) return;
    SetShow(true);
    if (Value.size() < 2) throw EExGridError("Invalid sort settings specifier");
    if (Value.find("i;") == std::string::npos) {
        IndexShow = false;
        // Any 'u' anywhere selects ascending. For example, "u3" is ascending and "d3" is
        // descending.
        Direction = Value.find('u') != std::string::npos ? sdAscending : sdDescending;
        int col = 0;
        if (!TryStrToInt(Value.substr(1), col)) return;
        // A negative column is the text of an unsorted grid ("u-1"): no sort.
        if (col < 0) col = -1;
        if (FGrid && col >= FGrid->AllColCount()) throw EExGridError("Invalid column accessed");
        Column = col;
        if (FGrid) FGrid->QSort();
        return;
    }
    IndexShow = true;
    const std::string keys = Value.substr(2);
    if (keys.empty() || !FGrid) return;
    // The stored columns are checked before the key list changes.
    TSortIndexList read;
    read.LoadFromString(keys);
    for (int k = 0; k < read.Count(); ++k)
        if (read.GetSortColumns(k) >= FGrid->AllColCount()) throw EExGridError("Invalid column accessed");
    // The grid's list is emptied and refilled from the parsed items only after every item has
    // passed the column check.
    TSortIndexList& list = FGrid->SortIndexes();
    list.Clear();
    for (int k = 0; k < read.Count(); ++k) list.Add(read.Items(k));
    FGrid->QSortIndexed();
}

void TSortSettings::SetShow(bool Value)
{
    FShow = Value;
    if (FGrid) FGrid->Invalidate();
}

void TSortSettings::SetRow(int Value)
{
    // A negative row is no fixed row either: it is refused the same way.
    if (FGrid && (Value >= FGrid->FixedRows() || Value < 0))
        throw EExGridError("Sort row should be smaller than number of fixed rows");
    FRow = Value;
}

void TSortSettings::SetHeaderColour(TColor& Field, TColor Value)
{
    // An unchanged colour skips the repaint.
    if (Field == Value) return;
    Field = Value;
    RepaintHeaderRow();
}

void TSortSettings::RepaintHeaderRow()
{
    // The sort header is the last fixed row; a grid without fixed rows repaints nothing.
    if (FGrid && FGrid->FixedRows() > 0) FGrid->InvalidateRow(FGrid->FixedRows() - 1);
}
