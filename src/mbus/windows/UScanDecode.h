#pragma once
// The scan window: the options of a wired scan (by primary or secondary
// address) or of a wireless one (radio mode and channel), the scan engine
// it starts, stops and polls once a second, what the engine reports (the
// progress list and the meter tree of a wired scan, the meter grid and the
// record tree of the selected radio meter), the keys of encrypted radio
// meters (TFInsertKeyWireless) and the export of the ticked meters and
// records into the M-Bus network file (UMBus_Export.h) with the dialogs of
// UScanModbusStart.h.
//
// States: 1 options, 2 wired scan running, 3 wired scan ended, 4 wireless
// scan running, 5 wireless scan ended. The GUI thread never waits for the
// engine: closing the window during a scan leaves the engine to run its
// closing steps on its own thread.

#include "core/windows/ULanguage.h"
#include "mbus/UMBusScanDecode.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDrawListBox;
class TExStringGrid;
class TLbButton;
class TSplitter;
class TTimer;
class TTreeNode;
class TTreeView;

// Columns of the radio meter grid.
namespace wmbus_col {
inline constexpr int N = 0, Date_Time = 1, Message_Type = 2, LLA_Manufacturer = 3, LLA_Address = 4,
                     LLA_Version = 5, LLA_Device_Type = 6, ALA_Manufacturer = 7, ALA_Address = 8, ALA_Version = 9,
                     ALA_Device_Type = 10, RSSI = 11, Cripted = 12, Count = 13;
}

// The colours of a radio meter's row: still encrypted, readable.
inline constexpr TColor Encrypted_Row_Color = 0xB9BBFF;  // red 255, green 187, blue 185
inline constexpr TColor Readable_Row_Color = 0xA8FFA8;   // red 168, green 255, blue 168

// The progress line of a wired scan's callback ("" for an event that adds none).
std::string Scan_Progress_Line(int Event, int Value, int Found, int Kind);
// Draws a progress line as the list shows it: blue, or, with "[NOT FOUND]",
// red in two parts (the text before "[" in a 70-pixel column, the rest
// beside it).
void Draw_Progress_Line(TCanvas& Canvas, const TRect& Rect, const std::string& Line);

// Tree captions.
std::string Wired_Meter_Caption(const TSlave_MBus& m);
std::string Radio_Meter_Caption(const TSlave_wMBus& m);
std::string Record_Caption(const TVariable_MBus& r);
// Detail line i (0..11) of a record.
std::string Record_Detail(const TVariable_MBus& r, int i);
inline constexpr int Record_Details = 12;

class TFScanDecode : public TForm {
public:
    TFScanDecode();
    ~TFScanDecode() override;
    const char* ClassName() const override { return "TFScanDecode"; }

    void Set_Lang();

    // Set by the main window before showing.
    std::int32_t XML_Code_Dev = 18;
    std::string FileName_MBus;
    std::int32_t Form_Type = 0;
    // The repeat mode (reachable from no control).
    bool Cyclic_Scan = false;
    std::int32_t Error_Cyclic = 0;

    TMBusScanDecode& Engine() { return *TR_ScanDecode; }
    // The engine again, on another tick clock (tests); only while idle.
    void Replace_Engine(ITickClock* clock);
    int Form_Style() const { return state_; }

    // Frame.
    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TLabel* L_Error_Cyclic;
    TPanel* P_Button;
    TLbButton* Btn_Start;
    TLbButton* Btn_Stop;
    TLbButton* Btn_Abort;
    TLbButton* Btn_New;
    TLbButton* Btn_Save;
    TLbButton* Btn_Save_Node;

    // Options.
    TPanel* P_Options;
    TLabel* L_Options;
    TLabel* L_Scan_Method;
    TComboBox* CB_Scan_Method;
    TLabel* L_Scan_By;
    TComboBox* CB_Scan_By;
    TLabel* L_Hardware;
    TComboBox* CB_Hardware;
    TLabel* L_IP;
    TEdit* E_IP[4];
    TLabel* L_Dot[3];
    TLabel* L_COM;
    TComboBox* CB_COM;
    TLbButton* Btn_COM;
    TLabel* L_Port;
    TEdit* E_Port;
    TLabel* L_MBus_Par;
    TLabel* L_Baud;
    TComboBox* CB_Baud;
    TLabel* L_Parity;
    TComboBox* CB_Parity;
    TLabel* L_Mode;
    TComboBox* CB_Mode;
    TLabel* L_Channel;
    TComboBox* CB_Channel;
    TLabel* L_Scan_Opt;
    TCheckBox* CB_App_Reset;
    TCheckBox* CB_SND_NKE;
    TLabel* L_Cut_After;
    TEdit* E_Cut_After;
    TCheckBox* CB_Fix_C;
    TComboBox* CB_Fix_C_Value;
    TCheckBox* CB_BCD;
    TCheckBox* CB_Remote;

    // Wired results.
    TPanel* P_Wired;
    TLabel* L_Scan_Progress;
    TLabel* L_Num_Slaves;
    TLabel* L_List_Device;
    TDrawListBox* LB_Progress;
    TTreeView* VST;

    // Wireless results.
    TPanel* P_Wireless;
    TPanel* P_wTitle;
    TLabel* L_wTitle;
    TLabel* L_wStatus;
    TPanel* P_Grid;
    TExStringGrid* ESG_Wireless;
    TSplitter* Splitter;
    TTreeView* VST_Wireless;

    std::unique_ptr<TTimer> T_InScan;

    // The engine's callbacks (on the GUI thread).
    void Show_Scan_Progress(int Event, int Value, int Found, int Kind);
    void Show_Wireless_Slave_Row(int Index, TSlave_wMBus* Meter);
    // "Save Conf." (0) and "Save Node Add. Conf." (1).
    void Select_SaveXML(int Type);
    // Fills the per-meter start dialog with one row per meter.
    void Carica_Dati_Modbus_Start_Add();
    // The repeat mode's start (the "Scan Cyclic" menu item). Nothing in this
    // build calls it: no control offers that item.
    void Scan_Cyclic();

private:
    void FormShow();
    void FormClose();
    void Layout_Options();
    void Set_State(int state);
    void Read_IP_Address();
    void Fill_COM_Ports();
    bool Wireless_Selected() const;
    void Start_Click();
    void Start_Wired();
    void Start_Wireless();
    void Stop_Click();
    void Abort_Click();
    void New_Click();
    void Timer_Tick();
    void Show_Status();
    void Fill_Meter_Tree();
    void Clear_Wired();
    void Clear_Wireless();
    void Grid_Click(int row);
    void Grid_DblClick(int row);
    void Wireless_Checked(TTreeNode* node);
    void Wired_Text(TTreeNode* node, std::string& text);
    void Paint_Row(int row, bool encrypted);
    std::string IP_Text() const;

    std::unique_ptr<TMBusScanDecode> TR_ScanDecode;
    int state_ = 1;
    // The radio meter whose records the record tree shows (-1: none).
    int shownMeter_ = -1;
    // Colour of each grid row (index = row).
    std::vector<TColor> rowColors_;
    TBitmap lockClosed_;
    TBitmap lockOpen_;
    ULanguage::TSet_Lang_Registration langRegistration_{ULanguage::TLangWindow::ScanDecode, [this] { Set_Lang(); }};
};

// The single instance, made by the program's window table when first needed.
inline TFScanDecode* FScanDecode = nullptr;
