#pragma once
// The time picker: a drop-down edit for a time of day. The edit shows the
// time as HH:MM:SS (or HH:MM) with the locale's time separator under an
// edit mask; Up and Down step the field under the caret. The pop-up holds
// an analogue clock on a 170 x 170 panel and, optionally, a time-spin
// control below it. Time, the edit text, the clock and the spin control
// follow one another.

#include "widgets/dropdown/ExDropDown.h"
#include "widgets/dropdown/ExWatch.h"

#include "platform/services/DateUtils.h"

#include <memory>
#include <string>

class TDateTimePicker;
class TPanel;

class TExTimePickerDropDown : public TExCustomDropDown {
public:
    explicit TExTimePickerDropDown(TWinControl* parent);
    ~TExTimePickerDropDown() override;
    const char* ClassName() const override { return "TExTimePickerDropDown"; }

    // The value (a fraction of a day). Setting it writes the text; while
    // the pop-up is open the clock and the spin control follow. No event.
    TDateTime Time() const { return FTime; }
    void SetTime(TDateTime Value);
    // Seconds are part of the mask, the text and the spin control.
    bool ShowSeconds() const { return FShowSeconds; }
    void SetShowSeconds(bool Value);
    // A time-spin control under the clock in the pop-up.
    bool ShowTimePicker() const { return FShowTimePicker; }
    void SetShowTimePicker(bool Value) { FShowTimePicker = Value; }
    // Copied into the clock at each opening.
    bool ShowWatchAMPM() const { return FShowWatchAMPM; }
    void SetShowWatchAMPM(bool Value) { FShowWatchAMPM = Value; }
    bool ShowWatchNumbers() const { return FShowWatchNumbers; }
    void SetShowWatchNumbers(bool Value) { FShowWatchNumbers = Value; }
    bool Animation() const { return FAnimation; }
    void SetAnimation(bool Value) { FAnimation = Value; }
    int AnimationFactor() const { return FAnimationFactor; }
    void SetAnimationFactor(int Value) { FAnimationFactor = Value; }
    TWatchAppearance& WatchAppearance() { return *FWatchAppearance; }
    void SetWatchAppearance(const TWatchAppearance& Value) { FWatchAppearance->Assign(&Value); }
    TWatchSettings& WatchSettings() { return *FWatchSettings; }
    void SetWatchSettings(const TWatchSettings& Value) { FWatchSettings->Assign(&Value); }

    // The pop-up's clock and panel (there from construction on) and the
    // spin control (made at the first opening with ShowTimePicker).
    TExWatch* Watch() const { return FWatch; }
    TPanel* Panel() const { return FPanel; }
    TDateTimePicker* TimeSpin() const { return FTimeSpin; }

    // The edit mask for the locale's separator now: "!90:00:00;1; " or
    // "!90:00;1; " with ":" the separator.
    std::string TimeMask() const;
    // The text form of a time: HH:MM:SS or HH:MM.
    std::string TimeText(TDateTime Value) const;

    // Fired by Up and Down in the edit and by the clock while the spin
    // control shows.
    TNotifyEvent OnTimeChange;

    // The drop-down base's operations.
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void AdaptDropDownSize() override;
    void FocusDropDownControl() override;
    void DoHideDropDown(bool Cancelled) override;
    void AfterDropUp() override;
    void FormKeyDown(int& Key, TShiftState Shift) override;
    void FormKeyUp(int& Key, TShiftState Shift) override;
    void ControlKeyDown(int& Key, TShiftState Shift) override;
    void ControlKeyUp(int& Key, TShiftState Shift) override;
    void SetComponentStyle(TNUVStyle AStyle) override;
    void KeyDown(int& Key, TShiftState Shift) override;

protected:
    void Change() override;
    bool DoKeyDown(int& Key, TShiftState Shift) override;

private:
    // Up lowers and Down raises the field under the caret.
    void StepField(int Key, TShiftState Shift);
    void ChangeField(int Field, int Value);
    // Writes the text form without parsing it back.
    void WriteText(const std::string& Text);
    void ParseText();
    void WatchChanged();
    void SpinChanged();
    // Keys of the pop-up that stay there (Page Up, Page Down, Up, Down
    // without Alt).
    static bool KeptInPopup(int Key, TShiftState Shift);

    std::unique_ptr<TWatchAppearance> FWatchAppearance;
    std::unique_ptr<TWatchSettings> FWatchSettings;
    TDateTime FTime = 0;
    bool FShowSeconds = true;
    bool FShowTimePicker = false;
    bool FShowWatchAMPM = true;
    bool FShowWatchNumbers = true;
    bool FAnimation = true;
    int FAnimationFactor = 10;
    TPanel* FPanel = nullptr;
    TExWatch* FWatch = nullptr;
    TDateTimePicker* FTimeSpin = nullptr;
    bool FInternalChange = false;
    // The time when the pop-up opened, which a cancelled closing keeps.
    TDateTime FTimeAtDropDown = 0;
    bool FLastCloseCancelled = false;
    bool FStepped = false;
};
