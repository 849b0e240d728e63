#pragma once
// The CAN receive frames window: the CAN frames the gateway takes from the
// bus, each with its identifier, kind, length, data time-out and the array
// position of every data byte; kept in "CAN_Rec_Frames.xml" (root
// "Receive_Frames", rows under the root).

#include "rules/frame/URuleWindow.h"

#include "rulefiles/URuleFiles.h"

#include <array>

// Real columns of the grid.
namespace ReceiveCAN_Col {
constexpr int Enable = 1, COBID = 2, Type = 3, Dim = 4, TimeOut = 5, Byte1 = 6, Mnemonic = 14;
}

// The row checks both CAN frame windows make, each at its column.
// The identifier against the range of its type (text11, text29: the
// reasons), at the identifier's place.
TRuleRowCheck CAN_Identifier_Check(int cobidCol, int typeCol, int text11, int text29);
// The byte positions up to the length, at the first byte's place (byte k in
// column firstByteCol + k - 1): a cell neither empty nor "None" is a
// position of the internal data array, or the row fails with reason
// byteTexts[k - 1] followed by the last position and the text orNone.
TRuleRowCheck CAN_Bytes_Check(int dimCol, int firstByteCol,
                              const std::array<int, URuleFiles::CAN::Max_Bytes>& byteTexts, int orNone);

TRuleWindowDesc ReceiveCAN_Desc();

class TFReceiveCAN : public TRuleWindow {
public:
    TFReceiveCAN();
    TExColumnGrid* ECG_CAN_Receive;
};

inline TFReceiveCAN* FReceiveCAN = nullptr;
