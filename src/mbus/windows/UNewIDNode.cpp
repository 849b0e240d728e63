/*
 * Shows a small dialog that asks for a node identity and closes with OK only when the entered
 * value is in range. Form_Type decides both the fields shown and the check. With Form_Type 1,
 * FormShow shows the primary and secondary radio buttons and their edits, and OK checks the chosen
 * ID's range and then asks Check_ID. With any other Form_Type, only the address label and edit
 * show, and only Form_Type 2 gets a range check. The constructor sets each edit to "1" once, so
 * the entered values stay from one showing to the next.
 */
#include "mbus/windows/UNewIDNode.h"

#include "core/UComon.h"
#include "core/windows/UFrame.h"
#include "core/windows/ULanguage.h"
#include "core/UWholeNumber.h"
#include "platform/Dialogs.h"
#include "widgets/LbButton.h"

namespace {

constexpr int Client_Width = 265;
constexpr int Client_Height = 195;

} // namespace

TFNewIDNode::TFNewIDNode()
{
    Name = "FNewIDNode";
    const TWindowFrame frame = Build_Window_Frame(*this, Client_Width, Client_Height);
    P_Title = frame.P_Title;
    L_SW_Code = frame.L_SW_Code;
    L_SW_Desc = frame.L_SW_Desc;
    P_Button = frame.P_Button;
    // Two 80-wide buttons placed from the client width less two 88-pixel steps, so both sit at the
    // right of the button panel.
    std::tie(Btn_OK, Btn_Cancel) = New_OK_Cancel(P_Button, Client_Width - 2 * 88, 80);

    L_Select = new TLabel(this);
    L_Select->SetBounds(16, 74, 240, 16);
    RB_Primary = new TRadioButton(this);
    RB_Primary->SetBounds(16, 98, 132, 20);
    RB_Primary->SetChecked(true);
    E_Primary = new TEdit(this);
    E_Primary->SetBounds(152, 97, 97, 21);
    E_Primary->SetText("1");
    RB_Secondary = new TRadioButton(this);
    RB_Secondary->SetBounds(16, 124, 132, 20);
    E_Secondary = new TEdit(this);
    E_Secondary->SetBounds(152, 123, 97, 21);
    E_Secondary->SetText("1");
    // The address row lies over the rows of the radio buttons; FormShow makes only one of the two
    // sets visible.
    L_Address = new TLabel(this);
    L_Address->SetBounds(16, 118, 130, 16);
    E_Address = new TEdit(this);
    E_Address->SetBounds(152, 115, 97, 21);
    E_Address->SetText("1");

    Btn_OK->OnClick = [this](TControl* s) { Btn_OKClick(s); };
    OnShow = [this](TControl* s) { FormShow(s); };
    L_SW_Code->SetCaption(UComon::SW_Code);
    Set_Lang();
}

TFNewIDNode::~TFNewIDNode()
{
    if (FNewIDNode == this) FNewIDNode = nullptr;
}

void TFNewIDNode::Set_Lang()
{
    using ULanguage::Text;
    SetCaption(Text(1200));
    L_SW_Desc->SetCaption(Text(1201));
    Btn_OK->SetCaption(Text(1202));
    Btn_Cancel->SetCaption(Text(1203));
    L_Select->SetCaption(Text(1204));
    RB_Primary->SetCaption(Text(1205));
    RB_Secondary->SetCaption(Text(1206));
    L_Address->SetCaption(Text(1209));
}

void TFNewIDNode::FormShow(TControl*)
{
    // Every Form_Type other than 1 shows the address field.
    const bool ids = Form_Type == 1;
    for (TControl* c : std::initializer_list<TControl*>{RB_Primary, RB_Secondary, E_Primary, E_Secondary})
        c->SetVisible(ids);
    L_Address->SetVisible(!ids);
    E_Address->SetVisible(!ids);
}

void TFNewIDNode::Btn_OKClick(TControl*)
{
    using ULanguage::Text;
    if (Form_Type == 1) {
        const bool secondary = RB_Secondary->Checked();
        const std::int32_t id = UComon::Whole_Number(secondary ? E_Secondary->Text() : E_Primary->Text());
        // A primary ID must lie in 0..255 and a secondary ID in 0..99999999, so 300 is refused as
        // primary but taken as secondary.
        if (!secondary && (id < 0 || id > 255)) {
            ShowError(Text(1207));
            return;
        }
        if (secondary && (id < 0 || id > 99999999)) {
            ShowError(Text(1208));
            return;
        }
        // When no Check_ID is set, the ID is not looked up; a refusing Check_ID has already shown
        // its own error box, so the dialog only stays open.
        if (Check_ID && !Check_ID(id, secondary ? 1 : 0)) return;
    } else if (Form_Type == 2) {
        // Read as 64 bits so that values above 0xFFFFFFFF are still seen and refused instead of
        // wrapping.
        const std::int64_t address = UComon::Whole_Number64(E_Address->Text());
        if (address < 0 || address > 0xFFFFFFFFll) {
            ShowError(Text(1210));
            return;
        }
    }
    // The only place that sets mrOk; a Form_Type other than 1 or 2 reaches it with no check.
    SetModalResult(mrOk);
}
