/*
 * Builds a rule window from its description: the title and button strips, then either one grid
 * placed between them or a page control with one page per grid. The grids go to a TRuleFrame,
 * which is made last and does the work. Every grid event, button click and close is only forwarded
 * to that frame. The grid handlers read frame_ only when they fire, so they can be attached before
 * the frame exists.
 */
#include "rules/frame/URuleWindow.h"

#include "platform/GridView.h"

using ULanguage::Text;

namespace {

// A negative id means the text is not set; it gives an empty string without asking the language
// table.
std::string Text_Or_Empty(int id) { return id >= 0 ? Text(id) : std::string(); }

} // namespace

TRuleWindow::TRuleWindow(TRuleWindowDesc desc, std::function<std::string()> path,
                         std::optional<ULanguage::TLangWindow> lang)
{
    const TWindowFrame f = Build_Window_Frame(*this, desc.clientWidth, desc.clientHeight);
    P_Title = f.P_Title;
    L_SW_Code = f.L_SW_Code;
    L_SW_Desc = f.L_SW_Desc;
    P_Button = f.P_Button;
    // The returned pair is unpacked into the two fields; the buttons' row starts at x = 16.
    std::tie(Btn_OK, Btn_Cancel) = New_OK_Cancel(P_Button, 16);
    // The row buttons follow in the same row.
    TLbButton** rowButtons[4] = {&Btn_DelRow, &Btn_InsRow, &Btn_CopyRow, &Btn_PasteRow};
    // 0 without row buttons, 4 with copy and paste, otherwise 2; the array order makes those two
    // Delete Row and Insert Row.
    const int rowButtonCount = !desc.rowButtons ? 0 : desc.copyPasteButtons ? 4 : 2;
    // Slot i starts at 16 + 118·(i + 2), so the first two 118-pixel steps from x = 16 are skipped:
    // i = 0 gives 252, i = 1 gives 370, i = 2 gives 488. That leaves an 8-pixel gap between the
    // 110-pixel buttons.
    for (int i = 0; i < rowButtonCount; ++i) *rowButtons[i] = New_Button(P_Button, 16 + 118 * (i + 2), 6, 110, 28);
    Btn_OK->OnClick = [this](TControl*) { Btn_OKClick(); };
    if (desc.rowButtons) {
        Btn_DelRow->OnClick = [this](TControl*) { Btn_DelRowClick(); };
        Btn_InsRow->OnClick = [this](TControl*) { Btn_InsRowClick(); };
        // Copy and Paste are made only when copyPasteButtons is set; otherwise they stay nullptr,
        // hence the checks.
        if (Btn_CopyRow) Btn_CopyRow->OnClick = [this](TControl*) { Btn_CopyRowClick(); };
        if (Btn_PasteRow) Btn_PasteRow->OnClick = [this](TControl*) { Btn_PasteRowClick(); };
    }

    const int count = static_cast<int>(desc.grids.size());
    TWinControl* area = this;
    // A page control only appears with more than one grid; a single grid sits straight on the
    // form.
    if (count > 1) {
        PageControl1 = new TExPageControl(this);
        PageControl1->SetTabBorder3D(true);
        PageControl1->SetAlign(TAlign::alClient);
    }
    for (int g = 0; g < count; ++g) {
        TWinControl* parent = area;
        if (PageControl1) {
            sheets_.push_back(new TExTabSheet(PageControl1));
            // A hidden tab still has its page, so sheets_[g] and grids_[g] keep the same index g.
            if (desc.grids[static_cast<size_t>(g)].tabHidden) sheets_.back()->SetTabVisible(false);
            parent = sheets_.back();
        }
        auto* grid = new TExColumnGrid(parent);
        grid->Font().SetName("Verdana");
        grid->Font().SetHeight(-11);
        // Without pages the grid is placed by hand between the strips: with clientHeight 400 and
        // strips 40 high each, it gets a height of 320 from y = 40.
        if (!PageControl1)
            grid->SetBounds(0, P_Title->Height(), desc.clientWidth,
                            desc.clientHeight - P_Title->Height() - P_Button->Height());
        grid->View()->SetAlign(TAlign::alClient);
        grid->OnKeyPress = [this, g](TObject*, TKeyChar& key) { frame_->Key_Press(g, key); };
        grid->OnDblClickCell = [this, g](TObject*, int row, int col) {
            // The displayed column is turned into the real column index before the frame sees it.
            DblClickCell(g, row, Grid(g)->RealColIndex(col));
        };
        grid->OnGridHint = [this, g](TObject*, int row, int col, std::string& hint) {
            frame_->Grid_Hint(g, row, col, hint);
        };
        if (desc.clickSelectsRow)
            grid->OnClickCell = [this, g](TObject*, int row, int col) { frame_->Click_Cell(g, row, col); };
        // The numbers follow the Enable cells (a click on another check box
        // leaves them as they are).
        if (desc.grids[static_cast<size_t>(g)].numberEnabled)
            grid->OnCheckBoxClick = [this, g](TObject*, int, int, bool) { frame_->Number_Enabled(g); };
        grids_.push_back(grid);
    }
    // desc is moved into the frame here; from now on the description is read through
    // frame_->Desc().
    frame_ = std::make_unique<TRuleFrame>(std::move(desc), grids_, std::move(path));
    frame_->Setup();
    OnShow = [this](TControl*) { FormShow(); };
    // However the window closes (OK, Cancel, the frame's close box or the
    // window manager), an edit still open in a grid ends without its value:
    // no editor or list outlives the showing.
    OnClose = [this](TControl*, TCloseAction&) { frame_->Cancel_Edits(); };
    // Only the callback is registered here; the first texting is left to the derived window.
    if (lang) langRegistration_.emplace(*lang, [this] { Set_Lang(); });
}

TExColumnGrid* TRuleWindow::Grid(int g) const
{
    // An index outside 0…GridCount()-1 raises a list index error instead of reading past the
    // vector.
    if (g < 0 || g >= GridCount()) RaiseListIndexError(g);
    return grids_[static_cast<size_t>(g)];
}

TExTabSheet* TRuleWindow::Sheet(int g) const
{
    // A single-grid window has no pages and answers nullptr for any index, without raising.
    if (!PageControl1) return nullptr;
    if (g < 0 || g >= static_cast<int>(sheets_.size())) RaiseListIndexError(g);
    return sheets_[static_cast<size_t>(g)];
}

int TRuleWindow::Active_Grid() const
{
    if (!PageControl1) return 0;
    const int i = PageControl1->ActivePageIndex();
    // No active page (index -1) or an index past the grids falls back to the first grid.
    return i >= 0 && i < GridCount() ? i : 0;
}

void TRuleWindow::Set_Lang()
{
    const TRuleWindowDesc& d = frame_->Desc();
    SetCaption(Text_Or_Empty(d.caption));
    L_SW_Desc->SetCaption(Text_Or_Empty(d.description));
    TLbButton* buttons[6] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    // Captions and hints are looked up by button position (0 OK … 5 Paste Row), so absent buttons
    // skip their slots rather than shift later ones.
    for (int i = 0; i < 6; ++i) {
        if (!buttons[i]) continue;
        buttons[i]->SetCaption(Text_Or_Empty(d.buttonCaptions[i]));
        buttons[i]->SetHint(Text_Or_Empty(d.buttonHints[i]));
    }
    // sheets_ is empty in single-grid windows, so no page captions are set there.
    for (size_t g = 0; g < sheets_.size(); ++g) sheets_[g]->SetCaption(Text_Or_Empty(d.grids[g].pageCaption));
    frame_->Set_Lang();
}

void TRuleWindow::FormShow()
{
    // With keepPage the page left by the last showing stays active.
    if (PageControl1 && !frame_->Desc().keepPage) PageControl1->SetActivePage(sheets_.front());
    frame_->Show();
    // Every showing starts at the first rule: its first cell current and
    // the grid scrolled to its top-left corner, whatever the last showing
    // left.
    for (TExColumnGrid* grid : grids_) {
        // A grid with no non-fixed row or column has no first rule cell and is left alone.
        if (grid->RowCount() <= grid->FixedRows() || grid->ColCount() <= grid->FixedCols()) continue;
        grid->FocusCell(grid->FixedCols(), grid->FixedRows(), true);
        grid->SetLeftCol(grid->FixedCols());
        grid->SetTopRow(grid->FixedRows());
    }
    // Only the first grid takes focus, and only when it can be focused.
    if (Focus_Grid_On_Show && Grid(0)->CanFocus()) Grid(0)->SetFocus();
}

void TRuleWindow::Btn_OKClick()
{
    // The window closes with mrOk only when the frame's OK accepts; Before_Save is handed over as
    // a callback for the frame to call.
    if (frame_->OK([this] { return Before_Save(); })) SetModalResult(mrOk);
}

void TRuleWindow::DblClickCell(int g, int row, int col) { frame_->Dbl_Click(g, row, col); }
