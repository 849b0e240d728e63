#include "widgets/grid_io/GridLoad.h"

#include "widgets/ExStringGrid.h"

#include "platform/GridRowCells.h"

#include <algorithm>
#include <new>

namespace {

// The object a cell of the load's rows holds when it was written empty (it
// is still written), and every cell of a row that trades its texts with
// the grid's (so that it stays a cell whatever text it takes). Never put
// into the grid: trades leave the objects where they are.
TObject WrittenMark;

long long FailAt = 0, Steps = 0;

} // namespace

void TGridLoad::FailAtStep(long long Step)
{
    FailAt = Step;
    Steps = 0;
}

void TGridLoad::CountStep()
{
    if (FailAt > 0 && ++Steps == FailAt) throw std::bad_alloc();
}

int& GuardedLoadDepth()
{
    static int depth = 0;
    return depth;
}

void NoMemoryForLoad(const std::string& FileName)
{
    throw EExGridError("Not enough memory to load " + (FileName.empty() ? std::string("the stream") : FileName));
}

TGridLoad::TGridLoad(TExStringGrid& Grid, std::string What, std::string FileName)
    : G(Grid), FWhat(std::move(What)), FFileName(std::move(FileName)), FColCount(Grid.ColCount()),
      FRowCount(Grid.RowCount())
{
}

TGridLoad::~TGridLoad() = default;

void TGridLoad::SetColCount(int Value) { FColCount = std::max(Value, 1); }
void TGridLoad::SetRowCount(int Value) { FRowCount = std::max(Value, 1); }

void TGridLoad::TooManyCells() const
{
    throw EExGridError(FWhat + " holds more than " + IntToStr(GridFileMaxCells) + " cells" +
                       (FFileName.empty() ? std::string() : ": " + FFileName));
}

TGridRowCells& TGridLoad::RowOf(int ARow)
{
    const auto r = static_cast<std::size_t>(ARow);
    if (r >= FRows.size()) {
        const std::size_t n = std::max(r + 1, std::min<std::size_t>(2 * FRows.size(), GridFileMaxRows + 1));
        FRows.resize(n);
        FMarked.resize(n, false);
    }
    if (!FRows[r]) FRows[r] = std::make_unique<TGridRowCells>();
    return *FRows[r];
}

void TGridLoad::LeaveRow(int Next)
{
    // A new row is made with room for as many columns as the row made
    // before it took, so that the rows of a file alike are made at once;
    // a row that turns out to hold fewer cells gives the room back as the
    // load leaves it (a row written again later keeps what it has).
    const auto at = [this](int r) -> TGridRowCells* {
        return r >= 0 && static_cast<std::size_t>(r) < FRows.size() ? FRows[static_cast<std::size_t>(r)].get() : nullptr;
    };
    if (TGridRowCells* last = FMadeRow ? at(FRow) : nullptr) {
        FWidth = last->ArrayWidth();
        last->GiveBackRoom();
    }
    FRow = Next;
    FMadeRow = Next >= 0 && !at(Next);
    if (FMadeRow) RowOf(Next).Reserve(FWidth);
}

bool TGridLoad::Cleared(int ACol, int ARow) const
{
    for (const TArea& a : FCleared)
        if (ACol >= a.Col1 && ACol <= a.Col2 && ARow >= a.Row1 && ARow <= a.Row2) return true;
    return false;
}

bool TGridLoad::Written(int ACol, int ARow) const
{
    if (ACol >= 0 && ARow >= 0 && static_cast<std::size_t>(ARow) < FRows.size() && FRows[static_cast<std::size_t>(ARow)] &&
        FRows[static_cast<std::size_t>(ARow)]->Find(ACol))
        return true;
    return Cleared(ACol, ARow);
}

const std::string& TGridLoad::Text(int ACol, int ARow) const
{
    if (ACol >= 0 && ARow >= 0 && static_cast<std::size_t>(ARow) < FRows.size() && FRows[static_cast<std::size_t>(ARow)])
        if (const TGridRowCells::Cell* c = FRows[static_cast<std::size_t>(ARow)]->Find(ACol)) return c->Text;
    if (Cleared(ACol, ARow)) return TGridRowCells::EmptyText();
    return G.CellText(ACol, ARow);
}

void TGridLoad::SetText(int ACol, int ARow, std::string_view Value)
{
    if (ACol < 0 || ARow < 0) return;
    CountStep();
    // An empty text over a cell that holds none, and that the load has not
    // written, changes nothing: it is neither kept nor counted, so that the
    // empty fields of a wide file (a CSV row of many delimiters) cost
    // nothing.
    if (Value.empty() && G.CellText(ACol, ARow).empty()) {
        const auto r = static_cast<std::size_t>(ARow);
        if (r >= FRows.size() || !FRows[r] || !FRows[r]->Find(ACol)) return;
    }
    if (ARow != FRow) LeaveRow(ARow);
    TGridRowCells& row = RowOf(ARow);
    if (!row.Find(ACol) && ++FCells > GridFileMaxCells) TooManyCells();
    // A row's array grows by doubling up to the columns the grid will have,
    // but a write at their last column is what a grid widening with the
    // row looks like (a file's first line, its column count raised field
    // by field): there that bound would grow the array by one cell at each
    // field, moving the whole row every time. The row made for the write
    // gives back the room it does not take as the load leaves it.
    const int bound = ACol + 1 >= FColCount ? 0 : FColCount;
    // A cell written empty holds the mark, so that it stays in the row.
    if (Value.empty() && row.Object(ACol) != &WrittenMark) {
        row.SetObject(ACol, &WrittenMark, bound);
        FMarked[static_cast<std::size_t>(ARow)] = true;
    }
    row.SetText(ACol, Value, bound);
}

void TGridLoad::SetLoadText(int ACol, int ARow, std::string_view Value)
{
    if (!G.OnLoadCell) return SetText(ACol, ARow, Value);
    std::string text(Value);
    G.OnLoadCell(&G, ACol, ARow, text);
    SetText(ACol, ARow, text);
}

void TGridLoad::ClearTexts(int ACol1, int ARow1, int ACol2, int ARow2)
{
    // Cells the load wrote there before are emptied as written.
    for (int r = std::max(ARow1, 0); r <= ARow2 && static_cast<std::size_t>(r) < FRows.size(); ++r) {
        if (!FRows[static_cast<std::size_t>(r)]) continue;
        TGridRowCells& row = *FRows[static_cast<std::size_t>(r)];
        std::vector<int> cols;
        row.ForEach([&](int c, const TGridRowCells::Cell&) {
            if (c >= ACol1 && c <= ACol2) cols.push_back(c);
        });
        for (int c : cols) row.SetText(c, std::string_view(), FColCount);
    }
    FCleared.push_back({ACol1, ARow1, ACol2, ARow2});
}

std::size_t TGridLoad::Allocated() const
{
    std::size_t n = 0;
    for (const auto& row : FRows)
        if (row) n += row->Allocated();
    return n;
}

void TGridLoad::SetColWidth(int ACol, int Width) { FWidths.emplace_back(ACol, Width); }

void TGridLoad::MarkEvery(TGridRowCells& Row)
{
    std::vector<int> cols;
    Row.ForEach([&](int c, const TGridRowCells::Cell& cell) {
        if (!cell.Object) cols.push_back(c);
    });
    for (int c : cols) Row.SetObject(c, &WrittenMark, FColCount);
}

void TGridLoad::StageClearedTexts()
{
    // The grid's texts in the areas the load emptied, in cells it did not
    // write, become cells written empty: the commit empties them and keeps
    // their texts aside, to give back should it fail.
    for (const TArea& a : FCleared)
        for (int r = std::max(a.Row1, 0); r <= a.Row2 && r < FRowCount && r < G.RowCount(); ++r) {
            const TGridRowCells* old = G.StoredRowCells(r);
            if (!old) continue;
            std::vector<int> cols;
            old->ForEach([&](int c, const TGridRowCells::Cell& cell) {
                if (c >= a.Col1 && c <= a.Col2 && !cell.Text.empty()) cols.push_back(c);
            });
            for (int c : cols) {
                TGridRowCells& row = RowOf(r);
                if (row.Find(c)) continue;
                row.SetObject(c, &WrittenMark, FColCount);
                FMarked[static_cast<std::size_t>(r)] = true;
            }
        }
}

void TGridLoad::Commit()
{
    CountStep();
    LeaveRow(-1);
    StageClearedTexts();
    // The rows that change: those the load wrote, within the row count the
    // grid will have (rows past it go).
    std::vector<int> rows;
    for (std::size_t r = 0; r < FRows.size() && r < static_cast<std::size_t>(FRowCount); ++r)
        if (FRows[r]) rows.push_back(static_cast<int>(r));
    // A row goes in whole where the grid holds nothing and the load wrote
    // no cell empty; any other trades its texts with the grid's row, which
    // keeps its objects and the cells the load did not write. Every cell of
    // a trading row holds the mark, so that it keeps its place whatever
    // text it takes.
    std::vector<char> whole(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto r = static_cast<std::size_t>(rows[k]);
        whole[k] = !FMarked[r] && !G.StoredRowCells(rows[k]);
        if (!whole[k]) MarkEvery(*FRows[r]);
        CountStep();
    }
    G.ReserveCellRows(std::max(FRowCount, G.RowCount()));
    CountStep();

    const int oldCols = G.ColCount(), oldRows = G.RowCount();
    const int oldFixedCols = G.FixedCols(), oldFixedRows = G.FixedRows();
    const auto backToOldCounts = [&] {
        if (G.RowCount() != oldRows) G.SetRowCount(oldRows);
        if (G.ColCount() != oldCols) G.SetColCount(oldCols);
        if (G.FixedCols() != oldFixedCols) G.SetFixedCols(oldFixedCols);
        if (G.FixedRows() != oldFixedRows) G.SetFixedRows(oldFixedRows);
    };
    // The counts grow (what that takes set back should it fail) ...
    try {
        if (FColCount > oldCols) G.SetColCount(FColCount);
        CountStep();
        if (FRowCount > oldRows) G.SetRowCount(FRowCount);
        CountStep();
    } catch (...) {
        backToOldCounts();
        throw;
    }
    // ... the rows go in (a row put in whole takes no memory, a trade only
    // the places of cells the grid's row lacks) ...
    std::size_t in = 0;
    bool done = false;  // whether row `in` went in
    try {
        for (; in < rows.size(); ++in) {
            const int r = rows[in];
            done = false;
            if (whole[in])
                G.PutRowCells(r, std::move(FRows[static_cast<std::size_t>(r)]));
            else
                G.TradeRowTexts(r, *FRows[static_cast<std::size_t>(r)]);
            done = true;
            CountStep();
        }
    } catch (...) {
        // ... or come out again: the rows put in whole, and the texts traded
        // back (which takes no memory).
        for (std::size_t k = 0; k <= in && k < rows.size(); ++k) {
            const int r = rows[k];
            if (k < in || done) {
                if (whole[k])
                    FRows[static_cast<std::size_t>(r)] = G.TakeRowCells(r);
                else
                    G.TradeRowTexts(r, *FRows[static_cast<std::size_t>(r)]);
            }
            if (!whole[k]) G.TidyRowCells(r);
        }
        backToOldCounts();
        throw;
    }
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (!whole[k]) G.TidyRowCells(rows[k]);
    // ... and only then do the counts drop what lies past them.
    if (FColCount < G.ColCount()) G.SetColCount(FColCount);
    if (FRowCount < G.RowCount()) G.SetRowCount(FRowCount);
    if (FKeepFixed) {
        if (G.FixedCols() != oldFixedCols && oldFixedCols < G.ColCount()) G.SetFixedCols(oldFixedCols);
        if (G.FixedRows() != oldFixedRows && oldFixedRows < G.RowCount()) G.SetFixedRows(oldFixedRows);
    }
    for (const auto& [c, w] : FWidths)
        if (c >= 0 && c < G.ColCount()) G.SetColWidths(c, w);
    // The load's rows now hold the texts the grid gave up.
    FRows.clear();
    G.Invalidate();
}
