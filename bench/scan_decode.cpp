// The scan window under a big network, against the tests' gateway simulator
// on loopback (127.0.0.2, the window's engine on 127.0.0.1, the engine on
// the tests' fast clock):
//  - wired: a primary scan finds 250 meters of 30 records each (7 500
//    records, 90 000 detail lines); times the scan, the step from the
//    engine's end to state 3 painted, and the longest GUI-thread stall;
//  - wireless: 500 radio meters heard at 50 telegrams per second (each
//    meter twice: rows added, then rows rewritten) while the grid and the
//    status line update; the longest GUI-thread stall, the lag of the last
//    row behind its telegram.
// Memory: the process's resident size after each part and its peak.
//
//   bench_scan_decode          (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "BestMs.h"
#include "FastClock.h"
#include "GatewaySimulator.h"
#include "RadioTelegrams.h"
#include "support/StallProbe.h"

#include "app/UWindows.h"
#include "core/UComon.h"
#include "mbus/windows/UScanDecode.h"
#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/KeyCodes.h"
#include "platform/services/Paths.h"
#include "platform/WindowImage.h"
#include "widgets/ExStringGrid.h"
#include "widgets/LbButton.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = TGatewaySimulator::Bytes;

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double Memory_MB(const std::string& key)
{
    // The file is read line by line until a line starts with the key and a colon. An unreadable
    // file or a missing key yields 0.
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0;
}

// The predicate is polled while messages are processed, with a 1 ms sleep between polls. The
// default limit is 600 000 ms, or ten minutes. The function returns false only when the limit
// passes with the predicate still false.
bool Pump_Until(const std::function<bool()>& pred, double limitMs = 600000)
{
    const double limit = NowMs() + limitMs;
    while (!pred()) {
        if (NowMs() > limit) return false;
        Application_ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more pass after the predicate holds lets the GUI handle what the last change queued.
    Application_ProcessMessages();
    return true;
}

void Click(TControl& b)
{
    SendMouseDown(b, b.Width() / 2, b.Height() / 2);
    SendMouseUp(b, b.Width() / 2, b.Height() / 2);
}

// Runs inside while the scan window is shown modally.
void Show_Scan_Window(int formType, const std::function<void(TFScanDecode&)>& inside)
{
    // These fields are set before ShowModal, so the window opens with the code, form type and
    // M-Bus file already in place.
    FScanDecode->XML_Code_Dev = 18;
    FScanDecode->Form_Type = formType;
    FScanDecode->FileName_MBus = UComon::File_M_Bus;
    // The handler acts only for the scan window and runs the caller's steps while it is modal.
    // Each caller ends by closing the window, which lets ShowModal return; the previous handler is
    // then restored.
    const TModalHandler old = SetModalHandler([&](TForm& f) {
        if (&f != FScanDecode) return;
        ActivateWindowOf(f);
        inside(*FScanDecode);
    });
    FScanDecode->ShowModal();
    SetModalHandler(old);
}

// The identification's four bytes, least significant first, as hex digits.
std::string Lsb_First(std::uint32_t id)
{
    // For example, 0x20000005 gives "05000020". The buffer holds eight digits plus the terminator.
    char s[9];
    std::snprintf(s, sizeof s, "%02X%02X%02X%02X", id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFF, id >> 24);
    return s;
}

bool Wired(TGatewaySimulator& sim)
{
    // 30 records: 32-bit volumes.
    Bytes records;
    // Each record is 6 bytes, with the record number in the third byte, so the 30 records make 180
    // bytes per meter.
    for (int r = 0; r < 30; ++r) {
        const Bytes one = {0x04, 0x13, static_cast<std::uint8_t>(r), 0xCD, 0x5B, 0x00};
        records.insert(records.end(), one.begin(), one.end());
    }
    // The meters use primary addresses 1 to 250 and identifications 0x10000001 to 0x100000FA.
    for (int p = 1; p <= 250; ++p)
        sim.Add_Meter(p, 0x10000000u + static_cast<std::uint32_t>(p),
                      {TGatewaySimulator::Long_Frame(p, 0x10000000u + static_cast<std::uint32_t>(p), records)});
    bool ok = false;
    Show_Scan_Window(0, [&](TFScanDecode& w) {
        for (int i = 0; i < 4; ++i) w.E_IP[i]->SetText(i == 0 ? "127" : i == 3 ? "2" : "0");
        const double start = NowMs();
        TStallProbe probe;
        Click(*w.Btn_Start);
        // If the window is not in style 2 right after Start, ok stays false.
        if (w.Form_Style() != 2) return;
        double scanned = 0;
        // scanned is taken at the first poll after the engine has left the scan, and the wait ends
        // when the window reaches style 3.
        if (!Pump_Until([&] {
                if (scanned == 0 && !w.Engine().InScan()) scanned = NowMs();
                return w.Form_Style() == 3;
            }))
            return;
        const double state3 = NowMs();
        const TBitmap painted = ScreenImage(&w);
        const double shownAt = NowMs();
        const int meters = std::atoi(w.L_Num_Slaves->Caption().c_str());
        std::printf("wired: %d meters x 30 records: scan %.0f ms (fast clock); engine end to state 3 %.0f ms "
                    "(up to one 1000 ms poll of the window); state 3 to painted %.0f ms; time to state 3 painted "
                    "from the start %.0f ms\n",
                    meters, scanned - start, state3 - scanned, shownAt - state3, shownAt - start);
        // A 100 ms pump whose predicate is never true lets pending work run before the stall probe
        // is read.
        Pump_Until([] { return false; }, 100);
        std::printf("wired: longest GUI-thread stall %s; memory %.0f MB resident\n", probe.Report().c_str(),
                    Memory_MB("VmRSS"));
        ok = meters == 250 && !painted.Empty();
        Click(*w.Btn_New);
        SendCloseBox(w);
    });
    return ok;
}

bool Wireless(TGatewaySimulator& sim)
{
    // 500 meters times 2 rounds is 1000 telegrams, which takes at least 20 s at 50 per second.
    constexpr int Meters = 500, Rounds = 2, Per_Second = 50;
    sim.Set_Radio(TGatewaySimulator::TRadio::Telit);
    std::vector<Bytes> telegrams;
    for (int m = 0; m < Meters; ++m) telegrams.push_back(Hex(Plain_Telegram(Lsb_First(0x20000000u + m))));
    bool ok = false;
    Show_Scan_Window(1, [&](TFScanDecode& w) {
        // "M-Bus Wireless", mode N1, the simulator's port, with the keyboard.
        auto choose = [&](TComboBox& c, int index) {
            c.SetFocus();
            PressKey(w, VK_HOME);
            for (int i = 0; i < index; ++i) PressKey(w, VK_DOWN);
        };
        choose(*w.CB_Scan_Method, 1);
        choose(*w.CB_Mode, 2);
        w.E_Port->SetFocus();
        w.E_Port->SelectAll();
        TypeKeys(w, std::to_string(sim.Port()));
        for (int i = 0; i < 4; ++i) w.E_IP[i]->SetText(i == 0 ? "127" : i == 3 ? "2" : "0");
        Click(*w.Btn_Start);
        // Telegrams are sent only once the window is in style 4 and the engine reports that it
        // receives wireless messages.
        if (w.Form_Style() != 4 || !Pump_Until([&] { return w.Engine().Wireless_Receive_Message(); }, 20000)) return;

        TStallProbe probe;
        std::atomic<bool> sent{false};
        std::atomic<int> lost{0};
        double lastSent = 0;
        // The sleep deadline advances by a fixed step from its previous value, so late wake-ups do
        // not lower the rate. lost counts the telegrams the simulator did not forward.
        std::thread sender([&] {
            const auto step = std::chrono::microseconds(1000000 / Per_Second);
            auto at = std::chrono::steady_clock::now();
            for (int round = 0; round < Rounds; ++round)
                for (const Bytes& t : telegrams) {
                    std::this_thread::sleep_until(at += step);
                    if (!sim.Send_Radio(t, 0x50)) ++lost;
                }
            // lastSent is written before the atomic flag and is read only after join.
            lastSent = NowMs();
            sent = true;
        });
        std::vector<std::string> statuses;
        const std::uint64_t expected = static_cast<std::uint64_t>(Meters) * Rounds;
        const bool heard = Pump_Until([&] {
            const std::string s = w.L_wStatus->Caption();
            // Only changes of the status caption are recorded, so statuses counts the distinct
            // consecutive lines.
            if (statuses.empty() || statuses.back() != s) statuses.push_back(s);
            // The wait also requires sent, because telegrams still in flight could otherwise leave
            // the count short. The expected total is lowered by the telegrams that were not
            // forwarded.
            return sent && w.Engine().Telegrams_Handled() >= expected - static_cast<std::uint64_t>(lost.load()) &&
                   w.ESG_Wireless->RowCount() >= Meters + 1;
        }, 120000);
        sender.join();
        const double shownAt = NowMs();
        std::printf("wireless: %d meters, %d telegrams at %d/s (%d not forwarded): last row %.0f ms after the "
                    "last telegram; %zu different status lines; grid %d rows\n",
                    Meters, Meters * Rounds, Per_Second, lost.load(), shownAt - lastSent, statuses.size(),
                    w.ESG_Wireless->RowCount());
        std::printf("wireless: longest GUI-thread stall %s; memory %.0f MB resident\n", probe.Report().c_str(),
                    Memory_MB("VmRSS"));
        ok = heard && w.ESG_Wireless->RowCount() == Meters + 1;
        Click(*w.Btn_Stop);
        // The window is closed only after the Stop has brought it to style 5, or after 20 s.
        Pump_Until([&] { return w.Form_Style() == 5; }, 20000);
        SendCloseBox(w);
    });
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The last argument, 0, keeps a QT_QPA_PLATFORM that is already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto folder = std::filesystem::temp_directory_path() / ("zel-bench-scan-" + std::to_string(NowMs()));
    std::filesystem::create_directories(folder);
    Application_Initialize(argc, argv);
    // Both outlive the windows: the window's engine runs on the clock.
    TGatewaySimulator sim;
    TFastClock clock;
    Create_Windows(folder.string());
    UComon::Project_Name = "Bench";
    UComon::Project_Folder = PathJoin(UComon::Projects_Root, "Bench");
    ForceDirectories(UComon::Project_Folder);
    UComon::Set_Files();
    std::printf("memory at start %.0f MB resident\n", Memory_MB("VmRSS"));
    // The engine is replaced before the reference is taken and before its gateway port and local
    // address are pointed at the simulator.
    FScanDecode->Replace_Engine(&clock);
    TMBusScanDecode& e = FScanDecode->Engine();
    e.Set_Gateway_Port(sim.Port());
    e.Set_Local_Address("127.0.0.1");
    clock.Watch(&sim, &e);
    bool ok = Wired(sim);
    // Wireless is called first in the expression, so it runs even when Wired failed.
    ok = Wireless(sim) && ok;
    // The peak is read only once the engine has left any scan, or after 20 s. Unwatch comes before
    // Destroy_Windows.
    Pump_Until([&] { return !e.InScan(); }, 20000);
    std::printf("memory peak %.0f MB resident\n", Memory_MB("VmHWM"));
    clock.Unwatch();
    Destroy_Windows();
    std::filesystem::remove_all(folder);
    if (!ok) std::fprintf(stderr, "bench_scan_decode: a part did not run to its end\n");
    return ok ? 0 : 1;
}
