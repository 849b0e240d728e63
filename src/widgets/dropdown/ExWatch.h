#pragma once
// TExWatch: an owner-drawn analogue clock. A click inside the dial sets the
// hour, a click in the ring outside it the minute, a click on the AM/PM box
// switches between morning and afternoon; hand moves can be animated. In
// auto mode it runs as a live clock. Its look is a TWatchAppearance, set
// freely or by one of twelve faces (Style) and the colour presets of the
// component styles. The time picker shows it in its pop-up and hands it
// the keys pressed there (HandleKey).

#include "widgets/GridThemes.h"
#include "widgets/dropdown/DropDownAppearance.h"

#include "platform/Controls.h"
#include "platform/services/DateUtils.h"
#include "platform/Graphics.h"
#include "platform/Timer.h"

#include <cstdint>
#include <functional>
#include <string>

enum TWatchShape : std::uint8_t { wsCircle, wsRect, wsRoundRect };
enum TWatchGradient : std::uint8_t { wgRadial, wgVertical, wgDiagonalForward, wgDiagonalBackward };
enum TPointerStyle : std::uint8_t { psLine, psShortLine, psPointer, psLineArrow };
enum TTickMarks : std::uint8_t { tmAll, tmHours, tmQuartHours, tmNone };
enum THourMarkStyle : std::uint8_t { hmsLine, hmsQuartDblLine };
enum TAMPMFrame : std::uint8_t { apRect, apRoundRect };
enum TWatchStyle : std::uint8_t {
    wsClassic, wsTower, wsFluorescent, wsEmerald, wsBlueStar, wsFuchsia, wsBlack, wsBlackWhite, wsGray, wsSuperNova,
    wsSports, wsSmooth
};

// The clock's look. Every setter that changes a value fires OnChange; the
// fonts and the picture are copied by their setters, which always notify
// (so does any change made to a font in place). Byte values are kept in
// 0..255.
class TWatchAppearance : public TPersistent {
public:
    TWatchAppearance();
    TWatchAppearance(const TWatchAppearance&) = delete;
    TWatchAppearance& operator=(const TWatchAppearance&) = delete;
    std::string ClassName() const override { return "TWatchAppearance"; }
    // From a TWatchAppearance: every value, the fonts and the picture by
    // content; notifies once. Anything else as the base does.
    void Assign(const TPersistent* Source) override;
    // Every value back to its default (fonts "Tahoma" 8 and 10 pt, no
    // picture); notifies once.
    void Reset();

    // Dial side in pixels; 0: from the control's size.
    int Size() const { return FSize; }
    void SetSize(int Value) { Set(FSize, Value); }
    TWatchShape Shape() const { return FShape; }
    void SetShape(TWatchShape Value) { Set(FShape, Value); }
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor Value) { Set(FBackgroundColor, Value); }
    TColor BackgroundColorTo() const { return FBackgroundColorTo; }
    void SetBackgroundColorTo(TColor Value) { Set(FBackgroundColorTo, Value); }
    TWatchGradient BackgroundGradient() const { return FBackgroundGradient; }
    void SetBackgroundGradient(TWatchGradient Value) { Set(FBackgroundGradient, Value); }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { Set(FBorderColor, Value); }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value) { Set(FBorderWidth, Value); }
    // Drawn at the client area's top-left at its own size, its bottom-left
    // pixel's colour left out.
    const TBitmap& Picture() const { return FPicture; }
    void SetPicture(const TBitmap& Value);
    TFont& HourFont() { return FHourFont; }
    const TFont& HourFont() const { return FHourFont; }
    void SetHourFont(const TFont& Value) { FHourFont.Assign(Value); }
    // Colour of the hour and quarter marks.
    TColor HourColor() const { return FHourColor; }
    void SetHourColor(TColor Value) { Set(FHourColor, Value); }
    // Colour of the minute marks.
    TColor MinuteColor() const { return FMinuteColor; }
    void SetMinuteColor(TColor Value) { Set(FMinuteColor, Value); }
    // Mark lengths: 0 is automatic.
    int HourMarkLength() const { return FHourMarkLength; }
    void SetHourMarkLength(int Value) { SetByte(FHourMarkLength, Value); }
    int HourMarkWidth() const { return FHourMarkWidth; }
    void SetHourMarkWidth(int Value) { SetByte(FHourMarkWidth, Value); }
    int MinuteMarkLength() const { return FMinuteMarkLength; }
    void SetMinuteMarkLength(int Value) { SetByte(FMinuteMarkLength, Value); }
    int MinuteMarkWidth() const { return FMinuteMarkWidth; }
    void SetMinuteMarkWidth(int Value) { SetByte(FMinuteMarkWidth, Value); }
    THourMarkStyle HourMarkStyle() const { return FHourMarkStyle; }
    void SetHourMarkStyle(THourMarkStyle Value) { Set(FHourMarkStyle, Value); }
    TTickMarks TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMarks Value) { Set(FTickMarks, Value); }
    TPointerStyle PointerStyle() const { return FPointerStyle; }
    void SetPointerStyle(TPointerStyle Value) { Set(FPointerStyle, Value); }
    TColor HourPointer() const { return FHourPointer; }
    void SetHourPointer(TColor Value) { Set(FHourPointer, Value); }
    TColor HourPointerShadow() const { return FHourPointerShadow; }
    void SetHourPointerShadow(TColor Value) { Set(FHourPointerShadow, Value); }
    int HourPointerSize() const { return FHourPointerSize; }
    void SetHourPointerSize(int Value) { SetByte(FHourPointerSize, Value); }
    TColor MinutePointer() const { return FMinutePointer; }
    void SetMinutePointer(TColor Value) { Set(FMinutePointer, Value); }
    TColor MinutePointerShadow() const { return FMinutePointerShadow; }
    void SetMinutePointerShadow(TColor Value) { Set(FMinutePointerShadow, Value); }
    int MinutePointerSize() const { return FMinutePointerSize; }
    void SetMinutePointerSize(int Value) { SetByte(FMinutePointerSize, Value); }
    TColor SecondPointer() const { return FSecondPointer; }
    void SetSecondPointer(TColor Value) { Set(FSecondPointer, Value); }
    int SecondPointerSize() const { return FSecondPointerSize; }
    void SetSecondPointerSize(int Value) { SetByte(FSecondPointerSize, Value); }
    // 0: no centre point.
    int CenterPointSize() const { return FCenterPointSize; }
    void SetCenterPointSize(int Value) { SetByte(FCenterPointSize, Value); }
    TColor CenterPointColor() const { return FCenterPointColor; }
    void SetCenterPointColor(TColor Value) { Set(FCenterPointColor, Value); }
    TColor CenterPointBorderColor() const { return FCenterPointBorderColor; }
    void SetCenterPointBorderColor(TColor Value) { Set(FCenterPointBorderColor, Value); }
    TColor CenterPointOuterBorderColor() const { return FCenterPointOuterBorderColor; }
    void SetCenterPointOuterBorderColor(TColor Value) { Set(FCenterPointOuterBorderColor, Value); }
    TFont& AMPMFont() { return FAMPMFont; }
    const TFont& AMPMFont() const { return FAMPMFont; }
    void SetAMPMFont(const TFont& Value) { FAMPMFont.Assign(Value); }
    // Fill of the AM/PM box.
    TColor AMPMColor() const { return FAMPMColor; }
    void SetAMPMColor(TColor Value) { Set(FAMPMColor, Value); }
    TColor AMPMBorderColor() const { return FAMPMBorderColor; }
    void SetAMPMBorderColor(TColor Value) { Set(FAMPMBorderColor, Value); }
    TAMPMFrame AMPMFrame() const { return FAMPMFrame; }
    void SetAMPMFrame(TAMPMFrame Value) { Set(FAMPMFrame, Value); }

    TAppearanceNotifyEvent OnChange;

private:
    template <class T> void Set(T& Field, T Value)
    {
        if (Field == Value) return;
        Field = Value;
        Changed();
    }
    void SetByte(int& Field, int Value);
    void Changed();
    void CopyValues(const TWatchAppearance& S);

    int FSize = 0;
    TWatchShape FShape = wsCircle;
    TColor FBackgroundColor = 0xFFFFFF;
    TColor FBackgroundColorTo = clNone;
    TWatchGradient FBackgroundGradient = wgVertical;
    TColor FBorderColor = 0x000000;
    int FBorderWidth = 4;
    TBitmap FPicture;
    TFont FHourFont;
    TColor FHourColor = 0x000000;
    TColor FMinuteColor = 0x808080;
    int FHourMarkLength = 0;
    int FHourMarkWidth = 1;
    int FMinuteMarkLength = 0;
    int FMinuteMarkWidth = 1;
    THourMarkStyle FHourMarkStyle = hmsLine;
    TTickMarks FTickMarks = tmAll;
    TPointerStyle FPointerStyle = psLine;
    TColor FHourPointer = 0x000000;
    TColor FHourPointerShadow = clBtnShadow;
    int FHourPointerSize = 4;
    TColor FMinutePointer = 0x000000;
    TColor FMinutePointerShadow = clBtnShadow;
    int FMinutePointerSize = 3;
    TColor FSecondPointer = 0x0000FF;
    int FSecondPointerSize = 1;
    int FCenterPointSize = 4;
    TColor FCenterPointColor = 0x000000;
    TColor FCenterPointBorderColor = clNone;
    TColor FCenterPointOuterBorderColor = clNone;
    TFont FAMPMFont;
    TColor FAMPMColor = 0xFFFFFF;
    TColor FAMPMBorderColor = 0x000000;
    TAMPMFrame FAMPMFrame = apRect;
    bool FInAssign = false;
};

// Auto mode: the clock shows the current local time plus TimeOffset
// minutes, with a second hand when Second is on.
class TWatchSettings : public TPersistent {
public:
    std::string ClassName() const override { return "TWatchSettings"; }
    // From a TWatchSettings: Second and TimeOffset without notification,
    // Auto through its setter.
    void Assign(const TPersistent* Source) override;
    bool Auto() const { return FAuto; }
    void SetAuto(bool Value);
    int TimeOffset() const { return FTimeOffset; }
    void SetTimeOffset(int Value);
    bool Second() const { return FSecond; }
    void SetSecond(bool Value);

    TAppearanceNotifyEvent OnChange;

private:
    void Changed();
    bool FAuto = false;
    int FTimeOffset = 0;
    bool FSecond = true;
};

class TExWatch : public TCustomControl {
public:
    // 180 x 180, face wsClassic with the appearance's defaults.
    explicit TExWatch(TWinControl* parent);
    ~TExWatch() override;
    const char* ClassName() const override { return "TExWatch"; }

    TWatchAppearance& Appearance() { return FAppearance; }
    void SetAppearance(const TWatchAppearance& Value) { FAppearance.Assign(&Value); }
    TWatchSettings& Settings() { return FSettings; }
    void SetSettings(const TWatchSettings& Value) { FSettings.Assign(&Value); }
    // The time of day shown outside auto mode. Setting it never fires
    // OnChange; a changed time stops a hand on its way.
    TDateTime Time() const { return FTime; }
    void SetTime(TDateTime Value);
    // In auto mode the current local time plus the offset, else Time.
    TDateTime DisplayedTime() const;
    TWatchStyle Style() const { return FStyle; }
    // A different face resets the appearance and applies the face.
    void SetStyle(TWatchStyle Value);
    bool ShowAMPM() const { return FShowAMPM; }
    void SetShowAMPM(bool Value);
    bool ShowNumbers() const { return FShowNumbers; }
    void SetShowNumbers(bool Value);
    bool Animation() const { return FAnimation; }
    void SetAnimation(bool Value) { FAnimation = Value; }
    // Steps of an animation are about 1/AnimationFactor of the remaining
    // way; values below 1 count as 1.
    int AnimationFactor() const { return FAnimationFactor; }
    void SetAnimationFactor(int Value) { FAnimationFactor = Value < 1 ? 1 : Value; }
    // Whether the displayed time is before noon.
    bool AM() const { return FAM; }

    // Hour 0..23 and minute 0..59 of the displayed time, animated when
    // Animation is on; anything else raises EConvertError "Invalid time"
    // and changes nothing.
    void SetHour(int Value);
    void SetMinute(int Value);
    // The keys of the time picker's pop-up: A and P (morning, afternoon),
    // Page Up and Down (hour), Home (12 o'clock), End (full hour), Left and
    // Right (minute). Nothing in auto mode.
    void HandleKey(int Key);
    // The colour preset of a component style.
    void SetComponentStyle(TNUVStyle AStyle);

    // Geometry in client pixels.
    TRect DialRect() const;
    TPoint Center() const;
    int Radius() const;
    // The AM/PM box; (-1, -1, -1, -1) without ShowAMPM.
    TRect AMPMRect() const;
    // The minute (0..59) and hour (0..23, after the AM flag) a click at a
    // point gives.
    int MinuteAt(int X, int Y) const;
    int HourAt(int X, int Y) const;

    // The live clock's ticks (100 ms), the hands' animation steps (1 ms)
    // and the AM/PM box's slide (10 ms).
    TTimer& ClockTimer() { return FClockTimer; }
    TTimer& AnimationTimer() { return FAnimationTimer; }
    TTimer& AMPMTimer() { return FAMPMTimer; }
    bool AMPMSliding() const { return FSlideStep >= 0; }

    // Fired when a hand reaches the hour or minute a click, a key or an
    // animation aimed at.
    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void Resized() override { FullPaint(); }
    // With TabStop the focused clock keeps every key (arrows included)
    // from the form; it does not act on them itself.
    bool KeyDownMsg(int Key, TShiftState Shift) override
    {
        return TabStop() || TCustomControl::KeyDownMsg(Key, Shift);
    }
    void Hidden() override { FCacheValid = false; }

private:
    // Stores a changed time, sets the AM flag from its hour and redraws
    // the hands (the whole clock when the flag changed).
    void StoreTime(TDateTime Value);
    // The time with another hour and minute, seconds and the date kept.
    TDateTime WithHourMinute(int Hour, int Minute) const;
    void ChangeHourDirect(int Hour);
    void SetAM(bool Value);
    void FullPaint();
    void RefreshHands() { Invalidate(); }
    void AnimationStep();
    void AutoModeSwitch();
    void StartAMPMSlide(bool ToPM);
    void AMPMSlideStep();
    void FireChange();

    // Painting (ExWatchPaint.cpp).
    void BuildCache();
    void DrawBackground(TCanvas& C);
    void DrawTickMarks(TCanvas& C);
    void DrawNumbers(TCanvas& C);
    void DrawAMPMBox(TCanvas& C);
    void DrawAMPMSlide(TCanvas& C);
    void DrawHands(TCanvas& C);
    void DrawCenterPoint(TCanvas& C);
    TPoint PointAt(double Angle, double Distance) const;

    TWatchAppearance FAppearance;
    TWatchSettings FSettings;
    TDateTime FTime = 0;
    TWatchStyle FStyle = wsClassic;
    bool FShowAMPM = true;
    bool FShowNumbers = true;
    bool FAnimation = true;
    int FAnimationFactor = 10;
    bool FAM = true;
    int FCurrentHourTo = 0;
    int FCurrentMinuteTo = 0;
    int FMinuteFrom = 0;
    bool FAnimateHour = false;
    bool FDirectChange = false;
    TTimer FClockTimer;
    TTimer FAnimationTimer;
    TTimer FAMPMTimer;
    // The dial (background, marks, numbers, AM/PM box), redrawn only when
    // it changed; the hands are drawn over a copy of it.
    TBitmap FCache;
    bool FCacheValid = false;
    // The AM/PM slide: "AM" above "PM" in one strip, the step shown
    // (-1: none) and its direction.
    TBitmap FSlideStrip;
    int FSlideStep = -1;
    bool FSlideToPM = false;
};

// The faces and colour presets of the clock's look.
void ApplyWatchFace(TExWatch& Watch, TWatchStyle Style);
void ApplyWatchColorPreset(TWatchAppearance& Appearance, TNUVStyle Style);
