/*
 * Runs M-Bus scans from a window: wired meters by primary or secondary address, or wireless meters
 * heard on the radio. The window hands the chosen options to the TMBusScanDecode engine and then
 * polls it once a second. The window has five states, and Set_State shows the options, progress,
 * result tree or radio grid of each one. The engine fills the shared wired and wireless meter
 * lists, and the window reads them only while holding MBus_Data_Mutex. Tree nodes and meter or
 * record objects point at each other through Node and Data. The results can be saved as an XML
 * configuration, with optional Modbus start registers.
 */
#include "mbus/windows/UScanDecode.h"

#include "core/UComon.h"
#include "core/windows/UFrame.h"
#include "core/windows/ULanguage.h"
#include "core/UParsers.h"
#include "core/UWholeNumber.h"
#include "core/UWindowIds.h"
#include "mbus/windows/UInsertKeyWireless.h"
#include "mbus/UMBus_Export.h"
#include "mbus/UMBus_ScanFile.h"
#include "mbus/windows/UScanModbusStart.h"
#include "platform/services/DateUtils.h"
#include "platform/Dialogs.h"
#include "platform/DrawListBox.h"
#include "platform/GridView.h"
#include "platform/services/Paths.h"
#include "platform/Screens.h"
#include "platform/services/SysUtils.h"
#include "platform/Timer.h"
#include "platform/TreeView.h"
#include "platform/services/XmlDoc.h"
#include "widgets/ExStringGrid.h"
#include "widgets/LbButton.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

using ULanguage::Text;

namespace {

constexpr int Client_Width = 1000;
constexpr int Options_Width = 440;
constexpr int Row_Step = 28;
constexpr int Heading_Left = 16;
constexpr int Label_Left = 32;
constexpr int Field_Left = 176;
// Pixel width of the part of a progress line before the not-found marker, so the markers line up
// in one column.
constexpr int Not_Found_Column = 70;
const char* const Not_Found = "[NOT FOUND]";

// A key the engine refused.
const char* const Key_Refused =
    "The key was not taken: the scan is not listening to the meters, or the radio module has no free key "
    "slot left.";

// Upper-case hex padded with zeros to digits, e.g. Hex(10, 2) gives "0A"; 16 bytes hold any 32-bit
// value.
std::string Hex(unsigned value, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

// E.g. 26 gives "26 (1A)".
std::string Dec_Hex(unsigned value) { return std::to_string(value) + " (" + Hex(value, 2) + ")"; }

TComboBox* New_List(TWinControl* parent, const std::vector<std::string>& items, int width = 200)
{
    auto* c = new TComboBox(parent);
    c->SetStyle(TComboBoxStyle::csDropDownList);
    c->SetWidth(width);
    for (const std::string& s : items) c->Items().Add(s);
    // A list made with items starts on its first one; an empty list stays with no selection.
    if (!items.empty()) c->SetItemIndex(0);
    return c;
}

// Refills a combo with two texts of the UI text table and selects the first.
void Refill(TComboBox* c, int first, int second)
{
    c->Items().Clear();
    c->Items().Add(Text(first));
    c->Items().Add(Text(second));
    c->SetItemIndex(0);
}

bool One_Of(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Device codes whose export gives node-state and identification registers.
bool Register_Options(int code) { return One_Of(code, {0, 1, 9, 13, 14}); }

} // namespace

// --- texts -----------------------------------------------------------------------------------

std::string Scan_Progress_Line(int Event, int Value, int Found, int Kind)
{
    // Events 1 and 3 are the start and end texts, except for Kind 1; any event other than 2 that
    // gets no text gives "".
    if (Event == 1 && Kind != 1) return Text(3327);
    if (Event == 3 && Kind != 1) return Text(3328);
    if (Event != 2) return "";
    // Kind 1 shows the ID in decimal, and a tab plus the marker when nothing answered, e.g. "ID =
    // 5\t[NOT FOUND]"; other kinds show 8 hex digits, e.g. 305419896 gives "ID = 12345678".
    if (Kind == 1) return "ID = " + std::to_string(Value) + "\t" + (Found == 0 ? Not_Found : "");
    return "ID = " + Hex(static_cast<unsigned>(Value), 8);
}

void Draw_Progress_Line(TCanvas& Canvas, const TRect& Rect, const std::string& Line)
{
    // Lines without the marker are drawn whole in blue; marked lines are drawn in red in two
    // columns.
    const std::size_t mark = Line.find(Not_Found);
    const int y = Rect.Top + 1;
    if (mark == std::string::npos) {
        Canvas.Font().SetColor(clBlue);
        Canvas.TextRect(Rect, Rect.Left + 2, y, Line);
        return;
    }
    Canvas.Font().SetColor(clRed);
    const std::size_t bracket = Line.find('[');
    const std::string first = Trim(Line.substr(0, bracket));
    // Starts one character before the bracket so the tab is included, and Trim then removes it:
    // "ID = 5\t[NOT FOUND]" gives "ID = 5" and "[NOT FOUND]".
    const std::string rest = Trim(Line.substr(bracket > 0 ? bracket - 1 : 0));
    const TRect left{Rect.Left, Rect.Top, Rect.Left + Not_Found_Column, Rect.Bottom};
    Canvas.TextRect(left, left.Left + 2, y, first);
    const TRect right{left.Right, Rect.Top, Rect.Right, Rect.Bottom};
    Canvas.TextRect(right, right.Left, y, rest);
}

std::string Wired_Meter_Caption(const TSlave_MBus& m)
{
    return "Primary Address = " + std::to_string(m.Primary_Addresss) + " - Secondary Address = " +
           m.Secondary_Addresss + " - Manufacturer = " + m.descManufacture + "(" + std::to_string(m.Manufacture) +
           ") - Version = " + std::to_string(m.Version) + " - Type = " + std::to_string(m.Medium);
}

std::string Radio_Meter_Caption(const TSlave_wMBus& m)
{
    return "Manufacturer = " + m.LLA_Manu_str + " - Address = " + Hex(static_cast<std::uint32_t>(m.LLA_Address), 8) +
           " - Version = " + std::to_string(m.LLA_Version) + " - Device Type = " + std::to_string(m.LLA_DeviceType) +
           " - " + (m.Cripted ? "CRIPTED!!" : "");
}

std::string Record_Caption(const TVariable_MBus& r)
{
    // Record_Caption only treats records with Real_Wireless_Var set as values; all others are
    // shown as fillers.
    if (!r.Real_Wireless_Var) return "Idle Filler";
    return "Value = " + r.ValueStr + " - Type = " + r.Desc_Type_Data + " " + Record_UST(r);
}

// i picks one line of detail; a detail node's position under its record passes it in, so child 0
// is the storage number and child 11 the raw data, and any other index gives "".
std::string Record_Detail(const TVariable_MBus& r, int i)
{
    switch (i) {
    case 0: return "Storage Number = " + std::to_string(r.storage_number);
    case 1: return "Tariff = " + std::to_string(r.tarif);
    case 2: return "Unit = " + std::to_string(r.device);
    case 3: return "Data Field = " + std::string(r.DataFieldStr);
    case 4: return "Function Field = " + std::string(r.FunctionFieldStr);
    case 5: return "Type = " + r.Desc_Type_Data;
    case 6: return "Value = " + r.ValueStr;
    case 7: return "DIF = " + r.DIF;
    case 8: return "VIF = $" + Hex(r.VIF, 2);
    case 9: return "DIFE = " + r.DIFE;
    case 10: return "VIFE = " + r.VIFE;
    case 11: return "DATA = $" + r.totdati;
    default: return "";
    }
}

// --- the window ------------------------------------------------------------------------------

TFScanDecode::TFScanDecode() : TR_ScanDecode(std::make_unique<TMBusScanDecode>())
{
    Name = "FScanDecode";
    const TWindowFrame frame = Build_Window_Frame(*this, Client_Width, 523);
    P_Title = frame.P_Title;
    L_SW_Code = frame.L_SW_Code;
    L_SW_Desc = frame.L_SW_Desc;
    P_Button = frame.P_Button;
    L_Error_Cyclic = new TLabel(P_Title);
    L_Error_Cyclic->SetBounds(600, 44, 0, 0);
    L_Error_Cyclic->Hide();
    // Start, Stop and New share one place, as do Abort and Save; Set_State shows only the buttons
    // of the current state.
    Btn_Start = New_Button(P_Button, 16, 6, 120, 28);
    Btn_Stop = New_Button(P_Button, 16, 6, 120, 28);
    Btn_Abort = New_Button(P_Button, 144, 6, 120, 28);
    Btn_New = New_Button(P_Button, 16, 6, 120, 28);
    Btn_Save = New_Button(P_Button, 144, 6, 120, 28);
    Btn_Save_Node = New_Button(P_Button, 272, 6, 170, 28);

    // Options.
    P_Options = new TPanel(this);
    P_Options->SetBevelOuter(TBevelCut::bvNone);
    P_Options->SetWidth(Options_Width);
    P_Options->SetAlign(TAlign::alClient);
    TPanel* o = P_Options;
    auto label = [o] { return new TLabel(o); };
    L_Options = label();
    L_Options->Font().SetStyle({fsBold});
    L_Scan_Method = label();
    CB_Scan_Method = New_List(o, {"", ""});
    L_Scan_By = label();
    CB_Scan_By = New_List(o, {"", ""});
    L_Hardware = label();
    CB_Hardware = New_List(o, {"", ""});
    L_IP = label();
    const char* const design_ip[4] = {"192", "168", "2", "205"};
    for (int i = 0; i < 4; ++i) {
        E_IP[i] = new TEdit(o);
        E_IP[i]->SetWidth(50);
        E_IP[i]->SetText(design_ip[i]);
        // Typing '.' in an IP part is swallowed and moves the focus to the next part, the last one
        // excepted.
        E_IP[i]->OnKeyPress = [this, i](TControl*, char32_t& key) {
            if (key != U'.') return;
            key = 0;
            if (i < 3) E_IP[i + 1]->SetFocus();
        };
    }
    for (TLabel*& dot : L_Dot) {
        dot = label();
        dot->SetCaption(".");
    }
    L_COM = label();
    CB_COM = New_List(o, {}, 120);
    Btn_COM = New_Button(o, 0, 0, 24, 22);
    Btn_COM->SetCaption("...");
    L_Port = label();
    E_Port = new TEdit(o);
    E_Port->SetWidth(80);
    E_Port->SetText("502");
    L_MBus_Par = label();
    L_MBus_Par->Font().SetStyle({fsBold});
    L_Baud = label();
    CB_Baud = New_List(o, {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"}, 120);
    CB_Baud->SetItemIndex(3);
    L_Parity = label();
    CB_Parity = New_List(o, {"NONE", "EVEN", "ODD"}, 120);
    CB_Parity->SetItemIndex(1);
    L_Mode = label();
    CB_Mode = New_List(o, {"S", "T", "N1", "N2", "C"}, 120);
    L_Channel = label();
    CB_Channel = New_List(o, {"1a @ 4800 bps", "1b @ 4800 bps", "2a @ 2400 bps", "2b @ 2400 bps", "3a @ 4800 bps",
                              "3b @ 4800 bps", "0 @ 19200 bps", "2a @ 4800 bps", "2b @ 4800 bps"},
                          160);
    CB_Channel->SetDropDownCount(9);
    L_Scan_Opt = label();
    L_Scan_Opt->Font().SetStyle({fsBold});
    CB_App_Reset = new TCheckBox(o);
    CB_SND_NKE = new TCheckBox(o);
    L_Cut_After = label();
    E_Cut_After = new TEdit(o);
    E_Cut_After->SetWidth(50);
    E_Cut_After->SetText("3");
    CB_Fix_C = new TCheckBox(o);
    CB_Fix_C_Value = New_List(o, {"0x5X", "0x7X"}, 80);
    CB_BCD = new TCheckBox(o);
    CB_Remote = new TCheckBox(o);
    for (TCheckBox* b : {CB_App_Reset, CB_SND_NKE, CB_Fix_C, CB_BCD, CB_Remote}) b->SetWidth(300);
    CB_Fix_C->SetWidth(140);
    // A change of method, scan type, hardware, baud or parity can change which fields apply, so
    // these re-run the layout.
    for (TComboBox* c : {CB_Scan_Method, CB_Scan_By, CB_Hardware, CB_Baud, CB_Parity})
        c->OnChange = [this](TControl*) { Layout_Options(); };

    // Wired results.
    P_Wired = new TPanel(this);
    P_Wired->SetBevelOuter(TBevelCut::bvNone);
    P_Wired->SetAlign(TAlign::alClient);
    // The wired results sit to the right of the options panel once a scan starts, the options
    // keeping Options_Width.
    P_Wired->SetBounds(Options_Width, 69, Client_Width - Options_Width, 523 - 69 - 40);
    L_Scan_Progress = new TLabel(P_Wired);
    L_Scan_Progress->SetBounds(8, 8, 0, 0);
    L_Num_Slaves = new TLabel(P_Wired);
    L_Num_Slaves->SetBounds(160, 8, 0, 0);
    L_List_Device = new TLabel(P_Wired);
    L_List_Device->SetBounds(8, 30, 0, 0);
    const int resultWidth = Client_Width - Options_Width - 16;
    LB_Progress = new TDrawListBox(P_Wired);
    LB_Progress->SetBounds(8, 48, resultWidth, P_Wired->Height() - 56);
    LB_Progress->SetAnchors(akLeft | akTop | akRight | akBottom);
    LB_Progress->OnDrawItem = [](TCanvas& c, int, const TRect& r, const std::string& line) {
        Draw_Progress_Line(c, r, line);
    };
    VST = new TTreeView(P_Wired);
    VST->SetBounds(8, 30, resultWidth, P_Wired->Height() - 38);
    VST->SetAnchors(akLeft | akTop | akRight | akBottom);
    VST->SetCheckBoxes(true);
    VST->OnGetText = [this](TControl*, TTreeNode* node, std::string& text) { Wired_Text(node, text); };

    // Wireless results.
    P_Wireless = new TPanel(this);
    P_Wireless->SetBevelOuter(TBevelCut::bvNone);
    P_Wireless->SetAlign(TAlign::alClient);
    P_wTitle = new TPanel(P_Wireless);
    P_wTitle->SetBevelOuter(TBevelCut::bvNone);
    P_wTitle->SetHeight(26);
    P_wTitle->SetAlign(TAlign::alTop);
    L_wTitle = new TLabel(P_wTitle);
    L_wTitle->Font().SetStyle({fsBold});
    L_wTitle->SetBounds(8, 6, 0, 0);
    L_wStatus = new TLabel(P_wTitle);
    L_wStatus->SetBounds(260, 6, 0, 0);
    P_Grid = new TPanel(P_Wireless);
    P_Grid->SetBevelOuter(TBevelCut::bvNone);
    P_Grid->SetHeight(200);
    P_Grid->SetAlign(TAlign::alTop);
    ESG_Wireless = new TExStringGrid(P_Grid);
    ESG_Wireless->SetBounds(0, 0, Client_Width - Options_Width, 200);
    ESG_Wireless->View()->SetAlign(TAlign::alClient);
    ESG_Wireless->SetColCount(wmbus_col::Count);
    ESG_Wireless->SetFixedCols(1);
    ESG_Wireless->SetRowCount(2);
    ESG_Wireless->SetFixedRows(1);
    ESG_Wireless->SetRowHeights(0, 22);
    ESG_Wireless->SetOptions(ESG_Wireless->Options() + goRowSelect);
    const int widths[wmbus_col::Count] = {40, 65, 90, 120, 90, 85, 110, 120, 90, 85, 110, 50, 70};
    const char* const headers[wmbus_col::Count] = {
        "N", "Date Time", "Message Type", "Manufacturer (LLA)", "Address (LLA)", "Version (LLA)",
        "Device Type (LLA)", "Manufacturer (ALA)", "Address (ALA)", "Version (ALA)", "Device Type (ALA)", "RSSI",
        "Cripted"};
    for (int c = 0; c < wmbus_col::Count; ++c) {
        ESG_Wireless->SetColWidths(c, widths[c]);
        ESG_Wireless->SetCellEx(c, 0, headers[c]);
    }
    // One colour per grid row, header included; rows are added by Paint_Row as meters appear.
    rowColors_.assign(2, clWhite);
    ESG_Wireless->OnGetCellColor = [this](TObject*, int row, int col, TGridDrawState, TBrush* brush, TFont*) {
        // Only data cells of rows that have a colour are painted, so the header row and first
        // column keep the grid's own colours.
        if (row >= 1 && col >= 1 && static_cast<std::size_t>(row) < rowColors_.size())
            brush->SetColor(rowColors_[static_cast<std::size_t>(row)]);
    };
    ESG_Wireless->OnClickCell = [this](TObject*, int row, int) { Grid_Click(row); };
    ESG_Wireless->OnDblClickCell = [this](TObject*, int row, int) { Grid_DblClick(row); };
    Splitter = new TSplitter(P_Wireless);
    Splitter->Attach(P_Grid, Splitter->Height());
    VST_Wireless = new TTreeView(P_Wireless);
    VST_Wireless->SetAlign(TAlign::alClient);
    VST_Wireless->SetCheckBoxes(true);
    VST_Wireless->OnChecked = [this](TControl*, TTreeNode* node) { Wireless_Checked(node); };

    // The "encrypted" and "plain" pictures of the grid's last column.
    for (TBitmap* b : {&lockClosed_, &lockOpen_}) {
        // Both pictures are plain 12-pixel squares: red for encrypted meters and green for
        // readable ones.
        b->SetSize(12, 12);
        b->Canvas().Brush().SetColor(b == &lockClosed_ ? clRed : clGreen);
        b->Canvas().FillRect(TRect{0, 0, 12, 12});
    }

    T_InScan = std::make_unique<TTimer>();
    T_InScan->SetEnabled(false);
    // Timer_Tick polls the engine each second while a scan is on; the timer stays off until a scan
    // starts.
    T_InScan->SetInterval(1000);
    T_InScan->SetOnTimer([this] { Timer_Tick(); });

    Btn_Start->OnClick = [this](TControl*) { Start_Click(); };
    Btn_Stop->OnClick = [this](TControl*) { Stop_Click(); };
    Btn_Abort->OnClick = [this](TControl*) { Abort_Click(); };
    Btn_New->OnClick = [this](TControl*) { New_Click(); };
    Btn_Save->OnClick = [this](TControl*) { Select_SaveXML(0); };
    Btn_Save_Node->OnClick = [this](TControl*) { Select_SaveXML(1); };
    Btn_COM->OnClick = [this](TControl*) { Fill_COM_Ports(); };
    OnShow = [this](TControl*) { FormShow(); };
    OnClose = [this](TControl*, TCloseAction&) { FormClose(); };

    Set_Lang();
    Set_State(1);
}

TFScanDecode::~TFScanDecode()
{
    // Stopped first so that no Timer_Tick reaches the engine while the window is being torn down.
    T_InScan->SetEnabled(false);
    // The trees hold the meters' node handles: they go first.
    VST->Items().Clear();
    VST_Wireless->Items().Clear();
    TR_ScanDecode.reset();
    if (FScanDecode == this) FScanDecode = nullptr;
}

void TFScanDecode::Replace_Engine(ITickClock* clock)
{
    // The engine is only replaced while it is not scanning; the new engine gets the run event in
    // the state the old one had.
    if (TR_ScanDecode->InScan()) return;
    const bool running = TR_ScanDecode->Event_Run().WaitFor(0) == wrSignaled;
    TR_ScanDecode = std::make_unique<TMBusScanDecode>(clock);
    if (running) TR_ScanDecode->Event_Run().SetEvent();
}

void TFScanDecode::Set_Lang()
{
    SetCaption(Text(3300));
    L_SW_Desc->SetCaption(Text(3301));
    L_Options->SetCaption(Text(3302));
    L_Scan_By->SetCaption(Text(3303));
    Refill(CB_Scan_By, 3304, 3305);
    L_Hardware->SetCaption(Text(3306));
    Refill(CB_Hardware, 3307, 3308);
    L_IP->SetCaption(Text(3309));
    L_COM->SetCaption(Text(3310));
    Btn_COM->SetHint("Update COM Ports List");
    L_MBus_Par->SetCaption(Text(3311));
    L_Baud->SetCaption(Text(3312));
    L_Parity->SetCaption(Text(3313));
    L_Scan_Opt->SetCaption(Text(3314));
    CB_App_Reset->SetCaption(Text(3315));
    CB_SND_NKE->SetCaption(Text(3316));
    L_Cut_After->SetCaption(Text(3317));
    L_Scan_Progress->SetCaption(Text(3318));
    L_List_Device->SetCaption(Text(3320));
    L_wTitle->SetCaption(Text(3320));
    Btn_Start->SetCaption(Text(3321));
    Btn_Stop->SetCaption(Text(3322));
    Btn_Abort->SetCaption(Text(3323));
    Btn_New->SetCaption(Text(3324));
    Btn_Save->SetCaption(Text(3325));
    Btn_Save_Node->SetCaption(Text(3339));
    L_Scan_Method->SetCaption(Text(3331));
    Refill(CB_Scan_Method, 3332, 3333);
    L_Mode->SetCaption(Text(3334));
    L_Channel->SetCaption(Text(3335));
    L_Port->SetCaption(Text(3336));
    CB_Fix_C->SetCaption(Text(3340));
    CB_BCD->SetCaption(Text(3341));
    CB_Remote->SetCaption(Text(3342));
    Layout_Options();
}

// Radio scanning is offered only when Form_Type is 1; every other Form_Type scans wired meters.
bool TFScanDecode::Wireless_Selected() const { return Form_Type == 1 && CB_Scan_Method->ItemIndex() == 1; }

// --- options -------------------------------------------------------------------------------------

void TFScanDecode::Layout_Options()
{
    TPanel* o = P_Options;
    // Every control of the panel is hidden and then only those that apply are shown again, row by
    // row, Row_Step pixels apart.
    for (int i = 0; i < o->ControlCount(); ++i) o->Controls(i)->Hide();
    int row = 0;
    // A label sits 4 pixels below its row's top so its text lines up with the field beside it.
    auto top = [&row] { return 8 + row * Row_Step; };
    auto heading = [&](TLabel* l) {
        l->SetLeft(Heading_Left);
        l->SetTop(top() + 4);
        l->Show();
        ++row;
    };
    auto line = [&](TLabel* l, std::initializer_list<TControl*> fields) {
        if (l) {
            l->SetLeft(Label_Left);
            l->SetTop(top() + 4);
            l->Show();
        }
        // A line without a label starts its fields at the label column; fields follow each other
        // with 8 pixels between them.
        int left = l ? Field_Left : Label_Left;
        for (TControl* f : fields) {
            f->SetLeft(left);
            f->SetTop(top());
            f->Show();
            left += f->Width() + 8;
        }
        ++row;
    };

    const bool wireless = Wireless_Selected();
    const bool serial = CB_Hardware->ItemIndex() == 1;
    // Form_Type 1 gets the taller window because it has the extra scan method row.
    SetClientHeight(Form_Type == 1 ? 571 : 523);
    heading(L_Options);
    if (Form_Type == 1) line(L_Scan_Method, {CB_Scan_Method});
    if (!wireless) line(L_Scan_By, {CB_Scan_By});
    line(L_Hardware, {CB_Hardware});
    if (serial) {
        line(L_COM, {CB_COM, Btn_COM});
    } else {
        // The four IP parts are placed 66 pixels apart, with a dot 56 pixels after each of the
        // first three; the empty line call then adds the label on the same row and moves to the
        // next row.
        for (int i = 0; i < 4; ++i) {
            E_IP[i]->SetBounds(Field_Left + 66 * i, top(), 50, 21);
            E_IP[i]->Show();
            if (i < 3) {
                L_Dot[i]->SetLeft(Field_Left + 66 * i + 56);
                L_Dot[i]->SetTop(top() + 4);
                L_Dot[i]->Show();
            }
        }
        line(L_IP, {});
        if (wireless) {
            // Device codes 12, 15 and 18 set the port text to 10001; codes 12 and 15 also lock the
            // port.
            if (One_Of(XML_Code_Dev, {12, 15, 18})) E_Port->SetText("10001");
            E_Port->SetEnabled(!One_Of(XML_Code_Dev, {12, 15}));
            line(L_Port, {E_Port});
        }
    }
    heading(L_MBus_Par);
    if (wireless) {
        line(L_Mode, {CB_Mode});
        line(L_Channel, {CB_Channel});
    } else {
        line(L_Baud, {CB_Baud});
        line(L_Parity, {CB_Parity});
    }
    heading(L_Scan_Opt);
    if (!wireless) {
        line(nullptr, {CB_App_Reset});
        line(nullptr, {CB_SND_NKE});
        line(L_Cut_After, {E_Cut_After});
        line(nullptr, {CB_Fix_C, CB_Fix_C_Value});
    }
    line(nullptr, {CB_BCD});
    line(nullptr, {CB_Remote});
}

void TFScanDecode::Fill_COM_Ports()
{
    CB_COM->Items().Clear();
    const std::unique_ptr<TStringList> ports = UComon::Get_COM_Ports();
    // A missing port list leaves the combo empty, and then nothing is selected.
    for (int i = 0; ports && i < ports->Count(); ++i) CB_COM->Items().Add("COM" + ports->Strings(i));
    if (CB_COM->Items().Count() > 0) CB_COM->SetItemIndex(0);
}

void TFScanDecode::Read_IP_Address()
{
    const std::string& path = UComon::File_ParGen;
    // A missing or unreadable parameter file leaves the IP parts as they were set in the
    // constructor.
    if (path.empty() || !FileExists(path)) return;
    TXmlDocument doc;
    if (doc.LoadFromFile(path) != TXmlLoad::Read) return;
    std::string prefix = "IP_";
    const int code = XML_Code_Dev;
    // The element prefix depends on the device code; the four parts are read from prefix+"1" to
    // prefix+"4", and a missing element leaves its part unchanged.
    if (code == 15) prefix = "Modbus_TCP_Slave_IP";
    else if (One_Of(code, {11, 17, 20})) prefix = "PROFINET_IP";
    else if (code == 6) prefix = "BACnet_IP";
    else if (One_Of(code, {10, 16, 19})) prefix = "Eth_IP";
    else if (code == 18) prefix = "Ethernet_IP";
    for (int i = 0; i < 4; ++i) {
        const pugi::xml_node e = ChildElement(doc.Root(), (prefix + std::to_string(i + 1)).c_str());
        if (e) E_IP[i]->SetText(ElementText(e));
    }
}

std::string TFScanDecode::IP_Text() const
{
    return E_IP[0]->Text() + "." + E_IP[1]->Text() + "." + E_IP[2]->Text() + "." + E_IP[3]->Text();
}

// --- states --------------------------------------------------------------------------------------

void TFScanDecode::FormShow()
{
    Layout_Options();
    Fill_COM_Ports();
    // The run event is set on each show and reset in FormClose.
    TR_ScanDecode->Event_Run().SetEvent();
    Read_IP_Address();
    Set_State(1);
}

void TFScanDecode::FormClose()
{
    // The engine runs its closing steps on its own thread: the gateway
    // leaves its mode and the socket closes while the window is gone.
    T_InScan->SetEnabled(false);
    Cyclic_Scan = false;
    TR_ScanDecode->Set_Wireless_Receive_Message(false);
    TR_ScanDecode->Abort_Scan();
    TR_ScanDecode->Event_Run().ResetEvent();
}

void TFScanDecode::Set_State(int state)
{
    state_ = state;
    // Every state change puts the hardware combo back on its first item and disables it before the
    // options are laid out again.
    CB_Hardware->SetItemIndex(0);
    CB_Hardware->SetEnabled(false);
    Layout_Options();
    // States: 1 options only, 2 wired scan running, 3 wired scan ended, 4 radio scan running, 5
    // radio scan ended.
    const bool wired = state == 2 || state == 3;
    const bool radio = state == 4 || state == 5;
    const bool running = state == 2 || state == 4;
    const bool ended = state == 3 || state == 5;
    // In state 1 the options fill the window; in all other states they keep a fixed width at the
    // left beside the results.
    P_Options->SetAlign(state == 1 ? TAlign::alClient : TAlign::alLeft);
    if (state != 1) P_Options->SetWidth(Options_Width);
    P_Wired->SetVisible(wired);
    P_Wireless->SetVisible(radio);
    Btn_Start->SetVisible(state == 1);
    Btn_Stop->SetVisible(running);
    Btn_Abort->SetVisible(running);
    Btn_New->SetVisible(ended);
    Btn_Save->SetVisible(ended);
    // The node-save button stays hidden for ended wired scans of device codes 6, 11, 15 and 20,
    // and for ended radio scans of code 15.
    const bool noNodeSave = (state == 3 && One_Of(XML_Code_Dev, {6, 11, 15, 20})) || (state == 5 && XML_Code_Dev == 15);
    Btn_Save_Node->SetVisible(ended && !noNodeSave);
    L_Scan_Progress->SetVisible(state == 2);
    L_List_Device->SetVisible(state == 2);
    LB_Progress->SetVisible(state == 2);
    L_Num_Slaves->SetVisible(state == 3);
    VST->SetVisible(state == 3);
    if (state == 2) L_Scan_Progress->SetCaption(Text(3318));
    if (state == 3) L_Scan_Progress->SetCaption(Text(3319));
    // This setting comes after the state-2 one, so the progress label shows in states 2 and 3 with
    // the caption set just above.
    L_Scan_Progress->SetVisible(wired);
    L_wStatus->SetCaption(state == 4 ? Text(3318) : "");
    Realign();
}

// --- scans ---------------------------------------------------------------------------------------

void TFScanDecode::Start_Click()
{
    if (Wireless_Selected()) Start_Wireless();
    else Start_Wired();
}

void TFScanDecode::Clear_Wired()
{
    VST->Items().Clear();
    // The meter list is shared with the engine, so it is cleared under the lock; the tree goes
    // first because its nodes point into the list.
    std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
    UComon::MBus_Slave_List.clear();
}

void TFScanDecode::Clear_Wireless()
{
    VST_Wireless->Items().Clear();
    // -1 means no meter is shown in the tree, so Wireless_Checked ignores clicks until a grid row
    // is chosen.
    shownMeter_ = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
        UComon::wMBus_Slave_List.clear();
    }
    for (int r = 1; r < ESG_Wireless->RowCount(); ++r) ESG_Wireless->RemoveCellGraphic(wmbus_col::Cripted, r);
    // Back to the header and one empty row, with the lock pictures of all earlier rows removed.
    ESG_Wireless->SetRowCount(2);
    for (int c = 0; c < wmbus_col::Count; ++c) ESG_Wireless->SetCellEx(c, 1, "");
    rowColors_.assign(2, clWhite);
    ESG_Wireless->Invalidate();
}

void TFScanDecode::Start_Wired()
{
    TMBusScanDecode& e = *TR_ScanDecode;
    if (e.InScan()) {
        ShowError(Text(3326));
        return;
    }
    Clear_Wired();
    const TScanType type = CB_Scan_By->ItemIndex() == 1 ? saSecondaryAddress : saPrimaryAddress;
    const bool serial = CB_Hardware->ItemIndex() == 1;
    // A serial port is opened through its device path "\\.\COMn"; Ethernet uses the four IP parts.
    const std::string where = serial ? "\\\\.\\" + CB_COM->Text() : IP_Text();
    // A baud or cut-after text that is no number falls back to 2400 or 3.
    const std::int32_t baud = UComon::Whole_Number_Def(CB_Baud->Text(), 2400);
    const std::int32_t cutAfter = UComon::Whole_Number_Def(E_Cut_After->Text(), 3);
    LB_Progress->Clear();
    e.Set_SaveXMLFile("");
    e.Event_Run().SetEvent();
    const bool started =
        e.Start_Scan(type, serial ? shSerial : shEthernet, where, baud, std::max(CB_Parity->ItemIndex(), 0),
                     CB_App_Reset->Checked(), CB_SND_NKE->Checked(), cutAfter, CB_Fix_C->Checked(),
                     static_cast<std::uint8_t>(std::max(CB_Fix_C_Value->ItemIndex(), 0)), CB_Remote->Checked(),
                     [this](int ev, int v, int f, int k) { Show_Scan_Progress(ev, v, f, k); });
    // When the engine gives no reason for a failed start, the generic in-scan error text is shown.
    if (!started) {
        ShowError(e.Start_Error().empty() ? Text(3326) : e.Start_Error());
        return;
    }
    Set_State(2);
    T_InScan->SetEnabled(true);
}

void TFScanDecode::Start_Wireless()
{
    TMBusScanDecode& e = *TR_ScanDecode;
    if (e.InScan()) {
        ShowError(Text(3326));
        return;
    }
    // A port that is no number is -1, which the 16-bit port takes as 65535.
    const auto port = static_cast<std::uint16_t>(UComon::Whole_Number(E_Port->Text()));
    Clear_Wireless();
    // The mode combo's index picks a mode number from this table; the index is clamped so that no
    // selection uses the first entry.
    static const int modes[] = {1, 5, 15, 17, 11};
    const int modeIndex = std::clamp(CB_Mode->ItemIndex(), 0, 4);
    const bool serial = CB_Hardware->ItemIndex() == 1;
    e.Event_Run().SetEvent();
    const bool started = e.Start_Scan_Wireless(
        serial ? shSerial : shEthernet, serial ? "\\\\.\\" + CB_COM->Text() : IP_Text(), port, modes[modeIndex],
        std::max(CB_Channel->ItemIndex(), 0), CB_Remote->Checked(),
        [this](int index, TSlave_wMBus* meter) { Show_Wireless_Slave_Row(index, meter); }, false);
    if (!started) {
        ShowError(e.Start_Error().empty() ? Text(3326) : e.Start_Error());
        return;
    }
    Set_State(4);
    T_InScan->SetEnabled(true);
}

void TFScanDecode::Stop_Click()
{
    // Stop and Abort do nothing when no scan is running; Timer_Tick sees the end and changes the
    // state.
    if (TR_ScanDecode->InScan()) TR_ScanDecode->Stop_Scan();
}

void TFScanDecode::Abort_Click()
{
    if (TR_ScanDecode->InScan()) TR_ScanDecode->Abort_Scan();
}

void TFScanDecode::New_Click()
{
    Clear_Wired();
    LB_Progress->Clear();
    Set_State(1);
}

void TFScanDecode::Show_Status()
{
    const std::string status = Text(3318) + " " + TR_ScanDecode->Status();
    if (state_ == 2) L_Scan_Progress->SetCaption(status);
    if (state_ == 4) L_wStatus->SetCaption(status);
}

void TFScanDecode::Timer_Tick()
{
    // Off while the tick runs, so ticks never overlap; it is switched on again only while the scan
    // goes on.
    T_InScan->SetEnabled(false);
    TMBusScanDecode& e = *TR_ScanDecode;
    if (e.InScan()) {
        Show_Status();
        T_InScan->SetEnabled(true);
        return;
    }
    // A failed gateway ends cyclic scanning and goes back to the options instead of showing
    // results.
    if (e.Result() == srGatewayFailed) {
        Cyclic_Scan = false;
        Set_State(1);
        ShowError(Text(3329));
        return;
    }
    if (Wireless_Selected()) {
        Set_State(5);
    } else {
        Set_State(3);
        Fill_Meter_Tree();
    }
    if (!Cyclic_Scan) return;
    std::size_t found = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
        found = Wireless_Selected() ? UComon::wMBus_Slave_List.size() : UComon::MBus_Slave_List.size();
    }
    // In cyclic mode each round whose list does not hold 30 meters adds one to the error count
    // shown in the title, and the next round starts at once.
    if (found != 30) {
        ++Error_Cyclic;
        L_Error_Cyclic->SetCaption(std::to_string(Error_Cyclic));
        L_Error_Cyclic->Show();
    }
    Start_Click();
}

void TFScanDecode::Scan_Cyclic()
{
    // The error count restarts at 0 with each cyclic run; Timer_Tick keeps restarting the scan
    // until Cyclic_Scan is cleared.
    Cyclic_Scan = true;
    Error_Cyclic = 0;
    Start_Click();
}

void TFScanDecode::Show_Scan_Progress(int Event, int Value, int Found, int Kind)
{
    const std::string line = Scan_Progress_Line(Event, Value, Found, Kind);
    if (!line.empty()) LB_Progress->Add(line);
    // Scrolls even when the event gave no line, so the last line stays in view.
    LB_Progress->ScrollToEnd();
}

// --- wired meter tree ----------------------------------------------------------------------------

void TFScanDecode::Fill_Meter_Tree()
{
    std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
    const auto& list = UComon::MBus_Slave_List;
    L_Num_Slaves->SetCaption(std::to_string(list.size()));
    TTreeNodes& items = VST->Items();
    items.BeginUpdate();
    items.Clear();
    for (const auto& m : list) {
        if (!m) continue;
        // Each tree node and its meter or record point at each other through Data and Node;
        // Wired_Text reads the object through Data to build the caption.
        TTreeNode* meter = items.AddChildDeferred(nullptr);
        meter->Data = m.get();
        m->Node = meter;
        for (const auto& r : m->List_Var) {
            if (!r) continue;
            TTreeNode* record = items.AddChildDeferred(meter);
            record->Data = r.get();
            r->Node = record;
            // Detail nodes carry their record as Data and have no check box; their index under the
            // record picks the detail line.
            for (int d = 0; d < Record_Details; ++d) {
                TTreeNode* detail = items.AddChildDeferred(record);
                detail->Data = r.get();
                detail->SetHasCheckBox(false);
            }
        }
        // Every meter starts checked; the wired save keeps only meters whose box is not unchecked.
        meter->SetChecked(true);
    }
    items.EndUpdate();
}

void TFScanDecode::Wired_Text(TTreeNode* node, std::string& text)
{
    if (!node->Data) return;
    // The depth tells what Data points at: level 0 a meter, level 1 a record, deeper a record's
    // detail.
    switch (node->Level()) {
    case 0: text = Wired_Meter_Caption(*static_cast<const TSlave_MBus*>(node->Data)); break;
    case 1: text = Record_Caption(*static_cast<const TVariable_MBus*>(node->Data)); break;
    default: text = Record_Detail(*static_cast<const TVariable_MBus*>(node->Data), node->Index()); break;
    }
}

// --- radio meters --------------------------------------------------------------------------------

void TFScanDecode::Paint_Row(int row, bool encrypted)
{
    // The colour list grows with white entries so every row up to this one has a colour.
    if (rowColors_.size() <= static_cast<std::size_t>(row)) rowColors_.resize(static_cast<std::size_t>(row) + 1, clWhite);
    rowColors_[static_cast<std::size_t>(row)] = encrypted ? Encrypted_Row_Color : Readable_Row_Color;
    ESG_Wireless->AddBitmap(wmbus_col::Cripted, row, encrypted ? &lockClosed_ : &lockOpen_, false, haCenter,
                            vaCenter);
    ESG_Wireless->Invalidate();
}

void TFScanDecode::Show_Wireless_Slave_Row(int Index, TSlave_wMBus* Meter)
{
    if (!Meter || Index < 0) return;
    std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
    const TSlave_wMBus& m = *Meter;
    // Grid row = list index + 1 because of the header row; the grid grows as needed, so index 0
    // needs at least 2 rows.
    const int row = Index + 1;
    if (ESG_Wireless->RowCount() < Index + 2) ESG_Wireless->SetRowCount(Index + 2);
    auto cell = [&](int col, const std::string& s) { ESG_Wireless->SetCellEx(col, row, s); };
    cell(wmbus_col::N, std::to_string(row));
    cell(wmbus_col::Date_Time, DateToStr(m.DateTime) + " " + TimeToStr(m.DateTime));
    cell(wmbus_col::Message_Type, "0x" + Hex(m.Message_Type, 2));
    cell(wmbus_col::LLA_Manufacturer, m.LLA_Manu_str + "(" + Hex(m.LLA_Manufacturer, 4) + ")");
    cell(wmbus_col::LLA_Address, Hex(static_cast<std::uint32_t>(m.LLA_Address), 8));
    cell(wmbus_col::LLA_Version, Dec_Hex(m.LLA_Version));
    cell(wmbus_col::LLA_Device_Type, Dec_Hex(m.LLA_DeviceType));
    cell(wmbus_col::ALA_Manufacturer, m.ALA_Manu_str + "(" + Hex(m.ALA_Manufacturer, 4) + ")");
    cell(wmbus_col::ALA_Address, Hex(static_cast<std::uint32_t>(m.ALA_Address), 8));
    cell(wmbus_col::ALA_Version, Dec_Hex(m.ALA_Version));
    cell(wmbus_col::ALA_Device_Type, Dec_Hex(m.ALA_DeviceType));
    cell(wmbus_col::RSSI, std::to_string(m.RSSI));
    Paint_Row(row, m.Cripted);
}

void TFScanDecode::Grid_Click(int row)
{
    std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
    const auto& list = UComon::wMBus_Slave_List;
    // Rows are 1-based and the list 0-based, so row 3 shows the third meter; the header row and
    // rows past the list do nothing.
    if (row < 1 || static_cast<std::size_t>(row) > list.size()) return;
    TSlave_wMBus& m = *list[static_cast<std::size_t>(row - 1)];
    TTreeNodes& items = VST_Wireless->Items();
    items.BeginUpdate();
    items.Clear();
    // The captions are made now: a later telegram of the meter may replace
    // its records while the tree still shows them.
    TTreeNode* meter = items.AddChild(nullptr, Radio_Meter_Caption(m));
    m.Node = meter;
    // The check boxes start from the meter's and records' Enable flags.
    meter->SetChecked(m.Enable);
    for (const auto& r : m.List_Var) {
        if (!r) continue;
        TTreeNode* record = items.AddChild(meter, Record_Caption(*r));
        r->Node = record;
        for (int d = 0; d < Record_Details; ++d) items.AddChild(record, Record_Detail(*r, d))->SetHasCheckBox(false);
        record->SetChecked(r->Enable);
    }
    items.EndUpdate();
    // Remembers which meter the tree shows, so check changes are applied only to that meter.
    shownMeter_ = row - 1;
}

void TFScanDecode::Wireless_Checked(TTreeNode* node)
{
    const int row = ESG_Wireless->Row();
    // A check is ignored when the grid has moved to another row since the tree was filled.
    if (!node || shownMeter_ < 0 || row - 1 != shownMeter_) return;
    std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
    const auto& list = UComon::wMBus_Slave_List;
    if (static_cast<std::size_t>(shownMeter_) >= list.size()) return;
    TSlave_wMBus& m = *list[static_cast<std::size_t>(shownMeter_)];
    // Every box the click changed (the meter's and its records').
    auto apply = [](TTreeNode* n, bool& enable) {
        // A mixed box leaves its flag unchanged; only fully checked or unchecked boxes set Enable.
        if (n->CheckState() != TTreeCheckState::Mixed) enable = n->Checked();
    };
    TTreeNode* meter = VST_Wireless->Items().TopCount() > 0 ? VST_Wireless->Items().TopItem(0) : nullptr;
    // The tree must still be the one built for this meter; after a rebuild elsewhere the click is
    // ignored.
    if (!meter || m.Node != meter) return;
    apply(meter, m.Enable);
    for (const auto& r : m.List_Var) {
        if (!r || !r->Node) continue;
        for (int i = 0; i < meter->Count(); ++i)
            if (meter->Item(i) == r->Node) apply(meter->Item(i), r->Enable);
    }
}

void TFScanDecode::Grid_DblClick(int row)
{
    bool encrypted = false;
    {
        std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
        const auto& list = UComon::wMBus_Slave_List;
        if (row < 1 || static_cast<std::size_t>(row) > list.size()) return;
        encrypted = list[static_cast<std::size_t>(row - 1)]->Cripted;
    }
    // Only encrypted meters open the key dialog.
    if (!encrypted) return;
    Need_Window(TWindowId::InsertKeyWireless);
    TFInsertKeyWireless* dlg = FInsertKeyWireless;
    if (!dlg) return;
    // At the pointer, moved left and up as far as needed to stay inside
    // the client area.
    TPoint p = ScreenToControl(*this, GetCursorPos());
    // E.g. with a client width of 1000, a dialog 300 wide and the pointer at X 900, the dialog
    // goes to X 700; it never goes below 0.
    p.X = std::max(0, std::min(p.X, ClientWidth() - dlg->Width()));
    p.Y = std::max(0, std::min(p.Y, ClientHeight() - dlg->Height()));
    const TPoint screen = ControlToScreen(*this, p);
    dlg->SetLeft(screen.X);
    dlg->SetTop(screen.Y);
    if (dlg->ShowModal() != mrOk) return;
    const std::string text = dlg->E_Key->Text();
    std::array<std::uint8_t, 16> key{};
    // Each pair of characters, with '$' in front, becomes one key byte; a pair that does not
    // convert gives 0, and missing bytes stay 0. "A1B2" fills bytes 0 and 1, and the odd last
    // character of "ABC" is ignored.
    for (std::size_t i = 0; i < key.size() && 2 * i + 1 < text.size(); ++i) {
        std::int32_t v = 0;
        key[i] = UComon::Try_Whole_Number("$" + text.substr(2 * i, 2), v) ? static_cast<std::uint8_t>(v) : 0;
    }
    // The key goes to the engine by list index, row 3 being meter 2.
    if (!TR_ScanDecode->Insert_Wireless_Key(row - 1, key)) ShowError(Key_Refused);
}

// --- export --------------------------------------------------------------------------------------

void TFScanDecode::Carica_Dati_Modbus_Start_Add()
{
    Need_Window(TWindowId::ModbusStartAdd_SD);
    TFModbusStartAdd_SD* dlg = FModbusStartAdd_SD;
    if (!dlg) return;
    std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
    std::vector<std::string> ids;
    if (Wireless_Selected()) {
        for (const auto& m : UComon::wMBus_Slave_List)
            ids.push_back(std::to_string(static_cast<std::uint32_t>(m->ALA_Address)));
    } else {
        for (const auto& m : UComon::MBus_Slave_List)
            ids.push_back(std::to_string(m->Primary_Addresss) + " - " + m->Secondary_Addresss);
    }
    // One grid row per meter under the header: the ID in column 0 (the ALA address in decimal for
    // radio, "primary - secondary" for wired) and "1" in column 1.
    TExStringGrid& g = *dlg->sga;
    g.SetRowCount(static_cast<int>(ids.size()) + 1);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        g.SetCellEx(0, static_cast<int>(i) + 1, ids[i]);
        g.SetCellEx(1, static_cast<int>(i) + 1, "1");
    }
}

void TFScanDecode::Select_SaveXML(int Type)
{
    // The start-register dialogs keep what they were last given.
    Need_Window(TWindowId::ModbusStartAdd_SD);
    std::int32_t start = 1;
    bool append = false;
    if (FileExists(FileName_MBus)) {
        const int answer = MessageDlg(Text(3337), TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNoCancel);
        // Yes appends to the existing file, No overwrites it, and Cancel or closing the box saves
        // nothing.
        if (answer != mrYes && answer != mrNo) return;
        append = answer == mrYes;
    }
    const bool registers = Register_Options(XML_Code_Dev);
    // Node saves for register devices first fill the start-register grid from the meter lists and
    // save only after OK.
    if (Type == 1 && registers) {
        Carica_Dati_Modbus_Start_Add();
        if (!FModbusStartAdd_SD || FModbusStartAdd_SD->ShowModal() != mrOk) return;
    }
    // A plain save that appends to the file of a register device asks for the first free Modbus
    // register; all other saves start at 1.
    if (Type == 0 && append && registers) {
        Need_Window(TWindowId::ScanModbusStart);
        if (!FScanModbusStart || FScanModbusStart->ShowModal() != mrOk) return;
        start = FScanModbusStart->StartModAdd;
    }
    TSaveConfXML conf;
    conf.Append = append ? 1 : 0;
    conf.XML_Code_Dev = XML_Code_Dev;
    conf.Mod_Start = start;
    conf.StartModnode = Type;
    conf.File_Name = FileName_MBus;
    if (FModbusStartAdd_SD) {
        const TExStringGrid& g = *FModbusStartAdd_SD->sga;
        // Column 1 of the start-register grid gives one start value per meter, 1 where a cell
        // holds no number; the grid is read on every save since the dialog always exists here.
        for (int r = 1; r < g.RowCount(); ++r) conf.SMN_Array.push_back(UComon::Whole_Number_Def(g.Cells(1, r), 1));
        conf.En_NodeState = FModbusStartAdd_SD->CB_NodeState->Checked();
        conf.En_IdeNum = FModbusStartAdd_SD->CB_IdeNum->Checked();
    }
    const bool radio = Wireless_Selected();
    // The ID type follows the scan combo; baud, parity, SND_NKE, application reset and cut-after
    // are saved only for wired scans.
    conf.Node_ID_Type = CB_Scan_By->ItemIndex() == 1 ? 1 : 0;
    if (!radio) {
        conf.Index_Baud = std::max(CB_Baud->ItemIndex(), 0);
        conf.Index_Par = std::max(CB_Parity->ItemIndex(), 0);
        conf.SND_NKE = CB_SND_NKE->Checked() ? 1 : 0;
        conf.Reset_App = CB_App_Reset->Checked() ? 1 : 0;
        conf.Cut_After = UComon::Whole_Number_Def(E_Cut_After->Text(), 3);
    }
    TSaveResult result;
    {
        std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
        if (radio) {
            result = Save_XML_Conf_Wireless(conf, CB_BCD->Checked(), UComon::wMBus_Slave_List);
        } else {
            result = Save_XML_Conf_Wired(conf, CB_BCD->Checked(), UComon::MBus_Slave_List, [](TTreeNodeHandle h) {
                // A wired meter or record counts as selected unless its box is fully unchecked, so
                // mixed states are saved too.
                return static_cast<const TTreeNode*>(h)->CheckState() != TTreeCheckState::Unchecked;
            });
        }
    }
    // Code 1 confirms the save, negative codes show the saver's error, and other codes show
    // nothing.
    if (result.Code == 1) MessageDlg(Text(3330), TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    else if (result.Code < 0) ShowError(result.Error);
}
