/*
 * Two modal dialogs for picking Modbus start registers: one reads a single start register from an
 * edit box, the other a grid with one editable row per meter plus two check boxes. Each
 * constructor builds the shared window frame, adds its controls, binds OK to its click handler and
 * loads its texts through Set_Lang. OK checks the entries and sets the modal result to mrOk only
 * when all are valid; otherwise it shows an error and the dialog stays open.
 */
#include "mbus/windows/UScanModbusStart.h"

#include "core/UComon.h"
#include "core/windows/UFrame.h"
#include "core/windows/ULanguage.h"
#include "core/UWholeNumber.h"
#include "platform/Dialogs.h"
#include "widgets/ExStringGrid.h"
#include "widgets/LbButton.h"

using ULanguage::Text;

// --- one start register ---------------------------------------------------------------------

TFScanModbusStart::TFScanModbusStart()
{
    constexpr int w = 331, h = 162;
    Name = "FScanModbusStart";
    const TWindowFrame frame = Build_Window_Frame(*this, w, h);
    P_Title = frame.P_Title;
    L_SW_Code = frame.L_SW_Code;
    L_SW_Desc = frame.L_SW_Desc;
    P_Button = frame.P_Button;
    std::tie(Btn_OK, Btn_Cancel) = New_OK_Cancel(P_Button, w - 2 * 88, 80);
    L_Start = new TLabel(this);
    L_Start->SetBounds(16, 84, 0, 0);
    E_Start = new TEdit(this);
    E_Start->SetBounds(16, 104, 120, 21);
    Btn_OK->OnClick = [this](TControl* s) { Btn_OKClick(s); };
    Set_Lang();
}

TFScanModbusStart::~TFScanModbusStart()
{
    // The global is cleared only while it still refers to this dialog, so destroying any other
    // instance leaves it alone.
    if (FScanModbusStart == this) FScanModbusStart = nullptr;
}

void TFScanModbusStart::Set_Lang()
{
    SetCaption(Text(3200));
    L_SW_Desc->SetCaption(Text(3201));
    L_Start->SetCaption(Text(3202));
    E_Start->SetHint(Text(3203));
    Btn_OK->SetCaption(Text(3204));
    Btn_Cancel->SetCaption(Text(3205));
}

void TFScanModbusStart::Btn_OKClick(TControl*)
{
    const std::int32_t start = UComon::Whole_Number(E_Start->Text());
    // Accepted range is 1..65535; "70000", for example, shows Text(3206) and leaves StartModAdd as
    // it was.
    if (start < 1 || start > 65535) {
        ShowError(Text(3206));
        return;
    }
    // StartModAdd is written only after the check passes, so callers should read it only after
    // mrOk.
    StartModAdd = start;
    SetModalResult(mrOk);
}

// --- a start register per meter -------------------------------------------------------------

TFModbusStartAdd_SD::TFModbusStartAdd_SD()
{
    constexpr int w = 511, h = 336;
    Name = "FModbusStartAdd_SD";
    const TWindowFrame frame = Build_Window_Frame(*this, w, h);
    P_Title = frame.P_Title;
    L_SW_Code = frame.L_SW_Code;
    L_SW_Desc = frame.L_SW_Desc;
    P_Button = frame.P_Button;
    std::tie(Btn_OK, Btn_Cancel) = New_OK_Cancel(P_Button, w - 2 * 88, 80);
    CB_NodeState = new TCheckBox(this);
    CB_NodeState->SetBounds(16, 77, 220, 20);
    CB_IdeNum = new TCheckBox(this);
    CB_IdeNum->SetBounds(250, 77, 250, 20);
    sga = new TExStringGrid(this);
    sga->SetBounds(16, 102, w - 32, h - 102 - 48);
    sga->SetColCount(2);
    sga->SetFixedCols(0);
    // Row 0 holds the headers and rows 1..30 hold the values that Btn_OKClick checks.
    sga->SetRowCount(31);
    sga->SetFixedRows(1);
    sga->SetColWidths(0, 230);
    sga->SetColWidths(1, 200);
    sga->SetOptions(sga->Options() + goEditing);
    L_SW_Code->SetCaption(UComon::SW_Code);
    Btn_OK->OnClick = [this](TControl* s) { Btn_OKClick(s); };
    Set_Lang();
}

TFModbusStartAdd_SD::~TFModbusStartAdd_SD()
{
    if (FModbusStartAdd_SD == this) FModbusStartAdd_SD = nullptr;
}

void TFModbusStartAdd_SD::Set_Lang()
{
    SetCaption(Text(3100));
    L_SW_Desc->SetCaption(Text(3101));
    CB_NodeState->SetCaption(Text(3102));
    CB_IdeNum->SetCaption(Text(3103));
    sga->SetCellEx(0, 0, Text(3104));
    sga->SetCellEx(1, 0, Text(3105));
    Btn_OK->SetCaption(Text(3106));
    Btn_Cancel->SetCaption(Text(3107));
}

void TFModbusStartAdd_SD::Btn_OKClick(TControl*)
{
    // Rows are checked in order and the first bad one stops the check with its number; an empty
    // row 3 gives Text(3108) + "3" + Text(3109). Nothing is stored here, and the cap is 59999, not
    // 65535.
    for (int r = 1; r < sga->RowCount(); ++r) {
        const std::string cell = sga->Cells(1, r);
        const std::string row = Text(3108) + std::to_string(r);
        if (cell.empty()) {
            ShowError(row + Text(3109));
            return;
        }
        const std::int32_t start = UComon::Whole_Number(cell);
        if (start < 1 || start > 59999) {
            ShowError(row + Text(3110));
            return;
        }
    }
    SetModalResult(mrOk);
}
