/*
 * Builds and runs the communication-parameters window: a fixed-width frame with a title, a bottom
 * button panel and a category panel group holding 33 panels, in a fixed order. The constructor's
 * steps depend on that order: panels must exist before their controls, and controls before the
 * octet chains are wired. Each panel's controls are made only once, either for the build's own
 * panels or on first lookup by name. Each new edit, combo box and check box is then routed to
 * On_Change or On_Click, which relay to Move_GroupBoxs. Texts are applied through recorded text
 * steps, and OK validates and then saves the parameter file.
 */
#include "params/UParGen.h"
#include "params/UParGen_Internal.h"

#include "core/UComon.h"
#include "core/windows/UFrame.h"
#include "core/windows/ULanguage.h"
#include "platform/Dialogs.h"
#include "platform/services/Paths.h"

#include <algorithm>

namespace {

constexpr int kClientWidth = 460;
constexpr int kClientHeight = 700;
constexpr int kTitleHeight = 69;
constexpr int kButtonPanelHeight = 40;
constexpr unsigned kBackground = 15595512; // red 248, green 247, blue 237

// The '.' successor chains of the address-octet edits.
const std::vector<std::vector<std::string>>& Octet_Chains()
{
    // Built once, on the first call. Each row expands a prefix to its four octet names, and
    // joining rows makes the last octet of one address lead to the first of the next. For example,
    // E_Ethernet_IP4 is followed by E_Ethernet_SM1, while E_Ethernet_GAT4 ends its chain.
    static const std::vector<std::vector<std::string>> chains = [] {
        auto row = [](const std::string& prefix) {
            std::vector<std::string> r;
            for (int i = 1; i <= 4; ++i) r.push_back(prefix + std::to_string(i));
            return r;
        };
        auto join = [](std::initializer_list<std::vector<std::string>> parts) {
            std::vector<std::string> r;
            for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
            return r;
        };
        return std::vector<std::vector<std::string>>{
            join({row("E_Ethernet_IP"), row("E_Ethernet_SM"), row("E_Ethernet_GAT")}),
            join({row("E_EthConn_Pri_DNS_IP"), row("E_EthConn_Sec_DNS_IP")}),
            join({row("E_WiFi2_IP1_IP"), row("E_WiFi2_IP1_SM"), row("E_WiFi2_IP1_GAT")}),
            join({row("E_WiFi2_IP2_IP"), row("E_WiFi2_IP2_SM"), row("E_WiFi2_IP2_GAT")}),
            join({row("E_WiFi2_DHCP_First_IP"), row("E_WiFi2_DHCP_SM")}),
        };
    }();
    return chains;
}

} // namespace

TFParGen::TFParGen()
{
    // Both hooks are set before any other step, because Set_Lang (run from FormCreate) reads every
    // text through Texts, and the TLS import reads files through Read_Certificate_Source.
    Texts = [](int id) { return ULanguage::Text(id); };
    Read_Certificate_Source = [](const std::string& path, std::string& bytes) { return ReadFileBytes(path, bytes); };
    // The order is required: Create_Controls walks panels_ filled by Create_Panels, and
    // Wire_Events looks up octet edits made by Create_Controls.
    Create_Frame();
    Create_Panels();
    Create_Controls();
    Wire_Events();
    FormCreate();
}

TFParGen::~TFParGen()
{
    // The global is cleared only when it still points to this window, so destroying some other
    // instance leaves it alone.
    if (FParGen == this) FParGen = nullptr;
    // The panels' controls live on the panels' bodies; the group goes first.
    controls_.clear();
    CPG.reset();
}

std::string TFParGen::T(int id) const { return Texts(id); }

void TFParGen::Register(const std::string& name, TControl* control)
{
    // A second control registered under the same name replaces the first in the lookup map.
    control->Name = name;
    controls_[name] = control;
}

TControl* TFParGen::Made_Control(const std::string& name) const
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

// A miss makes the controls of every panel not yet made, then looks again. Only the first miss
// pays that cost; once every panel is made, an unknown name returns nullptr at once.
TControl* TFParGen::FindControl(const std::string& name)
{
    if (TControl* c = Made_Control(name)) return c;
    if (madePanels_.size() == panels_.size()) return nullptr;
    Make_Panel_Controls(panels_);
    return Made_Control(name);
}

// --- the panels' controls ---------------------------------------------------------
// Making some 700 controls for 33 panels of which this build shows nine
// would take most of the window's first opening and memory: the panels of
// this build (V10) get theirs when the window is made, any other panel when
// it is first shown (another variant's panel order) or when one of its
// controls is first asked for by name.

void TFParGen::Create_Controls() { Make_Panel_Controls(Variant_Panels(TModelVariant::V10)); }

void TFParGen::Make_Panel_Controls(const std::vector<TCategoryPanel*>& panels)
{
    // The loop walks panels_, not the argument, so controls are always made in declaration order.
    // A panel is skipped when it is absent from the argument, or when the set insert fails because
    // it was already made.
    for (TCategoryPanel* p : panels_) {
        if (std::find(panels.begin(), panels.end(), p) == panels.end() || !madePanels_.insert(p).second) continue;
        // The sizes before Create_Controls_Of mark where this panel's new octet edits and text
        // steps begin in the shared lists.
        const size_t octets = octetEdits_.size(), steps = textSteps_.size();
        Create_Controls_Of(p);
        // Only edits, combo boxes and check boxes get a handler; every other control is left
        // without one.
        p->BodyControl()->ForEachControl([this](TControl* control) {
            if (auto* e = dynamic_cast<TEdit*>(control)) {
                e->OnChange = [this](TControl* s) { On_Change(s); };
            } else if (auto* c = dynamic_cast<TComboBox*>(control)) {
                c->OnChange = [this](TControl* s) { On_Change(s); };
            } else if (auto* b = dynamic_cast<TCheckBox*>(control)) {
                b->OnClick = [this](TControl* s) { On_Click(s); };
            }
        });
        // Octet edits of every panel share the '.' handling.
        for (size_t i = octets; i < octetEdits_.size(); ++i)
            octetEdits_[i]->OnKeyPress = [this](TControl* s, char32_t& key) { KeyPress(s, key); };
        // Made after the window took its texts: the panel takes them now.
        if (textsSet_) Apply_Text_Steps(steps);
    }
}

// --- frame ----------------------------------------------------------------------

void TFParGen::Create_Frame()
{
    Name = "FParGen";
    SetBorderIcons(biSystemMenu);
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetPosition(TPosition::poScreenCenter);
    Font().SetName("Verdana");
    Font().SetSize(8);
    SetColor(static_cast<TColor>(kBackground));
    SetClientSize(kClientWidth, kClientHeight);

    P_Title = new TPanel(this);
    P_Title->SetBounds(0, 0, kClientWidth, kTitleHeight);
    P_Title->SetAlign(TAlign::alTop);
    L_SW_Code = new TLabel(P_Title);
    L_SW_Code->SetBounds(12, 4, 300, 38);
    L_SW_Code->Font().SetColor(clGray);
    L_SW_Code->Font().SetHeight(-32);
    L_SW_Desc = new TLabel(P_Title);
    L_SW_Desc->SetBounds(14, 44, 420, 16);
    L_SW_Desc->Font().SetColor(clGray);
    L_SW_Desc->Font().SetStyle(TFontStyles{fsBold});

    P_Button = new TPanel(this);
    // The button panel sits at the bottom: 700 − 40 = 660.
    P_Button->SetBounds(0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight);
    P_Button->SetAlign(TAlign::alBottom);
    std::tie(Btn_OK, Btn_Cancel) = New_OK_Cancel(P_Button, 215);
    Btn_OK->Name = "Btn_OK";
    Btn_OK->SetAnchors(akTop | akRight);
    Btn_OK->OnClick = [this](TControl*) { Btn_OKClick(); };
    Btn_Cancel->Name = "Btn_Cancel";
    Btn_Cancel->SetAnchors(akTop | akRight);

    // The group fills the space between title and buttons, 700 − 69 − 40 = 591 pixels high, and is
    // owned by this window through CPG.
    CPG = std::make_unique<TCategoryPanelGroup>(static_cast<TWinControl*>(this));
    CPG->SetBounds(0, kTitleHeight, kClientWidth, kClientHeight - kTitleHeight - kButtonPanelHeight);
    // Wheel input over the group is forwarded to FormMouseWheel, which scrolls the panel stack.
    CPG->OnWindowMouseWheel = [this](int delta, int x, int y) { return FormMouseWheel(delta, x, y); };
    OnResize = [this](TControl*) { FormResize(); };
}

void TFParGen::Create_Panels()
{
    struct PanelDef {
        // Where the new panel is stored, so each CP_ field refers to the group's panel.
        TCategoryPanel** member;
        const char* name;
        int captionId;
    };
    const PanelDef defs[] = {
        {&CP_Working_Mode, "CP_Working_Mode", 619},
        {&CP_MBus, "CP_MBus", 406},
        {&CP_wMBus, "CP_wMBus", 419},
        {&CP_MQTT, "CP_MQTT", 428},
        {&CP_Ethernet, "CP_Ethernet", 455},
        {&CP_WiFi, "CP_WiFi", 478},
        {&CP_TLS, "CP_TLS", 554},
        {&CP_NTP, "CP_NTP", 569},
        {&CP_Modbus_Master, "CP_Modbus_Master", 624},
        {&CP_Modbus_TCP_Master, "CP_Modbus_TCP_Master", 644},
        {&CP_Modbus_Slave, "CP_Modbus_Slave", 679},
        {&CP_Modbus_TCP_Slave, "CP_Modbus_TCP_Slave", 690},
        {&CP_CAN, "CP_CAN", 1824},
        {&CP_CANopen, "CP_CANopen", 1827},
        {&CP_J1939, "CP_J1939", 1842},
        {&CP_DeviceNet_Master, "CP_DeviceNet_Master", 1853},
        {&CP_DeviceNet_Slave, "CP_DeviceNet_Slave", 1859},
        {&CP_EtherNetIP, "CP_EtherNetIP", 1871},
        {&CP_PROFINET, "CP_PROFINET", 1914},
        {&CP_PROFIBUS, "CP_PROFIBUS", 1958},
        {&CP_NMEA2000, "CP_NMEA2000", 1972},
        {&CP_DMX, "CP_DMX", 1980},
        {&CP_KNX, "CP_KNX", 1986},
        {&CP_SNMP_Agent, "CP_SNMP_Agent", 1992},
        {&CP_SNMP_Manager, "CP_SNMP_Manager", 2043},
        {&CP_BACnet_Slave, "CP_BACnet_Slave", 2073},
        {&CP_Serial, "CP_Serial", 4136},
        {&CP_DALI, "CP_DALI", 4146},
        {&CP_GSM_GPRS, "CP_GSM_GPRS", 4150},
        {&CP_BACnet_Master, "CP_BACnet_Master", 4156},
        {&CP_Select_Device, "CP_Select_Device", 4247},
        {&CP_Ethernet_Connection, "CP_Ethernet_Connection", 4250},
        {&CP_WiFi2, "CP_WiFi2", 478},
    };
    for (const auto& d : defs) {
        // Adding in table order gives panels_ the declaration order that Panels() and
        // Make_Panel_Controls rely on. The caption id is kept per panel in captionIds_.
        TCategoryPanel* p = CPG->AddPanel(d.name);
        *d.member = p;
        panels_.push_back(p);
        captionIds_[p] = d.captionId;
    }
}

void TFParGen::Wire_Events()
{
    // The chains run over edits of this build's panels.
    for (const auto& chain : Octet_Chains())
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            successors_[FindControl(chain[i])] = Find<TEdit>(chain[i + 1]);
    // Expanding the MQTT panel is the only expansion that triggers a relayout.
    CP_MQTT->OnExpand = [this](TCategoryPanel* p) { CP_Expand(p); };
    OnShow = [this](TControl*) { FormShow(); };
}

// --- life cycle -------------------------------------------------------------------

void TFParGen::FormCreate()
{
    L_SW_Code->SetCaption(UComon::SW_Code);
    SetClientSize(kClientWidth, kClientHeight);
    // Every panel starts hidden; Order_TAB_Panels runs next.
    for (TCategoryPanel* p : panels_) p->SetVisible(false);
    Order_TAB_Panels();
    Move_GroupBoxs();
    // Texts are applied after layout. From here on textsSet_ is true, so panels made later take
    // their texts while being made.
    Set_Lang();
    OD_Certificate.Filter = "Any Files (*.*)|*.*";
    // The Certificates folder of the configuration open now; with none open,
    // the program folder (never a bare "Certificates").
    OD_Certificate.InitialDir = UComon::Project_Folder.empty() ? UComon::Program_Folder
                                                               : PathJoin(UComon::Project_Folder, "Certificates");
}

void TFParGen::FormShow()
{
    // The file is read again on every showing, and the relayout follows so that it uses the
    // freshly loaded values.
    Load_ParGen();
    Move_GroupBoxs();
}

void TFParGen::Btn_OKClick()
{
    // Validation comes first. Then, if the last read found something other than a regular file in
    // the file's place, the user must confirm; answering No keeps the window open without saving.
    if (!Controllo_Dati()) return;
    if (!ParGen_Not_A_File.empty() &&
        MessageDlg("In place of the communication parameter file \"" + UComon::File_ParGen + "\" there is " +
                       ParGen_Not_A_File + ". Replace it with the file of the values shown here?",
                   TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo) != mrYes)
        return;
    std::string why;
    // On a failed save the window stays open and the modal result is left unset; only a successful
    // save closes it with mrOk.
    if (!Save_ParGen(&why)) {
        // The file is replaced atomically: the previous one is still there.
        ShowError("The communication parameter file \"" + UComon::File_ParGen + "\" could not be written" +
                  ReasonSuffix(why) + ". The previous file is unchanged.");
        return;
    }
    SetModalResult(mrOk);
}

void TFParGen::FormResize()
{
    // The width is forced back to 460 while the height may change. The group's height is clamped
    // at zero: for a client height of 100, 100 − 69 − 40 = −9 becomes 0.
    if (ClientWidth() != kClientWidth) SetClientWidth(kClientWidth);
    CPG->SetBounds(0, kTitleHeight, kClientWidth, std::max(ClientHeight() - kTitleHeight - kButtonPanelHeight, 0));
}

bool TFParGen::FormMouseWheel(int wheelDelta, int screenX, int screenY)
{
    int x = screenX, y = screenY;
    CPG->ScreenToClient(x, y);
    // A wheel event outside the group's client area returns false, leaving it unhandled.
    if (x < 0 || y < 0 || x >= CPG->ClientWidth() || y >= CPG->ClientHeight()) return false;
    const int lines = WheelScrollLines();
    // The group scrolls by one line per system wheel-scroll line, upward for a positive delta and
    // downward otherwise, including a delta of 0. Each line is closed with SB_ENDSCROLL.
    for (int i = 0; i < lines; ++i) {
        CPG->VScroll(wheelDelta > 0 ? SB_LINEUP : SB_LINEDOWN);
        CPG->VScroll(SB_ENDSCROLL);
    }
    return true;
}

TEdit* TFParGen::Octet_Successor(TControl* edit) const
{
    auto it = successors_.find(edit);
    return it == successors_.end() ? nullptr : it->second;
}

void TFParGen::KeyPress(TControl* sender, char32_t& key)
{
    // Only '.' is handled. Focus moves to the successor when it can take focus, and the key is
    // zeroed in every case, so a dot is never typed into an octet edit, not even at the end of a
    // chain.
    if (key != '.') return;
    if (TEdit* next = Octet_Successor(sender); next && next->CanFocus()) next->SetFocus();
    key = 0;
}

// The senders are compared with the controls made: a control not made
// cannot have sent anything.
void TFParGen::On_Change(TControl* sender)
{
    // Combo box fields of panels not yet made are nullptr and simply never match a sender.
    if (sender == CB_Select_Device_Device || sender == CB_WiFi2_Type || sender == CB_WiFi2_Secure_Type ||
        sender == Made_Control("CB_WiFi_Type") || sender == Made_Control("CB_WiFi_Secure_Type") ||
        sender == Made_Control("CB_MBus_OnWire_Present") || sender == Made_Control("CB_wMBus_Wireless_Present"))
        Move_GroupBoxs();
}

void TFParGen::On_Click(TControl* sender)
{
    if (sender == CB_EthConn_En_DHCP_Cable || sender == CB_EthConn_En_DHCP_WiFi || sender == CB_MQTT_WillFlag ||
        sender == CB_MQTT_PublishTopicConnection || sender == CB_MQTT_Enable_ReProgram || sender == CB_TLS_Enable ||
        sender == CB_TLS_En_Server_Auth || sender == CB_TLS_En_Client_Auth || sender == CB_WiFi2_En_DHCP ||
        sender == CB_GSM_GPRS_En_Second_SIM || sender == Made_Control("CB_WiFi_IP_Auto") ||
        sender == Made_Control("CB_WiFi_En_DHCP") || sender == Made_Control("CB_SNMP_Agent_Version3"))
        Move_GroupBoxs();
}

void TFParGen::CP_Expand(TCategoryPanel*) { Move_GroupBoxs(); }

// --- texts ----------------------------------------------------------------------------

void TFParGen::Set_Lang()
{
    SetCaption(T(400));
    L_SW_Desc->SetCaption(T(401));
    Btn_OK->SetCaption(T(402));
    Btn_Cancel->SetCaption(T(403));
    Btn_OK->SetHint(T(404));
    Btn_Cancel->SetHint(T(405));
    // All steps are replayed from 0, so a language change also refreshes panels made earlier.
    Apply_Text_Steps(0);
    textsSet_ = true;
}

void TFParGen::Apply_Text_Steps(size_t from)
{
    for (size_t i = from; i < textSteps_.size(); ++i) {
        const TTextStep& s = textSteps_[i];
        switch (s.what) {
        case TTextStep::Caption:
            // A caption uses only the first id, and it is applied only to labels and check boxes.
            if (auto* l = dynamic_cast<TLabel*>(s.control)) l->SetCaption(T(s.ids.front()));
            else if (auto* c = dynamic_cast<TCheckBox*>(s.control)) c->SetCaption(T(s.ids.front()));
            break;
        case TTextStep::Hint: s.control->SetHint(T(s.ids.front())); break;
        case TTextStep::Items: {
            // An Items step assumes its control is a combo box. The list is rebuilt with one entry
            // per id, in order, and the selection is reset to the first entry.
            auto* list = static_cast<TComboBox*>(s.control);
            list->Items().Clear();
            for (int id : s.ids) list->Items().Add(T(id));
            list->SetItemIndex(0);
            break;
        }
        }
    }
}
