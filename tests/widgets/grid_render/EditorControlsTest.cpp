// The editor controls on a grid's cells, driven with keys and the mouse in a
// shown window: combo, spin, edit-button, unit, check box, button, date and
// date-time editors with their commit, Escape and navigation rules.
#include "widgets/ExColumnGrid.h"
#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Editor_Controls.h"

#include "support/FormatGuard.h"

#include "platform/Application.h"
#include "platform/Clipbrd.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// One OnComboChange report: the real column, the row, the item index (-1 when the text is none of
// the items) and the text. Defaulted equality lets a whole vector of reports be compared in one
// check.
struct ComboEvent {
    int col, row, index;
    std::string selection;
    bool operator==(const ComboEvent&) const = default;
};

// A form with an editable grid (6 columns, 8 rows) whose cells use the
// editor kind `kind`, shown and active, the grid focused.
struct EditorFixture : ::testing::Test {
    TForm form;
    TExStringGrid* grid = nullptr;
    // Read by OnGetEditorType on every query. A test sets it before Open to choose the editor, and
    // may change it between opens to switch kinds.
    TEditorType kind = edNormal;
    std::vector<ComboEvent> comboEvents;
    EditorFixture()
    {
        form.SetClientSize(560, 320);
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 540, 280);
        grid->SetColCount(6);
        grid->SetRowCount(8);
        grid->SetOptions(grid->Options() + goEditing);
        grid->OnGetEditorType = [this](TObject*, int, int, TEditorType& e) { e = kind; };
        // Records every combo change in order, so tests can check both the count and the content
        // of the reports.
        grid->OnComboChange = [this](TObject*, int c, int r, int i, const std::string& s) {
            comboEvents.push_back({c, r, i, s});
        };
        // Shown, made active and focused, with the message queue pumped, so that the first
        // simulated key already reaches the grid.
        form.ShowForm();
        ActivateWindowOf(form);
        grid->SetFocus();
        Application_ProcessMessages();
    }
    ~EditorFixture() override { form.Close(); }
    // text is the character the key produces, such as "\r" for Enter or "\x1b" for Escape. Keys
    // that produce none leave it empty.
    void Key(int vk, TShiftState s = {}, const std::string& text = "") { PressKey(form, vk, s, text); }
    void Settle()
    {
        // Four passes over the queue let messages posted while earlier ones are handled, such as
        // an editor closing or a cell moving, take effect too. The number of passes is fixed and
        // does not wait for an empty queue.
        for (int i = 0; i < 4; ++i) Application_ProcessMessages();
    }
    // Opens the editor of cell (col, row) with F2.
    void Open(int col, int row)
    {
        // F2 on the focused cell opens its editor, and Settle lets the editor appear before the
        // test reads it.
        grid->FocusCell(col, row);
        Key(VK_F2);
        Settle();
    }
    TGridCombo& Combo() { return *grid->Editors().Combo(); }
    void Items(std::initializer_list<const char*> items)
    {
        // The list is cleared first, so each call replaces the items, and an empty list leaves
        // none.
        grid->ClearComboString();
        for (const char* i : items) grid->AddComboString(i);
    }
};

// For its lifetime, counts beeps in place of the previous handler and puts that handler back when
// destroyed. A loop that makes one per case therefore counts each case on its own.
struct BeepCount {
    int beeps = 0;
    std::function<void()> old;
    BeepCount() : old(SetBeepHandler([this] { ++beeps; })) {}
    ~BeepCount() { SetBeepHandler(old); }
};

} // namespace

// --- combo --------------------------------------------------------------------------------

TEST_F(EditorFixture, ComboListOnATextNotInTheListShowsItem0AndEscapeKeepsTheText)
{
    kind = edComboList;
    Items({"0", "1", "2"});
    // Hiding column 1 shifts the displayed columns: Open uses displayed column 2, while SetCells
    // and the reports use real column 3.
    grid->HideColumn(1); // displayed column 2 is real column 3
    grid->SetCells(3, 2, "x");
    Open(2, 2);
    ASSERT_TRUE(Combo().Visible());
    EXPECT_EQ(Combo().ItemIndex(), 0);
    // "x" is none of the items, so the list shows item 0 and reports it exactly once when it
    // opens.
    EXPECT_EQ(comboEvents, (std::vector<ComboEvent>{{3, 2, 0, "0"}})) << "once, before any key";
    Key(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(Combo().Visible());
    EXPECT_EQ(grid->Cells(3, 2), "x");
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(comboEvents.size(), 1u);
}

// CancelEdit (what a window does when it closes during an edit) drops what
// the open editor holds, closing an open list first, for the text editor
// and both combo kinds; the cell keeps the text it had.
TEST_F(EditorFixture, CancelEditDropsTheValueOfEveryEditorKind)
{
    Items({"CAN", "MQTT", "Modbus"});
    struct Case {
        TEditorType kind;
        std::function<void()> keys;
    };
    const Case cases[] = {
        {edNormal, [&] { TypeKeys(form, "Zq"); }},
        {edComboList, [&] { Key(VK_F2); Key(VK_DOWN, {ssAlt}); Key(VK_DOWN); }},
        {edComboEdit, [&] { Key(VK_F2); TypeKeys(form, "Zq"); Key(VK_DOWN, {ssAlt}); }},
    };
    // Each case works on its own row, and the Down at its end moves the focus onto that row. Every
    // case therefore starts on a cell untouched by the one before.
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(row);
        kind = c.kind;
        grid->SetCells(2, row, "MQTT");
        grid->FocusCell(2, row);
        c.keys();
        Settle();
        ASSERT_TRUE(grid->EditMode());
        grid->CancelEdit();
        Settle();
        EXPECT_FALSE(grid->EditMode());
        EXPECT_FALSE(grid->EditorMode());
        EXPECT_FALSE(grid->View()->EditorWindowShown());
        // The edNormal case runs first and may leave no combo made yet, so the combo is only
        // checked when it exists.
        if (grid->Editors().ComboIfMade()) {
            EXPECT_FALSE(Combo().Visible());
            EXPECT_FALSE(Combo().DroppedDown());
        }
        EXPECT_EQ(grid->Cells(2, row), "MQTT");
        // The next key goes to the grid, not to a left-over editor.
        Key(VK_DOWN);
        Settle();
        // The grid moving one row down proves the key reached the grid and not an editor still
        // open.
        EXPECT_EQ(grid->Row(), row + 1);
        EXPECT_EQ(grid->Cells(2, row), "MQTT");
        ++row;
    }
    // Without an open edit nothing changes.
    grid->CancelEdit();
    // Three cases moved the grid from row 1 to row 4, and row was counted up to 4 as well. A
    // CancelEdit with no open edit keeps the grid there.
    EXPECT_EQ(grid->Row(), row);
}

TEST_F(EditorFixture, ComboListEnterCommitsTheChosenItemAndTypingSearchesIt)
{
    kind = edComboList;
    Items({"CAN", "MQTT", "Modbus"});
    grid->SetCells(1, 1, "MQTT");
    std::vector<std::string> done;
    grid->OnEditCellDone = [&](TObject*, int c, int r) { done.push_back(std::to_string(c) + "," + std::to_string(r)); };
    Open(1, 1);
    // The cell's "MQTT" is item 1. Opening on the item the cell already holds reports nothing.
    EXPECT_EQ(Combo().ItemIndex(), 1);
    EXPECT_TRUE(comboEvents.empty()) << "the cell's own item: nothing to report";
    // Typing "c" searches the items and reaches "CAN" at index 0, which is reported once.
    TypeKeys(form, "c");
    EXPECT_EQ(Combo().ItemIndex(), 0);
    EXPECT_EQ(comboEvents, (std::vector<ComboEvent>{{1, 1, 0, "CAN"}}));
    Key(VK_RETURN, {}, "\r");
    Settle();
    EXPECT_EQ(grid->Cells(1, 1), "CAN");
    EXPECT_FALSE(Combo().Visible());
    // OnEditCellDone fires once, with column 1 and row 1.
    EXPECT_EQ(done, (std::vector<std::string>{"1,1"}));
}

TEST_F(EditorFixture, LookupCompletesFromTheItemsKeepingTheTypedCase)
{
    kind = edComboEdit;
    Items({"Alpha", "Beta", "Bravo"});
    grid->Lookup = true;
    Open(1, 1);
    TypeKeys(form, "b");
    // "b" is completed to the first item starting with it, "Beta", but keeps the typed lower case.
    // The completed part "eta" is selected from position 1, for 3 characters.
    EXPECT_EQ(Combo().Text(), "beta");
    EXPECT_EQ(Combo().SelStart(), 1);
    EXPECT_EQ(Combo().SelLength(), 3) << "\"eta\" selected";
    EXPECT_EQ(Combo().ItemIndex(), 1);
    TypeKeys(form, "r");
    EXPECT_EQ(Combo().Text(), "bravo");
    EXPECT_EQ(Combo().ItemIndex(), 2);
    // Backspace removes the completion without completing again.
    Key(VK_BACK);
    // Backspace deletes only the selected completion "avo", leaving "br", and does not complete
    // again.
    EXPECT_EQ(Combo().Text(), "br");
    // The grid's look-up list completes when no item does.
    grid->LookupItems().Add("Gamma");
    Combo().SetText("");
    TypeKeys(form, "G");
    // No combo item starts with "G", so the grid's look-up list supplies "Gamma".
    EXPECT_EQ(Combo().Text(), "Gamma");
}

TEST_F(EditorFixture, DownOnAClosedListMovesTheGridUnlessTheComboTakesUpAndDown)
{
    kind = edComboList;
    Items({"a", "b", "c"});
    grid->SetCells(1, 2, "b");
    // With ComboGetUpDown off, Down on a closed list leaves the editor and moves the grid to row
    // 3, and the cell keeps "b".
    grid->Navigation().ComboGetUpDown = false;
    Open(1, 2);
    Key(VK_DOWN);
    Settle();
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_FALSE(Combo().Visible());
    EXPECT_EQ(grid->Cells(1, 2), "b");
    // Alt+Down opens the list instead.
    Open(1, 2);
    Key(VK_DOWN, {ssAlt});
    Settle();
    EXPECT_TRUE(Combo().DroppedDown());
    EXPECT_EQ(grid->Row(), 2);
    // The list is closed but the editor stays open. Down below is taken by the combo, which steps
    // from "b" to "c".
    Combo().SetDroppedDown(false);
    // With ComboGetUpDown the arrows step the items.
    grid->Navigation().ComboGetUpDown = true;
    Key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(Combo().Text(), "c");
}

TEST_F(EditorFixture, TypingInAComboEditReportsEachChangeOnceWithTheRealColumn)
{
    kind = edComboEdit;
    Items({"one", "two"});
    grid->HideColumn(1);
    Open(1, 1); // real column 2
    TypeKeys(form, "ab");
    // One report per typed character, with real column 2 (displayed 1 after hiding column 1) and
    // index -1, since "a" and "ab" are not items.
    EXPECT_EQ(comboEvents, (std::vector<ComboEvent>{{2, 1, -1, "a"}, {2, 1, -1, "ab"}}));
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(2, 1), "ab");
    // Committing with Enter adds no further report.
    EXPECT_EQ(comboEvents.size(), 2u);
}

TEST_F(EditorFixture, TheWheelStepsItemsAndNothingOnAnEmptyCombo)
{
    kind = edComboList;
    Items({});
    std::vector<std::string> changes;
    grid->OnEditChange = [&](TObject*, int, int, const std::string& v) { changes.push_back(v); };
    Open(1, 1);
    // With no items the wheel in either direction reports nothing through OnComboChange or
    // OnEditChange.
    SendMouseWheel(Combo(), -120);
    SendMouseWheel(Combo(), 120);
    EXPECT_TRUE(comboEvents.empty());
    EXPECT_TRUE(changes.empty());
    Key(VK_ESCAPE);

    // An edit combo whose text is none of the items has no item to step from.
    kind = edComboEdit;
    Items({"a", "b"});
    grid->SetCells(1, 3, "zz");
    Open(1, 3);
    // "zz" is none of the items, so there is no index, and a wheel step leaves the text as it is.
    ASSERT_EQ(Combo().ItemIndex(), -1);
    SendMouseWheel(Combo(), -120);
    EXPECT_EQ(Combo().Text(), "zz");
    EXPECT_TRUE(comboEvents.empty());
    EXPECT_TRUE(changes.empty());
    Key(VK_ESCAPE);

    // The items "a" and "b" from the step before are still in place.
    kind = edComboList;
    grid->SetCells(1, 2, "a");
    Open(1, 2);
    SendMouseWheel(Combo(), -120); // towards the user: the next item
    SendMouseWheel(Combo(), -120); // already the last: kept, still reported
    EXPECT_EQ(Combo().ItemIndex(), 1);
    // Both wheel steps are reported with index 1 and "b", the second although the index did not
    // move.
    EXPECT_EQ(comboEvents, (std::vector<ComboEvent>{{1, 2, 1, "b"}, {1, 2, 1, "b"}}));
    EXPECT_EQ(changes, (std::vector<std::string>{"b", "b"}));
}

TEST_F(EditorFixture, ARefusedComboValueKeepsTheEditorOpen)
{
    kind = edComboEdit;
    Items({});
    // Turns "bad" into "good" and refuses it. The second Enter sends "good", which this handler
    // lets pass.
    grid->OnCellValidate = [](TObject*, int, int, std::string& v, bool& valid) {
        if (v == "bad") {
            v = "good";
            valid = false;
        }
    };
    Open(1, 1);
    TypeKeys(form, "bad");
    Key(VK_RETURN, {}, "\r");
    EXPECT_TRUE(Combo().Visible());
    EXPECT_EQ(Combo().Text(), "good");
    // "good" is 4 characters, so all of it is selected.
    EXPECT_EQ(Combo().SelLength(), 4) << "the corrected value selected whole";
    // A refused value keeps the grid on its row.
    EXPECT_EQ(grid->Row(), 1);
    Key(VK_RETURN, {}, "\r");
    EXPECT_FALSE(Combo().Visible());
    EXPECT_EQ(grid->Cells(1, 1), "good");
}

TEST_F(EditorFixture, TabInAComboMovesToTheNextCellWithGoTabs)
{
    kind = edComboEdit;
    Items({});
    // goTabs lets Tab leave the editor: it commits "x" and moves to column 2.
    grid->SetOptions(grid->Options() + goTabs);
    Open(1, 1);
    TypeKeys(form, "x");
    Key(VK_TAB);
    Settle();
    EXPECT_EQ(grid->Cells(1, 1), "x");
    EXPECT_EQ(grid->Col(), 2);
    // AdvanceAutoEdit opens the editor of the cell reached.
    ASSERT_TRUE(Combo().Visible());
    // The editor opened on the cell reached is placed at that cell's left edge and starts empty.
    EXPECT_EQ(Combo().Left(), grid->CellRect(2, 1).Left);
    EXPECT_EQ(Combo().Text(), "");
}

// --- spin, edit-button, unit, check box, button ----------------------------------------------

TEST_F(EditorFixture, IntegerSpinStepsToItsMaximumAndHomeReportsIt)
{
    kind = edSpinEdit;
    grid->SetCells(1, 1, "99");
    std::vector<std::pair<int, bool>> spins;
    grid->OnSpinClick = [&](TObject*, int, int, int v, bool up) { spins.push_back({v, up}); };
    Open(1, 1);
    TGridSpin& s = *grid->Editors().Spin();
    ASSERT_TRUE(s.Visible());
    Key(VK_UP);
    // From "99", Up reaches "100" and a second Up stays there, so 100 is the upper end here.
    EXPECT_EQ(s.Text(), "100");
    Key(VK_UP);
    EXPECT_EQ(s.Text(), "100");
    EXPECT_TRUE(spins.empty()) << "key steps report nothing";
    s.SetText("5");
    Key(VK_HOME);
    // Home jumps from 5 to the maximum and, unlike the arrow keys, reports it through OnSpinClick
    // as {100, true}.
    EXPECT_EQ(s.Text(), "100");
    EXPECT_EQ(spins, (std::vector<std::pair<int, bool>>{{100, true}}));
    // The up button reports its step.
    s.SetText("7");
    TExTimerSpeedButton* up = s.Button()->UpButton();
    // Pressing and releasing the up button steps 7 to 8 and reports {8, true}.
    SendMouseDown(*up, 3, 3);
    SendMouseUp(*up, 3, 3);
    EXPECT_EQ(spins.back(), (std::pair<int, bool>{8, true}));
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(1, 1), "8");
}

TEST_F(EditorFixture, EscapeOnASpinKeepsTheCellsText)
{
    kind = edSpinEdit;
    grid->SetCells(1, 1, "12");
    grid->SetCells(1, 2, "n/a");
    Open(1, 1);
    TGridSpin& s = *grid->Editors().Spin();
    s.SetText("42");
    Key(VK_ESCAPE);
    // The edited "42" is dropped and the cell keeps "12".
    EXPECT_EQ(grid->Cells(1, 1), "12");
    // A text that is no number is not replaced by a number.
    Open(1, 2);
    // Up on "n/a" would step a number; after Escape the cell must still hold its text.
    Key(VK_UP);
    Key(VK_ESCAPE);
    EXPECT_EQ(grid->Cells(1, 2), "n/a");
}

TEST_F(EditorFixture, FloatEditButtonFiltersWithTheLocaleSeparators)
{
    // Comma is the decimal separator and the period the thousand separator here, as the typed
    // results below show.
    FormatGuard fmt(',', '.', '/', "dd/mm/yyyy");
    BeepCount beeps;
    kind = edFloatEditBtn;
    Open(1, 1);
    TGridEditBtn& e = *grid->Editors().EditBtn();
    ASSERT_TRUE(e.Visible());
    e.SelectAll();
    TypeKeys(form, "1.5");
    EXPECT_EQ(e.Text(), "15") << "the thousand separator is dropped silently";
    EXPECT_EQ(beeps.beeps, 0);
    TypeKeys(form, ",2,");
    // The second comma is dropped, and without a beep, since the count stays 0 until the minus
    // below.
    EXPECT_EQ(e.Text(), "15,2") << "a second decimal separator is dropped";
    TypeKeys(form, "-");
    EXPECT_EQ(e.Text(), "15,2");
    EXPECT_EQ(beeps.beeps, 1) << "'-' not at the start beeps";
    e.SetSelStart(0);
    TypeKeys(form, "-");
    // With the caret at 0, "-" is taken, giving "-15,2".
    EXPECT_EQ(e.Text(), "-15,2");
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(1, 1), "-15,2");
}

TEST_F(EditorFixture, IntegerEditButtonBeepsOnCtrlVButTakesThePasteMessage)
{
    BeepCount beeps;
    kind = edNumericEditBtn;
    Open(1, 1);
    TGridEditBtn& e = *grid->Editors().EditBtn();
    e.SelectAll();
    TypeKeys(form, "1-2");
    EXPECT_EQ(e.Text(), "12");
    // "-" is dropped from "1-2" with one beep.
    EXPECT_EQ(beeps.beeps, 1);
    SetClipboardText("34\r\n");
    // Ctrl+V adds a second beep and leaves the text unchanged. Shift+Insert then pastes "34" with
    // the CR LF removed.
    Key('V', {ssCtrl});
    EXPECT_EQ(beeps.beeps, 2);
    EXPECT_EQ(e.Text(), "12");
    Key(VK_INSERT, {ssShift});
    EXPECT_EQ(e.Text(), "1234") << "pasted without the line break";
}

TEST_F(EditorFixture, EachButtonEditorKindFiltersTheTypedCharacters)
{
    FormatGuard fmt(',', '.', '/', "dd/mm/yyyy");
    // Typing "a1-2,5" under comma decimals: the plain, mask and unit kinds keep every character.
    // The numeric kinds keep "125" and beep 3 times, for "a", "-" and ",". The float kinds keep
    // "12,5", dropping two characters with one beep.
    const struct {
        TEditorType kind;
        bool unit;
        const char* text;
        int beeps;
    } cases[] = {
        {edEditBtn, false, "a1-2,5", 0},        {edMaskEditBtn, false, "a1-2,5", 0},
        {edNumericEditBtn, false, "125", 3},    {edFloatEditBtn, false, "12,5", 1},
        {edUnitEditBtn, true, "a1-2,5", 0},     {edNumericUnitEditBtn, true, "125", 3},
        {edFloatUnitEditBtn, true, "12,5", 1},
    };
    for (const auto& c : cases) {
        BeepCount beeps;
        kind = c.kind;
        Open(1, 1);
        // The unit kinds use a separate editor, cast to the shared TEsgEditBtn base so both kinds
        // are read the same way.
        TEsgEditBtn* e = c.unit ? static_cast<TEsgEditBtn*>(grid->Editors().UnitEditBtn()) : grid->Editors().EditBtn();
        ASSERT_TRUE(e && e->Visible()) << c.kind;
        TypeKeys(form, "a1-2,5");
        EXPECT_EQ(e->Text(), c.text) << c.kind;
        EXPECT_EQ(beeps.beeps, c.beeps) << c.kind;
        // Escape closes the editor so the next case opens a new kind on the same cell.
        Key(VK_ESCAPE);
        Settle();
    }
}

TEST_F(EditorFixture, TheEllipsisButtonAsksTheGrid)
{
    kind = edEditBtn;
    grid->HideColumn(1);
    grid->SetCells(2, 1, "a");
    int col = -1;
    grid->OnEllipsClick = [&](TObject*, int c, int, std::string& s) {
        col = c;
        s += "+";
    };
    Open(1, 1);
    TGridEditBtn& e = *grid->Editors().EditBtn();
    e.SetStopEditAfterClick(true);
    // F4 acts as the ellipsis click. The handler gets real column 2, since column 1 is hidden, and
    // appends "+".
    Key(VK_F4);
    EXPECT_EQ(col, 2) << "the real column";
    EXPECT_FALSE(e.Visible()) << "StopEditAfterClick closes the editor";
    EXPECT_EQ(grid->Cells(2, 1), "a+");
}

TEST_F(EditorFixture, UnitEditorSplitsTheCellAndKeepsAValueWithoutAUnit)
{
    kind = edUnitEditBtn;
    grid->SetCells(1, 1, "12mm");
    grid->SetCells(1, 2, "7");
    // Clears and fills the unit editor's unit list and returns that editor. It is called once
    // before Open, so the units are in place when the cell is split, and again after it to get the
    // editor.
    auto units = [&] {
        TGridUnitEditBtn* u = grid->Editors().UnitEditBtn();
        u->Units().Clear();
        for (const char* s : {"mm", "cm", "m"}) u->Units().Add(s);
        return u;
    };
    units();
    Open(1, 1);
    TGridUnitEditBtn* u = units();
    // "12mm" is split into the value "12" and the unit "mm". Enter joins them again into "12mm".
    EXPECT_EQ(u->Text(), "12");
    EXPECT_EQ(u->UnitID(), "mm");
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(1, 1), "12mm");
    Open(1, 2);
    EXPECT_EQ(u->Text(), "7");
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(1, 2), "7") << "not emptied";
    // A refused value shows the whole cell text, unit included.
    grid->OnCellValidate = [](TObject*, int, int, std::string&, bool& valid) { valid = false; };
    Open(1, 1);
    u->SetText("13");
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(u->Text(), "12mm");
}

TEST_F(EditorFixture, CheckBoxEditorTogglesOncePerClickAndWritesNothing)
{
    kind = edCheckBox;
    grid->SetCells(1, 1, "label");
    Open(1, 1);
    TGridCheckBox& b = *grid->Editors().CheckBox();
    ASSERT_TRUE(b.Visible());
    // The check box shows the cell's text as its caption.
    EXPECT_EQ(b.Caption(), "label");
    EXPECT_FALSE(b.Checked());
    SendClick(b, 5, 5);
    EXPECT_TRUE(b.Checked());
    Key(VK_DOWN);
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(grid->Row(), 2);
    // Leaving with Down moves to row 2 and closes the box, and the cell's text is not replaced by
    // the check state.
    EXPECT_EQ(grid->Cells(1, 1), "label");
}

TEST_F(EditorFixture, EscapeOnTheButtonEditorRestoresTheCell)
{
    kind = edButton;
    grid->SetCells(1, 1, "Press");
    std::vector<int> keys;
    grid->OnKeyDown = [&](TObject*, int& k, TShiftState) { keys.push_back(k); };
    int clicks = 0;
    grid->OnButtonClick = [&](TObject*, int, int) { ++clicks; };
    Open(1, 1);
    TGridButton& b = *grid->Editors().Button();
    ASSERT_TRUE(b.Visible());
    // The button sits one pixel left of the cell.
    EXPECT_EQ(b.Left(), grid->CellRect(1, 1).Left - 1) << "one pixel beyond the cell";
    SendClick(b, 4, 4);
    EXPECT_EQ(clicks, 1);
    // The cell is changed while the editor is open; Escape must bring back "Press", the text the
    // editor opened with.
    grid->SetCells(1, 1, "changed");
    keys.clear();
    b.SetFocus();
    Key(VK_ESCAPE);
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(grid->Cells(1, 1), "Press");
    // Besides closing the editor, Escape is passed on to the grid's OnKeyDown.
    EXPECT_NE(std::find(keys.begin(), keys.end(), VK_ESCAPE), keys.end()) << "Escape goes on to the grid";
}

// --- date editors ----------------------------------------------------------------------------

TEST_F(EditorFixture, DateCellsThatAreNoDatesOpenOnToday)
{
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    // Today is a fixed day, a second before midnight.
    const TNowSource previousNow = SetNowSource([] { return EncodeDate(2024, 6, 15) + EncodeTime(23, 59, 59, 0); });
    // Puts the previous clock back when the test ends, including when an ASSERT stops it early.
    struct RestoreNow {
        TNowSource previous;
        ~RestoreNow() { SetNowSource(previous); }
    } restoreNow{previousNow};
    kind = edDateEdit;
    // An impossible day in row 1 and text that is no date in row 2. Opening either must not throw.
    grid->SetCells(1, 1, "31/02/2024");
    grid->SetCells(1, 2, "abc");
    for (int row : {1, 2}) {
        EXPECT_NO_THROW(Open(1, row));
        TGridDatePicker& p = *grid->Editors().DatePicker();
        ASSERT_TRUE(p.Visible());
        EXPECT_EQ(std::trunc(p.DateTime()), EncodeDate(2024, 6, 15));
        // Escape sets the picker from the cell's text, which is no date, so
        // it shows today; the cell keeps its text all the same.
        Key(VK_ESCAPE);
        EXPECT_FALSE(p.Visible());
        EXPECT_EQ(grid->Cells(1, row), row == 1 ? "31/02/2024" : "abc");
    }
}

TEST_F(EditorFixture, EscapeOnADateEditorKeepsTheCellAsItWas)
{
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    kind = edDateEdit;
    grid->SetCells(1, 1, "05/03/2024");
    Open(1, 1);
    TGridDatePicker& p = *grid->Editors().DatePicker();
    // Field 0 is the day. Stepping it up and then pressing Escape must leave the cell unchanged.
    p.SetCurrentField(0);
    Key(VK_UP);
    Key(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(p.Visible());
    EXPECT_EQ(grid->Cells(1, 1), "05/03/2024");
}

TEST_F(EditorFixture, DateEditorCommitsAndMovesWithEnter)
{
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    kind = edDateEdit;
    grid->SetCells(1, 1, "05/03/2024");
    Open(1, 1);
    TGridDatePicker& p = *grid->Editors().DatePicker();
    // The picker holds the date from the cell with no time part.
    EXPECT_EQ(p.DateTime(), EncodeDate(2024, 3, 5));
    p.SetCurrentField(0);
    Key(VK_UP);
    Key(VK_RETURN, {}, "\r");
    Settle();
    // Up stepped the day field from 05 to 06, and Enter wrote the date back in the cell's format.
    EXPECT_EQ(grid->Cells(1, 1), "06/03/2024");
    EXPECT_FALSE(p.Visible());
}

TEST_F(EditorFixture, DateEditorAdvancesAFieldAfterADigit)
{
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    kind = edDateEdit;
    grid->SetCells(1, 1, "05/03/2024");
    Open(1, 1);
    TGridDatePicker& p = *grid->Editors().DatePicker();
    // With this format, field 0 is the day, field 1 the month and field 2 the year.
    p.SetFormat("dd.MM.yyyy");
    // Typed as a person types: the event loop runs between the keys.
    auto type = [&](const char* digits) {
        for (const char* d = digits; *d; ++d) {
            TypeKeys(form, std::string(1, *d));
            Settle();
        }
    };
    p.SetCurrentField(0);
    type("1");
    EXPECT_EQ(p.CurrentField(), 0) << "\"1\" does not complete the day yet";
    type("7");
    // "1" then "7" give day 17, a complete day, so the picker moves on to the month field once.
    EXPECT_EQ(p.CurrentField(), 1) << "the day changed: on to the month, once";
    EXPECT_EQ(p.DateTime(), EncodeDate(2024, 3, 17));
    type("4");
    EXPECT_EQ(p.CurrentField(), 2);
    // "4" sets month 4 and moves on to the year.
    EXPECT_EQ(p.DateTime(), EncodeDate(2024, 4, 17));
    type("2025");
    EXPECT_EQ(p.DateTime(), EncodeDate(2025, 4, 17));
    EXPECT_EQ(p.CurrentField(), 2) << "the year is the last field";
}

TEST_F(EditorFixture, DateTimeEditorEscapeRestoresTheValueItOpenedWith)
{
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    // A short time format with hours and minutes lets the cell text, date plus "10:20", be read
    // and written.
    FormatSettings().ShortTimeFormat = "hh:nn";
    kind = edDateTimeEdit;
    grid->SetCells(1, 1, "05/03/2024 10:20");
    Open(1, 1);
    TGridDateTimePicker& p = *grid->Editors().DateTimePicker();
    ASSERT_TRUE(p.Visible());
    const TDateTime opened = EncodeDate(2024, 3, 5) + EncodeTime(10, 20, 0, 0);
    // The time of day is a fraction of a day, so the comparison allows a small tolerance.
    EXPECT_NEAR(p.DateTime(), opened, 1e-9);
    // Three days later; Escape must bring back the value the editor opened with and keep the
    // cell's text.
    p.SetDateTime(opened + 3);
    Key(VK_ESCAPE);
    EXPECT_FALSE(p.Visible());
    EXPECT_EQ(grid->Cells(1, 1), "05/03/2024 10:20");
    // Enter stores the date and the time.
    Open(1, 1);
    p.SetDateTime(EncodeDate(2025, 1, 2) + EncodeTime(8, 5, 0, 0));
    Key(VK_RETURN, {}, "\r");
    // Enter writes both parts, the date and then the time in "hh:nn".
    EXPECT_EQ(grid->Cells(1, 1), "02/01/2025 08:05");
}

// --- opened and used with the mouse ----------------------------------------------------------

TEST_F(EditorFixture, AClickOnTheComboOpensItsListAndTheChosenItemIsCommitted)
{
    kind = edComboList;
    Items({"CAN", "MQTT", "Modbus"});
    grid->SetCells(1, 2, "CAN");
    std::vector<std::string> drops;
    // The handler's parameters come as row, then column, and are recorded as "column,row": here
    // "1,2".
    grid->OnComboDropDown = [&](TObject*, int r, int c) { drops.push_back(std::to_string(c) + "," + std::to_string(r)); };
    Open(1, 2);
    ASSERT_TRUE(Combo().Visible());
    // A press 5 pixels inside the right edge, on the button, opens the list with "CAN", index 0,
    // highlighted.
    SendMouseDown(Combo(), Combo().Width() - 5, Combo().Height() / 2);
    SendMouseUp(Combo(), Combo().Width() - 5, Combo().Height() / 2);
    Settle();
    EXPECT_TRUE(Combo().DroppedDown());
    EXPECT_EQ(drops, (std::vector<std::string>{"1,2"}));
    EXPECT_EQ(Combo().ItemIndex(), 0);
    // Down steps the open list; Enter on an open list chooses the item and
    // commits it at once.
    Key(VK_DOWN);
    EXPECT_EQ(comboEvents, (std::vector<ComboEvent>{{1, 2, 1, "MQTT"}}));
    Key(VK_RETURN, {}, "\r");
    Settle();
    EXPECT_FALSE(Combo().DroppedDown());
    EXPECT_EQ(grid->Cells(1, 2), "MQTT");
    EXPECT_EQ(comboEvents.size(), 1u);
    EXPECT_FALSE(Combo().Visible());
    // Enter commits "MQTT", closes the editor and leaves the grid on row 2.
    EXPECT_EQ(grid->Row(), 2);
}

// The keys of an open list cell as the window system gives them (to the
// list, which holds the keyboard while it shows): Enter takes the
// highlighted item into the cell and ends the edit, so that the key after
// it goes to the grid and no editor is left to take it; Left, Right and
// Tab take the item and move on (Tab, with goTabs, into the editor of the
// next cell); Escape keeps the cell's text. The list opened with F2 and
// Alt+Down, and with a click on its button.
TEST_F(EditorFixture, AChoiceMadeWithKeysInTheOpenListIsTheCellsAndTheNextKeyGoesToTheGrid)
{
    kind = edComboList;
    Items({"CAN", "MQTT", "Modbus"});
    grid->SetOptions(grid->Options() + goTabs);
    // One scenario: how the list opened, the key pressed in it, the key after that, the cell's
    // expected text, the cell the grid ends on, and whether an editor is open there.
    struct Case {
        const char* what;
        bool click;  // the list opened by a click on its button
        int key;     // the key in the open list, after Down
        int next;    // the key after that (0: none)
        TShiftState nextShift;
        std::string cell;
        TPoint at;
        bool editsThere;  // the editor of the cell reached is open
    };
    // Cell (2, 3) holds "CAN"; Down highlights "MQTT".
    const Case cases[] = {
        {"Enter, Home", false, VK_RETURN, VK_HOME, {}, "MQTT", {1, 3}, false},
        {"Enter, Ctrl+Home", false, VK_RETURN, VK_HOME, {ssCtrl}, "MQTT", {1, 1}, false},
        {"Enter, End", false, VK_RETURN, VK_END, {}, "MQTT", {5, 3}, false},
        {"Enter, Up", false, VK_RETURN, VK_UP, {}, "MQTT", {2, 2}, false},
        {"Enter, Tab", false, VK_RETURN, VK_TAB, {}, "MQTT", {3, 3}, true},
        {"Right", false, VK_RIGHT, 0, {}, "MQTT", {3, 3}, false},
        {"Left", false, VK_LEFT, 0, {}, "MQTT", {1, 3}, false},
        {"Tab", false, VK_TAB, 0, {}, "MQTT", {3, 3}, true},
        {"Escape, Home", false, VK_ESCAPE, VK_HOME, {}, "CAN", {1, 3}, false},
        {"clicked open, Enter, Home", true, VK_RETURN, VK_HOME, {}, "MQTT", {1, 3}, false},
        {"clicked open, Escape, Home", true, VK_ESCAPE, VK_HOME, {}, "CAN", {1, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets the cell and the focus, since the case before may end elsewhere or with
        // an editor open.
        grid->SetCells(2, 3, "CAN");
        grid->SetFocus();
        Open(2, 3);
        ASSERT_TRUE(Combo().Visible());
        if (c.click) {
            SendMouseDown(Combo(), Combo().Width() - 5, Combo().Height() / 2);
            SendMouseUp(Combo(), Combo().Width() - 5, Combo().Height() / 2);
        } else {
            PressSystemKey(form, VK_DOWN, {ssAlt});
        }
        Settle();
        ASSERT_TRUE(Combo().DroppedDown());
        PressSystemKey(form, VK_DOWN);
        // Enter and Escape are sent with the character they produce; the other keys are sent
        // without one.
        PressSystemKey(form, c.key, {}, c.key == VK_RETURN ? "\r" : c.key == VK_ESCAPE ? "\x1b" : "");
        Settle();
        EXPECT_FALSE(Combo().DroppedDown());
        EXPECT_EQ(grid->Cells(2, 3), c.cell);
        // When a further key follows, the editor must already be gone, so that this key reaches
        // the grid.
        if (c.next) {
            EXPECT_FALSE(Combo().Visible());
            EXPECT_FALSE(grid->EditMode());
            PressSystemKey(form, c.next, c.nextShift);
            Settle();
        }
        EXPECT_EQ(grid->Cells(2, 3), c.cell) << "after the next key";
        EXPECT_EQ(grid->Col(), c.at.X);
        EXPECT_EQ(grid->Row(), c.at.Y);
        EXPECT_EQ(grid->EditMode(), c.editsThere);
        EXPECT_EQ(Combo().Visible(), c.editsThere);
        if (c.editsThere) {
            EXPECT_EQ(Combo().Left(), grid->CellRect(c.at.X, c.at.Y).Left);
            // The Tab cases leave the next cell's editor open; Escape ends that edit so the next
            // case starts outside edit mode.
            PressSystemKey(form, VK_ESCAPE, {}, "\x1b");
            Settle();
            EXPECT_FALSE(grid->EditMode());
        }
    }
}

TEST_F(EditorFixture, AClickOnTheEllipsisButtonAsksTheGridAndKeepsEditing)
{
    kind = edEditBtn;
    grid->SetCells(1, 1, "file");
    int asked = 0;
    grid->OnEllipsClick = [&](TObject*, int, int, std::string& s) {
        ++asked;
        s += ".xml";
    };
    Open(1, 1);
    TGridEditBtn& e = *grid->Editors().EditBtn();
    // The ellipsis button inside the editor, clicked here with the mouse rather than with F4.
    TExSpeedButton* b = e.EditButton()->Button();
    SendMouseDown(*b, 3, 3);
    SendMouseUp(*b, 3, 3);
    Settle();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.Text(), "file.xml");
    // "file.xml" is 8 characters, so the whole text is selected and the editor keeps the focus.
    EXPECT_EQ(e.SelLength(), 8) << "all of it selected";
    EXPECT_TRUE(e.Focused());
    Key(VK_RETURN, {}, "\r");
    Settle();
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(grid->Cells(1, 1), "file.xml");
}

TEST_F(EditorFixture, EachSpinKindStepsAndStoresItsValue)
{
    // Comma is the decimal separator here, which the float case's "2,5" and "2,40" depend on.
    FormatGuard fmt(',', '.', '/', "dd/mm/yyyy");
    FormatSettings().LongTimeFormat = "hh:nn:ss";
    FormatSettings().ShortTimeFormat = "hh:nn";
    struct Case {
        TEditorType kind;
        const char* cell;
        int key;
        const char* stored;
    };
    // "12 pcs" steps to "13", dropping the trailing text. "2,5" steps down to "2,40". The day
    // after the 31st of a month becomes the 1st of the next. "10" hours step to "11".
    const Case cases[] = {
        {edSpinEdit, "12 pcs", VK_UP, "13"},
        {edFloatSpinEdit, "2,5", VK_DOWN, "2,40"},
        {edDateSpinEdit, "31/01/2024", VK_UP, "01/02/2024"},
        {edTimeSpinEdit, "10:20:30", VK_UP, "11:20:30"},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        kind = c.kind;
        grid->SetCells(1, row, c.cell);
        Open(1, row);
        TGridSpin& s = *grid->Editors().Spin();
        ASSERT_TRUE(s.Visible());
        // The caret at 0 lies in the first field of the text. For the date and time kinds that is
        // the day and the hours, which the arrow key steps.
        s.SetSelStart(0);
        Key(c.key);
        Key(VK_RETURN, {}, "\r");
        Settle();
        EXPECT_FALSE(s.Visible());
        EXPECT_EQ(grid->Cells(1, row), c.stored);
        ++row;
    }
}

// A column grid as the rule windows use it: each column brings its editor,
// its items and its spin limits.
TEST(ColumnGridEditors, ColumnsBringTheirItemsAndSpinLimits)
{
    TForm form;
    form.SetClientSize(420, 220);
    auto* g = new TExColumnGrid(&form);
    g->SetBounds(8, 8, 400, 200);
    g->SetColCount(3);
    g->SetRowCount(4);
    g->SetOptions(g->Options() + goEditing);
    g->Columns()[1]->SetEditor(edComboList);
    for (const char* i : {"CAN", "MQTT"}) g->Columns()[1]->ComboItems().Add(i);
    // Each column's item list and drop-down count go to the combo it opens: 2 items and 3 shown.
    g->Columns()[1]->DropDownCount = 3;
    g->Columns()[2]->SetEditor(edSpinEdit);
    g->Columns()[2]->SpinMin = 1;
    g->Columns()[2]->SpinMax = 5;
    g->Columns()[2]->SpinStep = 2;
    form.ShowForm();
    ActivateWindowOf(form);
    g->SetFocus();
    Application_ProcessMessages();
    auto key = [&](int vk, const std::string& text = "") { PressKey(form, vk, {}, text); };

    g->SetCells(1, 1, "CAN");
    g->FocusCell(1, 1);
    key(VK_F2);
    TGridCombo& c = *g->Editors().Combo();
    ASSERT_TRUE(c.Visible());
    EXPECT_EQ(c.Items().Count(), 2);
    EXPECT_EQ(c.DropDownCount(), 3);
    // Typing "m" reaches "MQTT", which Enter stores.
    TypeKeys(form, "m");
    key(VK_RETURN, "\r");
    EXPECT_EQ(g->Cells(1, 1), "MQTT");

    g->SetCells(2, 1, "1");
    g->FocusCell(2, 1);
    key(VK_F2);
    TGridSpin& s = *g->Editors().Spin();
    ASSERT_TRUE(s.Visible());
    key(VK_UP);
    // From the column's minimum 1, a step of 2 gives 3, then 5. The third Up stays at the maximum
    // 5.
    EXPECT_EQ(s.Text(), "3");
    key(VK_UP);
    key(VK_UP);
    EXPECT_EQ(s.Text(), "5");
    key(VK_RETURN, "\r");
    EXPECT_EQ(g->Cells(2, 1), "5");
    form.Close();
}
