/*
 * Keeps the program's windows in one table and makes each one at most once, storing it in its
 * global pointer. Create_Main_Window makes the main window first and installs Window as the window
 * maker. The other windows are made either all at once in table order by Create_Remaining_Windows,
 * or one at a time when Window asks for them. g_made owns every made window in creation order, and
 * g_byId indexes them by id. Destroy_Windows frees them in reverse order and clears each global
 * through its forget function.
 */
#include "app/UWindows.h"

#include "app/UAbout.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/USoftOptions.h"
#include "app/UZelvatoreFirmWare.h"
#include "image/UBoot.h"
#include "mbus/windows/UMeter_Bus.h"
#include "mbus/windows/UInsertKeyWireless.h"
#include "mbus/windows/UNewIDNode.h"
#include "mbus/windows/UScanDecode.h"
#include "mbus/windows/UScanModbusStart.h"
#include "params/UParGen.h"
#include "rules/can_mqtt/UDNet.h"
#include "rules/can_mqtt/UDefOffset.h"
#include "rules/can_mqtt/UMQTT_SetAccess_Eth.h"
#include "rules/can_mqtt/UMQTT_Set_Access.h"
#include "rules/can_mqtt/UMQTT_Set_Topic.h"
#include "rules/can_mqtt/UReceiveCAN.h"
#include "rules/can_mqtt/UReceiveJ1939.h"
#include "rules/can_mqtt/UReceiveNMEA.h"
#include "rules/can_mqtt/USet_PDO_Access.h"
#include "rules/can_mqtt/USet_SDO_Client_Access.h"
#include "rules/can_mqtt/USet_SDO_Server_Access.h"
#include "rules/can_mqtt/UTransmitCAN.h"
#include "rules/can_mqtt/UTransmitJ1939.h"
#include "rules/can_mqtt/UTransmitNMEA.h"
#include "rules/can_mqtt/UTopicTemplate.h"
#include "rules/field/UBACnetAccess.h"
#include "rules/field/UBACnetSlaveSetAccess.h"
#include "rules/field/UBACnet_Eng_Unit.h"
#include "rules/field/UDALI_Access.h"
#include "rules/field/UImportEDEFile.h"
#include "rules/field/UDMXDefVal.h"
#include "rules/field/UKNXAccess.h"
#include "rules/field/UModbus_TCP_Master_Set_Access.h"
#include "rules/field/UProfinetFileName.h"
#include "rules/field/USNMPManagerAccess.h"
#include "rules/field/USNMP_Trap_Access.h"
#include "rules/field/USetAccess.h"

#include <memory>
#include <type_traits>

namespace {

// One window of the table: how it is made (its global set) and forgotten.
struct TWindowEntry {
    TWindowId id;
    TForm* (*make)();
    void (*forget)();
};

// The entry of the window held in the global Global.
template <auto& Global>
constexpr TWindowEntry Entry(TWindowId id)
{
    using TWindow = std::remove_pointer_t<std::remove_reference_t<decltype(Global)>>;
    // make creates an object of the type the global points to, stores it in the global and returns
    // it. forget only nulls the global, because g_made owns and frees the window.
    return {id, []() -> TForm* { return Global = new TWindow; }, [] { Global = nullptr; }};
}

// The windows that exist, in creation order (the main window comes first
// and is made apart).
constexpr TWindowEntry Window_Table[] = {
    Entry<FParGen>(TWindowId::ParGen),
    Entry<FNew_Project>(TWindowId::New_Project),
    Entry<FOpenConf>(TWindowId::OpenConf),
    Entry<FAbout>(TWindowId::About),
    Entry<FSoftOptions>(TWindowId::SoftOptions),
    Entry<FMQTT_Set_Topic>(TWindowId::MQTT_Set_Topic),
    Entry<FMeter_Bus>(TWindowId::Meter_Bus),
    Entry<FNewIDNode>(TWindowId::NewIDNode),
    Entry<FBoot>(TWindowId::Boot),
    Entry<FSetAccess>(TWindowId::SetAccess),
    Entry<FMQTT_Set_Access>(TWindowId::MQTT_Set_Access),
    Entry<FMQTT_SetAccess_Eth>(TWindowId::MQTT_SetAccess_Eth),
    Entry<FTopicTemplate>(TWindowId::TopicTemplate),
    Entry<FModbus_TCP_Master_Set_Access>(TWindowId::Modbus_TCP_Master_Set_Access),
    Entry<FReceiveCAN>(TWindowId::ReceiveCAN),
    Entry<FTransmitCAN>(TWindowId::TransmitCAN),
    Entry<FSet_PDO_Access>(TWindowId::Set_PDO_Access),
    Entry<FSet_SDO_Client_Access>(TWindowId::Set_SDO_Client_Access),
    Entry<FSet_SDO_Server_Access>(TWindowId::Set_SDO_Server_Access),
    Entry<FReceiveJ1939>(TWindowId::ReceiveJ1939),
    Entry<FTransmitJ1939>(TWindowId::TransmitJ1939),
    Entry<FDNet>(TWindowId::DNet),
    Entry<FDefOffset>(TWindowId::DefOffset),
    Entry<FScanDecode>(TWindowId::ScanDecode),
    Entry<FInsertKeyWireless>(TWindowId::InsertKeyWireless),
    Entry<FScanModbusStart>(TWindowId::ScanModbusStart),
    Entry<FModbusStartAdd_SD>(TWindowId::ModbusStartAdd_SD),
    Entry<FProfinetFileName>(TWindowId::ProfinetFileName),
    Entry<FReceiveNMEA>(TWindowId::ReceiveNMEA),
    Entry<FTransmitNMEA>(TWindowId::TransmitNMEA),
    Entry<FDMXDefVal>(TWindowId::DMXDefVal),
    Entry<FKNXAccess>(TWindowId::KNXAccess),
    Entry<FSNMP_Trap_Access>(TWindowId::SNMP_Trap_Access),
    Entry<FSNMPManagerAccess>(TWindowId::SNMPManagerAccess),
    Entry<FBACnetSlaveSetAccess>(TWindowId::BACnetSlaveSetAccess),
    Entry<FBACnet_Eng_Unit>(TWindowId::BACnet_Eng_Unit),
    Entry<FDALI_Access>(TWindowId::DALI_Access),
    Entry<FBACnetAccess>(TWindowId::BACnetAccess),
    Entry<FImportEDEFile>(TWindowId::ImportEDEFile),
};

constexpr bool Table_In_Order()
{
    for (size_t i = 1; i < std::size(Window_Table); ++i)
        if (Window_Table[i - 1].id >= Window_Table[i].id) return false;
    // Ids must rise strictly along the table and all lie after the main window's id, so table
    // order matches creation order; a misordered entry fails to compile.
    return Window_Table[0].id > TWindowId::ZelvatoreFirmWare;
}
static_assert(Table_In_Order(), "the window table lists the windows in creation order");

struct TMadeWindow {
    TWindowId id;
    std::unique_ptr<TForm> window;
    void (*forget)();
};

std::vector<TMadeWindow> g_made;
// Holds one slot per id below Count; each slot stays nullptr until its window is made.
TForm* g_byId[static_cast<int>(TWindowId::Count)] = {};
bool g_destroying = false;

void Forget_Main() { FZelvatoreFirmWare = nullptr; }

void Record(TWindowId id, TForm* w, void (*forget)())
{
    // g_made takes ownership here, and both records are set together.
    g_made.push_back({id, std::unique_ptr<TForm>(w), forget});
    g_byId[static_cast<int>(id)] = w;
}

const TWindowEntry* Find_Entry(TWindowId id)
{
    for (const TWindowEntry& e : Window_Table)
        if (e.id == id) return &e;
    return nullptr;
}

// Makes the window when the program runs, it is built and not made yet.
void Make(TWindowId id)
{
    // Nothing is made before the main window exists, while windows are being destroyed, or a
    // second time for the same id.
    if (!FZelvatoreFirmWare || g_destroying || g_byId[static_cast<int>(id)]) return;
    // An id without a table entry, such as the main window's, makes nothing.
    if (const TWindowEntry* e = Find_Entry(id)) Record(id, e->make(), e->forget);
}

bool Valid(TWindowId id) { return id >= TWindowId::ZelvatoreFirmWare && id < TWindowId::Count; }

} // namespace

void Create_Main_Window(const std::string& programFolder)
{
    // Any windows from an earlier run are freed first.
    Destroy_Windows();
    Record(TWindowId::ZelvatoreFirmWare, FZelvatoreFirmWare = new TFZelvatoreFirmWare(programFolder), Forget_Main);
    Application_SetMainForm(FZelvatoreFirmWare);
    // From here on Window serves as the maker, so asking for a window makes it when it is first
    // needed.
    Set_Window_Maker(Window);
}

void Create_Remaining_Windows()
{
    for (const TWindowEntry& e : Window_Table) Make(e.id);
}

void Create_Windows(const std::string& programFolder)
{
    Create_Main_Window(programFolder);
    Create_Remaining_Windows();
}

void Destroy_Windows()
{
    // The maker is removed and g_destroying set first, so no window is made while the others are
    // being freed.
    Set_Window_Maker(nullptr);
    g_destroying = true;  // nothing is made while the windows go
    while (!g_made.empty()) {
        // Windows are freed in reverse creation order, and each id slot is cleared before its
        // window goes.
        g_byId[static_cast<int>(g_made.back().id)] = nullptr;
        // forget is copied out because pop_back destroys the entry, and with it the window through
        // its unique_ptr; forget then nulls the global.
        void (*forget)() = g_made.back().forget;
        g_made.pop_back();
        forget();
    }
    g_destroying = false;
}

TForm* Window(TWindowId id)
{
    if (!Valid(id)) return nullptr;
    // Makes the window on demand, whereas Made_Window below only looks it up.
    Make(id);
    return g_byId[static_cast<int>(id)];
}

TForm* Made_Window(TWindowId id) { return Valid(id) ? g_byId[static_cast<int>(id)] : nullptr; }

std::vector<TWindowId> Created_Windows()
{
    std::vector<TWindowId> ids;
    // Returns the ids in creation order, with the main window first.
    for (const TMadeWindow& m : g_made) ids.push_back(m.id);
    return ids;
}

int Show_Window(TWindowId id)
{
    TForm* w = Window(id);
    // Returns mrNone when the id is invalid or the window cannot be made yet.
    return w ? w->ShowModal() : mrNone;
}
