#pragma once
// The CANopen PDO window: receive and transmit PDOs, each a CAN frame of up
// to 8 bytes whose bytes are tied to positions of the internal data array;
// kept in "PDO_CANopen.xml" (root "PDO_CANopen", sections "Receive_PDO"
// and "Transmit_PDO"), which the EDS writer also reads.

#include "rules/frame/URuleWindow.h"

#include "rulefiles/URuleFiles.h"

// Real columns of both grids.
namespace PDO_Col {
constexpr int COBID = 1, Dimension = 2, Address1 = 3, Time = 11;  // Time: TimeOut or Send_Time
constexpr int Receive_Mnemonic = 12;
constexpr int Transmit_On_Change = 12, Transmit_Mnemonic = 13;
} // namespace PDO_Col

// The row check the CANopen windows share: the array positions of a rule's
// bytes, at the first position's place. Positions 1 .. the count in
// countCol (position k in column firstCol + k - 1, at most `most` of them)
// lie in the internal data array, or the row fails with reason
// firstText + k - 1 followed by the last position.
TRuleRowCheck CANopen_Positions_Check(int countCol, int firstCol, int most, int firstText);

TRuleWindowDesc Set_PDO_Access_Desc();

class TFSet_PDO_Access : public TRuleWindow {
public:
    TFSet_PDO_Access();
    TExTabSheet* TS_Receive_PDO;
    TExTabSheet* TS_Transmit_PDO;
    TExColumnGrid* sga;
    TExColumnGrid* sgb;
};

inline TFSet_PDO_Access* FSet_PDO_Access = nullptr;
