#pragma once
// The memo picker: a drop-down edit of a multi-line text (MemoText) whose
// pop-up holds a memo. The edit shows the whole text while the editor is
// enabled, else its first line, with "..." after it when more lines follow
// or cut to the edit's width.

#include "platform/services/Classes.h"
#include "widgets/dropdown/ExDropDown.h"

class TMemoBox;
class TPopupMenu;

class TExMemoDropDown : public TExCustomDropDown {
public:
    explicit TExMemoDropDown(TWinControl* parent);
    ~TExMemoDropDown() override;
    const char* ClassName() const override { return "TExMemoDropDown"; }

    // The text, one line an item; also put into the memo while it is open.
    const TStringList& MemoText() const { return FMemoText; }
    void SetMemoText(const TStringList& Value);
    TMemoBox* Memo() const { return FMemo; }
    // The memo's menu, taken at the next opening (it must outlive the picker
    // or be set back to null).
    TPopupMenu* MemoPopup() const { return FMemoPopup; }
    void SetMemoPopup(TPopupMenu* Value) { FMemoPopup = Value; }
    TScrollStyle MemoScrollBars() const { return FMemoScrollBars; }
    void SetMemoScrollBars(TScrollStyle Value) { FMemoScrollBars = Value; }
    bool MemoReadOnly() const { return FMemoReadOnly; }
    void SetMemoReadOnly(bool Value);
    // The pop-up opens when the edit gets the focus.
    bool AutoDrop() const { return FAutoDrop; }
    void SetAutoDrop(bool Value) { FAutoDrop = Value; }

    TNotifyEvent OnMemoChange;

    // The drop-down base's operations.
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void FocusDropDownControl() override;
    void DoHideDropDown(bool Cancelled) override;
    void AfterDropUp() override;
    // Keys typed in the memo stay there, except with Alt held and Escape
    // and F4; Ctrl+A selects the whole memo text.
    void ControlKeyDown(int& Key, TShiftState Shift) override;
    void ControlKeyUp(int& Key, TShiftState Shift) override;
    void ControlKeyPress(char32_t& Key) override;

protected:
    // A change of the edit by the user becomes MemoText (split at line
    // breaks), then the edit's change.
    void Change() override;
    void DoEnter() override;

private:
    void UpdateEditText();
    // MemoText from a text, split at line breaks (the edit keeps its text).
    void SetMemoLines(const std::string& Text);

    TStringList FMemoText;
    TMemoBox* FMemo = nullptr;
    TPopupMenu* FMemoPopup = nullptr;
    TScrollStyle FMemoScrollBars = TScrollStyle::ssNone;
    bool FMemoReadOnly = false;
    bool FInternalUpdate = false;
    bool FAutoDrop = false;
};
