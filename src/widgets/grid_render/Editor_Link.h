#pragma once
// TEditLink: plugs a control of the program into the grid as the editor of
// edCustom cells, on the cell (esInplace) or in a borderless pop-up window
// of the link's own (esPopup). The link itself is a framework: a descendant
// makes its control (CreateEditor, DestroyEditor, GetEditControl), moves
// the value in and out (SetEditorValue, GetEditorValue) and hands the
// control's key-down to EditKeyDown and its exit to EditExit; the grid
// drives it through the virtual operations below.
//
// Keys that end an edit (EditKeyDown): Tab, Enter, Escape, PageUp,
// PageDown, End, the arrows and any key with Alt, unless a WantKey switch
// keeps it in the control; Home never ends an edit. Escape puts the value
// from before the edit back.
//
// A link whose control is none opens nothing. The grid forgets a link that
// is destroyed; a link forgets its grid with the grid's window.

#include "platform/services/ClassBase.h"
#include "platform/Controls.h"

#include <memory>
#include <string>

class TExStringGrid;

enum TEditStyle : std::uint8_t { esInplace, esPopup };

class TEditLink : public TComponent {
public:
    explicit TEditLink(TComponent* AOwner = nullptr);
    ~TEditLink() override;
    std::string ClassName() const override { return "TEditLink"; }

    // The key handling of a link edit; a descendant assigns it to its
    // control's key-down.
    virtual void EditKeyDown(TControl* Sender, int& Key, TShiftState Shift);
    virtual TControl* GetEditControl() { return nullptr; }
    // A descendant makes its control with AParent as parent.
    virtual void CreateEditor(TWinControl* AParent) { (void)AParent; }
    virtual void DestroyEditor() {}
    // Shows, enables and focuses the control (false: the grid takes the focus).
    virtual void SetFocus(bool Value);
    // Places the control inside R, less the grid's lines.
    virtual void SetRect(TRect R);
    virtual void SetVisible(bool Value);
    virtual void SetProperties() {}
    virtual void SetCellProps(TColor AColor, const TFont& AFont)
    {
        (void)AColor;
        (void)AFont;
    }
    virtual std::string GetEditorValue() { return {}; }
    virtual void SetEditorValue(const std::string& Value) { (void)Value; }

    // For the control's exit: stores the value and closes the edit (a
    // pop-up is hidden and its control destroyed).
    void EditExit(TControl* Sender);
    // The pop-up lost the activation.
    void FormExit(TControl* Sender);
    // The pop-up window for esPopup, else the grid's window.
    TWinControl* GetParent();
    // The text of the cell being edited; stores a value into it.
    std::string GetCellValue();
    void SetCellValue(const std::string& Value);
    void HideEditor();
    void RestoreWinProc();

    TExStringGrid* Grid() const { return FOwner; }
    // The cell being edited (real column, row).
    TPoint EditCell() const { return FEditCell; }
    // The pop-up window (nullptr before the first pop-up edit).
    TWinControl* PopupForm() const;

    TEditStyle EditStyle = esInplace;
    bool AutoPopupWidth = false;
    // Screen position of the pop-up; -1 places it on the cell.
    int PopupLeft = -1;
    int PopupTop = -1;
    // The pop-up's client size given to the control.
    int PopupWidth = 0;
    int PopupHeight = 0;
    bool WantKeyLeftRight = false;
    bool WantKeyUpDown = false;
    bool WantKeyHomeEnd = false;
    bool WantKeyPriorNext = false;
    bool WantKeyReturn = false;
    bool WantKeyEscape = false;
    bool WantReturns = false;
    bool WantTabs = false;

protected:
    friend struct TEditLinkAccess;
    // The grid going: the link forgets it and its pop-up.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TExStringGrid* FOwner = nullptr;
    TPoint FEditCell{-1, -1};
    bool FForcedExit = false;
    bool FSubClassed = false;
    bool FClosing = false;

private:
    class TPopup;
    std::unique_ptr<TPopup> FPopupForm;
    // Expires with the link (a posted step checks it).
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    // The grid takes the focus while the link's own exit is kept out.
    void FocusGrid();
};

// The grid's steps of a link edit (Edit_EditorControls.cpp calls them).
struct TEditLinkAccess {
    // Opens the link on cell (ACol displayed, ARow) with the cell
    // rectangle R, colour and font; false (nothing open) without a control.
    static bool Open(TExStringGrid& G, TEditLink& L, int ACol, int ARow, const TRect& R, TColor C, const TFont& F);
    // Takes the link's value into the cell being edited and hides its
    // control (not a pop-up).
    static void Close(TExStringGrid& G, TEditLink& L);
};
