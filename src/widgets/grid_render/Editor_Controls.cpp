/*
 * Provides the in-place editors of an extended string grid: a combo box, check box, spin edit,
 * edit with button, unit edit with button, plain button, date picker and date-time picker, each
 * built on a platform control and on TGridEditorLink, which holds the grid (FGrid) and the owning
 * TGridEditorSet (FSet). Most commit keys follow one pattern: the control's text is written to the
 * cell with SetCurrentCell and checked with ValidateCell. On failure the control shows
 * FNewCellText and stays open. On success the editor is hidden and the grid advances. Escape
 * brings back FCellCache, often by raising FRestore so CellValue returns the cache while the
 * editor hides. TGridEditorSet makes each editor at first use, hidden and disabled, and clears the
 * links both ways when either side is destroyed.
 */
#include "widgets/grid_render/Editor_Controls.h"
#include "widgets/grid_render/Editor_DropDowns.h"
#include "widgets/grid_render/FlagSet.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/ExStringGrid.h"
#include "widgets/GridParsers.h"

#include "platform/Clipbrd.h"
#include "platform/ControlMessages.h"
#include "platform/GridView.h"
#include "platform/Input.h"

#include <algorithm>
#include <span>

// --- the shared hand-shake -------------------------------------------------------------

namespace {

bool Held(TShiftState s, TShiftStateItem i) { return s.Contains(i); }

} // namespace

namespace EditorProtocol {

// Passes a typed character through the grid's OnKeyPress handler, converting to TKeyChar and back,
// so the handler can replace the character or set it to 0 to drop it. It does nothing when there
// is no grid or no handler.
void GridKeyPress(TExStringGrid* g, TObject* sender, char32_t& key)
{
    if (!g || !g->OnKeyPress) return;
    TKeyChar k = static_cast<TKeyChar>(key);
    g->OnKeyPress(sender, k);
    key = k;
}

// The grid must not be null. The key reaches the grid's key-down handling as a local copy, so
// nothing the grid writes to it comes back to the caller.
void GridKeyDown(TExStringGrid* g, int key, TShiftState shift)
{
    int k = key;
    g->HandleKeyDown(k, shift);
}

// AlwaysEdit is cleared only for the SetFocus call and then set back to what it was, so taking
// focus does not run under that option while the grid's setting itself stays unchanged.
void FocusGrid(TExStringGrid* g)
{
    TNavigation& nav = g->Navigation();
    const bool always = nav.AlwaysEdit;
    nav.AlwaysEdit = false;
    g->SetFocus();
    nav.AlwaysEdit = always;
}

// Ends the edit with the given key. When both AdvanceOnEnter and AdvanceAutoEdit are set, the
// editor is opened again on whatever cell the grid is on afterwards. This reopening does not
// depend on the key.
void EndEdit(TExStringGrid* g, int key, TShiftState shift)
{
    g->DoneInplaceEdit(key, shift);
    if (g->Navigation().AdvanceOnEnter && g->Navigation().AdvanceAutoEdit) g->ShowInplaceEdit();
}

} // namespace EditorProtocol

using namespace EditorProtocol;

namespace {

// Text with the OnEllipsClick answer of the grid.
std::string EllipsClick(TExStringGrid* g, const std::string& s)
{
    // The handler receives the model column from RealCol and the grid row. Because r starts as s,
    // the text comes back unchanged when there is no handler.
    std::string r = s;
    if (g && g->OnEllipsClick) g->OnEllipsClick(g, g->Model().RealCol(g->Col()), g->Row(), r);
    return r;
}

// The cursor walk at the text's edges; true when the key was taken.
bool CursorWalk(TExStringGrid* g, int key, TShiftState shift, const std::string& text, bool leftEdge, bool rightEdge)
{
    // The walk needs the CursorWalkEditor option and no Shift, Alt or Ctrl. Left only counts at
    // the text's left edge, and Right only at its right edge.
    if (!g || !g->Navigation().CursorWalkEditor) return false;
    if (Held(shift, ssShift) || Held(shift, ssAlt) || Held(shift, ssCtrl)) return false;
    const bool left = key == VK_LEFT && leftEdge, right = key == VK_RIGHT && rightEdge;
    if (!left && !right) return false;
    const int col = g->Col(), row = g->Row();
    // Left targets the previous column. Right skips the cell's span: at column 3 with span X = 2
    // the target is 3 + 2 + 1 = 6, and a negative span counts as 0.
    int target = col - 1;
    bool graphic = false;
    if (left) {
        // The neighbour's graphic is only checked when there is a non-fixed column to the left.
        graphic = col > g->FixedCols() && g->HasClickableGraphic(g->Model().RealCol(target), row);
    } else {
        target = col + std::max(g->CellSpan(g->Model().RealCol(col), row).X, 0) + 1;
        // Likewise, the right side is only checked while the column is left of the last column
        // before the right fixed columns.
        graphic = col < g->ColCount() - g->FixedRightCols - 1 && g->HasClickableGraphic(g->Model().RealCol(target), row);
    }
    // A neighbour with a clickable graphic takes the key either way. The editor closes and the
    // column moves there only if the text validates.
    if (graphic) {
        if (g->ValidateCell(text)) {
            g->HideInplaceEdit();
            g->SetCol(target);
        }
        return true;
    }
    // Otherwise the grid takes focus and advances one cell left or right. The advance direction is
    // forced to left-right for this call only and then set back.
    g->SetFocus();
    TNavigation& nav = g->Navigation();
    const TAdvanceDirection dir = nav.AdvanceDirection();
    nav.SetAdvanceDirection(adLeftRight);
    g->AdvanceCell(col, row, true, true, right, false, true);
    nav.SetAdvanceDirection(dir);
    // With CursorWalkAlwaysEdit the editor opens again on the new cell.
    if (nav.CursorWalkAlwaysEdit) g->ShowInplaceEdit();
    return true;
}

// The first entry of `list` the prefix begins (compared upper-cased unless
// caseSensitive): the typed prefix followed by at most 255 more characters
// of the entry; -1 when none.
int Complete(const std::vector<std::string>& list, const WideString& prefix, bool caseSensitive, WideString& result)
{
    // An empty prefix never completes.
    if (prefix.empty()) return -1;
    // For a case-insensitive match, both the prefix and every entry are upper-cased with
    // AnsiUpperCase before comparing. The first entry in list order that starts with the prefix
    // wins.
    const std::string p = caseSensitive ? WideToUtf8(prefix) : AnsiUpperCase(WideToUtf8(prefix));
    const WideString up = Utf8ToWide(p);
    for (size_t i = 0; i < list.size(); ++i) {
        const WideString item = Utf8ToWide(list[i]);
        const WideString cmp = caseSensitive ? item : Utf8ToWide(AnsiUpperCase(list[i]));
        if (cmp.size() < up.size() || cmp.compare(0, up.size(), up) != 0) continue;
        // The prefix keeps the case it was typed in, and only the rest comes from the entry. With
        // prefix "ap" and entry "Apple" the result is "ap" + "ple" = "apple".
        result = prefix + item.substr(prefix.size(), 255);
        return static_cast<int>(i);
    }
    return -1;
}

// A typed character for the numeric edit-button kinds; false drops it.
bool IntegerFilter(char32_t& key, const std::string& text, int caret)
{
    // Passes Backspace (8), Tab (9), Enter (13), Escape (27), digits and minus.
    const bool candidate = key == 8 || key == 9 || key == 13 || key == 27 || (key >= '0' && key <= '9') || key == '-';
    // A minus passes only at caret 0 and only when the text has none yet. For text "12", '-'
    // passes at caret 0 but beeps at caret 1. The selection is not considered here.
    if (candidate && (key != '-' || (text.find('-') == std::string::npos && caret == 0))) return true;
    Beep();
    key = 0;
    return false;
}

bool FloatFilter(char32_t& key, const std::string& text, const std::string& sel, int caret)
{
    const TFormatSettings& fs = FormatSettings();
    // Both ',' and '.' are candidates. Which of them is the decimal or thousands separator is
    // decided by the format settings below.
    const bool candidate = key == 8 || key == 9 || key == 13 || key == 27 || key == ',' || key == '-' || key == '.' ||
                           (key >= '0' && key <= '9');
    // Control characters only come with Ctrl held: they pass for the shortcuts.
    if (!candidate) {
        if (key < 32) return true;
        key = 0;
        return false;
    }
    // A second decimal separator is dropped, unless the selection holds the present one, which
    // typing then replaces.
    if (key == static_cast<unsigned char>(fs.DecimalSeparator) && text.find(fs.DecimalSeparator) != std::string::npos &&
        sel.find(fs.DecimalSeparator) == std::string::npos) {
        key = 0;
        return false;
    }
    // The thousands separator is always dropped. With '.' as decimal separator and ',' as
    // thousands separator, ',' never gets in.
    if (key == static_cast<unsigned char>(fs.ThousandSeparator)) {
        key = 0;
        return false;
    }
    // Minus follows the integer rule, except that it also passes when the selection contains the
    // present minus.
    if (key == '-' && (caret != 0 || text.find('-') != std::string::npos) && sel.find('-') == std::string::npos) {
        Beep();
        key = 0;
        return false;
    }
    return true;
}

// The editor kinds a button editor serves, each with the filter of its
// typed characters.
enum class TCharFilter { Any, Integer, Float };
// Pairs an editor kind with the character filter used while the grid's current editor is that
// kind.
struct TButtonEditorKind {
    TEditorType kind;
    TCharFilter filter;
};
// The kinds the plain button editor serves. Those marked Any pass every character.
constexpr TButtonEditorKind EditBtnKinds[] = {{edEditBtn, TCharFilter::Any},
                                              {edMaskEditBtn, TCharFilter::Any},
                                              {edNumericEditBtn, TCharFilter::Integer},
                                              {edFloatEditBtn, TCharFilter::Float}};
// The kinds the unit button editor serves, with their filters.
constexpr TButtonEditorKind UnitEditBtnKinds[] = {{edUnitEditBtn, TCharFilter::Any},
                                                  {edNumericUnitEditBtn, TCharFilter::Integer},
                                                  {edFloatUnitEditBtn, TCharFilter::Float}};

// A character typed into `edit`, a button editor serving `kinds`, while the
// grid's editor kind is `kind`: true hands it on to the edit; false drops it
// (Key is 0 then), as for every character under a kind the editor does not
// serve.
bool FilterButtonEditorChar(std::span<const TButtonEditorKind> kinds, TEditorType kind, const TEsgEditBtn& edit,
                            char32_t& Key)
{
    // Under a kind that is not in the table, every character is dropped.
    const auto served = std::find_if(kinds.begin(), kinds.end(), [kind](const auto& k) { return k.kind == kind; });
    if (served == kinds.end()) {
        Key = 0;
        return false;
    }
    switch (served->filter) {
    case TCharFilter::Integer: return IntegerFilter(Key, edit.Text(), edit.SelStart());
    case TCharFilter::Float: return FloatFilter(Key, edit.Text(), edit.SelText(), edit.SelStart());
    case TCharFilter::Any: break;
    }
    return true;
}

} // namespace

// Tells the owning set to clear the slot that points at this editor. FSet is null once the set has
// been destroyed, because the set's destructor clears it.
TGridEditorLink::~TGridEditorLink()
{
    if (FSet) FSet->Forget(this);
}

// --- TGridCombo --------------------------------------------------------------------------

TGridCombo::TGridCombo(TExStringGrid* grid, TWinControl* parent) : TEsgComboBox(parent), TGridEditorLink(grid, this)
{
    SetButtonWidth(16);
}

// Reports only while the grid is in edit mode, using the model column. The object event gets the
// item's object only for an index inside the list, and nullptr for -1, that is, typed text.
void TGridCombo::FireComboChange(int index, const std::string& selection)
{
    if (!FGrid || !FGrid->EditMode()) return;
    const int col = FGrid->Model().RealCol(FGrid->Col());
    if (FGrid->OnComboChange) FGrid->OnComboChange(FGrid, col, FGrid->Row(), index, selection);
    if (FGrid->OnComboObjectChange)
        FGrid->OnComboObjectChange(FGrid, col, FGrid->Row(), index, selection,
                                   index >= 0 && index < Items().Count() ? ItemObject(index) : nullptr);
}

// Without a grid the base handles the wheel. With a grid, a negative delta steps to the next item
// and a positive one to the previous item.
bool TGridCombo::MouseWheel(int delta)
{
    if (!FGrid) return TEsgComboBox::MouseWheel(delta);
    // Nothing to step from or to: no change and no event.
    const int n = Items().Count(), i = ItemIndex();
    // An empty list, or no selected item, leaves nothing to step from, so the wheel is taken
    // without change or events.
    if (n == 0 || i < 0) return true;
    if (delta < 0) {
        if (i < n - 1) SetItemIndex(i + 1);
    } else if (i > 0) {
        SetItemIndex(i - 1);
    }
    // At either end of the list the index stays put, but all three events still fire with the same
    // item.
    const int now = ItemIndex();
    const std::string item = Items().Strings(now);
    const int col = FGrid->Model().RealCol(FGrid->Col());
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, col, FGrid->Row(), item);
    if (FGrid->OnComboChange) FGrid->OnComboChange(FGrid, col, FGrid->Row(), now, item);
    if (FGrid->OnComboObjectChange) FGrid->OnComboObjectChange(FGrid, col, FGrid->Row(), now, item, ItemObject(now));
    return true;
}

void TGridCombo::DblClick()
{
    // The handler receives the row before the column.
    if (FGrid && FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
}

void TGridCombo::ShowCell()
{
    // FGrid must be set. A drop-down style shows the cell's text, and the list styles select the
    // matching item.
    const std::string cell = FGrid->CurrentCell();
    if (Style() == TComboBoxStyle::csDropDown) SetText(cell);
    else SelectItem(cell);
}

void TGridCombo::KeyDown(int& Key, TShiftState Shift)
{
    // Backspace and Delete clear WorkMode, so DoChange, run on the following key-up, does not
    // complete the text again right after a deletion.
    WorkMode = Key != VK_BACK && Key != VK_DELETE;
    if (!FGrid) {
        TEsgComboBox::KeyDown(Key, Shift);
        return;
    }
    TNavigation& nav = FGrid->Navigation();
    const bool editable = Style() == TComboBoxStyle::csDropDown;
    // List-like means a list style, or an editable style whose list is open. The two cases commit
    // different keys, and Alt+Down never commits because it opens the list.
    const bool listLike = !editable || DroppedDown();
    const bool altDown = Key == VK_DOWN && Held(Shift, ssAlt);
    bool commit = false;
    if (!altDown) {
        if (listLike)
            commit = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_LEFT || Key == VK_RIGHT;
        else
            commit = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
                     Key == VK_END || Key == VK_UP || Key == VK_DOWN;
    }
    // Up and Down on a closed list move the grid instead.
    if ((Key == VK_UP || Key == VK_DOWN) && !altDown && !DroppedDown() && !nav.ComboGetUpDown) {
        // The editor is closed before the key goes to the grid, and the key is eaten.
        FGrid->HideInplaceEdit();
        FocusGrid(FGrid);
        GridKeyDown(FGrid, Key, Shift);
        Key = 0;
        return;
    }
    if (!commit) {
        TEsgComboBox::KeyDown(Key, Shift);
        return;
    }
    TExStringGrid* g = FGrid;
    // While FRestore is set, CellValue returns FCellCache, so the hide that follows stores the
    // text the cell had when editing began.
    if (Key == VK_ESCAPE) {
        // The cell gets back the text it had when the editor opened.
        FRestore = true;
        ShowCell();
        g->HideInplaceEdit();
        FRestore = false;
        g->SetFocus();
        Key = 0;
        return;
    }
    // Enter, Up and Down write and validate the text. A failing value is replaced by FNewCellText
    // (selected in an editable combo), and the editor stays open with the key eaten.
    if (Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
        const std::string text = Text();
        g->SetCurrentCell(text);
        if (!g->ValidateCell(text)) {
            if (editable) {
                SetText(g->Parts().Edit.FNewCellText);
                SelectAll();
            } else {
                SelectItem(g->Parts().Edit.FNewCellText);
            }
            Invalidate();
            Key = 0;
            return;
        }
        // Shows the cell again after a good validation, in case validation changed what the cell
        // holds.
        ShowCell();
    }
    // When Tab commits, a failing value puts the caret at the end of FNewCellText. On success the
    // control takes the cell's final value; in a list style that is IndexOf, which gives -1 when
    // the text is not an item.
    if (Key == VK_TAB && g->Parts().Edit.TabCommitsEdit()) {
        const std::string text = Text();
        g->SetCurrentCell(text);
        if (!g->ValidateCell(text)) {
            SetText(g->Parts().Edit.FNewCellText);
            SetSelStart(static_cast<int>(Utf8ToWide(Text()).size()));
            Invalidate();
            Key = 0;
            return;
        }
        if (editable) SetText(g->CurrentCell());
        else SetItemIndex(Items().IndexOf(g->CurrentCell()));
        // With goTabs the grid itself moves to the next cell, or the previous one with Shift.
        // Without it, a Tab key-down is posted to the grid's window instead.
        if (g->Options().Contains(goTabs)) {
            g->HideInplaceEdit();
            g->SetFocus();
            g->Parts().Input.AdvanceOnTab(Held(Shift, ssShift));
            Key = 0;
            return;
        }
        if (g->View()) PostKeyDown(*g->View(), VK_TAB, Shift);
    }
    if (listLike) {
        // DirectComboClose is off only while the editor hides, then set back. Left and Right then
        // go on to the grid.
        TMouseActions& ma = g->MouseActions();
        const bool direct = ma.DirectComboClose;
        ma.DirectComboClose = false;
        g->HideInplaceEdit();
        ma.DirectComboClose = direct;
        if (Key == VK_LEFT || Key == VK_RIGHT) GridKeyDown(g, Key, Shift);
        // Navigation keys are eaten here. Tab, Enter and Escape still reach EndEdit below.
        if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN)
            Key = 0;
    } else if (Key == VK_END) {
        // In an open edit field, End moves the caret and does not commit.
        TEsgComboBox::KeyDown(Key, Shift);
        return;
    }
    // Read before the key is zeroed, because the re-sent Enter below depends on it.
    const bool enter = Key == VK_RETURN;
    EndEdit(g, Key, Shift);
    Key = 0;
    TEsgComboBox::KeyDown(Key, Shift);
    // The Enter that ended the edit is still typed into the combo, as after
    // an edit in the text editor: the grid's key-press handlers see it (a
    // table that jumps to the next cell on Enter jumps from a list cell
    // too). Not when the grid opened the editor again on the next cell.
    if (enter && !g->EditMode()) {
        char32_t c = 13;
        KeyPress(c);
    }
}

void TGridCombo::KeyPress(char32_t& Key)
{
    GridKeyPress(FGrid, Sender(), Key);
    // Escape is dropped, and Enter raises OnReturnKey. Enter and Tab are then dropped before the
    // base sees them, since KeyDown has already handled them.
    if (Key == 27) Key = 0;
    if (Key == 13 && OnReturnKey) OnReturnKey(this);
    if (Key == 13 || Key == 9) Key = 0;
    TEsgComboBox::KeyPress(Key);
}

void TGridCombo::KeyUp(int& Key, TShiftState Shift)
{
    // The cursor walk only applies to the editable style. The edges are: no selection and the
    // caret at 0, or the caret at the text length counted in wide characters.
    if (Style() == TComboBoxStyle::csDropDown) {
        const int len = static_cast<int>(Utf8ToWide(Text()).size());
        const bool none = SelLength() == 0;
        if (CursorWalk(FGrid, Key, Shift, Text(), none && SelStart() == 0, none && SelStart() == len)) {
            Key = 0;
            return;
        }
    }
    // Enter is kept from the base. DoChange then runs after every key-up.
    if (Key != VK_RETURN) TEsgComboBox::KeyUp(Key, Shift);
    DoChange();
}

void TGridCombo::DoChange()
{
    // Completion needs a grid, WorkMode (not after Backspace or Delete) and the grid's Lookup
    // option.
    if (!FGrid || !WorkMode || !FGrid->Lookup) return;
    const WideString text = Utf8ToWide(Text());
    // The prefix is the text up to the caret, with the caret clamped to the text's length.
    const int caret = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
    const WideString prefix = text.substr(0, static_cast<size_t>(caret));
    WideString done;
    // The combo's own items come first, and a match there also selects that item. Otherwise the
    // grid's look-up items are tried, without selecting anything.
    int i = Complete(Items().ToVector(), prefix, FGrid->LookupCaseSensitive, done);
    if (i >= 0) SetItemIndex(i);
    else if (Complete(FGrid->LookupItems().Items(), prefix, FGrid->LookupCaseSensitive, done) < 0) return;
    // The added part is left selected, so the next typed character replaces it. Typing "ap" toward
    // "apple" gives SelStart 2 and SelLength 3.
    SetText(WideToUtf8(done));
    SetSelStart(static_cast<int>(prefix.size()));
    SetSelLength(static_cast<int>(done.size() - prefix.size()));
}

void TGridCombo::Change()
{
    TEsgComboBox::Change();
    // This event receives the view column from Col, not a RealCol value.
    if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
    // Typing in the edit field is a change of the combo (a chosen item is
    // reported by Select).
    if (!FSelecting) FireComboChange(ItemIndex(), Text());
}

void TGridCombo::Select()
{
    // An item that is picked reports its list text, and no index (-1) reports the typed text.
    // FSelecting is raised around the base Select, so any Change it brings skips a second report.
    const int i = ItemIndex();
    FireComboChange(i, i >= 0 ? Items().Strings(i) : Text());
    FSelecting = true;
    TEsgComboBox::Select();
    FSelecting = false;
}

void TGridCombo::DropDown()
{
    TEsgComboBox::DropDown();
    // The base opens the list first. The handler then receives the row before the model column.
    if (FGrid && FGrid->OnComboDropDown) FGrid->OnComboDropDown(FGrid, FGrid->Row(), FGrid->Model().RealCol(FGrid->Col()));
}

void TGridCombo::CloseUp()
{
    TEsgComboBox::CloseUp();
    if (!FGrid) return;
    TExStringGrid* g = FGrid;
    // With DirectComboClose the edit ends as soon as the list closes. DirectEdit is off only while
    // the editor hides and is then set back.
    if (g->MouseActions().DirectComboClose && g->EditMode()) {
        g->Parts().Edit.SetCurrentEditor(edComboEdit);
        TMouseActions& ma = g->MouseActions();
        const bool direct = ma.DirectEdit;
        ma.DirectEdit = false;
        g->HideInplaceEdit();
        g->SetFocus();
        ma.DirectEdit = direct;
    }
    // The close-up event fires whether or not the edit ended.
    if (g->OnComboCloseUp) g->OnComboCloseUp(g, g->Row(), g->Model().RealCol(g->Col()));
}

void TGridCombo::Enter()
{
    TEsgComboBox::Enter();
    if (!FGrid) return;
    // Without EditSelectAll the caret goes to the end of an editable combo's text instead of
    // selecting all of it.
    if (!FGrid->Navigation().EditSelectAll && Style() == TComboBoxStyle::csDropDown) {
        SetSelStart(static_cast<int>(Utf8ToWide(Text()).size()));
        SetSelLength(1);
    }
    // After a left-click opening (LButFlg), the caret is placed at the character under the
    // pointer, provided the pointer is inside the control. Only the low 16 bits of the result are
    // used, and the flag is cleared only when a position is found.
    if (FGrid->Parts().Edit.LButFlg) {
        const TPoint p = CursorClientPos(*this);
        if (p.X >= 0 && p.X <= Width() && p.Y >= 0 && p.Y <= Height()) {
            const int i = EditCharFromPos(p.X, p.Y);
            if (i >= 0) {
                SetSelStart(i & 0xFFFF);
                FGrid->Parts().Edit.LButFlg = false;
            }
        }
    }
}

void TGridCombo::Exit()
{
    if (FGrid) {
        const std::string t = Text();
        // With LookupHistory, non-empty text that is not yet an item is added to the items before
        // the editor hides.
        if (FGrid->LookupHistory && !t.empty() && Items().IndexOf(t) < 0) Items().Add(t);
        FGrid->HideInplaceEdit();
    }
    TEsgComboBox::Exit();
}

// Starts from the combo's width and widens the list to fit the widest item. The margin is 25 px
// when the list scrolls and 8 px otherwise: at width 100 without scrolling, a 98 px item (98 > 95)
// gives 106. Without a canvas every width counts as 0 and nothing changes.
void TGridCombo::SizeDropDownWidth()
{
    if (!FGrid) return;
    int w = Width();
    TCanvas* c = FGrid->Canvas();
    const bool scrolls = Items().Count() > DropDownCount();
    for (int i = 0; i < Items().Count(); ++i) {
        const int t = c ? c->TextWidth(Items().Strings(i)) : 0;
        if (scrolls) {
            if (t > w - 25) w = t + 25;
        } else if (t > w - 5) {
            w = t + 8;
        }
    }
    SetDroppedWidth(w);
}

void TGridCombo::ReportInitialItem()
{
    // Change runs with FSelecting set, so only OnEditChange fires. The first item, if there is
    // one, is then reported as index 0.
    FSelecting = true;
    Change();
    FSelecting = false;
    if (Items().Count() > 0) FireComboChange(0, Items().Strings(0));
}

std::string TGridCombo::CellValue() const
{
    // During an Escape restore the cell gets the cached text instead of what the control shows.
    if (FRestore && FGrid) return FGrid->Parts().Edit.FCellCache;
    return Text();
}

// --- TGridCheckBox -----------------------------------------------------------------------

TGridCheckBox::TGridCheckBox(TExStringGrid* grid, TWinControl* parent) : TCustomCheckBox(parent), TGridEditorLink(grid, this) {}

void TGridCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A left press toggles the box before the base handles the press.
    if (Button == mbLeft) Toggle();
    TCustomCheckBox::MouseDown(Button, Shift, X, Y);
}

void TGridCheckBox::KeyDown(int& Key, TShiftState Shift)
{
    // Space toggles the box and goes on to the base.
    if (Key == VK_SPACE) {
        Toggle();
        TCustomCheckBox::KeyDown(Key, Shift);
        return;
    }
    const bool leave = Key == VK_RETURN || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_LEFT ||
                       Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN;
    if (!leave || !FGrid) {
        TCustomCheckBox::KeyDown(Key, Shift);
        return;
    }
    // Enter, the page keys, End and the arrows close the editor and return focus to the grid.
    // Enter also advances one cell, Up and Down go on to the grid, and the key is eaten.
    TExStringGrid* g = FGrid;
    g->HideInplaceEdit();
    g->SetFocus();
    if (Key == VK_RETURN) g->AdvanceCell(g->Col(), g->Row(), false, true, true, false, true);
    if (Key == VK_UP || Key == VK_DOWN) GridKeyDown(g, Key, Shift);
    Key = 0;
}

void TGridCheckBox::DoExit()
{
    if (FGrid) FGrid->HideInplaceEdit();
    TCustomCheckBox::DoExit();
}

// --- TGridSpin ----------------------------------------------------------------------------

TGridSpin::TGridSpin(TExStringGrid* grid, TWinControl* parent) : TEsgSpinEdit(parent), TGridEditorLink(grid, this)
{
    // The spin defaults to a range of 0 to 100 with a step of 1.
    SetMaxValue(100);
    SetMinValue(0);
    SetIncrement(1);
}

void TGridSpin::FireSpin(bool up)
{
    // Reports through the event that matches SpinType, with the value in that type. The column and
    // row are the grid's view values.
    if (!FGrid) return;
    TExStringGrid* g = FGrid;
    const int col = g->Col(), row = g->Row();
    switch (SpinType()) {
    case sptNormal:
        if (g->OnSpinClick) g->OnSpinClick(g, col, row, Value(), up);
        break;
    case sptFloat:
        if (g->OnFloatSpinClick) g->OnFloatSpinClick(g, col, row, FloatValue(), up);
        break;
    case sptDate:
        if (g->OnDateSpinClick) g->OnDateSpinClick(g, col, row, DateValue(), up);
        break;
    case sptTime:
        if (g->OnTimeSpinClick) g->OnTimeSpinClick(g, col, row, TimeValue(), up);
        break;
    }
}

void TGridSpin::UpClick(TControl* Sender)
{
    // Runs after the base click handling, so the event reads the control's value as it stands at
    // that point.
    TEsgSpinEdit::UpClick(Sender);
    FireSpin(true);
}

void TGridSpin::DownClick(TControl* Sender)
{
    TEsgSpinEdit::DownClick(Sender);
    FireSpin(false);
}

// Reads an optional run of spaces, then one sign, then digits. "  -42kg" gives -42. No digits
// ("abc", "-") gives 0, and so does a value that TryStrToInt rejects.
int EditorProtocol::LeadingInteger(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    const size_t digits = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    if (j == digits) return 0;
    int v = 0;
    return TryStrToInt(s.substr(i, j - i), v) ? v : 0;
}

void TGridSpin::KeyDown(int& Key, TShiftState Shift)
{
    if (Key == VK_HOME || Key == VK_END) {
        const bool home = Key == VK_HOME;
        // Home jumps to the maximum and End to the minimum. The float kind uses the float limits.
        if (SpinType() == sptNormal) SetValue(home ? MaxValue() : MinValue());
        else if (SpinType() == sptFloat) SetFloatValue(home ? MaxFloatValue() : MinFloatValue());
        // OnSpinClick is reported with the integer Value even for the float kind, and up is true
        // for Home. The key still goes on to the base below.
        if (FGrid && FGrid->OnSpinClick) FGrid->OnSpinClick(FGrid, FGrid->Col(), FGrid->Row(), Value(), home);
    }
    if (!FGrid || (Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE)) {
        TEsgSpinEdit::KeyDown(Key, Shift);
        return;
    }
    TExStringGrid* g = FGrid;
    if (Key == VK_ESCAPE) {
        // The text saved when editing began, read as the kind's value; the
        // cell keeps that text (see CellValue).
        FRestore = true;
        // The cached text is shown. The integer kind then replaces it with its leading integer, so
        // "12 pcs" shows 12, while FRestore keeps the cached text for the cell during EndEdit.
        SetText(g->Parts().Edit.FCellCache);
        if (SpinType() == sptNormal) SetText(IntToStr(LeadingInteger(g->Parts().Edit.FCellCache)));
        EndEdit(g, Key, Shift);
        FRestore = false;
        Key = 0;
        TEsgSpinEdit::KeyDown(Key, Shift);
        return;
    }
    const bool tabs = g->Options().Contains(goTabs);
    // Enter, and Tab under goTabs, write and validate the text, and the control then shows the
    // cell's final value. A failure leaves the editor open with the caret at the end.
    if (Key == VK_RETURN || (Key == VK_TAB && tabs)) {
        const std::string text = Text();
        g->SetCurrentCell(text);
        const bool ok = g->ValidateCell(text);
        SetText(g->CurrentCell());
        if (!ok) {
            SetSelStart(static_cast<int>(Utf8ToWide(Text()).size()));
            Key = 0;
            Invalidate();
            return;
        }
        if (Key == VK_TAB) {
            g->HideInplaceEdit();
            g->SetFocus();
            g->Parts().Input.AdvanceOnTab(Held(Shift, ssShift));
            Key = 0;
            return;
        }
    }
    // Valid Enter, and Tab without goTabs, end the edit through EndEdit.
    EndEdit(g, Key, Shift);
    Key = 0;
    TEsgSpinEdit::KeyDown(Key, Shift);
}

void TGridSpin::KeyPress(char32_t& Key)
{
    // Tab, Enter and Escape are dropped here because KeyDown handles them.
    if (Key == 9 || Key == 13 || Key == 27) {
        Key = 0;
        return;
    }
    TEsgSpinEdit::KeyPress(Key);
}

void TGridSpin::Change()
{
    TEsgSpinEdit::Change();
    if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
    // After OnEditChange, the grid's edit part is told the control's content changed.
    if (FGrid) FGrid->Parts().Edit.EditControlChanged();
}

void TGridSpin::DoExit()
{
    if (FGrid) FGrid->HideInplaceEdit();
    TEsgSpinEdit::DoExit();
}

// --- TGridEditBtn ------------------------------------------------------------------------

namespace {

// The keys that end an edit in the button editors (the caller leaves the rest to the edit).
bool EditBtnCommitKey(int key)
{
    // Left, Right and End are not commit keys, so they stay inside the text.
    return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR || key == VK_NEXT || key == VK_UP ||
           key == VK_DOWN;
}

} // namespace

TGridEditBtn::TGridEditBtn(TExStringGrid* grid, TWinControl* parent) : TEsgEditBtn(parent), TGridEditorLink(grid, this)
{
    // The button press routes to ButtonClicked.
    OnClickBtn = [this](TControl*) { ButtonClicked(); };
}

void TGridEditBtn::ButtonClicked()
{
    // The text is replaced by the OnEllipsClick answer and selected. With FStopEditAfterClick the
    // editor closes and the grid takes focus.
    SetText(EllipsClick(FGrid, Text()));
    SelectAll();
    Invalidate();
    if (FStopEditAfterClick && FGrid) {
        FGrid->HideInplaceEdit();
        FGrid->SetFocus();
    }
}

void TGridEditBtn::KeyDown(int& Key, TShiftState Shift)
{
    const bool commit = EditBtnCommitKey(Key);
    // The grid's OnKeyDown sees only the non-commit keys.
    if (FGrid && !commit && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
    WorkMode = Key != VK_BACK && Key != VK_DELETE;
    // The caret position before the key is stored, so KeyUp can tell that Left started with the
    // caret already at 0, not merely arrived there.
    FSelKeyDown = SelStart();
    // Ctrl with a commit key, or any other key, goes to the base. The editor's own OnKeyDown sees
    // commit keys only.
    if (!FGrid || Held(Shift, ssCtrl) || !commit) {
        TEsgEditBtn::KeyDown(Key, Shift);
        return;
    }
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    TExStringGrid* g = FGrid;
    // The editor kind is read before validation and set back if validation fails, so the failed
    // edit continues as the same kind.
    const TEditorType kind = g->CurrentEditor();
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
        const std::string text = Text();
        g->SetCurrentCell(text);
        const bool ok = g->ValidateCell(text);
        // The control shows FNewCellText whether validation passed or failed.
        SetText(g->Parts().Edit.FNewCellText);
        if (!ok) {
            SelectAll();
            Invalidate();
            Key = 0;
            g->Parts().Edit.SetCurrentEditor(kind);
            return;
        }
    }
    if (Key == VK_TAB && g->Parts().Edit.TabCommitsEdit()) {
        const std::string text = Text();
        g->SetCurrentCell(text);
        if (!g->ValidateCell(text)) {
            SetText(g->Parts().Edit.FNewCellText);
            SetSelStart(static_cast<int>(Utf8ToWide(Text()).size()));
            Invalidate();
            Key = 0;
            return;
        }
        if (g->Options().Contains(goTabs)) {
            g->HideInplaceEdit();
            g->SetFocus();
            g->Parts().Input.AdvanceOnTab(Held(Shift, ssShift));
            Key = 0;
            return;
        }
        if (g->View()) PostKeyDown(*g->View(), VK_TAB, Shift);
    }
    // Escape shows the cached text before the edit ends. The edit ends through DoneInplaceEdit
    // directly, without the auto-edit reopening of EndEdit.
    if (Key == VK_ESCAPE) SetText(g->Parts().Edit.FCellCache);
    g->DoneInplaceEdit(Key, Shift);
    Key = 0;
}

void TGridEditBtn::KeyUp(int& Key, TShiftState Shift)
{
    if (FGrid && FGrid->OnKeyUp) FGrid->OnKeyUp(FGrid, Key, Shift);
    const int len = static_cast<int>(Utf8ToWide(Text()).size());
    const bool none = SelLength() == 0;
    // The left edge uses the caret from key-down, and the right edge the caret after the key.
    if (CursorWalk(FGrid, Key, Shift, Text(), none && FSelKeyDown == 0, none && SelStart() == len)) {
        Key = 0;
        return;
    }
    if (Key != VK_RETURN) TEsgEditBtn::KeyUp(Key, Shift);
    // Completion from the grid's look-up list.
    if (!FGrid || !WorkMode || SelLength() != 0 || !FGrid->Lookup || FGrid->LookupItems().Count() == 0) return;
    const WideString text = Utf8ToWide(Text());
    const WideString prefix = text.substr(0, static_cast<size_t>(std::clamp(SelStart(), 0, static_cast<int>(text.size()))));
    WideString done;
    if (Complete(FGrid->LookupItems().Items(), prefix, FGrid->LookupCaseSensitive, done) < 0) return;
    SetText(WideToUtf8(done));
    SetSelStart(static_cast<int>(prefix.size()));
    SetSelLength(static_cast<int>(done.size() - prefix.size()));
}

void TGridEditBtn::KeyPress(char32_t& Key)
{
    // Enter and Tab are dropped. Without a grid the character is filtered as edEditBtn, which
    // passes everything.
    if (Key == 13 || Key == 9) {
        Key = 0;
        return;
    }
    if (FilterButtonEditorChar(EditBtnKinds, FGrid ? FGrid->CurrentEditor() : edEditBtn, *this, Key))
        TEsgEditBtn::KeyPress(Key);
}

void TGridEditBtn::WMPaste()
{
    if (!EditorEnabled() || ReadOnly()) return;
    // Pasting starts as allowed only when the clipboard holds text. OnClipboardPaste can forbid
    // it, and OnClipboardBeforePasteCell, called only while still allowed, can change the value or
    // forbid it.
    bool allow = ClipboardHasText();
    std::string value = allow ? ClipboardText() : std::string();
    TExStringGrid* g = FGrid;
    if (g && g->OnClipboardPaste) g->OnClipboardPaste(Sender(), allow);
    if (allow && g && g->OnClipboardBeforePasteCell) g->OnClipboardBeforePasteCell(Sender(), g->Col(), g->Row(), value, allow);
    if (!allow) return;
    // One trailing CR LF is removed, so "12\r\n" pastes as "12".
    if (value.size() >= 2 && value.compare(value.size() - 2, 2, "\r\n") == 0) value.resize(value.size() - 2);
    const bool replaced = SelLength() > 0;
    const int start = SelStart();
    SetSelText(value);
    if (g) g->SetCurrentEditText(Text());
    // Lengths are counted in wide characters. A replaced selection ends up covering the pasted
    // text; otherwise the caret moves just past it.
    SetSelStart(start);
    if (replaced) SetSelLength(static_cast<int>(Utf8ToWide(value).size()));
    else SetSelStart(start + static_cast<int>(Utf8ToWide(value).size()));
}

void TGridEditBtn::DblClick()
{
    TEsgEditBtn::DblClick();
    if (FGrid && FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
}

void TGridEditBtn::Change()
{
    TEsgEditBtn::Change();
    if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
    if (FGrid) FGrid->Parts().Edit.EditControlChanged();
}

void TGridEditBtn::DoExit()
{
    if (FGrid) FGrid->HideInplaceEdit();
    TEsgEditBtn::DoExit();
}

// --- TGridUnitEditBtn -----------------------------------------------------------------------

TGridUnitEditBtn::TGridUnitEditBtn(TExStringGrid* grid, TWinControl* parent)
    : TEsgUnitEditBtn(parent), TGridEditorLink(grid, this)
{
    OnClickBtn = [this](TControl*) { ButtonClicked(); };
}

void TGridUnitEditBtn::ButtonClicked()
{
    // Unlike the plain button editor, a click here never ends the edit.
    SetText(EllipsClick(FGrid, Text()));
    SelectAll();
    Invalidate();
}

void TGridUnitEditBtn::KeyDown(int& Key, TShiftState Shift)
{
    // Without a grid, or for a non-commit key, the base handles it. There is no Ctrl check and no
    // grid OnKeyDown here.
    const bool commit = EditBtnCommitKey(Key);
    if (!FGrid || !commit) {
        TEsgUnitEditBtn::KeyDown(Key, Shift);
        return;
    }
    TExStringGrid* g = FGrid;
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
        // Value and unit are written together. A failing value shows the cell's text and returns
        // with Key unchanged; on success the cell's value is split back into text and unit.
        const std::string value = TextAndUnit();
        g->SetCurrentCell(value);
        if (!g->ValidateCell(value)) {
            SetText(g->CurrentCell());
            return;
        }
        SetTextAndUnit(g->CurrentCell());
    }
    // Enter with AdvanceOnEnter closes the editor and advances one cell instead of going through
    // DoneInplaceEdit.
    if (Key == VK_RETURN && g->Navigation().AdvanceOnEnter) {
        g->HideInplaceEdit();
        g->SetFocus();
        Key = 0;
        g->AdvanceCell(g->Col(), g->Row(), false, true, true, false, true);
        return;
    }
    if (Key == VK_TAB && g->Options().Contains(goTabs)) {
        g->HideInplaceEdit();
        g->SetFocus();
        g->Parts().Input.AdvanceOnTab(Held(Shift, ssShift));
        Key = 0;
        return;
    }
    if (Key == VK_ESCAPE) {
        // Escape clears the unit and shows the cell's text before the edit ends.
        SetUnitID("");
        SetText(g->CurrentCell());
    }
    g->DoneInplaceEdit(Key, Shift);
    Key = 0;
}

void TGridUnitEditBtn::KeyPress(char32_t& Key)
{
    // Only Enter is dropped; Tab goes on to the filter.
    if (Key == 13) {
        Key = 0;
        return;
    }
    if (FilterButtonEditorChar(UnitEditBtnKinds, FGrid ? FGrid->CurrentEditor() : edUnitEditBtn, *this, Key))
        TEsgUnitEditBtn::KeyPress(Key);
}

void TGridUnitEditBtn::DoExit()
{
    if (FGrid) FGrid->HideInplaceEdit();
    TEsgUnitEditBtn::DoExit();
}

// --- TGridButton ----------------------------------------------------------------------------

TGridButton::TGridButton(TExStringGrid* grid, TWinControl* parent) : TButton(parent), TGridEditorLink(grid, this) {}

void TGridButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && FGrid) {
        // A left release replaces the caption with the OnEllipsClick answer and writes it to the
        // cell, before the base release.
        SetCaption(EllipsClick(FGrid, Caption()));
        FGrid->SetCurrentCell(Caption());
    }
    TButton::MouseUp(Button, Shift, X, Y);
}

void TGridButton::KeyUp(int& Key, TShiftState Shift)
{
    if (Key == VK_SPACE && FGrid) {
        // Space does the same on release, and the button keeps focus.
        SetCaption(EllipsClick(FGrid, Caption()));
        FGrid->SetCurrentCell(Caption());
        SetFocus();
        Invalidate();
        Key = 0;
        return;
    }
    TButton::KeyUp(Key, Shift);
}

void TGridButton::KeyDown(int& Key, TShiftState Shift)
{
    if (!FGrid) {
        TButton::KeyDown(Key, Shift);
        return;
    }
    TExStringGrid* g = FGrid;
    // An arrow goes to the grid first. The button is then put away by hand (hidden, disabled, edit
    // mode off) instead of through HideInplaceEdit, and the grid gets the matching key-up.
    if (Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN) {
        const int k = Key;
        GridKeyDown(g, k, Shift);
        SetVisible(false);
        SetEnabled(false);
        g->Parts().Edit.FEditMode = false;
        g->SetFocus();
        int up = k;
        g->HandleKeyUp(up, Shift);
        Key = 0;
        return;
    }
    if (Key == VK_ESCAPE) {
        // Hiding the focused button and focusing the grid select the cell
        // again, which saves the cell's present text: the text from when
        // editing began is kept for the restore.
        const std::string cache = g->Parts().Edit.FCellCache;
        SetVisible(false);
        SetEnabled(false);
        g->Parts().Edit.FEditMode = false;
        g->SetFocus();
        g->Parts().Edit.FCellCache = cache;
        // Writes the kept cache back to the cell, then lets the grid handle Escape.
        g->RestoreCellCache();
        GridKeyDown(g, VK_ESCAPE, Shift);
        Key = 0;
        return;
    }
    TButton::KeyDown(Key, Shift);
}

void TGridButton::DoExit()
{
    // The arrow and Escape paths hide the button before focusing the grid, so the exit that this
    // focus change brings finds it invisible and does not hide it again.
    if (FGrid && Visible()) FGrid->HideInplaceEdit();
    TButton::DoExit();
}

// --- TGridDatePicker -----------------------------------------------------------------------

TGridDatePicker::TGridDatePicker(TExStringGrid* grid, TWinControl* parent)
    : TEsgDateTimePicker(parent), TGridEditorLink(grid, this)
{
    (void)DTPShiftFocusMessage();
}

void TGridDatePicker::KeyPress(char32_t& Key)
{
    // Before the base applies a digit, the current date and time parts are stored.
    // AdvanceDateField compares against them once the posted call runs.
    if (Key >= '0' && Key <= '9') {
        int h = 0, n = 0, s = 0, ms = 0, y = 0, m = 0, d = 0;
        DecodeTime(DateTime(), h, n, s, ms);
        DecodeDate(DateTime(), y, m, d);
        Fth = static_cast<std::uint16_t>(h);
        Ftm = static_cast<std::uint16_t>(n);
        Fts = static_cast<std::uint16_t>(s);
        Ftms = static_cast<std::uint16_t>(ms);
        Fy = static_cast<std::uint16_t>(y);
        Fm = static_cast<std::uint16_t>(m);
        Fd = static_cast<std::uint16_t>(d);
        TEsgDateTimePicker::KeyPress(Key);
        // Decided once the platform has applied the digit.
        PostToControl(*this, [this] { AdvanceDateField(); });
    } else {
        TEsgDateTimePicker::KeyPress(Key);
    }
    // After the base, every key goes to the grid's OnKeyPress, which may replace or drop it.
    if (FGrid && FGrid->OnKeyPress) {
        TKeyChar k = static_cast<TKeyChar>(Key);
        FGrid->OnKeyPress(FGrid, k);
        Key = k;
    }
}

void TGridDatePicker::AdvanceDateField()
{
    // For the time kind, a changed hour, minute or second (milliseconds are ignored) moves to the
    // next field with a posted Right.
    if (Kind() == TDateTimeKind::dtkTime) {
        int h = 0, n = 0, s = 0, ms = 0;
        DecodeTime(DateTime(), h, n, s, ms);
        if (h != Fth || n != Ftm || s != Fts) PostKeyDown(*this, VK_RIGHT);
        return;
    }
    int y = 0, m = 0, d = 0;
    DecodeDate(DateTime(), y, m, d);
    const bool day = d != Fd, month = m != Fm, year = y != Fy;
    // The format's last letter marks the last field, and a change there does not move. With
    // "dd/MM/yyyy", a changed day moves right and a changed year does not.
    if (!Format().empty()) {
        const char c = Format().back();
        const bool last = (day && (c == 'd' || c == 'D')) || (month && (c == 'm' || c == 'M')) ||
                          (year && (c == 'y' || c == 'Y'));
        if (!last && (day || month || year)) PostKeyDown(*this, VK_RIGHT);
        return;
    }
    // Without a format, only a changed day or month moves.
    if (day || month) PostKeyDown(*this, VK_RIGHT);
}

void TGridDatePicker::DropDown()
{
    // Set before the base opens the calendar; while it is set, KeyDown does not end the edit.
    FOldDropped = true;
    TEsgDateTimePicker::DropDown();
    if (!FGrid) return;
    // The grid's calendar handler styles and sizes the calendar.
    SetCalendarWeekNumbers(Weeknumbers);
    SetCalendarShowToday(ShowToday);
    SetCalendarTodayMark(ShowTodayCircle);
    const TSize s = CalendarMinimumSize();
    // The calendar is sized 2 px wider and taller than its minimum.
    SetCalendarSize(s.cx + 2, s.cy + 2);
    if (FGrid->OnDatePickerDropDown) FGrid->OnDatePickerDropDown(FGrid, FGrid->Row(), FGrid->Col());
}

void TGridDatePicker::CloseUp()
{
    FOldDropped = false;
    TEsgDateTimePicker::CloseUp();
    if (!FGrid) return;
    if (FGrid->OnDatePickerCloseUp) FGrid->OnDatePickerCloseUp(FGrid, FGrid->Row(), FGrid->Col());
    // With DirectDateClose the editor closes together with the calendar.
    if (FGrid->MouseActions().DirectDateClose) FGrid->HideInplaceEdit();
}

void TGridDatePicker::DateTimeChangeNotify(bool noDate)
{
    TEsgDateTimePicker::DateTimeChangeNotify(noDate);
    if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

void TGridDatePicker::PaintAfter(TCanvas& Canvas)
{
    TEsgDateTimePicker::PaintAfter(Canvas);
    // Two frames in the window colour cover the platform's border.
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(clWindow);
    Canvas.FrameRect(TRect{0, 0, Width(), Height()});
    Canvas.FrameRect(TRect{1, 1, Width() - 1, Height() - 1});
}

namespace {
// The cell's text as the picker's value: the time (time kind) or the date;
// nothing that reads as one gives the current date and time.
TDateTime PickerValueOf(const std::string& text, bool time)
{
    // The time kind reads with StrToTime, the date kind with ParseDateTimeText, both on trimmed
    // text. A conversion error or failed parse falls through to Now.
    try {
        if (time) return StrToTime(Trim(text));
        TDateTime v = 0;
        if (ParseDateTimeText(Trim(text), v)) return v;
    } catch (const EConvertError&) {
    }
    return Now();
}
} // namespace

void TGridDatePicker::KeyDown(int& Key, TShiftState Shift)
{
    const bool commit = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
                        Key == VK_END;
    if (!FGrid || !commit) {
        TEsgDateTimePicker::KeyDown(Key, Shift);
        return;
    }
    TExStringGrid* g = FGrid;
    const bool time = Kind() == TDateTimeKind::dtkTime;
    auto show = [&](const std::string& text) {
        const TDateTime v = PickerValueOf(text, time);
        if (time) SetTime(v);
        else SetDateTime(v);
    };
    // Escape shows the cell's value in the picker.
    if (Key == VK_ESCAPE) show(g->CurrentCell());
    if (Key == VK_RETURN) {
        // The platform completes the field being typed.
        SendKeyDownTo(*this, VK_RIGHT);
        SendKeyUpTo(*this, VK_RIGHT);
        g->SetCurrentCell(Text());
        if (!g->ValidateCell(Text())) {
            // A failed validation shows FNewCellText read as a date or time, and the editor stays
            // open.
            show(g->Parts().Edit.FNewCellText);
            Invalidate();
            Key = 0;
            return;
        }
        show(g->CurrentCell());
    }
    // Tab commits as in the other editors. With goTabs the grid advances; otherwise Tab is posted
    // to the grid's window.
    if (Key == VK_TAB && g->Parts().Edit.TabCommitsEdit()) {
        g->SetCurrentCell(Text());
        if (!g->ValidateCell(Text())) {
            show(g->Parts().Edit.FNewCellText);
            Invalidate();
            Key = 0;
            return;
        }
        if (g->Options().Contains(goTabs)) {
            g->HideInplaceEdit();
            g->SetFocus();
            g->Parts().Input.AdvanceOnTab(Held(Shift, ssShift));
            Key = 0;
            return;
        }
        if (g->View()) PostKeyDown(*g->View(), VK_TAB, Shift);
    }
    // While the calendar is open the key is only eaten. Otherwise FRestore is set through TFlagSet
    // for this block when the key is Escape.
    if (!FOldDropped) {
        // Escape shows the cell's date (or today for a text that is none)
        // but never writes it: a cell holding "abc" keeps "abc".
        TFlagSet restore(FRestore, Key == VK_ESCAPE);
        g->DoneInplaceEdit(Key, Shift);
    }
    Key = 0;
}

void TGridDatePicker::DoExit()
{
    if (FGrid) FGrid->HideInplaceEdit();
    TEsgDateTimePicker::DoExit();
}

// --- TGridDateTimePicker ------------------------------------------------------------------

TGridDateTimePicker::TGridDateTimePicker(TExStringGrid* grid, TWinControl* parent)
    : TExDateTimePicker(parent), TGridEditorLink(grid, this)
{
}

void TGridDateTimePicker::KeyDown(int& Key, TShiftState Shift)
{
    if (!FGrid) {
        TExDateTimePicker::KeyDown(Key, Shift);
        return;
    }
    TExStringGrid* g = FGrid;
    if (Key == VK_ESCAPE) {
        // Escape puts FOriginalDateTime back into the control before it hides.
        SetDateTime(g->Parts().Edit.FOriginalDateTime);
        g->HideInplaceEdit();
        g->SetFocus();
        Key = 0;
        return;
    }
    if (Key == VK_RETURN) {
        g->HideInplaceEdit();
        g->SetFocus();
        // Enter closes the editor and advances only with AdvanceOnEnter.
        if (g->Navigation().AdvanceOnEnter) g->AdvanceCell(g->Col(), g->Row(), false, true, true, false, true);
        Key = 0;
        return;
    }
    // Tab advances here without checking goTabs.
    if (Key == VK_TAB && g->Parts().Edit.TabCommitsEdit()) {
        // Hiding stores the whole value (date and time) in the cell.
        g->HideInplaceEdit();
        g->SetFocus();
        g->Parts().Input.AdvanceOnTab(Held(Shift, ssShift));
        Key = 0;
        return;
    }
    TExDateTimePicker::KeyDown(Key, Shift);
}

// --- TGridEditorSet ------------------------------------------------------------------------

TGridEditorSet::TGridEditorSet(TExStringGrid* grid) : FGrid(grid) {}

TGridEditorSet::~TGridEditorSet()
{
    // Each editor made so far loses its link to the set and to the grid, so its destructor will
    // not call Forget on the destroyed set, and the handlers that check FGrid do nothing.
    for (TGridEditorLink* l : std::initializer_list<TGridEditorLink*>{FCombo, FCheck, FSpin, FEditBtn, FUnit, FButton,
                                                                       FDatePicker, FDateTimePicker})
        if (l) {
            l->FSet = nullptr;
            l->FGrid = nullptr;
        }
}

void TGridEditorSet::Forget(TGridEditorLink* l)
{
    // Clears every slot that holds l. The drop-down editors are told too, if they have been made.
    if (l == FCombo) FCombo = nullptr;
    if (l == FCheck) FCheck = nullptr;
    if (l == FSpin) FSpin = nullptr;
    if (l == FEditBtn) FEditBtn = nullptr;
    if (l == FUnit) FUnit = nullptr;
    if (l == FButton) FButton = nullptr;
    if (l == FDatePicker) FDatePicker = nullptr;
    if (l == FDateTimePicker) FDateTimePicker = nullptr;
    if (FDropDowns) FDropDowns->Forget(l);
}

TGridDropDownEditors& TGridEditorSet::DropDowns()
{
    // Made at first use and then kept for the set's lifetime.
    if (!FDropDowns) FDropDowns = std::make_unique<TGridDropDownEditors>(FGrid, this);
    return *FDropDowns;
}

TWinControl* TGridEditorSet::Window() const
{
    TWinControl* w = FGrid->View();
    // Editors cannot be made before the grid has a window.
    if (!w) throw EInvalidOperation("The grid's editors need the grid's window");
    return w;
}

// Creates the editor at first use with the grid's window as parent, links it to the set and leaves
// it hidden and disabled. Later calls return the same editor.
template <class T> T* TGridEditorSet::Made(T*& slot)
{
    if (!slot) {
        slot = new T(FGrid, Window());
        slot->FSet = this;
        slot->SetVisible(false);
        slot->SetEnabled(false);
    }
    return slot;
}

TGridCombo* TGridEditorSet::Combo()
{
    // Read before Made, so the settings below are applied only when the editor is first created.
    const bool made = FCombo;
    TGridCombo* c = Made(FCombo);
    if (!made) {
        c->SetIsWinXP(FGrid->Parts().FIsWinXP);
        c->SetIsVista(false);
    }
    return c;
}

TGridCheckBox* TGridEditorSet::CheckBox() { return Made(FCheck); }

TGridSpin* TGridEditorSet::Spin()
{
    const bool made = FSpin;
    TGridSpin* s = Made(FSpin);
    if (!made) {
        s->SetBorderStyle(TBorderStyle::bsNone);
        s->SetIsWinXP(FGrid->Parts().FIsWinXP);
    }
    return s;
}

TGridEditBtn* TGridEditorSet::EditBtn()
{
    const bool made = FEditBtn;
    TGridEditBtn* e = Made(FEditBtn);
    if (!made) {
        e->SetButtonCaption("...");
        e->SetBorderStyle(TBorderStyle::bsNone);
        e->SetIsWinXP(FGrid->Parts().FIsWinXP);
    }
    return e;
}

TGridUnitEditBtn* TGridEditorSet::UnitEditBtn()
{
    const bool made = FUnit;
    TGridUnitEditBtn* u = Made(FUnit);
    if (!made) {
        u->SetButtonCaption("...");
        u->SetBorderStyle(TBorderStyle::bsNone);
        // Unit changes are reported with the grid's view column and row.
        u->OnUnitChanged = [this](TControl*, const std::string& unit) {
            if (FGrid->OnUnitChanged) FGrid->OnUnitChanged(FGrid, FGrid->Col(), FGrid->Row(), unit);
        };
    }
    return u;
}

TGridButton* TGridEditorSet::Button()
{
    const bool made = FButton;
    TGridButton* b = Made(FButton);
    if (!made)
        b->OnClick = [this](TControl*) {
            if (FGrid->OnButtonClick) FGrid->OnButtonClick(FGrid, FGrid->Col(), FGrid->Row());
        };
    return b;
}

TGridDatePicker* TGridEditorSet::DatePicker() { return Made(FDatePicker); }

TGridDateTimePicker* TGridEditorSet::DateTimePicker()
{
    const bool made = FDateTimePicker;
    TGridDateTimePicker* p = Made(FDateTimePicker);
    if (!made) {
        p->SetAutoTab(true);
        // Closing the calendar follows TGridDatePicker::CloseUp: the event fires, and
        // DirectDateClose ends the edit.
        p->OnCloseUp = [this](TControl*) {
            if (FGrid->OnDatePickerCloseUp) FGrid->OnDatePickerCloseUp(FGrid, FGrid->Row(), FGrid->Col());
            if (FGrid->MouseActions().DirectDateClose) FGrid->HideInplaceEdit();
        };
        // Time changes report the picker's full date and time.
        p->OnTimeChange = [this, p](TControl*) {
            if (FGrid->OnDateTimeChange) FGrid->OnDateTimeChange(FGrid, FGrid->Col(), FGrid->Row(), p->DateTime());
        };
    }
    return p;
}
