#pragma once
// The window of a header filter drop-down list: a pop-up under the header
// cell that becomes the active window while the list shows. It paints the
// list's items (with their check marks for the check list), hands the mouse
// and the keys to the list, and closes without filtering on Escape and when
// another window becomes the active one (a press outside it).

#include "platform/Controls.h"

class TExStringGrid;
class TDropList;

class TFilterDropView : public TCustomControl {
public:
    // ACheck: AList is the grid's check list.
    TFilterDropView(TExStringGrid& AGrid, TDropList& AList, bool ACheck);
    ~TFilterDropView() override;
    const char* ClassName() const override { return "TFilterDropView"; }
    TDropList& List() const { return FList; }
    // Shows the window at the list's place (the grid's client pixels) while
    // the list is visible, else hides it.
    void Follow();

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool KeyDownMsg(int Key, TShiftState Shift) override;

private:
    TExStringGrid& FGrid;
    TDropList& FList;
    bool FCheck;
};
