// A double click on a Template cell of "Set MQTT Topics" (and of the MQTT
// access window), as the window system delivers it (press, release, press,
// release at one place, each to the window under the pointer then): it
// opens the template editor whether the cell was current or not, also when
// the first click opened the cell's own editor; OK there writes the edited
// template into the cell, Cancel leaves the cell as it was. Either way the
// rule window is left as the user expects it: the grid holds the keyboard,
// the cell shows its text, no editor is open, and the next key goes to the
// grid (Enter would otherwise press the window's OK).
#include "../RuleWindowDriving.h"
#include "app/UWindows.h"
#include "platform/services/XmlDoc.h"
#include "platform/WindowImage.h"
#include "rules/can_mqtt/UMQTT_Set_Access.h"
#include "rules/can_mqtt/UMQTT_Set_Topic.h"
#include "rules/can_mqtt/UTopicTemplate.h"
#include "support/gui/RealDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace UComon;

namespace {

class TemplateCellDblClick : public RuleWindowsFixture {
protected:
    // Rows 1 and 2 of both grids listed and valid, with template "$VALUE$".
    static void FillRows(TFMQTT_Set_Topic& w)
    {
        using namespace Topic_Col;
        for (int r = 1; r <= 2; ++r) {
            for (TExColumnGrid* g : {w.ECG_Pub, w.ECG_Sub}) {
                const bool pub = g == w.ECG_Pub;
                g->SetCellEx(Topic, r, "plant/" + std::to_string(r));
                g->SetCellEx(Data_Type, r, "Int");
                g->SetCellEx(Dimension, r, "2");
                g->SetCellEx(Position, r, "0");
                g->SetCellEx(pub ? Pub_Template : Sub_Template, r, "$VALUE$");
                g->SetCellEx(pub ? Pub_Mnemonic : Sub_Mnemonic, r, "m");
            }
        }
    }
    // How often the template editor was shown so far (a showing without
    // an act of the test's ends at once, so only this count tells it).
    std::ptrdiff_t Openings() const { return std::count(shown.begin(), shown.end(), FTopicTemplate); }
    // The act of the template editor's showing: it shows, in template mode,
    // with the cell's text; " kg" is typed at the end of the text and OK or
    // Cancel pressed. Without a window system, under names the grid the
    // editor's window comes over: the pointer leaves that grid (and what
    // that repaints is painted before the editor closes).
    static std::function<void(TForm&)> TemplateEditor(bool ok, const std::string& text, int& shown,
                                                      TGridView* under = nullptr)
    {
        return [ok, text, &shown, under](TForm& t) {
            ++shown;
            if (under) {
                SendMouseLeave(*under);
                (void)ScreenImage(under);
            }
            ASSERT_EQ(&t, FTopicTemplate);
            EXPECT_TRUE(t.Showing());
            EXPECT_EQ(FTopicTemplate->TopicTemplate, 1);
            EXPECT_EQ(FTopicTemplate->RE_TopicTemplate->Text(), text);
            FTopicTemplate->RE_TopicTemplate->SetFocus();
            PressKey(t, VK_END, {ssCtrl});
            TypeKeys(t, " kg");
            ClickButton(ok ? *FTopicTemplate->Btn_OK : *FTopicTemplate->Btn_Cancel);
        };
    }

    // A double click on a Template cell of one of a window's page grids.
    struct TCase {
        int grid;      // 0 publish, 1 subscribe
        int row;
        bool current;  // the Template cell current before the double click
        bool ok;       // OK (else Cancel) in the template editor
    };
    // Each case in turn in window w (its pages' grids: Grid(0), Grid(1)):
    // the template editor shows once, OK writes the edited template and
    // Cancel keeps the cell's, and the grid is left holding the keys.
    // TemplateCol gives a grid's Template column; a cell that is not the
    // current one is left by making row 1's cell in column Other current.
    template <class W>
    void DoubleClickTemplateCells(TForm& f, W& w, const std::vector<TCase>& Cases,
                                  const std::function<int(int grid)>& TemplateCol, int Other);
};

// Pixels of the grid's window in which the screen differs from a fresh
// drawing of the grid (cells written but never repainted).
int Stale_Pixels(TExColumnGrid& g)
{
    const TBitmap screen = ScreenImage(g.View());
    const TBitmap fresh = ControlImage(g.View());
    EXPECT_FALSE(screen.Empty());
    int stale = 0;
    for (int y = 0; y < std::min(screen.Height(), fresh.Height()); ++y)
        for (int x = 0; x < std::min(screen.Width(), fresh.Width()); ++x)
            stale += screen.Pixel(x, y) != fresh.Pixel(x, y);
    return stale;
}

// Pixels inside the cell (clear of its lines and focus frame) that differ
// from its background, on the screen: its text drawn there.
int Text_Pixels(TExColumnGrid& g, int displayedCol, int row)
{
    const TBitmap screen = ScreenImage(g.View());
    const TRect area = g.View()->CellAreaBounds();
    const TRect r = g.CellRect(displayedCol, row);
    const TColor back = screen.Pixel(area.Left + r.Right - 4, area.Top + r.Top + 3);
    int text = 0;
    for (int y = r.Top + 3; y < r.Bottom - 3; ++y)
        for (int x = r.Left + 3; x < r.Right - 3; ++x)
            text += screen.Pixel(area.Left + x, area.Top + y) != back;
    return text;
}

// The rule window as the template editor leaves it: the grid is the
// window's active control, the screen shows the cell's text and nothing
// stale, no editor is open, and a Down pressed next (press() gives it as
// the window system does) moves the grid's current cell instead of
// reaching a button: the window stays open.
void Expect_Grid_Holds_The_Keys(TForm& f, TExColumnGrid& g, int col, int row, const std::function<void(int)>& press)
{
    EXPECT_EQ(FocusedControl(f), g.View()) << "the grid holds the keyboard";
    // Without a window system nothing activates the window again once the
    // template editor went (the window manager does that).
    if (OnRealDisplay()) {
        EXPECT_TRUE(g.Focused());
    }
    EXPECT_FALSE(g.EditMode()) << "no cell editor open";
    EXPECT_FALSE(g.EditorMode());
    // On a real X server the window under the closed editor is repainted
    // once the server tells it so, whenever that comes on a busy machine:
    // only a screen that never catches up is stale (a minute means a hang).
    if (OnRealDisplay()) PumpUntil([&] { return Stale_Pixels(g) == 0; }, 60000);
    EXPECT_EQ(Stale_Pixels(g), 0) << "the screen shows what the grid holds";
    EXPECT_GT(Text_Pixels(g, g.DisplColIndex(col), row), 0) << "the cell shows its text";
    press(VK_DOWN);
    EXPECT_EQ(g.Row(), row + 1) << "Down went to the grid";
    EXPECT_EQ(g.Col(), g.DisplColIndex(col));
    EXPECT_EQ(f.ModalResult(), 0) << "the window stays open";
    EXPECT_TRUE(f.Showing());
}

std::string TemplateOf(TXmlDocument& doc, const char* section, int row)
{
    pugi::xml_node s = ChildElement(doc.Root(), section);
    int i = 0;
    for (pugi::xml_node r : s.children("row"))
        if (++i == row) return r.attribute("Template").value();
    return "<no row>";
}

template <class W>
void TemplateCellDblClick::DoubleClickTemplateCells(TForm& f, W& w, const std::vector<TCase>& Cases,
                                                    const std::function<int(int grid)>& TemplateCol, int Other)
{
    for (const TCase& c : Cases) {
        SCOPED_TRACE(std::string(c.grid ? "subscribe" : "publish") + " row " + std::to_string(c.row) +
                     (c.current ? " current" : " not current") + (c.ok ? ", OK" : ", Cancel"));
        w.PageControl1->SetActivePage(w.Sheet(c.grid));
        TExColumnGrid& g = *w.Grid(c.grid);
        const int col = TemplateCol(c.grid);
        const std::string before = g.GetCellEx(col, c.row);
        ActivateWindowOf(f);
        g.SetFocus();
        g.FocusCell(c.current ? g.DisplColIndex(col) : Other, c.current ? c.row : 1);
        Application_ProcessMessages();
        int shown = 0;
        acts.push_back(TemplateEditor(c.ok, before, shown, g.View()));
        const auto opened = Openings();
        const TPoint p = Mid(g.CellRect(g.DisplColIndex(col), c.row));
        SystemDblClick(*g.View(), p.X, p.Y);
        Application_ProcessMessages();
        EXPECT_EQ(shown, 1) << "the template editor showed";
        EXPECT_EQ(Openings() - opened, 1) << "the template editor showed once";
        EXPECT_FALSE(FTopicTemplate->Showing());
        EXPECT_EQ(g.GetCellEx(col, c.row), c.ok ? before + " kg" : before);
        Expect_Grid_Holds_The_Keys(f, g, col, c.row, [&f](int vk) { PressSystemKey(f, vk); });
    }
}

} // namespace

TEST_F(TemplateCellDblClick, OpensTheTemplateEditorWhetherOrNotTheCellIsCurrent)
{
    using namespace Topic_Col;
    const std::vector<TCase> cases = {
        {0, 1, false, true}, {0, 2, true, true}, {1, 1, true, false}, {1, 2, true, true}, {0, 1, true, false},
    };
    acts.push_back([&](TForm& f) {
        auto& w = static_cast<TFMQTT_Set_Topic&>(f);
        FillRows(w);
        DoubleClickTemplateCells(f, w, cases, [](int grid) { return grid == 0 ? Pub_Template : Sub_Template; }, 1);
        ClickButton(*w.Btn_OK);
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    EXPECT_TRUE(acts.empty());
    EXPECT_TRUE(boxes.shown.empty());
    TXmlDocument doc;
    ASSERT_EQ(doc.LoadFromFile(File_MQTT_Set_Topic), TXmlLoad::Read);
    // Publish row 1: OK, then Cancel; row 2: OK. Subscribe row 1: Cancel; row 2: OK.
    EXPECT_EQ(TemplateOf(doc, "MQTT_Publish", 1), "$VALUE$ kg");
    EXPECT_EQ(TemplateOf(doc, "MQTT_Publish", 2), "$VALUE$ kg");
    EXPECT_EQ(TemplateOf(doc, "MQTT_Subscribe", 1), "$VALUE$");
    EXPECT_EQ(TemplateOf(doc, "MQTT_Subscribe", 2), "$VALUE$ kg");
}

// The MQTT access window opens the same editor on its Template cells, and
// leaves its grid alike.
TEST_F(TemplateCellDblClick, InTheAccessWindowLeavesTheGridHoldingTheKeys)
{
    using namespace Access_Col;
    const std::vector<TCase> cases = {{0, 1, true, true}, {0, 2, false, true}, {1, 1, true, false}, {1, 2, true, true}};
    acts.push_back([&](TForm& f) {
        auto& w = static_cast<TFMQTT_Set_Access&>(f);
        for (TExColumnGrid* g : {w.ECG_Pub, w.ECG_Sub})
            for (int r = 1; r <= 2; ++r) g->SetCellEx(Template, r, "$VALUE$");
        DoubleClickTemplateCells(f, w, cases, [](int) { return Template; }, Topic);
        ClickButton(*w.Btn_Cancel);
    });
    Show_Window(TWindowId::MQTT_Set_Access);
    EXPECT_TRUE(acts.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

// The same on a real X server: the double click comes from the server and
// goes to the window under the pointer (the cell's editor, once the first
// click opened it); the template editor is a window of its own.
TEST_F(TemplateCellDblClick, OnARealDisplayOpensTheTemplateEditorWhetherOrNotTheCellIsCurrent)
{
    if (!OnRealDisplay()) GTEST_SKIP() << "needs a real X server (CTest's x11_rule_windows)";
    using namespace Topic_Col;
    acts.push_back([&](TForm& f) {
        auto& w = static_cast<TFMQTT_Set_Topic&>(f);
        ASSERT_TRUE(WaitUntilExposed(f));
        FillRows(w);
        TExColumnGrid& g = *w.ECG_Pub;
        for (const bool current : {false, true}) {
            SCOPED_TRACE(current ? "current" : "not current");
            const int row = current ? 2 : 1;
            ASSERT_TRUE(WaitUntilActive(f));
            g.SetFocus();
            g.FocusCell(current ? g.DisplColIndex(Pub_Template) : 1, current ? row : 1);
            Application_ProcessMessages();
            int shown = 0;
            acts.push_back(TemplateEditor(true, "$VALUE$", shown));
            const auto opened = Openings();
            const TPoint p = g.ClientToScreen(Mid(g.CellRect(g.DisplColIndex(Pub_Template), row)));
            ASSERT_TRUE(DoubleClickReal(p.X, p.Y));
            // What the double click may still bring (a second one handed on
            // to the grid) comes in now.
            for (int i = 0; i < 20; ++i) Application_ProcessMessages();
            EXPECT_EQ(shown, 1) << "the template editor showed";
            EXPECT_EQ(Openings() - opened, 1) << "the template editor showed once";
            EXPECT_EQ(g.GetCellEx(Pub_Template, row), "$VALUE$ kg");
            ASSERT_TRUE(WaitUntilActive(f));
            Expect_Grid_Holds_The_Keys(f, g, Pub_Template, row, [](int vk) { EXPECT_TRUE(PressRealKey(vk)); });
        }
        // Enter goes to the grid too, not to the window's OK button.
        ASSERT_TRUE(PressRealKey(VK_RETURN));
        for (int i = 0; i < 20; ++i) Application_ProcessMessages();
        EXPECT_EQ(f.ModalResult(), 0) << "Enter did not press OK";
        EXPECT_TRUE(f.Showing());
        ClickButton(*w.Btn_OK);
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    EXPECT_TRUE(acts.empty());
    TXmlDocument doc;
    ASSERT_EQ(doc.LoadFromFile(File_MQTT_Set_Topic), TXmlLoad::Read);
    EXPECT_EQ(TemplateOf(doc, "MQTT_Publish", 1), "$VALUE$ kg");
    EXPECT_EQ(TemplateOf(doc, "MQTT_Publish", 2), "$VALUE$ kg");
}
