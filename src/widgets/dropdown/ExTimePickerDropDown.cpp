// The time picker: the text form and its mask, Up and Down stepping the
// field under the caret, the text read back as the time, and the pop-up
// with the clock and the optional spin control.

#include "widgets/dropdown/ExTimePickerDropDown.h"

#include "widgets/dropdown/DropDownForm.h"

#include "platform/DateTimePicker.h"
#include "platform/Input.h"
#include "platform/services/SysUtils.h"

#include <cmath>
#include <cstdio>

namespace {

// The side in pixels of the square clock area; the panel grows below it by the spin control's
// height.
constexpr int ClockSide = 170;

enum TTimeField { tfHour, tfMinute, tfSecond };

// The separator is read from the locale settings on each call, so the mask and the text use the
// separator in effect when they are built.
char TimeSeparator() { return FormatSettings().TimeSeparator; }

// Zero-pads to two digits: 7 gives "07".
std::string TwoDigits(int N)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", N);
    return buf;
}

// Whether the first and the second character (where there are any) are
// decimal digits.
bool DigitTest(const std::string& S)
{
    // An empty part passes this test. Characters after the second are not checked here, but
    // PartValue rejects any that are not digits.
    for (std::size_t i = 0; i < S.size() && i < 2; ++i)
        if (S[i] < '0' || S[i] > '9') return false;
    return true;
}

// A part that passed the digit test as a number (empty: 0); -1 when it
// does not read as one.
int PartValue(const std::string& S)
{
    // The v > 9999 check stops accumulation before it can overflow, so a part with more than 5
    // digits gives -1. Examples: "12" gives 12, "" gives 0, "1a" gives -1.
    int v = 0;
    for (char c : S) {
        if (c < '0' || c > '9' || v > 9999) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The time of day in whole milliseconds.
long long DayMilliseconds(TDateTime T)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(T, h, m, s, ms);
    // Used to compare times at millisecond resolution with no date part. Example: 01:02:03.004
    // gives ((60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
    return ((h * 60LL + m) * 60 + s) * 1000 + ms;
}

// Runs f with the flag set.
template <class F> void WithFlag(bool& Flag, F f)
{
    // The flag is restored to its old value rather than cleared, so a nested use keeps the outer
    // one set; an exception restores it too.
    const bool old = Flag;
    Flag = true;
    try {
        f();
    } catch (...) {
        Flag = old;
        throw;
    }
    Flag = old;
}

} // namespace

// The pop-up, panel and clock are made first so that setters and the style preset can reach them.
// The mask and the first text ("00:00:00", since seconds show by default) are written under
// FInternalChange so that Change does not parse them.
TExTimePickerDropDown::TExTimePickerDropDown(TWinControl* parent)
    : TExCustomDropDown(parent), FWatchAppearance(std::make_unique<TWatchAppearance>()),
      FWatchSettings(std::make_unique<TWatchSettings>())
{
    // The base made the pop-up; the panel and the clock go on it now.
    CreateDropDownForm();
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    WithFlag(FInternalChange, [this] {
        SetEditMask(TimeMask());
        SetText(TimeText(0));
    });
    DropDownHeader().SetVisible(false);
    DropDownFooter().SetVisible(false);
    ApplyWatchColorPreset(*FWatchAppearance, GetComponentStyle());
}

TExTimePickerDropDown::~TExTimePickerDropDown()
{
    // Detaches the clock's and spin control's handlers, so that a late event from them does not
    // call into this picker while it is destroyed.
    if (FWatch) FWatch->OnChange = nullptr;
    if (FTimeSpin) {
        FTimeSpin->OnChange = nullptr;
        FTimeSpin->OnKeyDown = nullptr;
        FTimeSpin->OnKeyUp = nullptr;
        FTimeSpin->OnKeyPress = nullptr;
    }
}

// --- text ----------------------------------------------------------------------------------

std::string TExTimePickerDropDown::TimeMask() const
{
    const std::string S(1, TimeSeparator());
    return FShowSeconds ? "!90" + S + "00" + S + "00;1; " : "!90" + S + "00;1; ";
}

// Drops milliseconds. Example: 14:05:09.500 gives "14:05:09", or "14:05" without seconds.
std::string TExTimePickerDropDown::TimeText(TDateTime Value) const
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(Value, h, m, s, ms);
    const std::string S(1, TimeSeparator());
    std::string t = TwoDigits(h) + S + TwoDigits(m);
    if (FShowSeconds) t += S + TwoDigits(s);
    return t;
}

// FInternalChange makes ParseText return at once, so FTime is not read back from the text just
// written.
void TExTimePickerDropDown::WriteText(const std::string& Text)
{
    WithFlag(FInternalChange, [&] { SetTextDirect(Text); });
}

void TExTimePickerDropDown::SetTime(TDateTime Value)
{
    // An equal value writes nothing, which SetShowSeconds works around by offsetting FTime first.
    if (Value == FTime) return;
    FTime = Value;
    WriteText(TimeText(Value));
    // The clock and spin control follow only while the pop-up is open; BeforeDropDown loads them
    // at each opening.
    if (!DroppedDown()) return;
    if (FWatch) FWatch->SetTime(Value);
    if (FShowTimePicker && FTimeSpin) FTimeSpin->SetTime(Value);
}

void TExTimePickerDropDown::SetShowSeconds(bool Value)
{
    if (FShowSeconds == Value) return;
    const TDateTime keep = FTime;
    // The old mask and text are cleared under the flag so the blank text is not parsed as a time.
    WithFlag(FInternalChange, [this] {
        SetEditMask("");
        SetTextDirect("");
    });
    FShowSeconds = Value;
    SetEditMask(TimeMask());
    // Written again in the new form.
    FTime = keep + 1;
    SetTime(keep);
}

void TExTimePickerDropDown::Change()
{
    TExCustomDropDown::Change();
    // Every text change, after the base has handled it, is read back into Time unless it was
    // written internally.
    ParseText();
}

void TExTimePickerDropDown::ParseText()
{
    std::string t = Text();
    // Only a fully typed time is read: the trimmed text must be 8 characters (HH:MM:SS) or 5
    // (HH:MM).
    const std::size_t full = FShowSeconds ? 8 : 5;
    if (t.empty() || Trim(t).size() != full || FInternalChange) return;
    const char S = TimeSeparator();
    const std::size_t p1 = t.find(S);
    if (p1 == std::string::npos) return;
    const std::string rest = Trim(t.substr(p1 + 1));
    const std::size_t p2 = rest.find(S);
    // With seconds there must be exactly two separators, without seconds exactly one; any other
    // count leaves Time as it is.
    if (FShowSeconds ? p2 == std::string::npos || rest.find(S, p2 + 1) != std::string::npos
                     : p2 != std::string::npos)
        return;
    // Blanks left by the mask count as zeros in the working copy only. Example: "12: 5" reads as
    // 12:05.
    for (char& c : t)
        if (c == ' ') c = '0';
    const std::string hourPart = Trim(t.substr(0, p1));
    std::string minutePart = t.substr(p1 + 1);
    std::string secondPart;
    if (FShowSeconds) {
        const std::size_t q = minutePart.find(S);
        // q is always found here, since the separator count was checked above.
        secondPart = Trim(minutePart.substr(q + 1));
        minutePart = minutePart.substr(0, q);
    }
    minutePart = Trim(minutePart);
    if (!DigitTest(hourPart) || !DigitTest(minutePart) || !DigitTest(secondPart)) return;
    const int h = PartValue(hourPart), m = PartValue(minutePart), s = FShowSeconds ? PartValue(secondPart) : 0;
    // A time the day does not have (a cell's "25:00:00") leaves Time as it is.
    TDateTime value = 0;
    if (h < 0 || m < 0 || s < 0 || !TryEncodeTime(h, m, s, 0, value)) return;
    FTime = value;
    const std::string form = TimeText(value);
    // The text is rewritten in two-digit form only when both minute and second are zero. Example:
    // "12: 0" becomes "12:00", while "12: 5" stays as typed with Time already 12:05.
    if (form != Text() && m == 0 && s == 0) WriteText(form);
}

// --- keys ----------------------------------------------------------------------------------

void TExTimePickerDropDown::ChangeField(int Field, int Value)
{
    int h = 0, m = 0, s = 0, ms = 0;
    // Replaces one field of the current time and keeps the milliseconds and, through trunc, the
    // date part.
    DecodeTime(FTime, h, m, s, ms);
    int* field = Field == tfHour ? &h : Field == tfMinute ? &m : &s;
    const int limit = Field == tfHour ? 23 : 59;
    // A value equal to the current one or outside 0..23 for hours and 0..59 otherwise changes
    // nothing and fires no event.
    if (*field == Value || Value < 0 || Value > limit) return;
    *field = Value;
    SetTime(std::trunc(FTime) + EncodeTime(h, m, s, ms));
    if (OnTimeChange) OnTimeChange(this);
}

void TExTimePickerDropDown::StepField(int Key, TShiftState Shift)
{
    if (Key != VK_UP && Key != VK_DOWN) return;
    // With Alt (also seen through the Menu key's state) or Ctrl, Up and Down do not step a field.
    if (Shift.Contains(ssAlt) || GetKeyState(VK_MENU) < 0 || Shift.Contains(ssCtrl)) return;
    const std::string t = Text();
    const int caret = SelStart();
    // P is the caret less PrefixLength, never below 0, and A is one past the first separator.
    // Example "12:34:56": A = 3 and B = 3, so P 0–2 steps the hour, 3–5 the minute and 6 or more
    // the second (seconds shown).
    const int P = std::max(caret - PrefixLength(), 0);
    const char S = TimeSeparator();
    const std::size_t first = t.find(S);
    const int A = first == std::string::npos ? static_cast<int>(t.size()) + 1 : static_cast<int>(first) + 1;
    int field = tfHour;
    if (P >= A) {
        const std::size_t second = first == std::string::npos ? std::string::npos : t.find(S, first + 1);
        const int B = second == std::string::npos ? static_cast<int>(t.size()) + 1 : static_cast<int>(second - first);
        field = P - A >= B && FShowSeconds ? tfSecond : tfMinute;
    }
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(FTime, h, m, s, ms);
    const int current = field == tfHour ? h : field == tfMinute ? m : s;
    const int top = field == tfHour ? 23 : 59;
    // Up lowers and Down raises, each wrapping round within the field.
    int next = Key == VK_UP ? current - 1 : current + 1;
    if (next < 0) next = top;
    if (next > top) next = 0;
    ChangeField(field, next);
    // Rewriting the text moves the caret, so it is put back where the key found it.
    SetSelStart(caret);
}

void TExTimePickerDropDown::KeyDown(int& Key, TShiftState Shift)
{
    TExCustomDropDown::KeyDown(Key, Shift);
    // Marks the key as stepped, so DoKeyDown does not step it a second time.
    FStepped = true;
    StepField(Key, Shift);
}

bool TExTimePickerDropDown::DoKeyDown(int& Key, TShiftState Shift)
{
    // Kept because the base may change Key before the fallback step below uses it.
    const int key = Key;
    FStepped = false;
    const bool taken = TExCustomDropDown::DoKeyDown(Key, Shift);
    // An edit that takes no text leaves KeyDown out.
    if (!FStepped) StepField(key, Shift);
    FStepped = false;
    return taken;
}

bool TExTimePickerDropDown::KeptInPopup(int Key, TShiftState Shift)
{
    // With Alt these keys are passed on to the base handlers.
    return (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) && !Shift.Contains(ssAlt);
}

void TExTimePickerDropDown::FormKeyDown(int& Key, TShiftState Shift)
{
    // The clock sees every key while the pop-up shows, also those passed on to the base
    // afterwards.
    if (FWatch && DropDownForm() && DropDownForm()->Visible()) FWatch->HandleKey(Key);
    if (!KeptInPopup(Key, Shift)) TExCustomDropDown::FormKeyDown(Key, Shift);
}

void TExTimePickerDropDown::FormKeyUp(int& Key, TShiftState Shift)
{
    if (!KeptInPopup(Key, Shift)) TExCustomDropDown::FormKeyUp(Key, Shift);
}

void TExTimePickerDropDown::ControlKeyDown(int& Key, TShiftState Shift)
{
    if (!KeptInPopup(Key, Shift)) TExCustomDropDown::ControlKeyDown(Key, Shift);
}

void TExTimePickerDropDown::ControlKeyUp(int& Key, TShiftState Shift)
{
    if (!KeptInPopup(Key, Shift)) TExCustomDropDown::ControlKeyUp(Key, Shift);
}

// --- style ---------------------------------------------------------------------------------

void TExTimePickerDropDown::SetComponentStyle(TNUVStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    ApplyWatchColorPreset(*FWatchAppearance, AStyle);
}

// --- the pop-up ----------------------------------------------------------------------------

void TExTimePickerDropDown::CreateDropDownForm()
{
    TExCustomDropDown::CreateDropDownForm();
    TDropDownForm* form = DropDownForm();
    if (!form) return;
    // The panel and clock are made only on the first call; later calls just make the panel the
    // pop-up's control again. The height of 180 is replaced at each opening.
    if (!FPanel) {
        FPanel = new TPanel(form);
        FPanel->SetBevelOuter(TBevelCut::bvNone);
        FPanel->SetParentBackground(false);
        FPanel->SetBounds(0, 0, FPanel->Width(), 180);
    }
    if (!FWatch) {
        FWatch = new TExWatch(FPanel);
        FWatch->SetAlign(TAlign::alClient);
    }
    SetControl(FPanel);
}

void TExTimePickerDropDown::BeforeDropDown()
{
    TExCustomDropDown::BeforeDropDown();
    TDropDownForm* form = DropDownForm();
    if (!form || !FPanel || !FWatch) return;
    // The panel's own size (it fills the pop-up once shown).
    FPanel->SetAlign(TAlign::alNone);
    FPanel->SetBounds(0, 0, ClockSide, ClockSide);
    form->SetCancelOnDeActivate(false);
    FPanel->SetColor(DropDownColor());
    FTimeAtDropDown = FTime;
    FLastCloseCancelled = false;

    FWatch->SetAppearance(*FWatchAppearance);
    FWatch->SetSettings(*FWatchSettings);
    FWatch->SetShowAMPM(FShowWatchAMPM);
    FWatch->SetShowNumbers(FShowWatchNumbers);
    FWatch->SetAnimation(FAnimation);
    FWatch->SetAnimationFactor(FAnimationFactor);
    // The handler is detached while the clock is loaded so loading does not report back into Time.
    // With Auto settings the clock keeps its own time instead of taking Time.
    FWatch->OnChange = nullptr;
    if (!FWatchSettings->Auto()) FWatch->SetTime(FTime);
    FWatch->OnChange = [this](TControl*) { WatchChanged(); };

    // Without the spin control, any existing one is hidden and the panel stays square.
    if (!FShowTimePicker) {
        if (FTimeSpin) FTimeSpin->Hide();
        return;
    }
    if (!FTimeSpin) {
        FTimeSpin = new TDateTimePicker(FPanel);
        FTimeSpin->SetKind(TDateTimeKind::dtkTime);
    }
    // Detached while the spin control is loaded so that setting its time does not call
    // SpinChanged.
    FTimeSpin->OnChange = nullptr;
    FTimeSpin->SetAlign(TAlign::alBottom);
    FTimeSpin->Show();
    FTimeSpin->SetTime(FTime);
    FTimeSpin->BringToFront();
    FTimeSpin->OnChange = [this](TControl*) { SpinChanged(); };
    // The spin control's keys go through the Control key filters, so Page Up, Page Down, Up and
    // Down stay with it.
    FTimeSpin->OnKeyDown = [this](TControl*, int& Key, TShiftState Shift) { ControlKeyDown(Key, Shift); };
    FTimeSpin->OnKeyUp = [this](TControl*, int& Key, TShiftState Shift) { ControlKeyUp(Key, Shift); };
    FTimeSpin->OnKeyPress = [this](TControl*, char32_t& Key) { ControlKeyPress(Key); };
    // The format uses a literal ":" whatever the locale's separator is.
    FTimeSpin->SetFormat(FShowSeconds ? "HH:mm:ss" : "HH:mm");
    // The clock fills what the bottom-aligned spin control leaves, so it keeps a 170 x 170 area.
    FPanel->SetHeight(FTimeSpin->Height() + ClockSide);
}

void TExTimePickerDropDown::AdaptDropDownSize()
{
    // The pop-up always takes the panel's size (the clock keeps its side),
    // whatever size it was left at.
    ForgetUserDropDownSize();
    TExCustomDropDown::AdaptDropDownSize();
    TDropDownForm* form = DropDownForm();
    // Without a fixed drop-down width, the pop-up is widened by the border on both sides, and a
    // negative border counts as 0. Example: a border of 2 adds 4.
    if (form && DropDownWidth() <= 0)
        form->SetBounds(form->Left(), form->Top(), form->Width() + 2 * std::max(DropDownBorderWidth(), 0),
                        form->Height());
}

void TExTimePickerDropDown::WatchChanged()
{
    if (!FWatch) return;
    // The spin control follows the clock only when it shows and the two differ at millisecond
    // resolution; only then is OnTimeChange fired.
    if (FTimeSpin && FShowTimePicker && DayMilliseconds(FTimeSpin->Time()) != DayMilliseconds(FWatch->Time())) {
        FTimeSpin->SetTime(FWatch->Time());
        if (OnTimeChange) OnTimeChange(this);
    }
    SetTime(FWatch->Time());
}

void TExTimePickerDropDown::SpinChanged()
{
    // In Auto mode the spin control does not move the clock; SpinChanged never sets Time itself.
    if (FWatch && FTimeSpin && !FWatchSettings->Auto()) FWatch->SetTime(FTimeSpin->Time());
}

void TExTimePickerDropDown::FocusDropDownControl()
{
    TExCustomDropDown::FocusDropDownControl();
    // The clock takes no focus: the pop-up keeps it, so that its keys reach
    // the clock.
    TDropDownForm* form = DropDownForm();
    // Focuses the pop-up only when the base chose no focus control, the pop-up is not already
    // focused and it can take focus.
    if (form && !FocusControl() && !form->Focused() && form->CanFocus()) form->SetFocus();
}

void TExTimePickerDropDown::DoHideDropDown(bool Cancelled)
{
    // With no open pop-up only the base runs, and Time is not touched.
    if (!DropDownForm() || !DropDownForm()->Visible()) {
        TExCustomDropDown::DoHideDropDown(Cancelled);
        return;
    }
    FLastCloseCancelled = Cancelled;
    if (!Cancelled) {
        // An accepted close lets the base close first, then takes the clock's time.
        TExCustomDropDown::DoHideDropDown(false);
        if (FWatch) SetTime(FWatch->Time());
        return;
    }
    // Cancelled: the time it had when it opened, on the clock too (which
    // reports no more); the text the base puts back is not read as the time.
    if (FWatch) {
        FWatch->OnChange = nullptr;
        FWatch->SetTime(FTimeAtDropDown);
    }
    // The base's restored text is not parsed; Time and the text are then set directly, not through
    // SetTime, so the detached clock is not driven again.
    WithFlag(FInternalChange, [this] { TExCustomDropDown::DoHideDropDown(true); });
    FTime = FTimeAtDropDown;
    WriteText(TimeText(FTime));
}

void TExTimePickerDropDown::AfterDropUp()
{
    TExCustomDropDown::AfterDropUp();
    // After a close that was not cancelled the clock's time is applied again; a cancelled close
    // keeps the restored time.
    if (FWatch && !FLastCloseCancelled) SetTime(FWatch->Time());
}
