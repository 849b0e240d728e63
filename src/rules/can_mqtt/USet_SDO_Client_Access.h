#pragma once
// The CANopen SDO client window: read and write requests, each naming a
// CANopen device, an object (index, sub-index) of 1, 2 or 4 bytes and the
// array positions of its bytes; kept in "SDO_Client_CANopen.xml" (root
// "SDO_Client_CANopen", sections "SDO_Read" and "SDO_Write").

#include "rules/frame/URuleWindow.h"

// Real columns of both grids.
namespace SDO_Client_Col {
constexpr int Device_ID = 1, Index = 2, SubIndex = 3, NByte = 4, Poll_Time = 5;
constexpr int Read_Address1 = 6, Read_Mnemonic = 10;
constexpr int Write_On_Change = 6, Write_Address1 = 7, Write_Mnemonic = 11;
} // namespace SDO_Client_Col

// An object size of an SDO: 1, 2 or 4 bytes.
bool SDO_Object_Size(const std::string& cell);

TRuleWindowDesc Set_SDO_Client_Access_Desc();

class TFSet_SDO_Client_Access : public TRuleWindow {
public:
    TFSet_SDO_Client_Access();
    TExTabSheet* TS_SDO_Read;
    TExTabSheet* TS_SDO_Write;
    TExColumnGrid* sga;
    TExColumnGrid* sgb;
};

inline TFSet_SDO_Client_Access* FSet_SDO_Client_Access = nullptr;
