#pragma once
// The J1939 transmit rules: the parameter groups the gateway sends, each
// with its priority, data page, PGN, source address, number of data bytes
// and what makes it send (a request, a data change, a timer); kept in
// "J1939_Send_Frames.xml" (root "Transmit_J1939", rows under the root).
// Older files name one send condition in "T_Type".

#include "rules/frame/URuleWindow.h"

#include "rulefiles/URuleFiles.h"

// Real columns of the grid.
namespace TransmitJ1939_Col {
constexpr int Priority = 1, DP = 2, PGN = 3, SA = 4, TP_NByte = 5, On_Request = 6, On_Data_Change = 7, On_Timer = 8,
              SendTimer = 9, Mnemonic = 10;
}

TRuleWindowDesc TransmitJ1939_Desc();

class TFTransmitJ1939 : public TRuleWindow {
public:
    TFTransmitJ1939();
    TExColumnGrid* sga;
};

inline TFTransmitJ1939* FTransmitJ1939 = nullptr;
