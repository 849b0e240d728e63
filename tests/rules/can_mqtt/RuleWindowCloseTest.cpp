// A rule window closed by its frame (the window manager's close) while an
// editor of its grid is open: in every rule window, for every kind of cell
// its grids have (text, list, list with typing, check box), the close is a
// Cancel, and the next showing starts from reset grids with no editor or
// list left over from the last one.
#include "../RuleWindowDriving.h"
#include "app/UWindows.h"
#include "platform/GridView.h"
#include "platform/WindowImage.h"
#include "rules/frame/URuleWindow.h"
#include "rules/field/UDALI_Access.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace UComon;

namespace {

class RuleWindowClose : public RuleWindowsFixture {};

enum class TKind { Text, List, ListEdit, Check };

const char* Name(TKind k)
{
    switch (k) {
    case TKind::Text: return "text";
    case TKind::List: return "combo list";
    case TKind::ListEdit: return "combo edit";
    case TKind::Check: return "check box";
    }
    return "";
}

bool Of(TKind k, TEditorType e)
{
    switch (k) {
    case TKind::Text: return e == edNormal;
    case TKind::List: return e == edComboList;
    case TKind::ListEdit: return e == edComboEdit;
    case TKind::Check: return e == edDataCheckBox;
    }
    return false;
}

// A rule window: its grids and how each one's page is brought forward.
struct TRuleWindowUnderTest {
    TWindowId id;
    std::vector<TExColumnGrid*> grids;
    std::function<void(int)> showPage;
};

std::vector<TRuleWindowUnderTest> Rule_Windows()
{
    std::vector<TRuleWindowUnderTest> list;
    for (TWindowId id : Created_Windows()) {
        TForm* f = Window(id);
        if (auto* w = dynamic_cast<TRuleWindow*>(f)) {
            TRuleWindowUnderTest t{id, {}, [w](int g) {
                                       if (w->PageControl1) w->PageControl1->SetActivePage(w->Sheet(g));
                                   }};
            for (int g = 0; g < w->GridCount(); ++g) t.grids.push_back(w->Grid(g));
            list.push_back(t);
        } else if (auto* d = dynamic_cast<TFDALI_Access*>(f)) {
            list.push_back({id, {d->ECG_DALI_Device, d->ESG, d->ECG}, [d](int g) {
                                TExTabSheet* pages[] = {d->TS_Select_Device, d->TS_Set_Access, d->TS_Functions};
                                d->PC_DALI->SetActivePage(pages[g]);
                                d->PC_DALIChange();
                            }});
        }
    }
    return list;
}

// The first shown data column of the kind whose cells may be edited (real
// index), -1 when none.
int Column_Of(TExColumnGrid& g, TKind k)
{
    for (int c = g.FixedCols(); c < g.ColCount(); ++c) {
        const int real = g.RealColIndex(c);
        const TGridColumnItem& item = *g.Columns().Items(real);
        const bool box = g.HasClickableGraphic(real, 1);
        if (Of(k, item.Editor()) && !item.ReadOnly && g.IsEditable(real, 1) && box == (k == TKind::Check))
            return real;
    }
    return -1;
}

// The texts of the first rows, every column.
std::vector<std::string> Rows_Shown(TExColumnGrid& g)
{
    std::vector<std::string> cells;
    const int rows = std::min(g.RowCount() - 1, 12);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < g.Columns().Count(); ++c) cells.push_back(g.GetCellEx(c, r));
    return cells;
}

// What the person sees of an edit: the editor field or an editor control
// over a cell, or a list hanging below one.
bool An_Editor_Shows(TExColumnGrid& g)
{
    TGridView& v = *g.View();
    if (v.EditorWindowShown()) return true;
    for (int i = 0; i < v.ControlCount(); ++i)
        if (v.Controls(i)->Visible()) return true;
    return ShownPopupCount() > 0;
}

} // namespace

TEST_F(RuleWindowClose, ACloseRequestWhileACellIsEditedIsACancelAndTheNextShowingStartsClean)
{
    const std::vector<TRuleWindowUnderTest> windows = Rule_Windows();
    ASSERT_GE(windows.size(), 15u);
    int tried = 0;
    for (const TRuleWindowUnderTest& w : windows) {
        TForm& form = *Window(w.id);
        // Per kind, the first grid of the window with a column of that kind
        // (as a showing lays the columns out) and the column.
        std::vector<std::pair<int, int>> where;
        acts.push_back([&](TForm& f) {
            for (TKind kind : {TKind::Text, TKind::List, TKind::ListEdit, TKind::Check}) {
                int grid = -1, col = -1;
                for (size_t g = 0; g < w.grids.size() && col < 0; ++g) {
                    col = Column_Of(*w.grids[g], kind);
                    grid = static_cast<int>(g);
                }
                where.emplace_back(grid, col);
            }
            SendCloseBox(f);
        });
        Show_Window(w.id);
        ASSERT_EQ(where.size(), 4u);
        for (TKind kind : {TKind::Text, TKind::List, TKind::ListEdit, TKind::Check}) {
            // Plain names, not a structured binding: the lambdas below
            // capture them.
            const int grid = where[static_cast<size_t>(kind)].first;
            const int col = where[static_cast<size_t>(kind)].second;
            if (col < 0) continue;
            SCOPED_TRACE(form.Caption() + ", " + Name(kind));
            ++tried;
            std::vector<std::string> reset;
            acts.push_back([&](TForm& f) {
                TExColumnGrid& g = *w.grids[static_cast<size_t>(grid)];
                TGridView& v = *g.View();
                ActivateWindowOf(f);
                w.showPage(grid);
                Application_ProcessMessages();
                reset = Rows_Shown(g);
                g.SetFocus();
                const TPoint p = Mid(g.CellRect(g.DisplColIndex(col), 1));
                // The cell made current by a click (a check box: pressed and held).
                if (kind != TKind::Check) SendClick(v, p.X, p.Y);
                switch (kind) {
                case TKind::Text: TypeKeys(f, "Zq7"); break;
                case TKind::List:
                    PressKey(f, VK_F2);
                    PressKey(f, VK_DOWN, TShiftState{ssAlt});
                    PressKey(f, VK_DOWN);
                    break;
                case TKind::ListEdit:
                    PressKey(f, VK_F2);
                    TypeKeys(f, "Zq7");
                    PressKey(f, VK_DOWN, TShiftState{ssAlt});
                    break;
                case TKind::Check: SendMouseDown(v, p.X, p.Y); break;
                }
                Application_ProcessMessages();
                if (kind != TKind::Check) {
                    EXPECT_TRUE(An_Editor_Shows(g)) << "column " << col;
                }
                SendCloseBox(f);
                EXPECT_EQ(f.ModalResult(), mrCancel);
            });
            EXPECT_EQ(Show_Window(w.id), mrCancel);
            // Closed: nothing of the edit is left on the screen.
            EXPECT_EQ(ShownPopupCount(), 0);
            acts.push_back([&](TForm& f) {
                TExColumnGrid& g = *w.grids[static_cast<size_t>(grid)];
                TGridView& v = *g.View();
                ActivateWindowOf(f);
                w.showPage(grid);
                Application_ProcessMessages();
                EXPECT_FALSE(g.EditMode());
                EXPECT_FALSE(g.EditorMode());
                EXPECT_FALSE(An_Editor_Shows(g));
                EXPECT_EQ(Rows_Shown(g), reset);
                // A click on a text cell of the first row and two turns of
                // the wheel move no editor and carry no text anywhere.
                if (const int text = Column_Of(g, TKind::Text); text >= 0) {
                    const TPoint p = Mid(g.CellRect(g.DisplColIndex(text), 1));
                    SendClick(v, p.X, p.Y);
                    SendMouseWheel(v, -120, p.X, p.Y);
                    SendMouseWheel(v, -120, p.X, p.Y);
                    Application_ProcessMessages();
                    EXPECT_FALSE(An_Editor_Shows(g));
                    g.SetTopRow(1);
                    EXPECT_EQ(Rows_Shown(g), reset);
                }
                if (kind == TKind::Check) {
                    // The box held down at the close takes one click as one toggle.
                    const TPoint b = Mid(g.CellRect(g.DisplColIndex(col), 1));
                    const std::string before = g.GetCellEx(col, 1);
                    SendClick(v, b.X, b.Y);
                    Application_ProcessMessages();
                    EXPECT_NE(g.GetCellEx(col, 1), before);
                }
                SendCloseBox(f);
            });
            EXPECT_EQ(Show_Window(w.id), mrCancel);
        }
    }
    EXPECT_TRUE(acts.empty());
    EXPECT_GE(tried, 40);
}
