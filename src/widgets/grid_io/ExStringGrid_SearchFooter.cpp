// TExStringGrid: the search bar's handlers. Typing searches from the first
// cell (the edit turns red when nothing matches), find next and find
// previous go on from the grid's search cell, the highlight button marks
// the text in the grid, the close button hides the bar.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/SearchPanel.h"
#include "widgets/grid_render/FloatingFooter.h"
#include "widgets/grid_render/Parts.h"

#include <algorithm>

namespace {

// The edit's colour when its text is found nowhere.
constexpr TColor kNotFoundColor = 0x000000FF;

// A button that is not there counts as up.
bool IsDown(const TSearchPanelControl* c) { return c && c->Down; }

} // namespace

// The footer's SearchColumn when it names an existing column, otherwise -1 for the whole grid;
// with 5 columns, a SearchColumn of 7 gives -1.
int TExStringGridPrivate::SearchFooterColumn() const
{
    const int c = FSearchFooter->SearchColumn;
    return c >= 0 && c < G.ColCount() ? c : -1;
}

// Builds the find options from the panel and footer settings and also stores them in FFindParams;
// Auto is true only for search-as-you-type, the one case that can include fixed cells and hidden
// rows.
TFindParams TExStringGridPrivate::SearchFooterParams(bool Auto, bool Backward)
{
    const TSearchFooter& sf = *FSearchFooter;
    TFindParams p{fnAutoGoto};
    p.Set(fnBackward, Backward);
    // With the highlight button down, HTML tags are ignored when matching.
    p.Set(fnIgnoreHTMLTags, IsDown(FSearchPanel->HighlightButton()));
    p.Set(fnMatchCase, FSearchPanel->MatchCase() && FSearchPanel->MatchCase()->Checked);
    p.Set(fnFindInCurrentCol, sf.SearchActiveColumnOnly);
    p.Set(fnMatchStart, sf.SearchMatchStart);
    p.Set(fnIncludeFixed, Auto && sf.SearchFixedCells);
    p.Set(fnIncludeHiddenRows, Auto && sf.SearchHiddenRows);
    // Backwards the walk is always column by column.
    p.Set(fnDirectionLeftRight, !Backward && sf.SearchDirection == sdLeftRight);
    const int col = SearchFooterColumn();
    if (col >= 0) {
        // A valid search column limits the find to it through the grid's FindCol.
        p.Include(fnFindInPresetCol);
        G.FindCol = col;
    }
    FFindParams = p;
    return p;
}

// Off removes marks from the same scope On sets them in, the search column or the whole grid;
// without an edit, On highlights an empty text.
void TExStringGridPrivate::SearchFooterMark(bool On)
{
    const int col = SearchFooterColumn();
    if (!On) {
        if (col == -1)
            G.UnHilightInGrid(false);
        else
            G.UnHilightInCol(false, col);
        return;
    }
    const bool matchCase = FSearchPanel->MatchCase() && FSearchPanel->MatchCase()->Checked;
    const std::string text = FSearchPanel->Edit() ? FSearchPanel->Edit()->Text() : std::string();
    if (col == -1)
        G.HilightInGrid(false, matchCase, text);
    else
        G.HilightInCol(false, matchCase, col, text);
}

// Runs on each change of the edit; the OnSearchEditChange handler can set defaultSearch to false
// to stop the built-in search, and an AutoSearch that is off stops it too.
void TExStringGridPrivate::SearchFooterAutoSearch()
{
    TRetEdit* edit = FSearchPanel->Edit();
    if (!edit) return;
    const std::string text = edit->Text();
    bool defaultSearch = true;
    if (G.OnSearchEditChange) G.OnSearchEditChange(&G, text, defaultSearch);
    if (!defaultSearch || !FSearchFooter->AutoSearch) return;
    const TFindParams params = SearchFooterParams(true, false);
    const bool highlightDown = IsDown(FSearchPanel->HighlightButton());
    // Old marks are removed before searching so none stay from the previous text.
    if (highlightDown || FSearchFooter->AlwaysHighLight) SearchFooterMark(false);
    if (text.empty()) {
        edit->Color = clWindow;
        if (highlightDown) SearchFooterMark(false);
        G.Invalidate();
        return;
    }
    // Starting at {-1, -1} makes typing find the first match; the found cell becomes the start for
    // find next and previous.
    const TPoint found = G.Find({-1, -1}, text, params);
    FSearchCell = found;
    G.FireSearchFooterAction(text, found.X, found.Y, saFindFirst);
    // A negative X means nothing matched.
    if (found.X < 0) {
        edit->Color = kNotFoundColor;
    } else {
        edit->Color = clWindow;
        G.ScrollInView(found.X, found.Y);
        if (highlightDown || FSearchFooter->AlwaysHighLight) SearchFooterMark(true);
    }
    G.Invalidate();
}

// Continues from FSearchCell, left by the last search; with AutoSearch off, a changed text
// restarts from {-1, -1}.
void TExStringGridPrivate::SearchFooterFind(bool Backward)
{
    TRetEdit* edit = FSearchPanel->Edit();
    if (!edit) return;
    const std::string text = edit->Text();
    if (!FSearchFooter->AutoSearch) {
        // A new text starts from the top (backwards from the bottom).
        if (text != FSearchFooter->LastSearch) FSearchCell = {-1, -1};
        FSearchFooter->LastSearch = text;
    }
    const TFindParams params = SearchFooterParams(false, Backward);
    const TPoint found = G.Find(FSearchCell, text, params);
    FSearchCell = found;
    // With 10 visible rows from top row 1 and no floating footer (k = 1), row 10 exceeds 1 + 10 +
    // 1 - 3 = 9, so the top row moves down by two, never past MaxTopRow or up to FixedRows; with
    // the footer shown, rows 9 and 10 both trigger it.
    auto adjustTop = [this] {
        const int k = FFloatingFooter && FFloatingFooter->Visible() ? 0 : 1;
        if (G.Row() > G.TopRow() + G.VisibleRowCount() + k - 3 &&
            G.RowCount() > G.VisibleRowCount() + G.FixedRows() + (1 - k))
            G.SetTopRow(std::min(G.TopRow() + 2, std::max(G.FixedRows(), G.MaxTopRow())));
    };
    // Forward the found cell is scrolled into view before the top row moves, backward after it, so
    // there the found row is scrolled into view last.
    if (!Backward && found.X >= 0) G.ScrollInView(found.X, found.Y);
    adjustTop();
    if (Backward && found.X >= 0) G.ScrollInView(found.X, found.Y);
    // Handlers get negative X and Y when nothing was found.
    G.FireSearchFooterAction(text, found.X, found.Y, Backward ? saFindPrevious : saFindNext);
    G.Invalidate();
}

// The close handler runs while the bar is still visible.
void TExStringGridPrivate::SearchFooterClose()
{
    if (G.OnSearchFooterClose) G.OnSearchFooterClose(&G);
    FSearchFooter->SetVisible(false);
}

// Follows the button's Down state: marks set when down, removed when up.
void TExStringGridPrivate::SearchFooterHighlight()
{
    if (!FSearchPanel->HighlightButton()) return;
    SearchFooterMark(FSearchPanel->HighlightButton()->Down);
}

void TExStringGrid::SearchFooterFindNext() { FParts->SearchFooterFind(false); }

void TExStringGrid::SearchFooterFindPrevious() { FParts->SearchFooterFind(true); }

void TExStringGrid::SearchFooterHighlight() { FParts->SearchFooterHighlight(); }
