// The template editor as a person uses it: lines typed with Enter, OK and
// Cancel pressed with the mouse.
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "support/gui/ControlInput.h"
#include "platform/GridView.h"
#include "rules/can_mqtt/UTopicTemplate.h"
#include "widgets/ExColumnGrid.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using ULanguage::Text;

namespace {

void ClickButton(TControl& b)
{
    SendMouseDown(b, b.Width() / 2, b.Height() / 2);
    SendMouseUp(b, b.Width() / 2, b.Height() / 2);
}

} // namespace

TEST(TopicTemplate, EditsACellWithCrLfLines)
{
    TempDir dir;
    Create_Windows(dir.path());
    TExColumnGrid grid;
    grid.SetColCount(11);
    grid.SetRowCount(4);
    grid.SetCellEx(10, 3, "old");
    std::vector<std::function<void(TForm&)>> acts;
    int shown = 0;
    TModalHandler old = SetModalHandler([&](TForm& f) {
        ASSERT_EQ(&f, FTopicTemplate);
        acts.at(static_cast<size_t>(shown++))(f);
    });
    acts.push_back([&](TForm& f) {
        EXPECT_EQ(f.Caption(), Text(1701));
        EXPECT_EQ(FTopicTemplate->L_SW_Desc->Caption(), Text(1703));
        EXPECT_EQ(FTopicTemplate->ESG_Keywords->RowCount(), 2);
        EXPECT_EQ(FTopicTemplate->RE_TopicTemplate->Text(), "old");
        FTopicTemplate->RE_TopicTemplate->SetText("");
        FTopicTemplate->RE_TopicTemplate->SetFocus();
        TypeKeys(f, "l1");
        PressKey(f, VK_RETURN, {}, "\r");
        TypeKeys(f, "l2");
        PressKey(f, VK_RETURN, {}, "\r");
        TypeKeys(f, "l3");
        ClickButton(*FTopicTemplate->Btn_OK);
    });
    EXPECT_TRUE(Edit_Template_Cell(grid, 10, 3));
    EXPECT_EQ(grid.GetCellEx(10, 3), "l1\r\nl2\r\nl3");

    // Loaded back unchanged; Cancel leaves the cell.
    acts.push_back([&](TForm& f) {
        EXPECT_EQ(FTopicTemplate->Text_CRLF(), "l1\r\nl2\r\nl3");
        FTopicTemplate->RE_TopicTemplate->SetFocus();
        TypeKeys(f, "more");
        ClickButton(*FTopicTemplate->Btn_Cancel);
    });
    EXPECT_FALSE(Edit_Template_Cell(grid, 10, 3));
    EXPECT_EQ(grid.GetCellEx(10, 3), "l1\r\nl2\r\nl3");

    // A language change: the caption follows the table at the next showing,
    // the buttons keep the language of the start.
    UComon::UI_Texts.Put(1701, "Modello");
    UComon::UI_Texts.Put(1707, "Bene");
    FZelvatoreFirmWare->Change_Language();
    acts.push_back([&](TForm& f) {
        EXPECT_EQ(f.Caption(), "Modello");
        EXPECT_EQ(FTopicTemplate->Btn_OK->Caption(), "OK");
        ClickButton(*FTopicTemplate->Btn_OK);
    });
    EXPECT_TRUE(Edit_Template_Cell(grid, 10, 3));
    EXPECT_EQ(shown, 3);
    SetModalHandler(old);
    Destroy_Windows();
}

// The template is typed into a rich edit; the splitter above the keyword
// table trades height between the two as the mouse drags it.
TEST(TopicTemplate, SplitterDraggedWithTheMouseTradesHeightWithTheKeywords)
{
    TempDir dir;
    Create_Windows(dir.path());
    TFTopicTemplate& w = *FTopicTemplate;
    w.ShowForm();  // its panels lay their controls out as they are sized
    EXPECT_STREQ(w.RE_TopicTemplate->ClassName(), "TRichEdit");
    TSplitter& bar = *w.Splitter1;
    EXPECT_EQ(bar.Height(), 3);
    EXPECT_EQ(bar.Color(), clSilver);
    EXPECT_EQ(bar.Top() + 3, w.P_Legend->Top());
    EXPECT_EQ(bar.Top(), w.Panel1->Top() + w.Panel1->Height());
    EXPECT_EQ(w.RE_TopicTemplate->Height(), 164);
    EXPECT_EQ(w.P_Legend->Height(), 108);
    // The keyword grid at its design place and size in the legend, its
    // frame around 615 by 82 of cells.
    TExStringGrid& kw = *w.ESG_Keywords;
    EXPECT_EQ(kw.Left(), 8);
    EXPECT_EQ(kw.Top(), 18);
    EXPECT_EQ(kw.Width(), 617);
    EXPECT_EQ(kw.Height(), 84);
    EXPECT_EQ(kw.ClientWidth(), 615);
    EXPECT_EQ(kw.ClientHeight(), 82);
    const int keywords = w.ESG_Keywords->View()->Height();
    auto drag = [&](int dy) {
        SendMouseDown(bar, 200, 1);
        SendMouseMove(bar, 200, 1 + dy);
        SendMouseUp(bar, 200, 1 + dy);
    };
    drag(-50);  // up: the table grows, the text shrinks
    EXPECT_EQ(w.P_Legend->Height(), 158);
    EXPECT_EQ(w.ESG_Keywords->View()->Height(), keywords + 50);
    EXPECT_EQ(w.RE_TopicTemplate->Height(), 114);
    EXPECT_EQ(bar.Top() + 3, w.P_Legend->Top());
    drag(80);
    EXPECT_EQ(w.P_Legend->Height(), 78);
    EXPECT_EQ(w.RE_TopicTemplate->Height(), 194);
    drag(1000);
    EXPECT_EQ(w.P_Legend->Height(), 30);
    drag(-1000);
    EXPECT_EQ(w.Panel1->Height(), 30);
    EXPECT_EQ(w.P_Title->Top() + w.P_Title->Height(), w.Panel1->Top());
    Destroy_Windows();
}
