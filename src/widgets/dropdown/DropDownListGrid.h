#pragma once
// What the list grids of the two table pickers share (the multi-column
// picker's, a plain string grid, and the grid drop-down's, a whole
// TExStringGrid): the owning drop-down, the column definitions, the header
// and line settings, the choice of a row by key or click (OnSelect) and the
// wheel steps, which move the row without choosing it.

#include "platform/ControlMessages.h"
#include "platform/Grids.h"
#include "platform/ImgList.h"
#include "platform/KeyCodes.h"
#include "widgets/dropdown/DropDownForm.h"
#include "widgets/dropdown/ExLookupDropDown.h"

#include <functional>
#include <memory>

template <class TGridBase, class TDropDown>
class TDropDownListGrid : public TGridBase {
public:
    explicit TDropDownListGrid(TComponent* AOwner)
        : TGridBase(AOwner), FColumns(std::make_unique<TDropDownColumns>(nullptr))
    {
    }

    // The drop-down the grid belongs to (may be null).
    TDropDown* ExDropDown() const { return FExDropDown; }
    void SetExDropDown(TDropDown* Value) { FExDropDown = Value; }
    TDropDownColumns& Columns() { return *FColumns; }
    void SetColumns(const TDropDownColumns& Value) { FColumns->Assign(&Value); }
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
    TColor HeaderColorTo() const { return FHeaderColorTo; }
    void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { FLineColor = Value; }
    TColor FixedLineColor() const { return FFixedLineColor; }
    void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
    // Not owned; a list destroyed elsewhere is let go.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value)
    {
        if (FImages == Value) return;
        if (FImages) {
            this->RemoveFreeNotification(FImages);
            FImages->RemoveFreeNotification(this);
        }
        FImages = Value;
        if (Value) this->FreeNotification(Value);
    }
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value) { FHeaderHeight = Value; }
    TFont& HeaderFont() { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value) { FHeaderFont.Assign(Value); }
    // The width of the lines between list cells; the grid's own line width
    // stays 0.
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value)
    {
        FGridLineWidth = Value;
        TGridBase::SetGridLineWidth(0);
        this->Invalidate();
    }
    // Whether the current row was chosen by a key or a click (not a wheel
    // step).
    bool ConfirmSelection() const { return FConfirmSelection; }
    void SetConfirmSelection(bool Value) { FConfirmSelection = Value; }
    bool MouseWheelSelection() const { return FMouseWheelSelection; }

    // The picker's column widths, line and header settings, images and row
    // heights.
    void TakeListLooks(TExLookupDropDown& Picker)
    {
        const TDropDownColumns& columns = Picker.Columns();
        for (int c = 0; c < columns.Count() && c < this->ColCount(); ++c)
            this->SetColWidths(c, columns.Items(c)->Width());
        FLineColor = Picker.LineColor();
        FFixedLineColor = Picker.FixedLineColor();
        FHeaderColor = Picker.HeaderColor();
        FHeaderColorTo = Picker.HeaderColorTo();
        FHeaderHeight = Picker.HeaderHeight();
        FHeaderFont.Assign(Picker.HeaderFont());
        SetImages(Picker.Images());
        this->SetDefaultRowHeight(Picker.DropDownRowHeight());
        if (this->RowCount() > 0) this->SetRowHeights(0, Picker.HeaderHeight());
    }

    // The drop-down goes first: the grid calls it no more.
    void Detach()
    {
        FExDropDown = nullptr;
        this->OnSelectCell = nullptr;
        OnSelect = nullptr;
        this->OnKeyDown = nullptr;
        this->OnKeyUp = nullptr;
        this->OnKeyPress = nullptr;
    }

    std::function<void(TObject* Sender)> OnSelect;
    // Stored only.
    TGetCellPropEvent OnGetCellProp;
    TGetCellTextEvent OnGetCellText;

    virtual void DoSelect()
    {
        if (OnSelect) OnSelect(this);
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TGridBase::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent && AComponent == FImages) FImages = nullptr;
    }
    // A key typed in the list chooses its row; Alt+Up and Alt+Down go to
    // the drop-down, which opens and closes its pop-up on them (true).
    bool ListKeyDown(int Key, TShiftState Shift)
    {
        FConfirmSelection = true;
        if (!Shift.Contains(ssAlt) || (Key != VK_UP && Key != VK_DOWN)) return false;
        if (FExDropDown) SendKeyDownTo(*FExDropDown, Key, Shift);
        return true;
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        FConfirmSelection = true;
        FOldRow = this->LayoutMouseCoord(X, Y).Y;
        TGridBase::MouseDown(Button, Shift, X, Y);
    }
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override { return WheelStep(true, Shift, MousePos); }
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override { return WheelStep(false, Shift, MousePos); }

    TDropDown* FExDropDown = nullptr;
    std::unique_ptr<TDropDownColumns> FColumns;
    TColor FHeaderColor = clWhite;
    TColor FHeaderColorTo = clGray;
    TColor FLineColor = clGray;
    TCustomImageList* FImages = nullptr;
    int FHeaderHeight = 25;
    TFont FHeaderFont;
    TColor FFixedLineColor = clGray;
    int FGridLineWidth = 1;
    int FOldRow = -1;

private:
    // A wheel step of the grid, marked as one.
    bool WheelStep(bool Down, TShiftState Shift, TPoint MousePos)
    {
        FMouseWheelSelection = true;
        FConfirmSelection = false;
        bool r = false;
        try {
            r = Down ? TGridBase::DoMouseWheelDown(Shift, MousePos) : TGridBase::DoMouseWheelUp(Shift, MousePos);
        } catch (...) {
            FMouseWheelSelection = false;
            throw;
        }
        FMouseWheelSelection = false;
        return r;
    }

    bool FMouseWheelSelection = false;
    bool FConfirmSelection = false;
};

// The list grid of a table picker's pop-up: made once (the pop-up's window
// owns it from then on, and the picker's focus goes to it when the pop-up
// opens), and at every call given to the picker and placed at the top left.
template <class TGrid, class TDropDown>
void PlaceListGrid(TDropDown& DropDown, TGrid*& Grid)
{
    TDropDownForm* f = DropDown.DropDownForm();
    if (!f) return;
    if (!Grid) {
        Grid = new TGrid(static_cast<TComponent*>(nullptr));
        Grid->SetParent(f);
        Grid->View()->SetFramed(false);
        DropDown.SetFocusControl(Grid->View());
    }
    // The list grid's height as made (the pop-up sizes it at every opening).
    constexpr int GridHeight = 180;
    Grid->SetExDropDown(&DropDown);
    Grid->SetBounds(0, 0, Grid->View()->Width(), GridHeight);
    Grid->SetColor(DropDown.DropDownColor());
}
