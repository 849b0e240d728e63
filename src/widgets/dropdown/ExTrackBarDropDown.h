#pragma once
// The track bar picker: a drop-down edit of an integer whose pop-up holds
// a track bar. The edit shows the position; with the editor disabled the
// Up and Down keys step it by Frequency and a drag on the edit moves it by
// one for every PageSize pixels of a single mouse move.

#include "widgets/dropdown/ExDropDown.h"

class TTrackBar;

class TExTrackBarDropDown : public TExCustomDropDown {
public:
    explicit TExTrackBarDropDown(TWinControl* parent);
    ~TExTrackBarDropDown() override;
    const char* ClassName() const override { return "TExTrackBarDropDown"; }

    // Each is passed to the track bar, which keeps Min <= Position <= Max
    // (a Min above Max or a Max below Min is ignored).
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    // Also the divisor of a drag on the edit (a drag does nothing while it
    // is 0 or less).
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    // The tick frequency, also the step of the Up and Down keys.
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value);
    TTrackBar* TrackBar() const { return FTrackBar; }

    TNotifyEvent OnTrackChange;

    // The drop-down base's operations.
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void ControlKeyDown(int& Key, TShiftState Shift) override;

protected:
    // The edit's change, then Position from the value when it is a decimal
    // integer (anything else leaves Position).
    void Change() override;
    bool DoKeyDown(int& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void TrackChanged();

    TTrackBar* FTrackBar = nullptr;
    int FMin = 0;
    int FFrequency = 1;
    int FPageSize = 2;
    int FMax = 10;
    int FPosition = 0;
    // The key comes from the open track bar, which moved itself.
    bool FTrackBarKey = false;
    bool FMouseDraging = false;
    int FMouseX = 0;
};
