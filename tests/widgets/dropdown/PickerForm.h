#pragma once
// Forms of the drop-down tests: a picker on a shown, active form, opened
// and closed as a person does it (a press and release on the drop-down
// button, the pop-up then the active window, a click on another window),
// and a drop-down edit on a form, shown and focused or not shown.

#include "support/FakeSeams.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/DropDownEditButton.h"
#include "widgets/dropdown/DropDownForm.h"
#include "widgets/dropdown/ExDropDown.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

template <class TPicker>
struct PickerForm {
    explicit PickerForm(int width = 150)
    {
        form.SetClientSize(400, 300);
        picker = new TPicker(&form);
        picker->SetBounds(20, 20, width, 21);
        form.ShowForm();
        ActivateWindowOf(form);
        // The window system's own activation of the form comes now, not
        // while a pop-up is open (where it would close it).
        Application_ProcessMessages();
        picker->SetFocus();
    }
    void Open()
    {
        if (picker->DroppedDown()) return;
        clock.Advance(1000); // past the reopen guard of the last closing
        TExDropDownSpeedButton& b = *picker->Button()->Button();
        SendMouseDown(b, 5, 5);
        SendMouseUp(b, 5, 5);
        ASSERT_TRUE(picker->DroppedDown());
        ActivateWindowOf(Popup());
    }
    TDropDownForm& Popup() { return *picker->DropDownForm(); }
    // A press and release on a panel of another window.
    static void ClickOutside()
    {
        TForm other;
        other.SetClientSize(100, 100);
        auto* panel = new TPanel(&other);
        panel->SetBounds(0, 0, 100, 100);
        other.ShowForm();
        SendMouseDown(*panel, 5, 5);
        SendMouseUp(*panel, 5, 5);
    }
    // The colours of the open pop-up inside its border: an empty pop-up
    // has one.
    std::size_t PopupColours()
    {
        const TBitmap p = ControlImage(&Popup());
        std::set<TColor> colours;
        for (int y = 2; y < p.Height() - 2; ++y)
            for (int x = 2; x < p.Width() - 2; ++x) colours.insert(p.Pixel(x, y));
        return colours.size();
    }

    FakeTickClock clock;
    TForm form;
    TPicker* picker;
};

// An edit on a form that is not shown.
struct EditOnForm {
    explicit EditOnForm(int formWidth = 300)
    {
        form.SetClientSize(formWidth, 200);
        edit = new TExCustomDropDown(&form);
        edit->SetBounds(20, 20, 200, 21);
    }
    TForm form;
    TExCustomDropDown* edit;
};

// A shown, active form with the edit focused and a second control after it.
struct EditForm : EditOnForm {
    EditForm() : EditOnForm(400)
    {
        next = new TEdit(&form);
        next->SetBounds(20, 60, 200, 21);
        form.ShowForm();
        ActivateWindowOf(form);
        edit->SetFocus();
    }
    // The edit text and the caret, as a typist finds them.
    void Start(const std::string& text, int caret)
    {
        edit->SetTextDirect(text);
        edit->SetSelStart(caret);
    }
    TEdit* next;
};
