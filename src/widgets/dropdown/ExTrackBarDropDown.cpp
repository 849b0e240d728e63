// The track bar picker: the track bar in the pop-up, the position in the
// edit, the Up and Down keys and the drag on the edit.

#include "widgets/dropdown/ExTrackBarDropDown.h"

#include "widgets/dropdown/DropDownForm.h"

#include "platform/Input.h"
#include "platform/services/SysUtils.h"
#include "platform/TrackBar.h"

// A numeric edit with the editor disabled. The pop-up and the track bar are made here so that the
// setters reach the bar from the start.
TExTrackBarDropDown::TExTrackBarDropDown(TWinControl* parent) : TExCustomDropDown(parent)
{
    SetDropDownEnabled(true);
    SetEditorEnabled(false);
    SetEditType(etNumeric);
    DropDownHeader().SetVisible(false);
    DropDownFooter().SetVisible(false);
    SetForceShadow(true);
    CreateDropDownForm();
}

TExTrackBarDropDown::~TExTrackBarDropDown()
{
    // The track bar goes with the pop-up, after this part of the picker.
    if (FTrackBar) FTrackBar->OnChange = nullptr;
}

void TExTrackBarDropDown::CreateDropDownForm()
{
    TExCustomDropDown::CreateDropDownForm();
    TDropDownForm* form = DropDownForm();
    if (!form) return;
    // The bar is made once and is 40 high; its width follows the edit at each opening, while the
    // handler is attached again on every call.
    if (!FTrackBar) {
        FTrackBar = new TTrackBar(form);
        FTrackBar->SetBounds(0, 0, FTrackBar->Width(), 40);
    }
    FTrackBar->OnChange = [this](TControl*) { TrackChanged(); };
}

// After the bar takes the value, its own Min is stored, so any adjustment the bar makes is kept.
// Without a bar the raw value stays until BeforeDropDown. SetMax and SetPosition work the same
// way.
void TExTrackBarDropDown::SetMin(int Value)
{
    FMin = Value;
    if (!FTrackBar) return;
    FTrackBar->SetMin(Value);
    FMin = FTrackBar->Min();
}

void TExTrackBarDropDown::SetMax(int Value)
{
    FMax = Value;
    if (!FTrackBar) return;
    FTrackBar->SetMax(Value);
    FMax = FTrackBar->Max();
}

void TExTrackBarDropDown::SetPosition(int Value)
{
    FPosition = Value;
    if (!FTrackBar) return;
    FTrackBar->SetPosition(Value);
    FPosition = FTrackBar->Position();
}

void TExTrackBarDropDown::SetPageSize(int Value)
{
    FPageSize = Value;
    if (FTrackBar) FTrackBar->SetPageSize(Value);
}

void TExTrackBarDropDown::SetFrequency(int Value)
{
    FFrequency = Value;
    if (FTrackBar) FTrackBar->SetFrequency(Value);
}

void TExTrackBarDropDown::BeforeDropDown()
{
    TExCustomDropDown::BeforeDropDown();
    if (DropDownForm()) DropDownForm()->SetCancelOnDeActivate(false);
    if (!FTrackBar) return;
    // Loads every stored setting into the bar at each opening and sizes it to the edit's width.
    FTrackBar->SetMin(FMin);
    FTrackBar->SetMax(FMax);
    FTrackBar->SetPosition(FPosition);
    FTrackBar->SetPageSize(FPageSize);
    FTrackBar->SetFrequency(FFrequency);
    FTrackBar->SetWidth(Width());
    SetControl(FTrackBar);
}

void TExTrackBarDropDown::TrackChanged()
{
    FPosition = FTrackBar->Position();
    SetTextDirect(IntToStr(FPosition));
    if (OnTrackChange) OnTrackChange(this);
}

void TExTrackBarDropDown::Change()
{
    TExCustomDropDown::Change();
    int value = 0;
    // Only text that reads as an integer once trimmed moves the position; other text is ignored.
    if (TryStrToInt(Trim(Text()), value)) SetPosition(value);
}

bool TExTrackBarDropDown::DoKeyDown(int& Key, TShiftState Shift)
{
    const int key = Key;
    const bool taken = TExCustomDropDown::DoKeyDown(Key, Shift);
    // Up lowers and Down raises the position by Frequency, and only within Min..Max. This is
    // skipped when the editor is enabled, with Alt, or for keys coming from the track bar.
    // Example: Min 0, Frequency 5 and Position 3 make Up do nothing.
    if (!EditorEnabled() && !Shift.Contains(ssAlt) && !FTrackBarKey) {
        if (key == VK_UP && FPosition - FFrequency >= FMin) SetPosition(FPosition - FFrequency);
        if (key == VK_DOWN && FPosition + FFrequency <= FMax) SetPosition(FPosition + FFrequency);
    }
    return taken;
}

void TExTrackBarDropDown::ControlKeyDown(int& Key, TShiftState Shift)
{
    // Marks keys forwarded from the track bar for the length of the base call, so DoKeyDown does
    // not step them again; an exception clears the mark too.
    FTrackBarKey = true;
    try {
        TExCustomDropDown::ControlKeyDown(Key, Shift);
    } catch (...) {
        FTrackBarKey = false;
        throw;
    }
    FTrackBarKey = false;
}

void TExTrackBarDropDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TExCustomDropDown::MouseDown(Button, Shift, X, Y);
    if (DropDownEnabled() && !EditorEnabled()) {
        // Dragging on the edit changes the position only when the edit takes no typing.
        FMouseDraging = true;
        FMouseX = X;
    }
}

void TExTrackBarDropDown::MouseMove(TShiftState Shift, int X, int Y)
{
    TExCustomDropDown::MouseMove(Shift, X, Y);
    if (!FMouseDraging || FPageSize <= 0) return;
    // One step for every PageSize pixels moved since the last event; any remainder is dropped.
    // Example: PageSize 10 and a move of 25 gives 2 steps, and a move of 9 gives none.
    const int step = (X - FMouseX) / FPageSize;
    FMouseX = X;
    if (step != 0) SetPosition(FPosition + step);
}

void TExTrackBarDropDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TExCustomDropDown::MouseUp(Button, Shift, X, Y);
    // Any button release ends the drag.
    FMouseDraging = false;
}
