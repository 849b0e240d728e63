#pragma once
// The DeviceNet slave list: the slaves the gateway polls as a DeviceNet
// master, each with its address and its numbers of input and output bytes;
// kept in "DNETM_Net.xml" (root "DNET_Net", rows under the root), which the
// byte-offset window also reads.

#include "rules/frame/URuleWindow.h"

// Real columns of the grid.
namespace DNet_Col {
constexpr int ID = 1, NB_IN = 2, NB_OUT = 3, Mnemonic = 4;
}

TRuleWindowDesc DNet_Desc();

class TFDNet : public TRuleWindow {
public:
    TFDNet();
    TExColumnGrid* ESG;
};

inline TFDNet* FDNet = nullptr;
