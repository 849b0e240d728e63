/*
 * Builds a 760 by 337 window frame with only a system menu icon, and gives the window and its
 * description the same caption.
 */
#include "rules/can_mqtt/UMQTT_SetAccess_Eth.h"

TFMQTT_SetAccess_Eth::TFMQTT_SetAccess_Eth()
{
    const TWindowFrame f = Build_Window_Frame(*this, 760, 337);
    P_Title = f.P_Title;
    L_SW_Code = f.L_SW_Code;
    L_SW_Desc = f.L_SW_Desc;
    P_Button = f.P_Button;
    SetBorderIcons(biSystemMenu);
    SetCaption("MQTT Set Access");
    L_SW_Desc->SetCaption("MQTT Set Access");
}
