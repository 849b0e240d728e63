#pragma once
// What the grid's file formats share: the character encodings of their
// text files, whole files through the platform's file layer, the hidden
// columns a saved area takes in, the progress reports and the end of a load.
//
// "ANSI" is Windows-1252 in every grid file format; a reader without a
// byte-order mark takes the bytes as Windows-1252, with one as UTF-8 or
// UTF-16 (LE or BE) as the mark says.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TExStringGrid;

// The largest grid a file, stream or paste from outside may ask for: a
// spreadsheet's own sheet limits, so that every grid the grid writes within
// them (a million records under their header rows, say) and every sheet a
// spreadsheet program writes loads back.
constexpr int GridFileMaxRows = 1048576;
constexpr int GridFileMaxCols = 16384;
// The most cells one load may fill (for a workbook: the cells of its used
// range), 2^24: a million records of ten fields with their header rows fit
// with room to spare, and with the store's cost of a cell (about 40 to 48
// bytes) they take at most some 800 MB besides their texts.
constexpr long long GridFileMaxCells = 16777216;
// The most text one load from a file may put into the grid: its cells'
// texts together (counted as read, before the grid changes). It bounds
// what a file can make the program hold, whatever the file's size: a
// million rows of ten cells of 100 characters fit.
constexpr std::size_t GridFileMaxTextBytes = std::size_t(1) << 30;

enum class TGridTextEncoding { Ansi, Utf16LE, Utf8 };

// Whether the bytes begin with a UTF-8 or UTF-16 (LE or BE) byte-order mark.
bool HasByteOrderMark(const std::string& Bytes);

// The bytes of a text (UTF-8) in the encoding; Bom puts the byte-order mark
// first (for Ansi it is ignored). Characters Windows-1252 lacks become "?".
std::string EncodeGridText(const std::string& Text, TGridTextEncoding Encoding, bool Bom);
// The text (UTF-8) of a file's bytes: the byte-order mark decides, else ANSI.
std::string DecodeGridText(const std::string& Bytes);

// The length of the bytes without a UTF-8 character cut off at their end
// (its first bytes there, waiting for the rest).
std::size_t CompleteUtf8Length(std::string_view Bytes);

// Whether bytes arriving in pieces are valid UTF-8 throughout: a character
// cut at a piece's end is checked with the next piece.
class TUtf8Check {
public:
    void Add(std::string_view Piece);
    // After the last piece.
    bool Valid() const { return !FInvalid && FPending.empty(); }

private:
    std::string FPending;
    bool FInvalid = false;
};

// The whole file; EFOpenError naming it when it cannot be read.
std::string ReadGridFile(const std::string& FileName);
// Creates or replaces the file with the bytes, the old file staying until
// all are written; EFCreateError naming it when that fails.
void WriteGridFile(const std::string& FileName, const std::string& Bytes);

// Hidden columns a saved area takes in after SaveEndCol: their number with
// SaveHiddenCells on, else 0.
int SaveHiddenColCount(const TExStringGrid& Grid);
// The column whose text a writer takes for saved column c: c itself with
// SaveHiddenCells on (the hidden columns follow the shown ones), else the
// real column of the shown column c.
int SavedTextCol(const TExStringGrid& Grid, int c);

// Whether every cell that holds nothing (no text, no object) has an empty
// save text (GetSaveCell): not so with an application's save event, nor
// with the shown texts saved (SaveVirtCells) while a display text event or
// the group count may give such a cell a text.
bool EmptyCellsSaveNothing(TExStringGrid& Grid);

// The saved columns First .. Last of each row a save writes, each taking
// its text from the column TextCol gives. With HeldOnly (a save that
// writes only the cells with a save text, where cells that hold nothing
// save nothing) a row gives the saved columns whose text column holds a
// cell there, found from the cell store, so that a wide grid holding few
// cells costs what it holds; otherwise every saved column. Either way in
// ascending order.
class TSavedColumns {
public:
    TSavedColumns(const TExStringGrid& Grid, int First, int Last, const std::function<int(int)>& TextCol,
                  bool HeldOnly);
    template <class F>
    void ForEach(int Row, F&& f)
    {
        if (!FHeldOnly) {
            for (int c = FFirst; c <= FLast; ++c) f(c);
            return;
        }
        for (const int c : Held(Row)) f(c);
    }

private:
    const std::vector<int>& Held(int Row);
    const TExStringGrid& G;
    int FFirst, FLast;
    bool FHeldOnly;
    // (text column, saved column), sorted, where some saved column takes
    // its text from another column (hidden columns left out); empty when
    // each takes its own.
    std::vector<std::pair<int, int>> FSavedOf;
    std::vector<int> FCols;
};

// OnFileProgress of one save or load: a percentage is sent only when it
// differs from the last one sent.
class TFileProgress {
public:
    explicit TFileProgress(TExStringGrid& Grid) : G(Grid) {}
    void Report(int Percent);
    // round(Part / max(1, Whole) x 100), halves to even.
    void Report(long long Part, long long Whole);

private:
    TExStringGrid& G;
    int FLast = -1;
};

// The end of every load: the cells changed in (0, 0, column count, row
// count) (OnCellsChanged, the notifiers, the footer), then the cells loaded.
void GridCellsLoaded(TExStringGrid& Grid);
