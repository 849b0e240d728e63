#pragma once
// The CAN transmit frames window: the CAN frames the gateway sends, each
// with its identifier, kind, length, sending conditions (on change, on
// command, on a timer with its period) and the array position every data
// byte is taken from; kept in "CAN_Send_Frames.xml" (root
// "Transmit_Frames", rows under the root).

#include "rules/can_mqtt/UReceiveCAN.h"

// Real columns of the grid.
namespace TransmitCAN_Col {
constexpr int Enable = 1, COBID = 2, Type = 3, Dim = 4, OnChange = 5, OnCMD = 6, OnTimer = 7, Time = 8, Byte1 = 9,
              Mnemonic = 17;
}

TRuleWindowDesc TransmitCAN_Desc();

class TFTransmitCAN : public TRuleWindow {
public:
    TFTransmitCAN();
    TExColumnGrid* ECG_CAN_Transmit;
};

inline TFTransmitCAN* FTransmitCAN = nullptr;
