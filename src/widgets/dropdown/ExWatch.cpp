// The analogue clock: its look and auto-mode settings, the time and the
// AM flag, clicks and keys that set the hour and the minute, the hands'
// animation, the AM/PM box's slide and the live clock.

#include "widgets/dropdown/ExWatch.h"

#include "widgets/GridDraw.h"

#include "platform/Input.h"
#include "platform/services/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// --- appearance --------------------------------------------------------------------------

TWatchAppearance::TWatchAppearance()
{
    FAMPMFont.SetSize(10);
    // A font edited in place reports through Changed, so the clock redraws on any change to either
    // font. That includes the Assign calls in CopyValues, which stay silent only while FInAssign
    // is set.
    FHourFont.OnChange = [this] { Changed(); };
    FAMPMFont.OnChange = [this] { Changed(); };
}

void TWatchAppearance::Changed()
{
    // FInAssign mutes every notification while Assign or Reset copies the fields, so each of them
    // reports once at the end instead of once per font.
    if (!FInAssign && OnChange) OnChange(this);
}

// The value is clamped before the comparison in Set. For example, 300 is stored as 255 and -5 as
// 0. Nothing is reported when the clamped value equals the current one.
void TWatchAppearance::SetByte(int& Field, int Value) { Set(Field, std::clamp(Value, 0, 255)); }

void TWatchAppearance::SetPicture(const TBitmap& Value)
{
    FPicture = Value;
    // Unlike Set, this notifies even when the same picture is given again.
    Changed();
}

void TWatchAppearance::CopyValues(const TWatchAppearance& S)
{
    // Copies every field but FInAssign, and not OnChange. The fonts go through Assign, so callers
    // must set FInAssign around this call.
    FSize = S.FSize;
    FShape = S.FShape;
    FBackgroundColor = S.FBackgroundColor;
    FBackgroundColorTo = S.FBackgroundColorTo;
    FBackgroundGradient = S.FBackgroundGradient;
    FBorderColor = S.FBorderColor;
    FBorderWidth = S.FBorderWidth;
    FPicture = S.FPicture;
    FHourFont.Assign(S.FHourFont);
    FHourColor = S.FHourColor;
    FMinuteColor = S.FMinuteColor;
    FHourMarkLength = S.FHourMarkLength;
    FHourMarkWidth = S.FHourMarkWidth;
    FMinuteMarkLength = S.FMinuteMarkLength;
    FMinuteMarkWidth = S.FMinuteMarkWidth;
    FHourMarkStyle = S.FHourMarkStyle;
    FTickMarks = S.FTickMarks;
    FPointerStyle = S.FPointerStyle;
    FHourPointer = S.FHourPointer;
    FHourPointerShadow = S.FHourPointerShadow;
    FHourPointerSize = S.FHourPointerSize;
    FMinutePointer = S.FMinutePointer;
    FMinutePointerShadow = S.FMinutePointerShadow;
    FMinutePointerSize = S.FMinutePointerSize;
    FSecondPointer = S.FSecondPointer;
    FSecondPointerSize = S.FSecondPointerSize;
    FCenterPointSize = S.FCenterPointSize;
    FCenterPointColor = S.FCenterPointColor;
    FCenterPointBorderColor = S.FCenterPointBorderColor;
    FCenterPointOuterBorderColor = S.FCenterPointOuterBorderColor;
    FAMPMFont.Assign(S.FAMPMFont);
    FAMPMColor = S.FAMPMColor;
    FAMPMBorderColor = S.FAMPMBorderColor;
    FAMPMFrame = S.FAMPMFrame;
}

void TWatchAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TWatchAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning an object to itself returns at once, without a notification.
    if (s == this) return;
    FInAssign = true;
    CopyValues(*s);
    FInAssign = false;
    Changed();
}

void TWatchAppearance::Reset()
{
    // A freshly built instance carries the defaults, including the 10 pt AM/PM font from the
    // constructor. Reset notifies even when nothing differed.
    const TWatchAppearance defaults;
    FInAssign = true;
    CopyValues(defaults);
    FInAssign = false;
    Changed();
}

// --- settings ----------------------------------------------------------------------------

void TWatchSettings::Changed()
{
    if (OnChange) OnChange(this);
}

void TWatchSettings::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TWatchSettings*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // These two fields are copied without notifying. A copy that changes only them fires nothing,
    // because SetAuto reports only when Auto itself changes.
    FSecond = s->FSecond;
    FTimeOffset = s->FTimeOffset;
    SetAuto(s->FAuto);
}

void TWatchSettings::SetAuto(bool Value)
{
    if (FAuto == Value) return;
    FAuto = Value;
    Changed();
}

void TWatchSettings::SetTimeOffset(int Value)
{
    if (FTimeOffset == Value) return;
    FTimeOffset = Value;
    Changed();
}

void TWatchSettings::SetSecond(bool Value)
{
    if (FSecond == Value) return;
    FSecond = Value;
    Changed();
}

// --- the clock ---------------------------------------------------------------------------

namespace {

struct HourMinute {
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

HourMinute Decode(TDateTime T)
{
    HourMinute r;
    // DecodeTime reads only the time-of-day part of the value. The date part plays no role in
    // these fields.
    DecodeTime(T, r.Hour, r.Minute, r.Second, r.MSec);
    return r;
}

// Every caller throws this before touching any state, so an invalid value leaves the clock
// unchanged.
[[noreturn]] void InvalidTime() { throw EConvertError("Invalid time"); }

} // namespace

TExWatch::TExWatch(TWinControl* parent) : TCustomControl(parent)
{
    // An appearance change throws away the cached dial. A settings change switches the live clock
    // on or off through AutoModeSwitch.
    FAppearance.OnChange = [this](TObject*) { FullPaint(); };
    FSettings.OnChange = [this](TObject*) { AutoModeSwitch(); };
    FClockTimer.SetEnabled(false);
    FClockTimer.SetInterval(100);
    FClockTimer.SetOnTimer([this] { RefreshHands(); });
    FAnimationTimer.SetEnabled(false);
    FAnimationTimer.SetInterval(1);
    FAnimationTimer.SetOnTimer([this] { AnimationStep(); });
    FAMPMTimer.SetEnabled(false);
    FAMPMTimer.SetInterval(10);
    FAMPMTimer.SetOnTimer([this] { AMPMSlideStep(); });
    // Mouse tracking lets MouseMove switch the cursor over the AM/PM box without a button pressed.
    SetMouseTracking(true);
    SetFocusOnClick(false);
    SetBounds(Left(), Top(), 180, 180);
}

TExWatch::~TExWatch()
{
    // The handlers and timers capture this. They are cleared before the members are torn down, so
    // none of them can call back into the control during destruction.
    FAppearance.OnChange = nullptr;
    FSettings.OnChange = nullptr;
    FClockTimer.SetEnabled(false);
    FAnimationTimer.SetEnabled(false);
    FAMPMTimer.SetEnabled(false);
}

TDateTime TExWatch::DisplayedTime() const
{
    // TDateTime counts in days, so the offset in minutes is divided by 1440. For example, 90
    // minutes adds 0.0625 days.
    if (FSettings.Auto()) return Now() + FSettings.TimeOffset() / 1440.0;
    return FTime;
}

void TExWatch::FullPaint()
{
    // Paint rebuilds the dial only when this flag is clear. RefreshHands merely invalidates and
    // reuses the cache.
    FCacheValid = false;
    Invalidate();
}

void TExWatch::SetAM(bool Value)
{
    if (FAM == Value) return;
    FAM = Value;
    FullPaint();
}

void TExWatch::StoreTime(TDateTime Value)
{
    if (Value == FTime) return;
    FTime = Value;
    // SetAM repaints the whole dial only when the flag flips. Otherwise only the hands are
    // redrawn.
    SetAM(Decode(Value).Hour < 12);
    RefreshHands();
}

void TExWatch::SetTime(TDateTime Value)
{
    if (Value == FTime) return;
    // A hand on its way would overwrite the time set now.
    FAnimationTimer.SetEnabled(false);
    StoreTime(Value);
}

TDateTime TExWatch::WithHourMinute(int Hour, int Minute) const
{
    const HourMinute t = Decode(DisplayedTime());
    // The date comes from FTime and the seconds from the displayed time. For example, FTime
    // 45000.75 with 9:30 gives 45000 plus 9.5/24.
    return std::trunc(FTime) + EncodeTime(Hour, Minute, t.Second, t.MSec);
}

void TExWatch::FireChange()
{
    if (OnChange) OnChange(this);
}

void TExWatch::SetShowAMPM(bool Value)
{
    if (FShowAMPM == Value) return;
    FShowAMPM = Value;
    FullPaint();
}

void TExWatch::SetShowNumbers(bool Value)
{
    if (FShowNumbers == Value) return;
    FShowNumbers = Value;
    FullPaint();
}

void TExWatch::SetStyle(TWatchStyle Value)
{
    if (FStyle == Value) return;
    FStyle = Value;
    FAppearance.Reset();
    ApplyWatchFace(*this, Value);
}

void TExWatch::SetComponentStyle(TNUVStyle AStyle) { ApplyWatchColorPreset(FAppearance, AStyle); }

void TExWatch::SetHour(int Value)
{
    // The range is checked before anything changes.
    if (Value < 0 || Value > 23) InvalidTime();
    const HourMinute t = Decode(DisplayedTime());
    // An hour already shown is a no-op, so it also fires no OnChange.
    if (t.Hour == Value) return;
    if (!FAnimation || FDirectChange) {
        StoreTime(WithHourMinute(Value, t.Minute));
        // OnChange fires only on reaching the target set by a click, a key or ChangeHourDirect, so
        // the intermediate animation steps stay silent.
        if (Value == FCurrentHourTo) FireChange();
        return;
    }
    // One timer serves both hands. Starting an hour animation replaces a pending minute animation.
    FCurrentHourTo = Value;
    FAnimateHour = true;
    FAnimationTimer.SetEnabled(true);
}

void TExWatch::SetMinute(int Value)
{
    if (Value < 0 || Value >= 60) InvalidTime();
    const HourMinute t = Decode(DisplayedTime());
    if (t.Minute == Value) return;
    if (FAnimation && !FDirectChange) {
        FCurrentMinuteTo = Value;
        FAnimateHour = false;
        // FMinuteFrom keeps the minute at the start so the last step can tell whether the hand
        // passed the full hour.
        FMinuteFrom = t.Minute;
        FAnimationTimer.SetEnabled(true);
        return;
    }
    if (!FAnimation) FMinuteFrom = t.Minute;
    int hour = t.Hour;
    // Reaching 0 from the second half moves the hour on. For example, 10:45 becomes 11:00, and
    // 23:50 becomes 0:00 on the same date. FMinuteFrom is reset so a later 0 does not advance the
    // hour again.
    if (Value == 0 && FMinuteFrom > 30) {
        hour = (hour + 1) % 24;
        FMinuteFrom = 0;
    }
    StoreTime(WithHourMinute(hour, Value));
    if (Value == FCurrentMinuteTo) FireChange();
}

void TExWatch::ChangeHourDirect(int Hour)
{
    // The target equals the value, so SetHour fires OnChange. FDirectChange skips the animation,
    // which would otherwise step through every hour in between, for example from 23 down to 0.
    FCurrentHourTo = Hour;
    FDirectChange = true;
    try {
        SetHour(Hour);
    } catch (...) {
        FDirectChange = false;
        throw;
    }
    FDirectChange = false;
}

void TExWatch::AnimationStep()
{
    // Switching Animation off mid-way stops the hand where it stands.
    if (!FAnimation) {
        FAnimationTimer.SetEnabled(false);
        return;
    }
    const HourMinute t = Decode(DisplayedTime());
    // With this flag set, SetHour and SetMinute store each step directly instead of re-arming the
    // animation.
    FDirectChange = true;
    try {
        if (FAnimateHour) {
            if (t.Hour == FCurrentHourTo) {
                FAnimationTimer.SetEnabled(false);
            } else {
                // The step is at least 1, and the min/max below keep it from passing the target.
                // For example, hour 3 aiming at 4 moves by exactly 1.
                const int step = std::max(1, RoundEven(std::abs(FCurrentHourTo - t.Hour) / double(FAnimationFactor)));
                SetHour(t.Hour < FCurrentHourTo ? std::min(t.Hour + step, FCurrentHourTo)
                                                : std::max(t.Hour - step, FCurrentHourTo));
            }
        } else if (t.Minute == FCurrentMinuteTo) {
            FAnimationTimer.SetEnabled(false);
        } else {
            // Towards a full hour from the second half the hand goes on
            // forwards (and the hour follows); otherwise the shorter way
            // the target lies.
            const bool overTheHour = FCurrentMinuteTo == 0 && t.Minute > 30;
            const int remaining = overTheHour ? 60 - t.Minute : std::abs(FCurrentMinuteTo - t.Minute);
            const int step = std::max(1, RoundEven(remaining / double(FAnimationFactor)));
            int m;
            if (overTheHour) {
                m = t.Minute + step;
                // When the forward step reaches 60 the minute becomes 0, and SetMinute then
                // advances the hour.
                if (m >= 60) m = 0;
            } else if (t.Minute >= FCurrentMinuteTo) {
                m = std::max(t.Minute - step, FCurrentMinuteTo);
            } else {
                m = std::min(t.Minute + step, FCurrentMinuteTo);
            }
            SetMinute(m);
        }
    } catch (...) {
        // The flags are cleared and the timer stopped so a failing step does not repeat on every
        // tick.
        FDirectChange = false;
        FAnimationTimer.SetEnabled(false);
        throw;
    }
    FDirectChange = false;
}

void TExWatch::AutoModeSwitch()
{
    // The live clock ticks only in auto mode. Entering it sets FTime and the AM flag from Now()
    // directly, bypassing StoreTime and OnChange.
    FClockTimer.SetEnabled(FSettings.Auto());
    if (FSettings.Auto()) {
        FTime = Now();
        FAM = Decode(FTime).Hour < 12;
    }
    FullPaint();
}

// --- the user ----------------------------------------------------------------------------

void TExWatch::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FSettings.Auto()) return;
    const TPoint p{X, Y};
    // Any click outside the dial's ellipse sets the minute. The target is recorded so OnChange
    // fires when the hand arrives.
    if (!TRegion::Ellipse(DialRect()).Contains(p)) {
        const int m = MinuteAt(X, Y);
        FCurrentMinuteTo = m;
        SetMinute(m);
        return;
    }
    // Without ShowAMPM the box is (-1, -1, -1, -1), so no point falls in it.
    if (PtInRect(AMPMRect(), p)) {
        const int hour = Decode(DisplayedTime()).Hour;
        if (FAnimation && FShowAMPM && FAppearance.AMPMColor() != clNone) StartAMPMSlide(hour < 12);
        // The hour flips by 12, for example 9 to 21 and 15 to 3. The slide runs only when
        // animating with a filled, visible box.
        ChangeHourDirect(hour < 12 ? hour + 12 : hour - 12);
        return;
    }
    const int h = HourAt(X, Y);
    FCurrentHourTo = h;
    SetHour(h);
}

void TExWatch::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    SetCursor(PtInRect(AMPMRect(), {X, Y}) ? crHandPoint : crDefault);
}

void TExWatch::HandleKey(int Key)
{
    if (FSettings.Auto()) return;
    const HourMinute t = Decode(DisplayedTime());
    // Every key aims at the value it sets, so its change is reported once
    // the hand is there.
    auto hour = [this](int h) {
        FCurrentHourTo = h;
        SetHour(h);
    };
    auto minute = [this](int m) {
        FCurrentMinuteTo = m;
        SetMinute(m);
    };
    switch (Key) {
    case 'A':
        // 'A' acts only in the afternoon, for example 14 becomes 2.
        if (t.Hour > 11) hour(t.Hour - 12);
        break;
    case 'P':
        if (t.Hour < 12) hour(t.Hour + 12);
        break;
    case VK_PRIOR:
        // Wrapping 23 to 0 is done directly, as an animation would sweep back through all the
        // hours.
        if (t.Hour == 23)
            ChangeHourDirect(0);
        else
            hour(t.Hour + 1);
        break;
    case VK_NEXT:
        if (t.Hour == 0)
            ChangeHourDirect(23);
        else
            hour(t.Hour - 1);
        break;
    case VK_HOME:
        ChangeHourDirect(12);
        break;
    case VK_END:
        // From the second half this advances the hour: 10:40 ends at 11:00, while 10:20 ends at
        // 10:00.
        minute(0);
        break;
    case VK_LEFT:
        // At minute 0 the time goes straight to the previous hour's :59 with no animation, for
        // example 0:00 becomes 23:59 on the same date. OnChange fires at once.
        if (t.Minute == 0) {
            FCurrentHourTo = t.Hour == 0 ? 23 : t.Hour - 1;
            FCurrentMinuteTo = 59;
            StoreTime(WithHourMinute(FCurrentHourTo, 59));
            FireChange();
        } else {
            minute(t.Minute - 1);
        }
        break;
    case VK_RIGHT:
        // From 59 the wrap to 0 advances the hour, so 10:59 becomes 11:00.
        minute(t.Minute == 59 ? 0 : t.Minute + 1);
        break;
    default:
        break;
    }
}

// --- the AM/PM box's slide ---------------------------------------------------------------

void TExWatch::StartAMPMSlide(bool ToPM)
{
    TRect box = AMPMRect();
    InflateRect(box, -1, -1);
    const int w = box.Right - box.Left, h = box.Bottom - box.Top;
    if (w <= 0 || h <= 0) return;
    // The strip is two boxes tall, with "AM" centred in the top half and "PM" in the bottom half.
    // The box is inset by one pixel to leave its border.
    FSlideStrip.SetSize(w, 2 * h);
    TCanvas& c = FSlideStrip.Canvas();
    c.Brush().SetColor(FAppearance.AMPMColor());
    c.FillRect(Rect(0, 0, w, 2 * h));
    c.Font().Assign(FAppearance.AMPMFont());
    c.SetBkMode(bkTransparent);
    const TSize am = c.TextExtent("AM"), pm = c.TextExtent("PM");
    c.TextOut((w - am.cx) / 2, (h - am.cy) / 2, "AM");
    c.TextOut((w - pm.cx) / 2, h + (h - pm.cy) / 2, "PM");
    FSlideToPM = ToPM;
    // Step 0 marks a running slide, so AMPMSliding turns true.
    FSlideStep = 0;
    FAMPMTimer.SetEnabled(true);
}

void TExWatch::AMPMSlideStep()
{
    if (FSlideStep < 0) {
        FAMPMTimer.SetEnabled(false);
        return;
    }
    ++FSlideStep;
    // The slide ends after h ticks of the 10 ms timer. For example, a 16-pixel box gives 15
    // redraws.
    if (FSlideStep >= FSlideStrip.Height() / 2) {
        FSlideStep = -1;
        FAMPMTimer.SetEnabled(false);
        // The full repaint shows the box with the AM flag already changed by ChangeHourDirect.
        FullPaint();
        return;
    }
    Invalidate();
}
