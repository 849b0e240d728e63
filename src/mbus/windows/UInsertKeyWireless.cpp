/*
 * Lets the user enter a 32-character key in a small borderless modal dialog. The edit stops input
 * at 32 characters and turns typed lowercase letters to uppercase. OK closes with mrOk only when
 * the text is exactly 32 characters and each one is 0-9 or A-F; otherwise it shows an error and
 * stays open. Cancel closes with mrCancel. Set_Lang takes captions from the language table, and
 * the language registration runs it again.
 */
#include "mbus/windows/UInsertKeyWireless.h"

#include "core/windows/UFrame.h"
#include "core/windows/ULanguage.h"
#include "platform/Dialogs.h"
#include "widgets/LbButton.h"

using ULanguage::Text;

namespace {

constexpr int Client_Width = 481;
constexpr int Client_Height = 47;
constexpr int Key_Length = 32;

} // namespace

bool Check_Data(const std::string& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

TFInsertKeyWireless::TFInsertKeyWireless()
{
    Name = "FInsertKeyWireless";
    Font().SetName("Verdana");
    Font().SetSize(8);
    SetColor(Window_Color);
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetPosition(TPosition::poDesigned);
    SetClientSize(Client_Width, Client_Height);

    S_Frame = new TShape(this);
    S_Frame->SetBounds(0, 0, Client_Width, Client_Height);
    S_Frame->SetBrushClear(true);
    S_Frame->SetPenColor(clGray);
    L_Key = new TLabel(this);
    L_Key->SetBounds(10, 16, 0, 0);
    E_Key = new TEdit(this);
    E_Key->SetBounds(122, 12, 250, 21);
    E_Key->SetMaxLength(Key_Length);
    // Typed letters arrive in upper case.
    E_Key->OnKeyPress = [](TControl*, char32_t& key) {
        if (key >= U'a' && key <= U'z') key = key - U'a' + U'A';
    };
    Btn_OK = New_Button(this, 380, 10, 44, 26);
    Btn_Cancel = New_Button(this, 428, 10, 48, 26);
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_OK->OnClick = [this](TControl* s) { Btn_OKClick(s); };
    Set_Lang();
}

TFInsertKeyWireless::~TFInsertKeyWireless()
{
    if (FInsertKeyWireless == this) FInsertKeyWireless = nullptr;
}

void TFInsertKeyWireless::Set_Lang()
{
    L_Key->SetCaption(Text(3000));
    Btn_OK->SetCaption(Text(3001));
    Btn_Cancel->SetCaption(Text(3002));
}

void TFInsertKeyWireless::Btn_OKClick(TControl*)
{
    const std::string key = E_Key->Text();
    // Length is checked before content, so a short hex text such as "AB12" gets the length
    // message. An empty text is refused here even though Check_Data accepts it.
    if (key.size() != Key_Length) {
        ShowError(Text(3004));
        return;
    }
    if (!Check_Data(key)) {
        ShowError(Text(3003));
        return;
    }
    SetModalResult(mrOk);
}
