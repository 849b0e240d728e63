// TExInplaceEdit: the grid's in-place text editor.

#include "widgets/grid_render/Editor_Text.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/ExStringGrid.h"
#include "widgets/GridParsers.h"
#include "widgets/GridUtil.h"

#include "platform/Clipbrd.h"
#include "platform/DrawText.h"

#include <algorithm>

// True only for the eleven kinds named in the switch; every other editor kind falls to the default
// and gives false.
bool IsTextEditorKind(TEditorType e)
{
    switch (e) {
    case edNormal:
    case edNumeric:
    case edPositiveNumeric:
    case edFloat:
    case edCapital:
    case edMixedCase:
    case edPassword:
    case edLowerCase:
    case edUpperCase:
    case edValidChars:
    case edPositiveFloat: return true;
    default: return false;
    }
}

namespace {

// Character codes the filters test for: Backspace, Tab, Enter (carriage return) and Escape.
constexpr TKeyChar kBack = 8, kTab = 9, kEnter = 13, kEscape = 27;

// Turns one UTF-16 unit into its UTF-8 text, so a single key can be recased, inserted or searched
// for in a string.
std::string CharText(TKeyChar c) { return WideToUtf8(WideString(1, c)); }

// Gives the first UTF-16 unit of s, or 0 for an empty string. It takes a key back out of a recased
// one-character string.
TKeyChar FirstChar(const std::string& s)
{
    const WideString w = Utf8ToWide(s);
    return w.empty() ? 0 : w[0];
}

bool Contains(const std::string& s, char c) { return s.find(c) != std::string::npos; }

// Byte offset of character index i (UTF-16 units, as the editor counts).
size_t ByteOffset(const std::string& s, int i)
{
    // Clamps i to [0, length in UTF-16 units] and measures the UTF-8 bytes of that prefix. For
    // "é1" and i = 1 the result is 2, since é is one unit but two bytes. A negative i gives 0.
    const WideString w = Utf8ToWide(s);
    return WideToUtf8(w.substr(0, static_cast<size_t>(std::clamp(i, 0, static_cast<int>(w.size()))))).size();
}

// Counts in UTF-16 units, the same units as CaretPos, SelStart and SelLength, so lengths and caret
// positions can be compared directly.
int CharCount(const std::string& s) { return static_cast<int>(Utf8ToWide(s).size()); }

// GetKeyState sets the high bit while the key is down, which makes the result negative.
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

} // namespace

// The edit limit copied here is read again in FocusGained, because the limit can change between
// cells.
TExInplaceEdit::TExInplaceEdit(TExStringGrid* AGrid) : TInplaceEdit(AGrid), FGrid(AGrid)
{
    FLengthLimit = AGrid->GetEditLimit();
    WordWrap = AGrid->WordWrap;
}

// The kind is not stored: each call asks the grid which editor the current cell uses.
TEditorType TExInplaceEdit::Kind() const { return FGrid->CurrentEditor(); }

// The previous FNoEditChange is restored rather than cleared, so a nested call leaves a caller's
// suppression in place.
void TExInplaceEdit::ShowText(const std::string& s)
{
    const bool old = FGrid->Parts().Edit.FNoEditChange;
    FGrid->Parts().Edit.FNoEditChange = true;
    SetText(s);
    FGrid->Parts().Edit.FNoEditChange = old;
}

// Shows FNewCellText again, then either selects all of it or puts the caret at its end, following
// EditSelectAll. FOldCellText is then reset to the value the caller captured before ValidateCell
// ran.
void TExInplaceEdit::Refused(const std::string& Saved)
{
    ShowText(FGrid->Parts().Edit.FNewCellText);
    if (FGrid->Navigation().EditSelectAll)
        Select(0, CharCount(Text()));
    else
        Select(CharCount(Text()), 0);
    FGrid->Parts().Edit.FOldCellText = Saved;
}

void TExInplaceEdit::StoreTyped()
{
    // The grid's column is mapped to the model's real column before the typed text is written.
    // FValidating is true only for the span of that write.
    const int rc = FGrid->Model().RealCol(FGrid->Col());
    FGrid->Parts().Edit.FValidating = true;
    FGrid->SetCurrentCell(FGrid->Parts().Edit.UnchangedEditValue(rc, FGrid->Row(), Text()));
    FGrid->Parts().Edit.FValidating = false;
}

// --- contents ---------------------------------------------------------------------------

void TExInplaceEdit::UpdateContents()
{
    // Both flags are set so that loading the cell's text is not reported by Change as an edit.
    // They are cleared to false afterwards, not restored.
    FGrid->Parts().Edit.FNoEditChange = true;
    loading_ = true;
    SetText(FGrid->GetEditText(FGrid->Col(), FGrid->Row()));
    editMask_ = FGrid->GetEditMask(FGrid->Col(), FGrid->Row());
    maxLength_ = FGrid->GetEditLimit();
    loading_ = false;
    FGrid->Parts().Edit.FNoEditChange = false;
    // The cell's colour, font and alignment.
    TGridDrawState state;
    // The grid fills these from the cell's visual properties. Only the brush colour, the font and
    // the horizontal alignment are used below.
    TBrush brush;
    TColor to = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment ha = TAlignment::taLeftJustify;
    TVAlignment va = vtaTop;
    bool ww = false;
    TCellGradientDirection gd{};
    FGrid->GetVisualProperties(FGrid->Col(), FGrid->Row(), state, false, false, true, &brush, to, mirror, mirrorTo,
                               &Font, ha, va, ww, gd);
    Color = brush.Color();
    Alignment = ha;
    WrapLines = WordWrap;
    // Records the cell being edited. FocusLost uses it to reselect that cell and to report
    // EditingDone for it, even if the grid has moved on since.
    FColE = FGrid->Col();
    FRowE = FGrid->Row();
    FGrid->FireGetEditorProp(FGrid->Col(), FGrid->Row(), nullptr);
}

void TExInplaceEdit::BoundsChanged()
{
    // A merged cell is edited over its whole area.
    if (FGrid->IsMergedCell(FGrid->Col(), FGrid->Row())) bounds_ = FGrid->CellRect(FGrid->Col(), FGrid->Row());
    // The grid draws a cell's lines on its last column and row of pixels.
    if (bounds_.Right - bounds_.Left > 1) --bounds_.Right;
    // For example, an 80×20 cell gives a 79×19 editor. A side of 1 pixel or less is left alone, so
    // it never shrinks to zero.
    if (bounds_.Bottom - bounds_.Top > 1) --bounds_.Bottom;
}

// The editor is a several-line edit, but for passwords;
// a grid whose cells neither wrap nor hold several lines, where Enter does
// not break lines, keeps a one-line field unless the text holds a break.
bool TExInplaceEdit::MultiLine() const
{
    if (Kind() == edPassword) return false;
    return FGrid->WordWrap || FGrid->Multilinecells || FGrid->Navigation().LineFeedOnEnter ||
           Text().find_first_of("\r\n") != std::string::npos;
}

// Enter breaks lines only for the plain text and case kinds. Numeric, float and password editors
// never do, even with LineFeedOnEnter on.
bool TExInplaceEdit::BreaksLineOnEnter() const
{
    switch (Kind()) {
    case edNormal:
    case edCapital:
    case edMixedCase:
    case edLowerCase:
    case edUpperCase:
    case edValidChars: return FGrid->Navigation().LineFeedOnEnter && MultiLine();
    default: return false;
    }
}

void TExInplaceEdit::Change()
{
    TInplaceEdit::Change();
    // A text the grid itself gives the editor (when it opens, or again
    // after a refused value) is no edit: neither reported nor written.
    if (FGrid->Parts().Edit.FNoEditChange) return;
    // Order matters: the user's OnEditChange sees the text before the grid's own
    // EditControlChanged handling runs.
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
    FGrid->Parts().Edit.EditControlChanged();
}

// --- focus ------------------------------------------------------------------------------

void TExInplaceEdit::FocusGained()
{
    // Marks that EditingDone is owed. FocusLost fires it once and clears the flag.
    FGotFocus = true;
    FGrid->Parts().Edit.FNoEditChange = false;
    FLengthLimit = FGrid->GetEditLimit();
    maxLength_ = FLengthLimit;
    const int len = CharCount(Text());
    // Entered from the keyboard into a masked cell with ImproveMaskSel, the first mask position is
    // selected so that typing overwrites it.
    if (!EditMask().empty() && !FGrid->Parts().Edit.LButFlg && FGrid->Navigation().ImproveMaskSel) {
        Select(0, 1);
        return;
    }
    if (!FGrid->Navigation().EditSelectAll) Select(len, 0);
    // For an edit opened by a mouse click, the caret goes to the character under the click. Only
    // the low 16 bits of the host's result are used as the index. LButFlg stays set if no
    // character was found there.
    if (FGrid->Parts().Edit.LButFlg) {
        const TPoint p = FGrid->Parts().Edit.FClickPos;
        const int i = FGrid->Host() ? FGrid->Host()->EditorCharAt(p.X, p.Y) : -1;
        if (i != -1) {
            Select(i & 0xFFFF, 0);
            FGrid->Parts().Edit.LButFlg = false;
        }
    }
}

// With EditSelectAll the text the editor opens with stays selected, so a
// key typed at once replaces it instead of being appended.
bool TExInplaceEdit::SelectsAllWhenShown() const { return FGrid->Navigation().EditSelectAll; }

void TExInplaceEdit::FocusLost(bool ToGrid)
{
    FGrid->Parts().Edit.FStartEditChar = 0;
    // With LookupHistory on, each text the edit ends with is added to the lookup items once. An
    // entry already in the list is not added again.
    if (FGrid->LookupHistory && FGrid->LookupItems().IndexOf(Text()) < 0) FGrid->LookupItems().Add(Text());
    FGrid->FormulaTextHook(false);
    // After Alt+Backspace the edit stays open: nothing is validated, hidden or reported.
    if (FAltBack) return;
    // Only the first exception is kept, and each later step still runs. This way hiding, the edit
    // flags, reselecting the cell and EditingDone all happen before the failure is rethrown at the
    // end.
    std::exception_ptr failed;
    if (!ToGrid) {
        // The focus went elsewhere: the edit ends here, even when the value
        // is refused (the refusal keeps the cell's old text).
        try {
            FGrid->ValidateCell(Text());
            ShowText(FGrid->CurrentCell());
        } catch (...) {
            failed = std::current_exception();
        }
        try {
            FGrid->HideInplaceEdit();
        } catch (...) {
            if (!failed) failed = std::current_exception();
        }
        FGrid->Parts().Edit.FEditing = false;
        FGrid->Parts().Edit.FEditMode = false;
        // The recorded cell is reselected only while it still lies inside the grid, which may have
        // lost rows or columns during the edit.
        if (FColE >= 0 && FRowE >= 0 && FColE < FGrid->ColCount() && FRowE < FGrid->RowCount()) {
            try {
                FGrid->SelectCell(FColE, FRowE);
            } catch (...) {
                if (!failed) failed = std::current_exception();
            }
        }
    }
    ShowText(FGrid->CurrentCell());
    FGrid->CaretPositionHook(Text(), {-1, -1}, -1);
    // RealCol maps the recorded display column to the model column reported to EditingDone.
    if (FGotFocus) {
        FGotFocus = false;
        FGrid->FireEditingDone(FGrid->Model().RealCol(FColE), FRowE);
    }
    if (failed) std::rethrow_exception(failed);
}

void TExInplaceEdit::DblClick()
{
    // Only the grid's cell handler is called, for the current cell; the base editor's double-click
    // is not.
    if (FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
}

// --- keys ---------------------------------------------------------------------------------

void TExInplaceEdit::KeyDown(int& Key, TShiftState Shift)
{
    // Alt+Backspace (undo) keeps the edit open while the focus moves.
    if (Key == VK_BACK && Shift.Contains(ssAlt)) FAltBack = true;
    // FOldSelStart keeps the caret position from before the key is handled.
    FGrid->EditorWMKeyDownHook();
    FOldSelStart = CaretPos;
    // KeyPress uses this to tell the keypad decimal key from the main '.' key when
    // ExcelStyleDecimalSeparator is on.
    FLastKeyDecimal = Key == VK_DECIMAL;
    TNavigation& nav = FGrid->Navigation();
    const int len = CharCount(Text());
    bool moved = false;

    // Escape does not return here: after the cached text is shown and the editor hidden, the key
    // still goes through the checks below and on to the base editor.
    if (Key == VK_ESCAPE) {
        ShowText(FGrid->Parts().Edit.FCellCache);
        FGrid->HideInplaceEdit();
    } else if (Key == 'A' && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        Select(0, len);
        Key = 0;
        return;
    }
    // Ctrl+Enter is swallowed unless AllowCtrlEnter is on and the cells wrap or hold several
    // lines.
    if (Key == VK_RETURN && Shift.Contains(ssCtrl) &&
        !(nav.AllowCtrlEnter && (FGrid->WordWrap || FGrid->Multilinecells))) {
        Key = 0;
        return;
    }
    // Captured before ValidateCell runs, so a refusal can put FOldCellText back.
    const std::string saved = FGrid->Parts().Edit.FOldCellText;
    // The lParam values 2 and 1 posted below carry whether Shift was held with the Tab.
    if (Key == VK_TAB && FGrid->Parts().Edit.TabCommitsEdit()) {
        if (!FGrid->ValidateCell(Text())) {
            Refused(saved);
            Key = 0;
            return;
        }
        ShowText(FGrid->Parts().Edit.FNewCellText);
        FGrid->HideInplaceEdit();
        if (FGrid->Options().Contains(goTabs)) {
            Key = 0;
            FGrid->Parts().Input.AdvanceOnTab(Shift.Contains(ssShift));
        } else {
            // Without goTabs the Tab belongs to the window: once the edit
            // is stored the focus moves on to the next (or previous) control.
            FGrid->PostMessage(WM_KEYDOWN, VK_TAB, Shift.Contains(ssShift) ? 2 : 1);
            Key = 0;
        }
        return;
    }
    // With CursorWalkEditor, Shift plus the grid's column step key at the start or end of the text
    // stores and validates the text. On success it closes the editor and gives the focus to the
    // grid.
    if (Shift.Contains(ssShift) && nav.CursorWalkEditor &&
        ((FGrid->ColumnStepKey(Key) == VK_LEFT && CaretPos == 0) ||
         (FGrid->ColumnStepKey(Key) == VK_RIGHT && CaretPos >= len))) {
        StoreTyped();
        if (!FGrid->ValidateCell(Text())) {
            Refused(saved);
        } else {
            ShowText(FGrid->Parts().Edit.FNewCellText);
            FGrid->HideInplaceEdit();
            FGrid->SetFocus();
        }
        Key = 0;
        return;
    }
    // Up on the first line and Down on the line of the last character leave
    // the cell; elsewhere they move the caret between the lines. Ctrl+Home
    // and Ctrl+End leave it for the first and the last cell, PageUp and
    // PageDown for a cell a page away: each ends the edit of this cell
    // before the grid moves on.
    const int line = LineOf(CaretPos);
    // For example, Up with the caret anywhere on the first line, or Down on the line holding the
    // last character, stores and validates the text. Only after that does the key go on for the
    // grid to move the cell.
    const bool leaves = ((Key == VK_HOME || Key == VK_END) && Shift.Contains(ssCtrl)) || Key == VK_PRIOR ||
                        Key == VK_NEXT;
    if ((Key == VK_UP && line == 0) || (Key == VK_DOWN && line == LineOf(len)) || leaves) {
        StoreTyped();
        if (!FGrid->ValidateCell(Text())) {
            Refused(saved);
            Key = 0;
            return;
        }
        ShowText(FGrid->Parts().Edit.FNewCellText);
        moved = true;
    }
    // Enter ends the edit when it does not feed lines. A refused value keeps the editor open and
    // swallows the key.
    if (Key == VK_RETURN && !nav.LineFeedOnEnter && !Shift.Contains(ssCtrl)) {
        if (!FGrid->ValidateCell(Text())) {
            Refused(saved);
            Key = 0;
            return;
        }
        ShowText(FGrid->Parts().Edit.FNewCellText);
    }
    // Without modifiers, Home and End go to the start and end of the whole text, not of the
    // caret's line.
    if (!Shift.Contains(ssCtrl) && !Shift.Contains(ssShift)) {
        if (Key == VK_HOME) Select(0, 0);
        if (Key == VK_END) Select(len, 0);
    }
    // With LineFeedOnEnter, Ctrl+Enter is passed to the grid as an Enter character and is not
    // handled as a key here.
    if (Key == VK_RETURN && Shift.Contains(ssCtrl) && nav.LineFeedOnEnter) {
        TKeyChar enter = kEnter;
        FGrid->KeyPress(enter);
        Key = 0;
        return;
    }
    KeyDownStep(Key, Shift);
    // After leaving the cell, a disjunct row selection is reduced to the current row.
    if (moved && FGrid->MouseActions().DisjunctRowSelect()) {
        FGrid->ClearRowSelect();
        FGrid->SetRowSelect(FGrid->Row(), true);
    }
}

void TExInplaceEdit::KeyDownStep(int& Key, TShiftState Shift)
{
    FSelKeyDown = CaretPos;
    switch (Key) {
    case VK_BACK:
    // Deleting turns Workmode off, so DoChange does not complete the text again right after the
    // user removed a completion.
    case VK_DELETE: Workmode = false; break;
    case VK_RETURN:
        // Without AllowCtrlEnter, Enter in wrapping or multi-line cells clears the grid's editing
        // flag before the base key handling runs.
        if (!FGrid->Navigation().AllowCtrlEnter && (FGrid->WordWrap || FGrid->Multilinecells))
            FGrid->Parts().Edit.FEditing = false;
        break;
    case VK_UP:
        // Inside the text, Up and Down skip both the grid hook and the base KeyDown.
        if (LineOf(CaretPos) > 0) return;
        break;
    case VK_DOWN:
        if (LineOf(CaretPos) < LineOf(CharCount(Text()))) return;
        break;
    default: Workmode = true; break;
    }
    FGrid->EditorKeyDownHook();
    // The hook may clear the key, and then the base editor never sees it.
    if (Key == 0) return;
    TInplaceEdit::KeyDown(Key, Shift);
}

void TExInplaceEdit::KeyUp(int& Key, TShiftState Shift)
{
    // Releasing Backspace ends the Alt+Backspace state that keeps the edit open through a focus
    // change.
    if (Key == VK_BACK) FAltBack = false;
    TInplaceEdit::KeyUp(Key, Shift);
    // Lookup completion runs after each key release, once the text holds the typed character.
    DoChange();
    if (CaretPos > 0) FGrid->CaretPositionHook(Text(), {0, 0}, CaretPos);
    // Tells the grid whether the text is a formula, that is, whether it starts with '='.
    FGrid->FormulaTextHook(!Text().empty() && Text()[0] == '=');
}

// The character message: what each kind of editor takes.
void TExInplaceEdit::FilterChar(TKeyChar& Key)
{
    TNavigation& nav = FGrid->Navigation();
    const TFormatSettings& fs = FormatSettings();
    const std::string text = Text();
    const int len = CharCount(text);
    // Character 1 (Ctrl+A) is dropped; KeyDown has already selected all.
    if (Key == 1) { // Ctrl+A
        Key = 0;
        return;
    }
    // Character 10 (Ctrl+Enter) is allowed only where AllowCtrlEnter is on for wrapping or
    // multi-line cells.
    if (Key == 10 && !(nav.AllowCtrlEnter && (FGrid->WordWrap || FGrid->Multilinecells))) {
        Key = 0;
        return;
    }
    // For example, with a limit of 5 and 5 characters and no selection, a letter is dropped while
    // Backspace, Escape and Enter still pass. With a selection the typed key replaces it, so it is
    // let through.
    if (FLengthLimit > 0 && len >= FLengthLimit && SelLength == 0 && Key != kBack && Key != kEscape &&
        Key != kEnter) {
        Key = 0; // silently: the cell is full
        return;
    }
    const TEditorType kind = Kind();
    auto beep = [&] {
        Beep();
        Key = 0;
    };
    const bool isDigit = Key >= '0' && Key <= '9';
    const bool control = Key == kBack || Key == kTab || Key == kEnter || Key == kEscape;
    switch (kind) {
    case edNumeric:
        if (control || isDigit) break;
        // A minus is allowed only as the first character and only once. With "12" and the caret at
        // 0, "-12" is taken; a second minus beeps.
        if (Key == '-' && !Contains(text, '-') && CaretPos == 0) break;
        beep();
        break;
    case edPositiveNumeric:
        if (!(control || isDigit)) beep();
        break;
    case edFloat:
    case edPositiveFloat: {
        if (control || isDigit) break;
        // A positive float drops a minus without beeping. A signed float takes it at the start
        // when there is none yet, or when the selection holds the minus it replaces.
        if (Key == '-') {
            if (kind == edPositiveFloat) {
                Key = 0;
                break;
            }
            const bool selHasMinus = Contains(SelText(), '-');
            if ((CaretPos == 0 && !Contains(text, '-')) || selHasMinus) break;
            beep();
            break;
        }
        // A second decimal separator is dropped unless the selection holds the existing one and so
        // replaces it.
        if (Key == static_cast<TKeyChar>(fs.DecimalSeparator)) {
            if (Contains(text, fs.DecimalSeparator) && !Contains(SelText(), fs.DecimalSeparator)) Key = 0;
            break;
        }
        if (Key == static_cast<TKeyChar>(fs.ThousandSeparator)) {
            Key = 0;
            break;
        }
        // A ',' or '.' that is neither of the locale's separators passes. Any other character
        // passes only while Ctrl is down.
        if (Key == ',' || Key == '.') break;
        if (!CtrlDown()) Key = 0;
        break;
    }
    case edCapital:
    case edUpperCase:
        // Capital and upper-case editors both upper-case each typed character.
        if (!control) Key = FirstChar(AnsiUpperCase(CharText(Key)));
        break;
    case edLowerCase:
        if (!control) Key = FirstChar(AnsiLowerCase(CharText(Key)));
        break;
    case edMixedCase:
        if (!control) {
            // The character is inserted at the selection start or caret, and then the whole text
            // is recased. The caret goes just after the inserted character, and the key is cleared
            // so it is not inserted twice.
            const int caret = SelLength > 0 ? SelStart : CaretPos;
            ReplaceSelection(CharText(Key));
            SetText(MixedCaseText(Text()));
            Select(caret + 1, 0);
            Key = 0;
        }
        break;
    case edValidChars:
        // Backspace and Enter always pass. A non-empty ValidChars string decides; otherwise the
        // ValidCharSet bit for the code does, and codes above 255 are refused.
        if (Key == kBack || Key == kEnter) break;
        if (!FGrid->ValidChars.empty()) {
            if (FGrid->ValidChars.find(CharText(Key)) == std::string::npos) beep();
        } else if (Key > 255 || !FGrid->ValidCharSet.test(Key)) {
            beep();
        }
        break;
    default: break;
    }
}

void TExInplaceEdit::KeyPress(TKeyChar& Key)
{
    TNavigation& nav = FGrid->Navigation();
    // The keypad's '.' becomes the locale's decimal separator; for example, with ',' as separator
    // the keypad gives ','.
    if (Key == '.' && FGrid->ExcelStyleDecimalSeparator && FLastKeyDecimal)
        Key = static_cast<TKeyChar>(FormatSettings().DecimalSeparator);
    // Enter breaks the line of a text cell while LineFeedOnEnter is on: the
    // field's own handling inserts it.
    if (Key == kEnter && BreaksLineOnEnter()) return;
    FilterChar(Key);
    if (Key == 0) return;
    // A refused value restores the current cell text and swallows Enter.
    if (Key == kEnter && !nav.LineFeedOnEnter) {
        if (!FGrid->ValidateCell(Text())) {
            ShowText(FGrid->CurrentCell());
            Key = 0;
            return;
        }
    }
    // The base editor's key press: the grid sees every character first.
    FGrid->KeyPress(Key);
    switch (Key) {
    case kTab:
    case kEscape:
    // Tab, Escape and Enter are never inserted as text.
    case kEnter: Key = 0; break;
    default: break;
    }
    if (Key == 0 || !Visible()) {
        Key = 0;
        return;
    }
    // For example, with MaxEditLength 5, 4 characters and the caret at the end, the typed
    // character goes in first. Then an Enter is fed back through KeyPress so the cell moves on.
    if (nav.AdvanceAuto() && nav.AdvanceOnEnter && FGrid->MaxEditLength > 0 && SelLength == 0) {
        // A full cell moves on by itself (the character goes in first).
        const std::string after = Text();
        if (CharCount(after) + 1 == FGrid->MaxEditLength && CaretPos >= CharCount(after)) {
            ReplaceSelection(CharText(Key));
            Key = 0;
            TKeyChar enter = kEnter;
            KeyPress(enter);
        }
    }
}

// Handles the key that opened the editor, filtered like any typed key. Backspace clears the
// selection; any other key replaces it, and so replaces all of the text when it is selected.
void TExInplaceEdit::TypeFirstChar(TKeyChar Key)
{
    FilterChar(Key);
    if (Key == 0) return;
    if (Key == kBack) {
        ReplaceSelection({});
        return;
    }
    ReplaceSelection(CharText(Key));
}

// --- lookup completion ------------------------------------------------------------------

void TExInplaceEdit::DoChange()
{
    // Completion runs only after a typing key (Workmode) with no selection, and only when Lookup
    // is on with items present.
    if (!Workmode || SelLength > 0) return;
    if (!FGrid->Lookup || FGrid->LookupItems().Count() == 0) return;
    const std::string text = Text();
    const size_t prefixBytes = ByteOffset(text, CaretPos);
    std::string prefix = text.substr(0, prefixBytes);
    if (prefix.empty()) return;
    const bool cs = FGrid->LookupCaseSensitive;
    if (!cs) prefix = AnsiUpperCase(prefix);
    // The first item in list order whose start matches the text before the caret wins; the match
    // ignores case unless LookupCaseSensitive is set. Text after the caret is discarded.
    for (int i = 0; i < FGrid->LookupItems().Count(); ++i) {
        const std::string item = FGrid->LookupItems()[i];
        const std::string cmp = cs ? item : AnsiUpperCase(item);
        if (cmp.compare(0, prefix.size(), prefix) != 0) continue;
        const WideString rest = Utf8ToWide(item.substr(std::min(prefix.size(), item.size())));
        const std::string typed = text.substr(0, prefixBytes);
        // The typed part keeps its own case, and at most 255 units of the item follow it. For
        // example, "be" against "Berlin" gives "berlin" with "rlin" selected, so the next key
        // overwrites the suggestion.
        SetText(typed + WideToUtf8(rest.substr(0, 255)));
        const int start = CharCount(typed);
        Select(start, CharCount(Text()) - start);
        GotKey = false;
        return;
    }
}

// --- clipboard --------------------------------------------------------------------------

void TExInplaceEdit::CopyToClipboard()
{
    bool allow = true;
    // The handler can veto the copy by clearing allow, and the cut below works the same way.
    if (FGrid->OnClipboardCopy) FGrid->OnClipboardCopy(this, allow);
    if (allow) TInplaceEdit::CopyToClipboard();
}

void TExInplaceEdit::CutToClipboard()
{
    bool allow = true;
    if (FGrid->OnClipboardCut) FGrid->OnClipboardCut(this, allow);
    if (allow) TInplaceEdit::CutToClipboard();
}

void TExInplaceEdit::PasteFromClipboard()
{
    // Allowed only when the clipboard holds text, then subject to the paste and per-cell handlers,
    // either of which can refuse.
    bool allow = ClipboardHasText();
    std::string text = ClipboardText();
    if (FGrid->OnClipboardPaste) FGrid->OnClipboardPaste(this, allow);
    if (allow && FGrid->OnClipboardBeforePasteCell)
        FGrid->OnClipboardBeforePasteCell(this, FGrid->Col(), FGrid->Row(), text, allow);
    if (!allow) return;
    // An over-long paste is rejected whole, never cut to fit.
    if (FLengthLimit > 0 && CharCount(text) > FLengthLimit) return;
    // A single line copied with its line break pastes without it.
    const size_t crlf = text.find("\r\n");
    // For example, "abc\r\n" pastes as "abc", while "a\r\nb" is kept as it is.
    if (crlf != std::string::npos && crlf + 2 == text.size()) text.erase(crlf);

    const std::string old = Text();
    const bool hadSel = SelLength > 0;
    const int start = hadSel ? SelStart : CaretPos;
    // The byte range the selection covers, or an empty range at the caret, is replaced by the
    // pasted text.
    const size_t a = ByteOffset(old, start), b = ByteOffset(old, start + (hadSel ? SelLength : 0));
    std::string merged = old.substr(0, a) + text + old.substr(b);
    if (FLengthLimit > 0 && CharCount(merged) > FLengthLimit) return;
    const int pasted = CharCount(text);

    bool take = true;
    switch (Kind()) {
    case edNumeric:
    case edPositiveNumeric:
        // Number kinds check the merged text, not just the pasted part: it must read as an
        // integer, or as an integer or decimal for floats. The positive kinds also refuse any
        // minus.
        take = NumberTextKind(merged) == nkInteger && !(Kind() == edPositiveNumeric && Contains(merged, '-'));
        break;
    case edFloat:
    case edPositiveFloat: {
        const int k = NumberTextKind(merged);
        take = (k == nkInteger || k == nkDecimal) && !(Kind() == edPositiveFloat && Contains(merged, '-'));
        break;
    }
    case edValidChars: {
        const WideString w = Utf8ToWide(merged);
        // Each UTF-16 unit of the merged text must appear in ValidChars.
        for (char16_t c : w)
            if (FGrid->ValidChars.find(CharText(c)) == std::string::npos) take = false;
        break;
    }
    case edMixedCase: merged = MixedCaseText(merged); break;
    case edLowerCase: merged = AnsiLowerCase(merged); break;
    case edUpperCase: merged = AnsiUpperCase(merged); break;
    default: break;
    }
    // A refused paste leaves the text as it was. The grid is still given the current text, and the
    // selection is still set below.
    if (take) SetText(merged);
    FGrid->SetCurrentEditText(Text());
    // A replaced selection ends with the pasted text selected; otherwise the caret follows it. For
    // example, "abc" with the caret at 1 and "XY" pasted gives "aXYbc" with the caret at 3.
    if (hadSel)
        Select(start, pasted);
    else
        Select(start + pasted, 0);
    if (FGrid->OnClipboardAfterPasteCell) FGrid->OnClipboardAfterPasteCell(this, FGrid->Col(), FGrid->Row(), Text());
}
