#pragma once
// What the program's memo has beyond the bare TMemo: a limit on the
// characters the user may type or paste, a look without border, a pop-up
// menu of its own and the selection.

#include "platform/services/ClassBase.h"
#include "platform/Controls.h"
#include "platform/Menus.h"

#include <functional>
#include <vector>

class TMemoBox : public TMemo {
public:
    explicit TMemoBox(TWinControl* parent);
    const char* ClassName() const override { return "TMemo"; }

    // Characters the user may bring in by typing or pasting (0: no limit).
    // Text the program writes is kept whole.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }
    // False: no frame around the text.
    void SetBorder(bool Value);
    // Shown by a right click instead of the standard edit menu (null: the
    // standard menu).
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }

    // Caret positions count characters (UTF-16 units) from 0.
    void SelectAll();
    int SelStart() const;
    int SelLength() const;
    void SetSelection(int Start, int Length);
    std::string SelText() const;

protected:
    bool DoKeyDown(int& key, TShiftState shift) override;
    bool DoKeyPress(char32_t& key) override;

private:
    // Characters that may still come in, in place of the selection.
    int Room() const;
    void PasteLimited();

    int FMaxLength = 0;
    TPopupMenu* FPopupMenu = nullptr;
};
