#pragma once
// The small borderless dialog in which the user types the 16-byte key of an
// encrypted radio meter as 32 hexadecimal characters. The scan window
// places it at the pointer and reads E_Key after OK; the edit keeps its
// text between uses.

#include "core/windows/ULanguage.h"
#include "platform/Forms.h"

#include <string>

class TLbButton;

// True when every character is 0-9 or A-F (an empty text passes).
bool Check_Data(const std::string& text);

class TFInsertKeyWireless : public TForm {
public:
    TFInsertKeyWireless();
    ~TFInsertKeyWireless() override;
    const char* ClassName() const override { return "TFInsertKeyWireless"; }

    void Set_Lang();

    TShape* S_Frame;
    TLabel* L_Key;
    TEdit* E_Key;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

private:
    void Btn_OKClick(TControl* Sender);
    ULanguage::TSet_Lang_Registration langRegistration_{ULanguage::TLangWindow::InsertKeyWireless,
                                                        [this] { Set_Lang(); }};
};

// The single instance, made by the program's window table when first needed.
inline TFInsertKeyWireless* FInsertKeyWireless = nullptr;
