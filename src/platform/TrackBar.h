#pragma once
// A track bar: a horizontal slider over Min..Max with
// tick marks every Frequency steps. Position always stays within Min..Max;
// every change of it (by the user or the program) fires OnChange. A Min
// above Max, or a Max below Min, is ignored. Keys move it: Right and Down
// up by one, Left and Up down by one, Page Down and Page Up by PageSize,
// Home and End to Min and Max (after OnKeyDown, which may swallow the key).

#include "platform/Controls.h"

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TWinControl* parent);
    ~TTrackBar() override;
    const char* ClassName() const override { return "TTrackBar"; }

    int Min() const;
    void SetMin(int Value);
    int Max() const;
    void SetMax(int Value);
    int Position() const;
    void SetPosition(int Value);
    int PageSize() const;
    void SetPageSize(int Value);
    int Frequency() const;
    void SetFrequency(int Value);

    TNotifyEvent OnChange;

protected:
    bool DoKeyDown(int& key, TShiftState shift) override;
};
