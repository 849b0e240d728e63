// TExRichEdit: the grid's in-place rich-text editor and hidden formatter,
// the grid's steps of a rich-text edit, and moving rich text between cells
// and rich edits.

#include "widgets/grid_render/Editor_RichEdit.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_render/RichText.h"
#include "widgets/grid_model/Model.h"

#include "widgets/CellGraphic.h"
#include "widgets/ExStringGrid.h"
#include "widgets/GridSettings.h"
#include "widgets/GridUtil.h"

#include "platform/ControlMessages.h"
#include "platform/GridView.h"
#include "platform/Input.h"

// The control stays hidden until an edit shows it. The platform's size requests are routed to
// SizeRequested.
TExRichEdit::TExRichEdit(TExStringGrid* AGrid, TWinControl* AParent) : TRichEdit(AParent), FGrid(AGrid)
{
    SetVisible(false);
    OnRequestResize = [this](TControl*, TSize s) { SizeRequested(s); };
}

TExRichEdit::~TExRichEdit()
{
    // The editor removes itself from the grid's record so the record never hands it out after it
    // is gone. FGrid is null once the record has been destroyed first.
    if (FGrid && FGrid->Parts().Edit.FRichEditors) FGrid->Parts().Edit.FRichEditors->Forget(this);
}

namespace {

bool IsInplace(TExStringGrid* g, const TExRichEdit* e)
{
    // This is true only for the in-place editor, and only after it has been made. The formatter
    // never passes.
    return g && g->Parts().Edit.FRichEditors && g->Parts().Edit.FRichEditors->InplaceIfMade() == e;
}

} // namespace

bool TExRichEdit::DoKeyDown(int& key, TShiftState shift)
{
    if (IsInplace(FGrid, this)) {
        TExStringGrid* g = FGrid;
        // Tab goes on to the next cell's editor.
        if (key == VK_TAB && g->Options().Contains(goTabs)) {
            // The copy of Tab goes to the grid, which moves to the next cell, and ShowInplaceEdit
            // then opens the editor there.
            g->SetFocus();
            int k = VK_TAB;
            g->HandleKeyDown(k, shift);
            g->ShowInplaceEdit();
            return true;
        }
        // A cell of one line leaves Up and Down to the grid.
        if ((key == VK_UP || key == VK_DOWN) && !g->WordWrap && !g->Multilinecells) {
            g->SetFocus();
            int k = key;
            g->HandleKeyDown(k, shift);
            return true;
        }
    }
    return TRichEdit::DoKeyDown(key, shift);
}

void TExRichEdit::DoExit()
{
    // An exit caused by the grid's own focus change is ignored; the grid closes the edit itself.
    if (FGrid && FGrid->Parts().Edit.FInvokedFocusChange) return;
    // The focus went to the grid: the edit ends there.
    if (IsInplace(FGrid, this) && Visible() && FGrid->View() && FGrid->View()->Focused()) FGrid->HideInplaceEdit();
    TRichEdit::DoExit();
}

// The size the text asks for: the formatter keeps it for measuring; the
// in-place editor grows its row while typing (SizeWhileTyping.Height).
void TExRichEdit::SizeRequested(TSize Size)
{
    if (!FGrid || FGrid->ComponentState().Contains(csDesigning)) return;
    TGridRichEditors* eds = FGrid->Parts().Edit.FRichEditors.get();
    if (!eds) return;
    if (eds->FormatterIfMade() == this) {
        // Only the formatter records the request, so ReqWidth and ReqHeight stay 0 on the in-place
        // editor.
        FReqWidth = Size.cx;
        FReqHeight = Size.cy;
    }
    if (eds->InplaceIfMade() != this || FLocked || !Visible() || !FGrid->SizeWhileTyping().Height) return;
    const int h = Size.cy;
    const int row = FGrid->Row();
    if (row < 0 || row >= FGrid->RowCount()) return;
    const TRect r = FGrid->CellRect(FGrid->Col(), row);
    // For h = 20, a row lower than 25 grows only when the text's bottom, r.Top + 25, stays inside
    // the grid. The editor then becomes 29 high and the row 30.
    if (FGrid->RowHeights(row) < h + 5 && r.Top + h + 5 < FGrid->ClientHeight()) {
        SetHeight(h + 9);
        FGrid->SetRowHeights(row, h + 10);
        if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, row);
    }
}

TGridRichEditors::~TGridRichEditors()
{
    // The controls stay with the window a little longer: their events must
    // not reach the grid that is going.
    for (TExRichEdit* e : {FInplace, FFormatter})
        if (e) {
            e->FGrid = nullptr;
            e->OnSelectionChange = nullptr;
            e->OnRequestResize = nullptr;
        }
}

void DeleteGridRichEditors(TGridRichEditors* s) { delete s; }

void TGridRichEditors::Forget(const TControl* c)
{
    // Both slots are checked, so the same control is cleared from whichever slot holds it.
    if (c == FInplace) FInplace = nullptr;
    if (c == FFormatter) FFormatter = nullptr;
}

TExRichEdit* TGridRichEditors::Inplace()
{
    if (!FInplace) {
        // Both editors need the grid's window as parent; without one nothing is made.
        if (!FGrid->View()) throw EInvalidOperation("The grid's editors need the grid's window");
        FInplace = new TExRichEdit(FGrid, FGrid->View());
        // Keys it leaves alone (Escape ...) do not reach the grid.
        KeepKeysInControl(*FInplace);
        TExStringGrid* g = FGrid;
        // The lambda keeps the grid pointer, not the record, and forwards each selection change to
        // OnRichEditSelectionChange.
        FInplace->OnSelectionChange = [g](TControl*) {
            if (g->OnRichEditSelectionChange) g->OnRichEditSelectionChange(g);
        };
    }
    return FInplace;
}

TExRichEdit* TGridRichEditors::Formatter()
{
    if (!FFormatter) {
        if (!FGrid->View()) throw EInvalidOperation("The grid's editors need the grid's window");
        FFormatter = new TExRichEdit(FGrid, FGrid->View());
        // A zero-size control without a border loads and measures text without being seen.
        FFormatter->SetBounds(0, 0, 0, 0);
        FFormatter->SetBorder(false);
    }
    return FFormatter;
}

// --- the grid's side ---------------------------------------------------------------------------

namespace {

TGridRichEditors& RichEditors(TExStringGrid& G)
{
    TGridEditPart& E = G.Parts().Edit;
    // The record is made on first use and kept in the grid's edit part. Every caller of this
    // function gets the same instance.
    if (!E.FRichEditors) E.FRichEditors.reset(new TGridRichEditors(&G));
    return *E.FRichEditors;
}

} // namespace

TExRichEdit* TExStringGrid::InplaceRichEdit() { return RichEditors(*this).Inplace(); }
TExRichEdit* TExStringGrid::RichEdit() { return RichEditors(*this).Formatter(); }

void TExStringGrid::CellToRich(int ACol, int ARow, TExRichEdit* ARichEdit)
{
    if (!ARichEdit) return;
    std::string text;
    // An out-of-range cell reads as empty text, which gives no runs and clears the editor.
    if (ACol >= 0 && ARow >= 0 && ACol < AllColCount() && ARow < RowCount()) text = Cells(ACol, ARow);
    std::vector<TRichRun> runs;
    if (CellTextKind(text, false) == ctkRichText) {
        ReadRichText(text, runs);
    } else {
        std::string plain;
        for (char c : text)
            if (c != '\r') plain += c;
        if (!plain.empty()) runs.push_back({plain, TRichFormat{}});
    }
    ARichEdit->SetRuns(runs);
}

void TExStringGrid::RichToString(TExRichEdit* ARichEdit, std::string& Text)
{
    if (!ARichEdit) {
        Text.clear();
        return;
    }
    // The editor's font name and size go into the written text along with the runs.
    Text = WriteRichText(ARichEdit->Runs(), ARichEdit->Font().Name(), ARichEdit->Font().Size());
}

void TRichEditAccess::Open(TExStringGrid& G, int ACol, int ARow, const TRect& R, TColor C, const TFont& F)
{
    TGridEditPart& E = G.Parts().Edit;
    const int RC = G.Model().RealCol(ACol);
    E.FEditMode = true;
    TExRichEdit* e = G.InplaceRichEdit();
    e->SetBorder(false);
    // The editor is one pixel narrower and lower than the cell, so the grid lines stay visible.
    e->SetBounds(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1);
    G.FireGetEditorProp(RC, ARow, nullptr);
    // The editor is locked from before the cell's text is loaded until after the start character
    // is sent, so none of these size requests resizes the row.
    e->SetLocked(true);
    e->SetFont(F);
    G.CellToRich(RC, ARow, e);
    if (G.Navigation().EditSelectAll) e->SelectAll();
    e->SetVisible(true);
    e->SetEnabled(true);
    e->SetColor(C);
    e->SetFocus();
    // The character that started the edit is typed into the editor, after the text is loaded and
    // optionally selected.
    if (E.FStartEditChar) SendCharTo(*e, E.FStartEditChar);
    e->SetLocked(false);
}

void TRichEditAccess::Close(TExStringGrid& G, int RC, int ARow)
{
    TGridEditPart& E = G.Parts().Edit;
    TExRichEdit* e = E.FRichEditors ? E.FRichEditors->InplaceIfMade() : nullptr;
    // With no in-place editor made, the call only leaves edit mode.
    if (!e) {
        E.FEditMode = false;
        return;
    }
    if (RC >= 0 && ARow >= 0 && RC < G.AllColCount() && ARow < G.RowCount()) {
        // Opening and leaving without a change never rewrites the cell.
        std::string value = G.Cells(RC, ARow);
        if (e->Modified()) G.RichToString(e, value);
        // The value is stored even when unchanged, so StoreEditValue always runs when a valid cell
        // is closed.
        G.StoreEditValue(RC, ARow, value);
    }
    e->SetEnabled(false);
    e->SetVisible(false);
    E.FEditMode = false;
}
