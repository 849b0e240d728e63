#pragma once
// The two dialogs of the scan export that ask for Modbus register numbers:
// TFScanModbusStart one start register for all meters ("Save Conf."
// appending), TFModbusStartAdd_SD a start register per meter with the
// node-state and identification-number options ("Save Node Add. Conf.").
// Both keep what they show between uses.

#include "core/windows/ULanguage.h"
#include "platform/Forms.h"

#include <cstdint>

class TLbButton;
class TExStringGrid;

class TFScanModbusStart : public TForm {
public:
    TFScanModbusStart();
    ~TFScanModbusStart() override;
    const char* ClassName() const override { return "TFScanModbusStart"; }

    void Set_Lang();

    // The register taken on OK (1..65535).
    std::int32_t StartModAdd = 1;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;
    TLabel* L_Start;
    TEdit* E_Start;

private:
    void Btn_OKClick(TControl* Sender);
    ULanguage::TSet_Lang_Registration langRegistration_{ULanguage::TLangWindow::ScanModbusStart,
                                                        [this] { Set_Lang(); }};
};

class TFModbusStartAdd_SD : public TForm {
public:
    TFModbusStartAdd_SD();
    ~TFModbusStartAdd_SD() override;
    const char* ClassName() const override { return "TFModbusStartAdd_SD"; }

    void Set_Lang();

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;
    TCheckBox* CB_NodeState;
    TCheckBox* CB_IdeNum;
    // Column 0 "M-Bus ID", column 1 the start register; one header row.
    TExStringGrid* sga;

private:
    void Btn_OKClick(TControl* Sender);
    ULanguage::TSet_Lang_Registration langRegistration_{ULanguage::TLangWindow::ModbusStartAdd_SD,
                                                        [this] { Set_Lang(); }};
};

// The single instances, made by the program's window table when first needed.
inline TFScanModbusStart* FScanModbusStart = nullptr;
inline TFModbusStartAdd_SD* FModbusStartAdd_SD = nullptr;
