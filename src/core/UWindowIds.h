#pragma once
// The program's windows by name, in their creation order, and how any part
// of the program reaches a window that may not be made yet.
//
// The program makes its main window first and each other window when it is
// first needed (the window table, src/app/UWindows.cpp). Code that opens
// another window asks for it with Need_Window first; where no window table
// is installed (a window driven on its own) Need_Window makes nothing and
// the window's global is whatever its owner set.

class TForm;

enum class TWindowId {
    ZelvatoreFirmWare, ParGen, New_Project, OpenConf, About, SoftOptions, MQTT_Set_Topic, Meter_Bus, NewIDNode,
    Boot, SetAccess, MQTT_Set_Access, MQTT_SetAccess_Eth, TopicTemplate, Modbus_TCP_Master_Set_Access,
    ReceiveCAN, TransmitCAN, Set_PDO_Access, Set_SDO_Client_Access, Set_SDO_Server_Access, ReceiveJ1939,
    TransmitJ1939, DNet, DefOffset, ScanDecode, InsertKeyWireless, ScanModbusStart, ModbusStartAdd_SD,
    ProfinetFileName, ReceiveNMEA, TransmitNMEA, DMXDefVal, KNXAccess, SNMP_Trap_Access, SNMPManagerAccess,
    BACnetSlaveSetAccess, BACnet_Eng_Unit, DALI_Access, BACnetAccess, ImportEDEFile,
    Count
};

// The window, made now when it was not made yet; nullptr when the program
// has no such window or no window table is installed.
TForm* Need_Window(TWindowId id);

// The window table's maker; nullptr removes it.
using TWindowMaker = TForm* (*)(TWindowId id);
void Set_Window_Maker(TWindowMaker maker);
