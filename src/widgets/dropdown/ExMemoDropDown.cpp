// The memo picker: the memo in the pop-up, MemoText and the edit's text.

#include "widgets/dropdown/ExMemoDropDown.h"

#include "widgets/dropdown/DropDownDraw.h"
#include "widgets/dropdown/DropDownForm.h"

#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/MemoBox.h"
#include "platform/services/TextFile.h"

namespace {
// Sets a flag for the life of the guard, also when an exception passes.
class TFlagGuard {
public:
    TFlagGuard(bool& Flag, bool Value) : FFlag(Flag), FOld(Flag) { FFlag = Value; }
    // Restoring in the destructor means nested guards unwind in reverse order, and each puts back
    // the value it found.
    ~TFlagGuard() { FFlag = FOld; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
    bool FOld;
};
} // namespace

TExMemoDropDown::TExMemoDropDown(TWinControl* parent) : TExCustomDropDown(parent) { CreateDropDownForm(); }

TExMemoDropDown::~TExMemoDropDown()
{
    // The memo goes with the pop-up, after this part of the picker.
    if (!FMemo) return;
    // The memo's handlers capture this; clearing them keeps the memo, which outlives this part of
    // the picker, from calling back into it.
    FMemo->OnChange = nullptr;
    FMemo->OnKeyDown = nullptr;
    FMemo->OnKeyUp = nullptr;
    FMemo->OnKeyPress = nullptr;
}

void TExMemoDropDown::CreateDropDownForm()
{
    TExCustomDropDown::CreateDropDownForm();
    TDropDownForm* form = DropDownForm();
    if (!form) return;
    // The memo is made only once, on the first form; later calls reuse it.
    if (!FMemo) {
        FMemo = new TMemoBox(form);
        FMemo->SetHeight(100);
        FMemo->SetBorder(false);
        FMemo->OnChange = [this](TControl*) {
            if (OnMemoChange) OnMemoChange(this);
        };
        // The memo is no window control of the base's kind: its keys are
        // wired here.
        FMemo->OnKeyDown = [this](TControl*, int& Key, TShiftState Shift) { ControlKeyDown(Key, Shift); };
        FMemo->OnKeyUp = [this](TControl*, int& Key, TShiftState Shift) { ControlKeyUp(Key, Shift); };
        FMemo->OnKeyPress = [this](TControl*, char32_t& Key) { ControlKeyPress(Key); };
    }
    // This runs on every call, so the existing memo also becomes the control of a newly made
    // pop-up.
    SetControl(FMemo);
}

void TExMemoDropDown::SetMemoText(const TStringList& Value)
{
    // The memo gets the new text at once if it exists; UpdateEditText then refreshes what the edit
    // shows.
    FMemoText = Value;
    if (FMemo) FMemo->SetText(FMemoText.Text());
    UpdateEditText();
}

void TExMemoDropDown::SetMemoLines(const std::string& Text)
{
    // The edit is not touched here, so Change can call this without triggering itself again.
    FMemoText.Clear();
    for (const std::string& line : SplitLines(Text)) FMemoText.Add(line);
}

void TExMemoDropDown::SetMemoReadOnly(bool Value)
{
    FMemoReadOnly = Value;
    // While the pop-up is closed, the value waits for BeforeDropDown.
    if (FMemo && DroppedDown()) FMemo->SetReadOnly(Value);
}

void TExMemoDropDown::BeforeDropDown()
{
    TExCustomDropDown::BeforeDropDown();
    if (DropDownForm()) DropDownForm()->SetCancelOnDeActivate(false);
    if (!FMemo) return;
    // The memo gets MemoText and every setting anew at each opening, so changes made while it was
    // closed take effect.
    FMemo->SetText(FMemoText.Text());
    FMemo->SetPopupMenu(FMemoPopup);
    FMemo->SetMaxLength(MaxLength());
    FMemo->SetScrollBars(FMemoScrollBars);
    FMemo->SetReadOnly(FMemoReadOnly);
}

void TExMemoDropDown::FocusDropDownControl()
{
    TExCustomDropDown::FocusDropDownControl();
    if (FMemo && FMemo->CanFocus() && !FMemo->Focused()) FMemo->SetFocus();
}

void TExMemoDropDown::DoHideDropDown(bool Cancelled)
{
    // The focus coming back to the edit must not open the pop-up again.
    TFlagGuard noAutoDrop(FAutoDrop, false);
    // A cancelled pop-up throws away what was typed in the memo by putting MemoText back.
    if (Cancelled && FMemo) FMemo->SetText(FMemoText.Text());
    {
        // The base restores the edit's last set value, which is no text of
        // the memo: MemoText keeps what it was.
        TFlagGuard internal(FInternalUpdate, Cancelled || FInternalUpdate);
        // With FInternalUpdate set, the Change this causes leaves MemoText alone. Without a
        // cancel, the flag keeps its earlier value.
        TExCustomDropDown::DoHideDropDown(Cancelled);
    }
    // After a cancel, the edit shows MemoText again instead of the value the base restored.
    if (Cancelled) UpdateEditText();
}

void TExMemoDropDown::AfterDropUp()
{
    TExCustomDropDown::AfterDropUp();
    // A closed pop-up's memo text becomes MemoText, and the caret goes to the start of the edit.
    if (FMemo) SetMemoLines(FMemo->Text());
    UpdateEditText();
    SetSelStart(0);
    SetSelLength(0);
}

void TExMemoDropDown::UpdateEditText()
{
    std::string text;
    if (FMemoText.Count() == 0 || EditorEnabled()) {
        text = FMemoText.Text();
    } else {
        const std::string& first = FMemoText.Strings(0);
        const TRect r = EditRect();
        const int width = r.Right - r.Left;
        TBitmap measure(1, 1);
        TCanvas& c = measure.Canvas();
        c.Font().Assign(static_cast<const TControl*>(this)->Font());
        // Example: the lines "Alpha" and "Beta" with the editor disabled; if "Alpha" measures 30
        // pixels in a 100 pixel edit, the edit shows "Alpha...". A first line as wide as the edit
        // or wider is cut with an ellipsis instead.
        if (GetTextExtent(c, first).cx < width) {
            text = FMemoText.Count() > 1 ? first + "..." : first;
        } else {
            FitTextWithEllipsis(c, first, width, true, text);
        }
    }
    // Without the flag, Change would split this shortened text back into MemoText and lose the
    // other lines.
    TFlagGuard internal(FInternalUpdate, true);
    SetTextDirect(text);
}

void TExMemoDropDown::Change()
{
    if (!FInternalUpdate) SetMemoLines(Text());
    TExCustomDropDown::Change();
}

void TExMemoDropDown::DoEnter()
{
    TExCustomDropDown::DoEnter();
    // DoHideDropDown clears FAutoDrop while it runs, so focus returning from the pop-up does not
    // reopen it.
    if (FAutoDrop) DoShowDropDown();
}

void TExMemoDropDown::ControlKeyDown(int& Key, TShiftState Shift)
{
    if ((Key == 'A' || Key == 'a') && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        if (FMemo) FMemo->SelectAll();
        // Setting Key to 0 consumes Ctrl+A, so the base never sees it.
        Key = 0;
        return;
    }
    if (Shift.Contains(ssAlt) || Key == VK_ESCAPE || Key == VK_F4) TExCustomDropDown::ControlKeyDown(Key, Shift);
}

void TExMemoDropDown::ControlKeyUp(int& Key, TShiftState Shift)
{
    if (Shift.Contains(ssAlt) || Key == VK_ESCAPE || Key == VK_F4) TExCustomDropDown::ControlKeyUp(Key, Shift);
}

void TExMemoDropDown::ControlKeyPress(char32_t& Key)
{
    // Only Escape reaches the base; Enter and every other character stay with the memo.
    if (Key == 27) TExCustomDropDown::ControlKeyPress(Key);
}
