#pragma once
// The second MQTT access window: made with the other windows, it has no
// code of its own (no data, no texts from the text table, no step opens
// it) and is the window frame with the caption it was designed with.

#include "core/windows/UFrame.h"
#include "platform/Forms.h"

class TFMQTT_SetAccess_Eth : public TForm {
public:
    TFMQTT_SetAccess_Eth();

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* P_Button;
};

inline TFMQTT_SetAccess_Eth* FMQTT_SetAccess_Eth = nullptr;
