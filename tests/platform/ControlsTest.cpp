/*
 * Exercises the form and control layer built on Qt widgets: modal forms with their show, close and
 * close-query events, alignment and anchors, key filtering and length limits in edits, selection
 * events of combo and list boxes, drop-down geometry, popup menus, click rules of check boxes and
 * radio buttons, labels, focus and caret on arrival, the active control, dialog keys for
 * owner-drawn controls, and the shell seams. Several tests swap a global handler (the modal loop,
 * the popup menu, the shell opener, the file dialog) for a lambda and restore the old one
 * afterwards, so the code runs without a user.
 */
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/ScrollBox.h"
#include "platform/Shell.h"
#include "platform/services/SysUtils.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Installs a modal handler for the scope.
struct ScopedModal {
    // SetModalHandler returns the handler it replaces; the destructor puts that one back so later
    // tests see the original.
    explicit ScopedModal(TModalHandler h) : old(SetModalHandler(std::move(h))) {}
    ~ScopedModal() { SetModalHandler(old); }
    TModalHandler old;
};

} // namespace

TEST(Forms, ShowModalReturnsTheResultAndRunsShowAndCloseOnce)
{
    TForm form;
    int shown = 0, closed = 0;
    form.OnShow = [&](TControl*) { ++shown; };
    form.OnClose = [&](TControl*, TCloseAction&) { ++closed; };
    {
        // The handler stands in for the modal loop: ShowModal calls it with the form, and what it
        // sets decides the result.
        ScopedModal m([](TForm& f) { f.SetModalResult(mrOk); });
        EXPECT_EQ(form.ShowModal(), mrOk);
    }
    // OnShow and OnClose each ran exactly once, and the form is hidden again afterwards.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form.Widget()->isVisible());
    {
        // Closed without a result (close box, Close, nothing): mrCancel.
        ScopedModal m([](TForm& f) { f.Close(); });
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
    {
        // A handler that does nothing still ends the modal run with mrCancel; closed reaches 3
        // because each of the three runs fired OnClose.
        ScopedModal m([](TForm&) {});
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
    EXPECT_EQ(closed, 3);
}

TEST(Forms, CloseQueryRefusalKeepsTheModalFormOpen)
{
    TForm form;
    bool allow = false;
    // The OnCloseQuery answer is read on every attempt to set a result; a refusal leaves
    // ModalResult at 0 and the form open.
    form.OnCloseQuery = [&](TControl*, bool& can) { can = allow; };
    ScopedModal m([&](TForm& f) {
        f.SetModalResult(mrOk);
        EXPECT_EQ(f.ModalResult(), 0); // refused
        allow = true;
        f.SetModalResult(mrYes);
    });
    EXPECT_EQ(form.ShowModal(), mrYes);
}

TEST(Forms, AlignedAndAnchoredControlsFollowTheClientSize)
{
    TForm form;
    form.SetBorderStyle(TFormBorderStyle::bsSizeable);
    // With a client area of 377 x 351, the top-aligned panel takes the full width and the 40-high
    // bottom panel sits at 351 - 40 = 311.
    form.SetClientSize(377, 351);
    auto* top = new TPanel(&form);
    top->SetHeight(69);
    top->SetAlign(TAlign::alTop);
    auto* bottom = new TPanel(&form);
    bottom->SetHeight(40);
    bottom->SetAlign(TAlign::alBottom);
    auto* list = new TListBox(&form);
    list->SetBounds(8, 100, 361, 200);
    list->SetAnchors(akLeft | akTop | akRight | akBottom);
    auto* ok = new TLabel(bottom);
    ok->SetBounds(250, 6, 50, 20);

    EXPECT_EQ(top->Width(), 377);
    EXPECT_EQ(bottom->Top(), 311);

    // The client grows by 123 x 100. The bottom panel moves to 451 - 40 = 411, and the list,
    // anchored on all four sides, grows to 361 + 123 wide and 200 + 100 high while its left stays
    // at 8.
    form.SetClientSize(500, 451);
    EXPECT_EQ(top->Width(), 500);
    EXPECT_EQ(bottom->Top(), 411);
    EXPECT_EQ(bottom->Width(), 500);
    EXPECT_EQ(list->Width(), 361 + 123);
    EXPECT_EQ(list->Height(), 300);
    EXPECT_EQ(list->Left(), 8);
    // Only direct children count (top, bottom and list); the label belongs to the bottom panel.
    EXPECT_EQ(form.ControlCount(), 3);
    EXPECT_THROW(form.Controls(3), EListError);
}

TEST(Controls, EditKeyPressCanSwallowAndReplaceCharacters)
{
    TForm form;
    auto* e = new TEdit(&form);
    int changes = 0;
    e->OnChange = [&](TControl*) { ++changes; };
    // The key comes by reference: setting it to 0 drops it, and any other value is inserted
    // instead.
    e->OnKeyPress = [](TControl*, char32_t& k) {
        if (k == 'x') k = 0;          // swallowed
        else if (k == 'a') k = 'A';   // replaced
    };
    // "abxc" gives "Abc": a is replaced, x is dropped, and each of the three inserted characters
    // reports one change.
    e->TypeText("abxc");
    EXPECT_EQ(e->Text(), "Abc");
    EXPECT_EQ(changes, 3);

    e->SetMaxLength(4);
    // With a limit of 4 and "Abc" already present, only the d of "defg" fits.
    e->TypeText("defg");
    EXPECT_EQ(e->Text(), "Abcd");
    e->SetText("123456"); // the limit is one on typing only
    EXPECT_EQ(e->Text(), "123456");

    // A form with KeyPreview sees the key first.
    form.SetKeyPreview(true);
    form.OnKeyPress = [](TControl*, char32_t& k) {
        if (k == '1') k = 0;
    };
    e->SetText("");
    // With KeyPreview the form's handler runs before the edit's, so both 1s of "121" are dropped
    // and only "2" remains.
    e->TypeText("121");
    EXPECT_EQ(e->Text(), "2");

    bool enter = false;
    e->OnKeyPress = [&](TControl*, char32_t& k) { enter = enter || k == 13; };
    // Return reaches OnKeyPress as character 13.
    e->TypeKey(VK_RETURN);
    EXPECT_TRUE(enter);
}

TEST(Controls, ComboAndListFireOnlyOnTheUsersChoice)
{
    TForm form;
    auto* c = new TComboBox(&form);
    c->SetStyle(TComboBoxStyle::csDropDownList);
    int changes = 0;
    c->OnChange = [&](TControl*) { ++changes; };
    c->Items().Assign({"COM1", "COM2", "COM3"});
    EXPECT_EQ(c->ItemIndex(), -1);
    // Setting the index from code updates Text but fires no OnChange; only UserSelect does.
    c->SetItemIndex(2);
    EXPECT_EQ(c->Text(), "COM3");
    EXPECT_EQ(changes, 0);
    c->UserSelect(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(c->Text(), "COM2");
    // Index 3 is one past the three items and throws; -1 is allowed and empties the text.
    EXPECT_THROW(c->SetItemIndex(3), EListError);
    EXPECT_THROW(c->Items().Strings(-1), EListError);
    c->SetItemIndex(-1);
    EXPECT_EQ(c->Text(), "");

    auto* l = new TListBox(&form);
    int clicks = 0;
    l->OnClick = [&](TControl*) { ++clicks; };
    l->Items().Add("a");
    l->Items().Add("b");
    l->SetItemIndex(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(l->ItemIndex(), 1);
    l->UserSelect(0);
    EXPECT_EQ(clicks, 1);
    // IndexOf finds "b" when asked for "B", so the lookup ignores letter case.
    EXPECT_EQ(l->Items().IndexOf("B"), 1);
    // Clearing the items also resets the selection to -1.
    l->Items().Clear();
    EXPECT_EQ(l->ItemIndex(), -1);
}

TEST(Controls, ComboListOpensAsWideAsAskedAndLeftwards)
{
    TForm form;
    form.SetBounds(0, 0, 600, 300);
    auto* c = new TComboBox(&form);
    c->SetBounds(400, 20, 120, 21);
    c->SetStyle(TComboBoxStyle::csDropDownList);
    c->Items().Assign({"short", "a much longer item than the box is wide", "x"});
    form.ShowForm();
    ActivateWindowOf(form);

    // Without a width the list is as wide as the box and starts at its left.
    c->SetDroppedDown(true);
    ASSERT_TRUE(c->DroppedDown());
    // DroppedRect is in the box's own coordinates: left 0 and 120 wide, the box's width.
    TRect r = c->DroppedRect();
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Right - r.Left, 120);
    c->SetDroppedDown(false);
    EXPECT_FALSE(c->DroppedDown());
    // A closed list reports an empty rectangle.
    EXPECT_EQ(c->DroppedRect().Right, 0);

    c->SetDroppedWidth(300);
    c->SetDropLeftwards(true);
    c->SetDroppedDown(true);
    r = c->DroppedRect();
    // Dropping leftwards lines the right edges up at the box's 120, so the 300-wide list starts at
    // 120 - 300 = -180.
    EXPECT_EQ(r.Right - r.Left, 300);
    EXPECT_EQ(r.Right, c->Width());  // right edges on each other
    EXPECT_GT(r.Top, 0);             // below the box
    c->SetDroppedDown(false);

    // A width below the box's keeps the box's; rightwards keeps the left edge.
    c->SetDroppedWidth(50);
    c->SetDropLeftwards(false);
    c->SetDroppedDown(true);
    r = c->DroppedRect();
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Right, 120);
    c->SetDroppedDown(false);
    // With no count set, the list shows 8 entries.
    EXPECT_EQ(c->DropDownCount(), 8);
}

TEST(Menus, EntriesWithSeparatorsAndDisabledEntries)
{
    std::vector<std::string> offered;
    int answer = 0;
    const TPopupMenuHandler old = SetPopupMenuHandler([&](const std::vector<std::string>& e, TPoint) {
        offered = e;
        return answer;
    });
    // Each entry has a caption and an enabled flag; "-" is a separator.
    const std::vector<TMenuEntry> entries = {{"Copy", true}, {"Paste", false}, {"-", true}, {"Delete", true}};
    // The handler answers with a 1-based entry. TrackPopupMenu passes the answer on only when it
    // names an enabled entry that is not a separator; a disabled entry, a separator or an answer
    // past the end gives 0.
    answer = 1;
    EXPECT_EQ(TrackPopupMenu(entries, {10, 10}, nullptr), 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"Copy", "Paste", "-", "Delete"}));
    // The entries of the last popup are kept with their enabled flags.
    ASSERT_EQ(LastPopupMenu().size(), 4u);
    EXPECT_FALSE(LastPopupMenu()[1].Enabled);
    answer = 2;  // disabled
    EXPECT_EQ(TrackPopupMenu(entries, {10, 10}, nullptr), 0);
    answer = 3;  // the separator
    EXPECT_EQ(TrackPopupMenu(entries, {10, 10}, nullptr), 0);
    answer = 4;
    EXPECT_EQ(TrackPopupMenu(entries, {10, 10}, nullptr), 4);
    answer = 9;
    EXPECT_EQ(TrackPopupMenu(entries, {10, 10}, nullptr), 0);
    SetPopupMenuHandler(old);
}

TEST(Controls, ListBoxClickSeesTheItemTheUserChose)
{
    TForm form;
    auto* l = new TListBox(&form);
    l->SetBounds(8, 8, 150, 120);
    l->Items().Assign({"First", "Second", "Third"});
    std::vector<int> seen; // ItemIndex inside each OnClick
    l->OnClick = [&](TControl*) { seen.push_back(l->ItemIndex()); };
    form.ShowForm();
    ActivateWindowOf(form);
    ASSERT_EQ(l->ItemIndex(), -1);

    auto* view = static_cast<QListWidget*>(l->Widget());
    // Mouse press and release on an item, each as its own event; the press
    // reaches the list's viewport as it does from the window system.
    auto press = [&](int i) {
        // The centre of the item's rectangle, in viewport coordinates.
        const QPoint p = view->visualItemRect(view->item(i)).center();
        QMouseEvent down(QEvent::MouseButtonPress, p, view->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, p, view->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &up);
    };
    press(1);
    // Inside OnClick, ItemIndex already holds the item just pressed.
    ASSERT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(l->ItemIndex(), 1);
    press(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // Keys move the choice the same way.
    l->SetFocus();
    // Up from item 2 chooses 1 and Home chooses 0, each as one click.
    PressKey(form, VK_UP);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
    PressKey(form, VK_HOME);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0}));
    PressKey(form, VK_UP); // already at the top: no new choice
    EXPECT_EQ(seen.size(), 4u);
    // A program's choice is no click.
    l->SetItemIndex(2);
    EXPECT_EQ(seen.size(), 4u);
    form.Close();
}

TEST(Controls, CheckBoxAndRadioClickOnProgrammaticChanges)
{
    TForm form;
    auto* cb = new TCheckBox(&form);
    int clicks = 0;
    cb->OnClick = [&](TControl*) { ++clicks; };
    // Unlike the list and combo, a change made from code clicks here, but only when the state
    // really changes.
    cb->SetChecked(true);
    cb->SetChecked(true); // no change, no click
    EXPECT_EQ(clicks, 1);
    // Click toggles the check from true to false and fires OnClick.
    cb->Click();
    EXPECT_FALSE(cb->Checked());
    EXPECT_EQ(clicks, 2);
    // A disabled box ignores Click: no toggle and no event.
    cb->SetEnabled(false);
    cb->Click();
    EXPECT_EQ(clicks, 2);

    auto* r1 = new TRadioButton(&form);
    auto* r2 = new TRadioButton(&form);
    int r1Clicks = 0;
    r1->OnClick = [&](TControl*) { ++r1Clicks; };
    // Both buttons share the form, so checking r2 unchecks r1; r1's count stays 1, so being
    // unchecked by the group is no click.
    r1->SetChecked(true);
    r2->SetChecked(true);
    EXPECT_FALSE(r1->Checked());
    EXPECT_EQ(r1Clicks, 1);
}

TEST(Controls, LabelsShowAccelCaptionsAndSizeThemselves)
{
    TForm form;
    auto* l = new TLabel(&form);
    // "&&" stands for a literal ampersand, which StripAccel turns into a single "&".
    l->SetCaption("Scan && Decode");
    EXPECT_EQ(StripAccel(l->Caption()), "Scan & Decode");
    const int w = l->Width();
    EXPECT_GT(w, 0);
    // The label sizes itself to its text, so a larger font makes it wider.
    l->Font().SetSize(24);
    EXPECT_GT(l->Width(), w);
    l->Font().SetColor(clGray); // the font's colour is the text's
    EXPECT_EQ(l->Widget()->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    // An "&" before a letter marks it as the accelerator, and 'o' matches "O" regardless of case;
    // "&&" is a literal ampersand, so nothing is marked.
    EXPECT_TRUE(IsAccel('o', "&Ok"));
    EXPECT_FALSE(IsAccel('o', "&&Ok"));
    EXPECT_FALSE(IsAccel('x', ""));
}

TEST(Controls, EditSelectsItsTextWhenTheFocusArrivesFromKeysOrProgram)
{
    TForm form;
    auto* first = new TEdit(&form);
    first->SetBounds(8, 8, 60, 21);
    auto* second = new TEdit(&form);
    second->SetBounds(8, 40, 60, 21);
    // '.' in the first edit moves on to the second, as an octet chain does.
    first->OnKeyPress = [&](TControl*, char32_t& k) {
        if (k == '.') {
            second->SetFocus();
            k = 0;
        }
    };
    form.ShowForm();
    ActivateWindowOf(form);

    struct Arrival {
        const char* how;
        std::function<void()> move;
        std::string expected; // second's text after typing "12"
    };
    // Arrival by keys or by code selects all, so typing "12" replaces "88"; a click at x 58, past
    // the text, keeps the text and puts the caret at its end.
    const std::vector<Arrival> arrivals = {
        {"Tab", [&] { PressKey(form, VK_TAB); }, "12"},
        {"'.' key", [&] { TypeKeys(form, "."); }, "12"},
        {"SetFocus", [&] { second->SetFocus(); }, "12"},
        // A click places the caret where it lands (here: after the text).
        {"mouse", [&] {
             SendMouseDown(*second, 58, 10);
             SendMouseUp(*second, 58, 10);
         }, "8812"},
    };
    // Every round starts from the same state: the first edit focused and "88" in the second.
    for (const Arrival& a : arrivals) {
        first->SetFocus();
        ASSERT_TRUE(first->Focused()) << a.how;
        second->SetText("88");
        a.move();
        ASSERT_TRUE(second->Focused()) << a.how;
        TypeKeys(form, "12");
        EXPECT_EQ(second->Text(), a.expected) << a.how;
    }

    // Back in an active window after another one, the edit keeps its caret.
    second->SetFocus();
    // End puts the caret after "8812". If reactivating the window selected the text again, "3"
    // would replace it instead of giving "88123".
    PressKey(form, VK_END);
    TForm other;
    other.ShowForm();
    ActivateWindowOf(other);
    ActivateWindowOf(form);
    ASSERT_TRUE(second->Focused());
    TypeKeys(form, "3");
    EXPECT_EQ(second->Text(), "88123");
    other.Close();
    form.Close();
}

// The window's active control is the control that holds the keyboard, also
// inside a container (a scroll box, a page of a page control), never the
// container round it: a default button asks it whether a button has the
// keys, a window gives the keys back to it.
TEST(Forms, ActiveControlIsTheFocusedControlNotTheContainerRoundIt)
{
    TForm form;
    auto* outside = new TEdit(&form);
    outside->SetBounds(8, 8, 60, 21);
    auto* box = new TScrollingWinControl(&form);
    // Two nested scroll boxes put the deep edit two containers below the form.
    box->SetBounds(8, 40, 200, 120);
    auto* inner = new TScrollingWinControl(box);
    inner->SetBounds(4, 4, 150, 80);
    auto* deep = new TEdit(inner);
    deep->SetBounds(4, 4, 60, 21);
    form.ShowForm();
    ActivateWindowOf(form);
    outside->SetFocus();
    EXPECT_EQ(form.ActiveControl(), outside);
    deep->SetFocus();
    ASSERT_TRUE(deep->Focused());
    EXPECT_EQ(form.ActiveControl(), deep);
    form.Close();
}

TEST(Controls, EditMaxLengthLimitsTypingAndPastingNeverTheProgramsText)
{
    TForm form;
    auto* e = new TEdit(&form);
    int changes = 0;
    e->OnChange = [&](TControl*) { ++changes; };
    form.ShowForm();
    ActivateWindowOf(form);
    e->SetFocus();

    // Without a limit nothing is cut, however long.
    const std::string huge(40000, 'u');
    // 40000 characters are kept whole while no limit is set.
    e->SetText(huge);
    EXPECT_EQ(e->Text(), huge);

    e->SetMaxLength(8);
    EXPECT_EQ(e->Text(), huge); // setting the limit cuts nothing either
    const std::string longName = "0123456789AB";
    e->SetText(longName);
    EXPECT_EQ(e->Text(), longName);

    changes = 0;
    PressKey(form, VK_END);
    // The text already has 12 characters against a limit of 8: typing inserts nothing and reports
    // no change.
    TypeKeys(form, "x"); // no room: nothing typed, no change reported
    EXPECT_EQ(e->Text(), longName);
    EXPECT_EQ(changes, 0);
    // Backspace still works: 11 characters remain, with one change.
    PressKey(form, VK_BACK); // the user may still shorten it
    EXPECT_EQ(e->Text(), "0123456789A");
    EXPECT_EQ(changes, 1);

    // Typing into a short text stops at the limit.
    e->SetText("");
    TypeKeys(form, "abcdefghijk");
    EXPECT_EQ(e->Text(), "abcdefgh");

    // A paste takes what fits, at the caret.
    struct Paste {
        std::string text;
        int caret;
        std::string clip;
        std::string expected;
    };
    // A paste inserts only what fits at the caret. "abc" has room for 5, so "XYZUV" goes in after
    // the a. The last clip is nine two-byte UTF-8 characters of which eight are kept, so the limit
    // counts characters, not bytes.
    const std::vector<Paste> pastes = {
        {"abc", 1, "XYZUVWQR", "aXYZUVbc"},
        {"abc", 3, "12", "abc12"},
        {"abcdefgh", 8, "1", "abcdefgh"},
        {"", 0, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},
    };
    for (const Paste& p : pastes) {
        e->SetText(p.text);
        // The caret is set directly on the underlying QLineEdit.
        static_cast<QLineEdit*>(e->Widget())->setCursorPosition(p.caret);
        QApplication::clipboard()->setText(QString::fromStdString(p.clip));
        PressKey(form, 'V', TShiftState{ssCtrl});
        EXPECT_EQ(e->Text(), p.expected) << p.text << " + " << p.clip;
    }
    form.Close();
}

namespace {
// Records what arrives through DialogKey and DialogChar; it claims Escape among the keys and every
// character.
class KeyTaker : public TCustomControl {
public:
    explicit KeyTaker(TWinControl* p) : TCustomControl(p) {}
    const char* ClassName() const override { return "TKeyTaker"; }
    bool DialogKey(int key, TShiftState) override
    {
        keys.push_back(key);
        return key == VK_ESCAPE;
    }
    bool DialogChar(char32_t ch) override
    {
        chars.push_back(ch);
        return true;
    }
    std::vector<int> keys;
    std::vector<char32_t> chars;
};
} // namespace

TEST(Forms, EnterEscapeAndCharactersReachOwnerDrawnControls)
{
    TForm form;
    auto* k = new KeyTaker(&form);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form.Widget(), &esc);
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_O, Qt::AltModifier, "o");
    QApplication::sendEvent(form.Widget(), &alt);
    // Only Escape reached DialogKey; the Alt+O press came through DialogChar as plain 'o'.
    ASSERT_EQ(k->keys.size(), 1u);
    EXPECT_EQ(k->keys[0], VK_ESCAPE);
    ASSERT_EQ(k->chars.size(), 1u);
    EXPECT_EQ(k->chars[0], U'o');
    EXPECT_FALSE(form.Widget()->isVisible()); // Escape did not close anything
}

TEST(Shell, OpenAndFileDialogsGoThroughTheSeams)
{
    std::vector<std::string> opened;
    // ShellOpen hands the target to the installed opener and returns its answer.
    auto oldOpen = SetShellOpener([&](const std::string& t) {
        opened.push_back(t);
        return true;
    });
    EXPECT_TRUE(ShellOpen("http://www.example.com/HOME/default.asp?frompg=QS41010"));
    SetShellOpener(oldOpen);
    ASSERT_EQ(opened.size(), 1u);

    // The file dialog handler receives the request and writes the chosen name back; a save dialog
    // sets Save.
    auto oldDlg = SetFileDialogHandler([](const TFileDialogRequest& r, std::string& name) {
        EXPECT_TRUE(r.Save);
        EXPECT_EQ(r.InitialDir, "/tmp/x");
        name = "/tmp/x/device";
        return true;
    });
    TSaveDialog d;
    d.DefaultExt = "*.eds";
    d.InitialDir = "/tmp/x";
    ASSERT_TRUE(d.Execute());
    // The chosen name has no extension, so the default one is appended without the "*" of "*.eds".
    EXPECT_EQ(d.FileName, "/tmp/x/device.eds");
    SetFileDialogHandler(oldDlg);
}

TEST(Shell, ProcessWithLotsOfOutputEndsAndIsNeverKilled)
{
    TempDir dir;
    const std::string script = dir.file("chatty.sh");
    // 2 MB goes to stdout and 2 MB to stderr, far more than a pipe buffer usually holds, and then
    // the script exits with 3.
    WriteFile(script, "#!/bin/sh\nhead -c 2000000 /dev/zero\nhead -c 2000000 /dev/zero >&2\nexit 3\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    auto p = TProcess::Start(script, "", true);
    ASSERT_NE(p, nullptr);
    const long long t0 = GetTickCount64Ms();
    while (p->Running() && GetTickCount64Ms() - t0 < 10000) SleepMs(10);
    EXPECT_FALSE(p->Running());
    EXPECT_EQ(p->ExitCode(), 3);
    // Starting a file that does not exist gives nullptr.
    EXPECT_EQ(TProcess::Start(dir.file("missing"), "", false), nullptr);
}
