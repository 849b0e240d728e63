/*
 * Provides the text encodings, whole-file reads and writes, saved-column mapping and progress
 * reporting shared by the grid's file readers and writers. UTF-8 validity of streamed input is
 * checked piece by piece, carrying an incomplete trailing character over to the next piece.
 * TSavedColumns maps each row's stored cells back to saved columns so that a sparse save visits
 * only the cells a row holds.
 */
#include "widgets/grid_io/GridFiles.h"

#include "widgets/ExStringGrid.h"
#include "widgets/HeldCells.h"

#include "platform/services/Streams.h"
#include "platform/services/TextFile.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool HasByteOrderMark(const std::string& Bytes)
{
    const auto u = [&Bytes](std::size_t i) { return static_cast<unsigned char>(Bytes[i]); };
    // Each mark is tested only when the bytes are at least as long as it, so short input is not
    // indexed past its end.
    return (Bytes.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF) ||
           (Bytes.size() >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF)));
}

std::string EncodeGridText(const std::string& Text, TGridTextEncoding Encoding, bool Bom)
{
    switch (Encoding) {
    case TGridTextEncoding::Utf16LE: return (Bom ? std::string("\xFF\xFE") : std::string()) + EncodeUtf16LE(Text);
    case TGridTextEncoding::Utf8: return (Bom ? std::string("\xEF\xBB\xBF") : std::string()) + Text;
    case TGridTextEncoding::Ansi: break;
    }
    // Ansi, and any value the switch does not return for, is encoded as Windows-1252 with no mark.
    return EncodeWindows1252(Text);
}

std::string DecodeGridText(const std::string& Bytes) { return DecodeAnsiOrMarkedText(Bytes); }

std::size_t CompleteUtf8Length(std::string_view Bytes)
{
    // Back over up to three continuation bytes to a lead byte whose
    // character the bytes do not hold whole.
    std::size_t k = Bytes.size();
    while (k > 0 && Bytes.size() - k < 3 && (static_cast<unsigned char>(Bytes[k - 1]) & 0xC0) == 0x80) --k;
    // Example: bytes 'A', 0xE2, 0x82 back up to the lead 0xE2, which needs 3 bytes but has 2, so
    // the length is 1. Continuation bytes with no lead in reach give the full length, left to the
    // validity check.
    if (k == 0) return Bytes.size();
    const auto lead = static_cast<unsigned char>(Bytes[k - 1]);
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return Bytes.size() - (k - 1) < need ? k - 1 : Bytes.size();
}

void TUtf8Check::Add(std::string_view Piece)
{
    if (FInvalid) return;
    std::string joined = std::move(FPending);
    joined.append(Piece);
    // Bytes of a character still cut at the end wait in FPending; once invalid, later pieces are
    // ignored.
    const std::size_t whole = CompleteUtf8Length(joined);
    if (!IsValidUtf8(std::string_view(joined).substr(0, whole))) FInvalid = true;
    FPending = joined.substr(whole);
}

std::string ReadGridFile(const std::string& FileName)
{
    return ReadFileOrThrow(FileName);
}

void WriteGridFile(const std::string& FileName, const std::string& Bytes)
{
    TMemoryStream m(std::vector<std::uint8_t>(Bytes.begin(), Bytes.end()));
    m.SaveToFile(FileName);
}

int SaveHiddenColCount(const TExStringGrid& Grid) { return Grid.SaveHiddenCells ? Grid.NumHiddenColumns() : 0; }

int SavedTextCol(const TExStringGrid& Grid, int c) { return Grid.SaveHiddenCells ? c : Grid.MapRealCol(c); }

bool EmptyCellsSaveNothing(TExStringGrid& Grid)
{
    return !Grid.OnSaveCell && (!Grid.SaveVirtCells || EmptyCellsShowNothing(Grid));
}

TSavedColumns::TSavedColumns(const TExStringGrid& Grid, int First, int Last, const std::function<int(int)>& TextCol,
                             bool HeldOnly)
    : G(Grid), FFirst(First), FLast(Last), FHeldOnly(HeldOnly)
{
    if (!FHeldOnly) return;
    bool same = true;
    for (int c = FFirst; c <= FLast; ++c) {
        const int t = TextCol(c);
        same = same && t == c;
        FSavedOf.emplace_back(t, c);
    }
    // When every saved column takes its own text the list is dropped and Held tests the range
    // directly; sorting lets lower_bound find all saved columns sharing one text column.
    if (same)
        FSavedOf.clear();
    else
        std::sort(FSavedOf.begin(), FSavedOf.end());
}

const std::vector<int>& TSavedColumns::Held(int Row)
{
    FCols.clear();
    const TGridRowCells* row = G.StoredRowCells(Row);
    if (!row) return FCols;
    row->ForEach([&](int tc, const TGridRowCells::Cell& cell) {
        if (cell.Empty()) return;
        if (FSavedOf.empty()) {
            if (tc >= FFirst && tc <= FLast) FCols.push_back(tc);
            return;
        }
        for (auto at = std::lower_bound(FSavedOf.begin(), FSavedOf.end(), std::make_pair(tc, INT_MIN));
             at != FSavedOf.end() && at->first == tc; ++at)
            FCols.push_back(at->second);
    });
    // Saved columns are collected in text-column order, which need not be theirs: text columns 5,
    // 2, 7 for saved 1, 2, 3 with cells at 5 and 7 give 1, 3.
    std::sort(FCols.begin(), FCols.end());
    return FCols;
}

void TFileProgress::Report(int Percent)
{
    // FLast starts at -1, so the first report, even 0, is sent.
    if (Percent == FLast) return;
    FLast = Percent;
    if (G.OnFileProgress) G.OnFileProgress(&G, static_cast<std::int16_t>(Percent));
}

void TFileProgress::Report(long long Part, long long Whole)
{
    // Whole is taken as at least 1, so 0 never divides; Part 1 of 3 gives 33.33, sent as 33.
    Report(static_cast<int>(std::nearbyint(static_cast<double>(Part) * 100.0 / static_cast<double>(std::max(1LL, Whole)))));
}

void GridCellsLoaded(TExStringGrid& Grid)
{
    // CellsChanged recalculates the footer as well, which is all the
    // "cells loaded" step does.
    Grid.CellsChanged(TRect{0, 0, Grid.ColCount(), Grid.RowCount()});
}
