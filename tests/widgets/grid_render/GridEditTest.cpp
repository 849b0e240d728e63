// Editing cells in place in a real window: the events of an edit in their
// order, validation, the text editor's key and paste rules, focus loss and
// the grid's notifications.
#include "widgets/ExStringGrid.h"
#include "widgets/GridDragDropSettings.h"
#include "widgets/grid_render/Editor_Text.h"
#include "widgets/grid_render/Parts.h"

#include "platform/Application.h"
#include "platform/Clipbrd.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/WindowImage.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// A form with an edit and an editable grid (5 columns, 10 rows), shown and
// active, the grid focused.
struct EditFixture : ::testing::Test {
    TForm form;
    TEdit* other = nullptr;
    TExStringGrid* grid = nullptr;
    EditFixture()
    {
        form.SetClientSize(520, 320);
        other = new TEdit(&form);
        other->SetBounds(440, 8, 70, 21);
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 420, 280);
        grid->SetColCount(5);
        grid->SetOptions(grid->Options() + goEditing);
        form.ShowForm();
        ActivateWindowOf(form);
        grid->SetFocus();
        Application_ProcessMessages();
    }
    ~EditFixture() override { form.Close(); }
    std::string EditorText() const { return grid->InplaceEditor() ? grid->InplaceEditor()->Text() : ""; }
    bool EditorShown() const { return grid->InplaceEditor() && grid->InplaceEditor()->Visible(); }
    void Key(int vk, TShiftState s = {}, const std::string& text = "") { PressKey(form, vk, s, text); }
};

} // namespace

TEST_F(EditFixture, TypingALetterAndEnterFiresTheEditEventsInOrder)
{
    grid->HideColumn(1); // displayed column 2 is real column 3
    grid->SetCol(2);
    Log log;
    auto note = [&](const std::string& s) { log.push_back(s); };
    grid->OnCanEditCell = [&](TObject*, int r, int c, bool&) { note("CanEditCell " + std::to_string(c) + "," + std::to_string(r)); };
    grid->OnGetEditorType = [&](TObject*, int, int, TEditorType&) { note("GetEditorType"); };
    grid->OnGetEditText = [&](TObject*, int c, int, std::string&) { note("GetEditText " + std::to_string(c)); };
    grid->OnGetEditMask = [&](TObject*, int, int, std::string&) { note("GetEditMask"); };
    grid->OnGetEditorProp = [&](TObject*, int, int, TEditLink*) { note("GetEditorProp"); };
    grid->OnGetEditorPropInt = [&](TObject*, int, int) { note("GetEditorPropInt"); };
    grid->OnEditChange = [&](TObject*, int, int, const std::string& v) { note("EditChange " + v); };
    grid->OnCellValidate = [&](TObject*, int c, int r, std::string& v, bool&) {
        note("CellValidate " + std::to_string(c) + "," + std::to_string(r) + " " + v);
    };
    grid->OnSetEditText = [&](TObject*, int c, int, const std::string& v) { note("SetEditText " + std::to_string(c) + " " + v); };
    grid->OnEditingDone = [&](TObject*) { note("EditingDone"); };
    grid->OnEditCellDone = [&](TObject*, int c, int r) { note("EditCellDone " + std::to_string(c) + "," + std::to_string(r)); };

    TypeKeys(form, "a");
    EXPECT_TRUE(EditorShown());
    Key(VK_RETURN, {}, "\r");
    // (The typed letter reaches the cell at once through the edit-text
    // path; the grid's key press asks once more whether Enter lands on a
    // cell that may be edited before the editor closes.)
    EXPECT_EQ(log, (Log{"CanEditCell 3,1", "GetEditorType", "GetEditText 3", "GetEditMask", "GetEditorProp",
                        "GetEditorPropInt", "EditChange a", "SetEditText 3 a", "CellValidate 3,1 a",
                        "CanEditCell 3,1", "SetEditText 3 a", "EditingDone"}));
    // The end of the edit arrives once the event loop has run.
    log.clear();
    Application_ProcessMessages();
    EXPECT_EQ(log, (Log{"EditCellDone 3,1"}));
    EXPECT_EQ(grid->Cells(3, 1), "a");
    EXPECT_EQ(grid->Cells(2, 1), "");
    EXPECT_FALSE(EditorShown());
    EXPECT_FALSE(grid->EditMode());
}

TEST_F(EditFixture, TypedTextReachesTheCellAndEachKindFiltersItsCharacters)
{
    int beeps = 0;
    auto oldBeep = SetBeepHandler([&] { ++beeps; });
    struct Case {
        TEditorType kind;
        const char* typed;
        const char* stored;
        int beeps;
    } cases[] = {
        {edNormal, "ab-1", "ab-1", 0},      {edNumeric, "-12x-", "-12", 2},  {edPositiveNumeric, "-7", "7", 1},
        {edFloat, "-1.5.2", "-1.52", 0},    {edPositiveFloat, "-3.5", "3.5", 0},
        {edUpperCase, "abC", "ABC", 0},     {edLowerCase, "AbC", "abc", 0}, {edMixedCase, "hello world", "Hello World", 0},
    };
    int row = 1;
    for (const Case& c : cases) {
        grid->DefaultEditor = c.kind;
        grid->FocusCell(1, row);
        beeps = 0;
        TypeKeys(form, c.typed);
        Key(VK_RETURN, {}, "\r");
        EXPECT_EQ(grid->Cells(1, row), c.stored) << c.typed;
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        ++row;
    }
    SetBeepHandler(oldBeep);
}

TEST_F(EditFixture, ARefusingValidationThatCorrectsTheValueKeepsTheCorrection)
{
    grid->SetCells(1, 1, "old");
    grid->OnCellValidate = [&](TObject*, int, int, std::string& v, bool& valid) {
        if (v == "bad") {
            v = "fixed";
            valid = false;
        }
    };
    grid->InvalidEntryText = "Not allowed";
    TypeKeys(form, "bad");
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(1, 1), "fixed");
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(EditorText(), "fixed");
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_FALSE(grid->Parts().Edit.FLastValidation);
    // Left unchanged, a refused value brings back the text the cell had
    // before this edit began.
    grid->OnCellValidate = [&](TObject*, int, int, std::string& v, bool& valid) { valid = v != "worse"; };
    Key('A', {ssCtrl}, "\x01");
    TypeKeys(form, "worse");
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(1, 1), "old");
    EXPECT_TRUE(EditorShown());
}

TEST_F(EditFixture, FocusLossEndsTheEditEvenWhenValidationRefuses)
{
    grid->SetCells(1, 1, "keep");
    grid->OnCellValidate = [&](TObject*, int, int, std::string&, bool& valid) { valid = false; };
    int done = 0;
    grid->OnEditingDone = [&](TObject*) { ++done; };
    TypeKeys(form, "x");
    ASSERT_TRUE(EditorShown());
    SendMouseDown(*other, 5, 5);
    SendMouseUp(*other, 5, 5);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(grid->Cells(1, 1), "keep");
    EXPECT_FALSE(EditorShown());
    EXPECT_FALSE(grid->EditMode());
    EXPECT_FALSE(grid->Parts().Edit.FEditing);
    EXPECT_GE(done, 1);
}

TEST_F(EditFixture, OpeningAndLeavingWithoutTypingKeepsMarkUp)
{
    for (const char* stored : {"<B>x</B>", "<Cfg></Cfg>"}) {
        grid->SetCells(1, 1, stored);
        grid->FocusCell(1, 1);
        Key(VK_RETURN, {}, "\r"); // opens the editor on the plain text
        ASSERT_TRUE(EditorShown()) << stored;
        Key(VK_RETURN, {}, "\r");
        EXPECT_EQ(grid->Cells(1, 1), stored);
        EXPECT_FALSE(EditorShown());
    }
    // Typing replaces the mark-up as any edit does.
    grid->FocusCell(1, 1);
    grid->SetCells(1, 1, "<B>x</B>");
    TypeKeys(form, "y");
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(1, 1), "y");
}

TEST_F(EditFixture, AnEditAfterMovingGoesToTheNewCell)
{
    TypeKeys(form, "one");
    Key(VK_RETURN, {}, "\r");
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 3);
    TypeKeys(form, "two");
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(1, 1), "one");
    EXPECT_EQ(grid->Cells(1, 3), "two");
}

TEST_F(EditFixture, EscapeTakesTheCellsTextBack)
{
    grid->HideColumn(1);
    grid->SetCells(1, 1, "hidden");
    grid->SetCells(2, 1, "shown");
    grid->SetCol(1); // real column 2
    TypeKeys(form, "zz");
    Key(VK_ESCAPE, {}, "\x1b");
    EXPECT_EQ(grid->Cells(2, 1), "shown");
    EXPECT_EQ(grid->Cells(1, 1), "hidden");
    EXPECT_FALSE(EditorShown());
}

TEST_F(EditFixture, PasteFollowsTheKindsRules)
{
    struct Case {
        TEditorType kind;
        const char* before;
        const char* clip;
        const char* after;
    } cases[] = {
        {edNormal, "", "abc\r\n", "abc"},
        {edNumeric, "7", "12a", "7"},
        {edPositiveFloat, "", "-5", ""},
        {edFloat, "", "-5", "-5"},
        {edUpperCase, "", "up", "UP"},
    };
    std::vector<std::string> afterPaste;
    grid->OnClipboardAfterPasteCell = [&](TObject* sender, int, int, const std::string& v) {
        EXPECT_EQ(sender, grid->NormalEdit());
        afterPaste.push_back(v);
    };
    int row = 1;
    for (const Case& c : cases) {
        grid->DefaultEditor = c.kind;
        grid->SetCells(1, row, c.before);
        grid->FocusCell(1, row);
        Key(VK_F2);
        ASSERT_TRUE(EditorShown());
        SetClipboardText(c.clip);
        Key('V', {ssCtrl}, "\x16");
        EXPECT_EQ(EditorText(), c.after) << c.clip;
        Key(VK_ESCAPE, {}, "\x1b");
        ++row;
    }
    // A refused paste still reports the (unchanged) text.
    EXPECT_EQ(afterPaste, (std::vector<std::string>{"abc", "7", "", "-5", "UP"}));
}

TEST_F(EditFixture, FocusHelperFramesTheEditedCell)
{
    EXPECT_EQ(TGridEditPart::FocusWindowRect(TRect{10, 30, 74, 50}), (TRect{6, 26, 79, 55}));
    grid->FocusHelper().Enabled = true;
    TypeKeys(form, "q");
    EXPECT_TRUE(grid->Parts().Edit.FocusWindowShowing());
    EXPECT_EQ(TGridEditPart::HookedGrid, grid);
    Key(VK_RETURN, {}, "\r");
    EXPECT_FALSE(grid->Parts().Edit.FocusWindowShowing());
    EXPECT_EQ(TGridEditPart::HookedGrid, nullptr);
}

TEST(GridNotify, BalloonTextIsCutToItsLimits)
{
    TForm form;
    auto* grid = new TExStringGrid(&form);
    grid->SetBounds(0, 0, 400, 250);
    form.ShowForm();
    grid->Balloon().SetEnable(true);
    const TRect r = grid->CellRect(1, 1);
    const int x = r.Left + 3, y = r.Top + 3;
    std::string title, text;
    int icon = 0;

    grid->SetCells(1, 1, std::string(3000, 'w'));
    ASSERT_TRUE(grid->BalloonTipText(x, y, title, text, icon));
    EXPECT_EQ(text, std::string(2045, 'w') + "...");
    EXPECT_EQ(title, " ");
    EXPECT_EQ(icon, 1);
    EXPECT_EQ(grid->Parts().Edit.FLastBalloonPos, (TPoint{1, 1}));

    grid->SetCells(1, 1, "\r\n" + std::string(2048, 'w'));
    grid->BalloonTipText(x, y, title, text, icon);
    EXPECT_EQ(text, std::string(2048, 'w'));
    grid->SetCells(1, 1, "a\tb\t");
    grid->BalloonTipText(x, y, title, text, icon);
    EXPECT_EQ(text, "a b\t");

    // A handler's text of any length stays within the tooltip's buffer.
    grid->OnCellBalloon = [](TObject*, int, int, std::string& t, std::string& s, int&) {
        t = std::string(150, 'T');
        s = std::string(9000, 'h');
    };
    grid->BalloonTipText(x, y, title, text, icon);
    EXPECT_EQ(text.size(), size_t(TExStringGrid::BalloonTextMax));
    EXPECT_EQ(title, std::string(97, 'T') + "...");

    // Outside the cells: no text, the handler still asked, position -1.
    grid->OnCellBalloon = [](TObject*, int c, int r, std::string&, std::string&, int&) {
        EXPECT_EQ(c, -1);
        EXPECT_EQ(r, -1);
    };
    grid->BalloonTipText(399, 249, title, text, icon);
    EXPECT_EQ(grid->Parts().Edit.FLastBalloonPos, (TPoint{-1, -1}));
    grid->Balloon().SetEnable(false);
    EXPECT_FALSE(grid->BalloonTipText(x, y, title, text, icon));
    form.Close();
}

TEST(GridNotify, RemovingTheOnlyDataRowClearsItUnlessTheFixedRowStays)
{
    for (bool always : {false, true}) {
        TExStringGrid g;
        g.SetRowCount(2);
        g.FixedRowAlways = always;
        g.SetCells(1, 1, "x");
        std::vector<int> deleted;
        g.OnAutoDeleteRow = [&](TObject*, int r) { deleted.push_back(r); };
        g.AutoDeleteRow(1);
        EXPECT_EQ(g.RowCount(), always ? 1 : 2);
        if (!always) {
            EXPECT_EQ(g.Cells(1, 1), "");
        }
        EXPECT_EQ(deleted, (std::vector<int>{1}));
    }
}

// Without goTabs the Tab belongs to the window: Tab or Shift+Tab while a
// cell is edited stores the text, ends the edit and moves the focus to the
// window's other control — with and without a validation handler (which
// takes the Tab to check the value first). A refused value keeps the edit.
TEST_F(EditFixture, TabWithoutGoTabsStoresTheEditAndLeavesTheGrid)
{
    struct Case {
        bool validate;
        bool back;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.validate ? "validated" : "plain") + (c.back ? ", Shift+Tab" : ", Tab"));
        grid->OnCellValidate = nullptr;
        if (c.validate) grid->OnCellValidate = [](TObject*, int, int, std::string& v, bool& valid) { valid = v != "bad"; };
        grid->SetCells(1, 1, "");
        grid->SetFocus();
        grid->FocusCell(1, 1);
        Application_ProcessMessages();
        TypeKeys(form, "ok");
        ASSERT_TRUE(EditorShown());
        Key(VK_TAB, c.back ? TShiftState{ssShift} : TShiftState{}, "\t");
        Application_ProcessMessages();
        EXPECT_EQ(grid->Cells(1, 1), "ok");
        EXPECT_FALSE(EditorShown());
        EXPECT_TRUE(other->Focused());
    }
    // A value the handler refuses keeps the editor and the focus.
    grid->OnCellValidate = [](TObject*, int, int, std::string& v, bool& valid) { valid = v != "bad"; };
    grid->SetFocus();
    grid->FocusCell(1, 2);
    Application_ProcessMessages();
    TypeKeys(form, "bad");
    Key(VK_TAB, {}, "\t");
    Application_ProcessMessages();
    EXPECT_TRUE(EditorShown());
    EXPECT_FALSE(other->Focused());
}

// Line breaks typed into a cell: Enter with LineFeedOnEnter, Ctrl+Enter
// without it; the break is in the cell's text (CR LF) once the edit ends.
// Up and Down move between the editor's lines before they leave the cell.
TEST_F(EditFixture, LineBreaksTypedIntoACellAreKeptInItsText)
{
    struct Case {
        const char* name;
        bool lineFeedOnEnter;
        TEditorType kind;
        TShiftState breakShift; // the key that breaks the line
        TShiftState endShift;   // the Enter that ends the edit
        const char* stored;
    } cases[] = {
        {"Enter breaks, Ctrl+Enter ends", true, edNormal, {}, {ssCtrl}, "ab\r\ncd"},
        {"Ctrl+Enter breaks, Enter ends", false, edNormal, {ssCtrl}, {}, "ab\r\ncd"},
        {"upper case", true, edUpperCase, {}, {ssCtrl}, "AB\r\nCD"},
        // A number cell takes no break: Enter ends its edit.
        {"number", true, edNumeric, {}, {}, "12"},
        // A password is edited on one line.
        {"password", false, edPassword, {ssCtrl}, {}, "abcd"},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->Navigation().LineFeedOnEnter = c.lineFeedOnEnter;
        grid->DefaultEditor = c.kind;
        grid->FocusCell(1, row);
        Application_ProcessMessages();
        const bool number = c.kind == edNumeric;
        TypeKeys(form, number ? "12" : "ab");
        Key(VK_RETURN, c.breakShift, c.breakShift.Contains(ssCtrl) ? "\n" : "\r");
        if (number) {
            EXPECT_FALSE(EditorShown());
        } else {
            ASSERT_TRUE(EditorShown());
            TypeKeys(form, "cd");
            Key(VK_RETURN, c.endShift, c.endShift.Contains(ssCtrl) ? "\n" : "\r");
            EXPECT_FALSE(EditorShown());
        }
        Application_ProcessMessages();
        EXPECT_EQ(grid->Cells(1, row), c.stored);
        ++row;
    }

    // Up on the second line goes to the first line of the same cell; Up on
    // the first line leaves the cell with the text stored.
    grid->Navigation().LineFeedOnEnter = false;
    grid->DefaultEditor = edNormal;
    grid->FocusCell(2, 3);
    Application_ProcessMessages();
    TypeKeys(form, "ab");
    Key(VK_RETURN, {ssCtrl}, "\n");
    TypeKeys(form, "cd");
    Key(VK_UP);
    ASSERT_TRUE(EditorShown());
    TypeKeys(form, "x");
    Key(VK_DOWN);
    TypeKeys(form, "y");
    EXPECT_EQ(EditorText(), "abx\r\ncdy");
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(2, 3), "abx\r\ncdy");

    // A cell holding a break opens with it; editing keeps it.
    grid->FocusCell(2, 3);
    Application_ProcessMessages();
    Key(VK_F2);
    ASSERT_TRUE(EditorShown());
    Key(VK_END);
    TypeKeys(form, "z");
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(2, 3), "abx\r\ncdyz");
}

// The editor shows the cell's colour, font colour and alignment.
TEST_F(EditFixture, TheEditorTakesTheCellsColoursAndAlignment)
{
    const TColor back = 0x80FFFF, ink = 0x0000FF;
    grid->OnGetCellColor = [&](TObject*, int r, int c, TGridDrawState, TBrush* b, TFont* f) {
        if (r == 1 && c == 1) {
            b->SetColor(back);
            f->SetColor(ink);
        }
    };
    grid->OnGetAlignment = [](TObject*, int r, int c, TAlignment& h, TVAlignment&) {
        if (r == 1 && c == 1) h = TAlignment::taRightJustify;
    };
    grid->SetColWidths(1, 120);
    grid->SetCells(1, 1, "WWW");
    grid->FocusCell(1, 1);
    Application_ProcessMessages();
    Key(VK_F2);
    ASSERT_TRUE(EditorShown());
    Key(VK_END);
    Application_ProcessMessages();
    const TBitmap pic = ControlImage(grid->View());
    const TRect area = grid->View()->CellAreaBounds();
    const TRect r = grid->CellRect(1, 1);
    const int left = area.Left + r.Left, top = area.Top + r.Top;
    const int w = r.Right - r.Left - 1, h = r.Bottom - r.Top - 1;
    EXPECT_EQ(pic.Pixel(left + 2, top + 1), back);
    // The text stands at the right: the left half is bare, the right half
    // holds red ink.
    int inkLeft = 0, inkRight = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor p = pic.Pixel(left + x, top + y);
            const bool red = GetRValue(p) > 160 && GetGValue(p) < 100 && GetBValue(p) < 100;
            if (p != back && x < w / 2) ++inkLeft;
            if (red && x >= w / 2) ++inkRight;
        }
    EXPECT_EQ(inkLeft, 0);
    EXPECT_GT(inkRight, 5);
}

// Keys the editor hands to the grid that move the current cell away (to
// the first or last cell, a page up or down) end the edit of the cell
// first: what was typed stays in it, and what is typed next goes into the
// cell reached only.
TEST_F(EditFixture, KeysThatLeaveTheCellEndItsEditFirst)
{
    grid->SetRowCount(40);
    struct Case {
        const char* what;
        int key;
        TShiftState shift;
        int col, row;  // where the key goes
    };
    const Case cases[] = {
        {"Ctrl+End", VK_END, {ssCtrl}, 4, 39},
        {"Ctrl+Home", VK_HOME, {ssCtrl}, 1, 1},
        {"PageDown", VK_NEXT, {}, 1, -1},
        {"PageUp", VK_PRIOR, {}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int col = 0; col < 5; ++col)
            for (int r = 0; r < 40; ++r) grid->SetCells(col, r, "");
        grid->SetTopRow(1);
        grid->FocusCell(1, 6);
        TypeKeys(form, "6");
        Key(c.key, c.shift);
        const int row = c.row > 0 ? c.row : grid->Row();
        EXPECT_EQ(grid->Col(), c.col);
        EXPECT_EQ(grid->Row(), row);
        EXPECT_FALSE(EditorShown());
        EXPECT_EQ(grid->Cells(1, 6), "6");
        TypeKeys(form, "w");
        EXPECT_TRUE(EditorShown());
        Key(VK_RETURN, {}, "\r");
        Application_ProcessMessages();
        EXPECT_EQ(grid->Cells(1, 6), "6");
        EXPECT_EQ(grid->Cells(c.col, row), "w");
        int filled = 0;
        for (int col = 0; col < 5; ++col)
            for (int r = 0; r < 40; ++r) filled += !grid->Cells(col, r).empty();
        EXPECT_EQ(filled, 2);
    }
}

// The editor covers its cell but for the cell's right and bottom grid
// lines, which the grid draws on the cell's last column and row of pixels:
// on the grabbed picture they stay as they were before the editor opened.
TEST_F(EditFixture, TheEditorLeavesTheCellsRightAndBottomLinesShowing)
{
    grid->SetCells(2, 2, "cell");
    grid->FocusCell(2, 2);
    const TRect r = grid->CellRect(2, 2);
    const TRect a = grid->View()->CellAreaBounds();
    auto at = [&](const TBitmap& b, int x, int y) { return b.Pixel(a.Left + x, a.Top + y); };
    const TBitmap before = ScreenImage(grid->View());
    Key(VK_F2);
    TypeKeys(form, "typed over");
    ASSERT_TRUE(grid->View()->EditorWindowShown());
    const TBitmap after = ScreenImage(grid->View());
    ASSERT_FALSE(after.Empty());
    for (int y = r.Top; y < r.Bottom; ++y) EXPECT_EQ(at(after, r.Right - 1, y), at(before, r.Right - 1, y)) << y;
    for (int x = r.Left; x < r.Right; ++x) EXPECT_EQ(at(after, x, r.Bottom - 1), at(before, x, r.Bottom - 1)) << x;
    // The editor's own picture fills the rest.
    int changed = 0;
    for (int y = r.Top; y < r.Bottom - 1; ++y)
        for (int x = r.Left; x < r.Right - 1; ++x) changed += at(after, x, y) != at(before, x, y);
    EXPECT_GT(changed, 20);
    // The same after the view scrolls the editor's cell to another place.
    grid->SetRowCount(40);
    grid->SetTopRow(2);
    const TRect moved = grid->CellRect(2, 2);
    const TBitmap scrolled = ScreenImage(grid->View());
    ASSERT_TRUE(grid->View()->EditorWindowShown());
    ASSERT_LT(moved.Top, r.Top);
    for (int x = moved.Left; x < moved.Right; ++x)
        EXPECT_EQ(at(scrolled, x, moved.Bottom - 1), at(before, x, r.Bottom - 1)) << x;
}

// With Navigation.AlwaysEdit, the grid taking the focus back (Tab from the
// form's other control, a click) opens the text editor of the current cell
// again; a cell that may not be edited or a check box stays closed.
TEST_F(EditFixture, AlwaysEditOpensTheEditorWhenTheGridTakesTheFocus)
{
    grid->Navigation().AlwaysEdit = true;
    TypeKeys(form, "a");
    Key(VK_RETURN, {}, "\r");
    ASSERT_FALSE(EditorShown());
    other->SetFocus();
    Application_ProcessMessages();
    ASSERT_EQ(FocusedControl(form), other);
    Key(VK_TAB, {}, "\t");
    EXPECT_TRUE(EditorShown());
    EXPECT_EQ(EditorText(), "a");
    EXPECT_EQ(grid->Cells(1, 1), "a");

    // A read-only cell stays closed.
    Key(VK_RETURN, {}, "\r");
    grid->OnCanEditCell = [](TObject*, int r, int c, bool& can) { can = !(c == 1 && r == 1); };
    other->SetFocus();
    Application_ProcessMessages();
    Key(VK_TAB, {}, "\t");
    EXPECT_FALSE(EditorShown());

    // Off: the focus opens nothing.
    grid->OnCanEditCell = nullptr;
    grid->Navigation().AlwaysEdit = false;
    other->SetFocus();
    Application_ProcessMessages();
    Key(VK_TAB, {}, "\t");
    EXPECT_FALSE(EditorShown());
}

// Before the first text edit, only a combo cell opens on the focus.
TEST_F(EditFixture, AlwaysEditOpensACombosEditorBeforeAnyTextEdit)
{
    grid->Navigation().AlwaysEdit = true;
    grid->OnHasComboBox = [](TObject*, int c, int, bool& has) { has = c == 1; };
    grid->OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
        if (c == 1) e = edComboList;
    };
    grid->AddComboString("one");
    other->SetFocus();
    Application_ProcessMessages();
    Key(VK_TAB, {}, "\t");
    EXPECT_TRUE(grid->EditMode());
    EXPECT_EQ(grid->CurrentEditor(), edComboList);
}
