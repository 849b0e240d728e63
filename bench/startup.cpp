// Start-up time and idle memory of the configurator against a bare Qt 6
// window program (bench_startup_bare_qt: an application and one empty
// window of the main window's size), in the same run.
//
// Each run starts both programs afresh, the two in turn (which one goes
// first alternates from run to run). Each program reports the moment its
// main window was shown, the first idle moment of its message loop after
// that, and its resident memory (VmRSS of /proc/self/status) once it has
// been idle for a while (Settle_Ms after the showing: whatever the
// configurator does in its idle moments after the first paint is done by
// then). The configurator then opens the five step windows of this build
// (Set Communication, MQTT Set Topic, Receive and Send Frames, Update
// Device) through their buttons on an open configuration, each shown and
// painted in its own modal loop, and reports its memory again. The medians
// of the runs and their ratios are printed.
//
//   bench_startup [runs]        (default 21 runs; offscreen unless
//                                QT_QPA_PLATFORM says otherwise)

#include "BestMs.h"
#include "StartupProbe.h"

#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"
#include "widgets/GridLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// How long both programs stay idle before their memory is read.
constexpr int Settle_Ms = 600;

// Answers every message box with its first button (the update step may
// report what it could not build) so that nothing waits for a user.
struct AnswerBoxes : IMessageBoxes {
    int Show(const std::string&, TMsgDlgType, TMsgDlgButtons buttons) override
    {
        return buttons == TMsgDlgButtons::mbYesNo || buttons == TMsgDlgButtons::mbYesNoCancel ? mrYes : mrOk;
    }
};

// Shows the step window of button b in its modal loop and closes it once
// the loop has been idle (the window painted).
void Open_Step(TLbButton* b, TWindowId id)
{
    TTimer t;
    t.SetInterval(50);
    t.SetOnTimer([&] {
        t.SetEnabled(false);
        if (TForm* w = Made_Window(id)) w->SetModalResult(mrCancel);
    });
    b->Click();
}

int Child(int argc, char** argv)
{
    const std::string folder = argv[2];
    Application_Initialize(argc, argv);
    AnswerBoxes boxes;
    SetMessageBoxes(&boxes);
    GridLibraryStartup();
    Create_Main_Window(folder);
    FZelvatoreFirmWare->ShowForm();
    const long long shown = NowUs();
    long long idle = 0, rssIdle = 0, rssOpened = 0;
    TTimer first, settled;
    first.SetInterval(1);
    first.SetOnTimer([&] {
        first.SetEnabled(false);
        idle = NowUs();
    });
    settled.SetInterval(Settle_Ms);
    settled.SetOnTimer([&] {
        settled.SetEnabled(false);
        rssIdle = RssKiB();
        TFZelvatoreFirmWare& m = *FZelvatoreFirmWare;
        Open_Step(m.Btn_Prm_Gen, TWindowId::ParGen);
        Open_Step(m.Btn_MQTT_Set_Topic, TWindowId::MQTT_Set_Topic);
        Open_Step(m.Btn_CAN_Rec_Frame, TWindowId::ReceiveCAN);
        Open_Step(m.Btn_CAN_Send_Frame, TWindowId::TransmitCAN);
        Open_Step(m.Btn_CreateBin, TWindowId::Boot);
        Application_ProcessMessages();
        rssOpened = RssKiB();
        Application_Terminate();
    });
    Application_Run();
    std::printf("%lld %lld %lld %lld\n", shown, idle, rssIdle, rssOpened);
    std::fflush(stdout);
    Destroy_Windows();
    GridLibraryShutdown();
    SetMessageBoxes(nullptr);
    return 0;
}

struct Sample {
    double shownMs = 0, idleMs = 0, rssMiB = 0, openedMiB = 0;
};

// Runs one program (its command line) and reads what it reports.
bool Run(const std::string& cmd, bool project, Sample& s)
{
    const long long start = NowUs();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    long long shown = 0, idle = 0, rss = 0, opened = 0;
    const int want = project ? 4 : 3;
    const int n = project ? std::fscanf(p, "%lld %lld %lld %lld", &shown, &idle, &rss, &opened)
                          : std::fscanf(p, "%lld %lld %lld", &shown, &idle, &rss);
    pclose(p);
    if (n != want) return false;
    s.shownMs = (shown - start) / 1000.0;
    s.idleMs = (idle - start) / 1000.0;
    s.rssMiB = rss / 1024.0;
    s.openedMiB = opened / 1024.0;
    return true;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") return Child(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const auto folder = std::filesystem::temp_directory_path() / ("zel-bench-startup-" + std::to_string(NowUs()));
    // An open configuration, so that the step windows open.
    std::filesystem::create_directories(folder / "PROJECTS" / "Bench");
    std::ofstream(folder / "Zelvator.xml")
        << "<Conf_Settings><lastproj><projectname>Bench</projectname></lastproj></Conf_Settings>";
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path bare = self.parent_path() / "bench_startup_bare_qt";
    if (!std::filesystem::exists(bare)) {
        std::fprintf(stderr, "%s is missing\n", bare.c_str());
        return 1;
    }
    const std::string projectCmd = Quoted(self.string()) + " --child " + Quoted(folder.string()) + " 2>/dev/null";
    const std::string bareCmd = Quoted(bare.string()) + " " + std::to_string(Settle_Ms) + " 2>/dev/null";
    std::vector<double> pShown, pIdle, pRss, pOpened, bShown, bIdle, bRss;
    for (int i = 0; i < runs; ++i) {
        Sample ps, bs;
        const bool projectFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool project = (k == 0) == projectFirst;
            if (!Run(project ? projectCmd : bareCmd, project, project ? ps : bs)) {
                std::fprintf(stderr, "run %d of the %s failed\n", i, project ? "configurator" : "bare Qt window");
                return 1;
            }
        }
        pShown.push_back(ps.shownMs);
        pIdle.push_back(ps.idleMs);
        pRss.push_back(ps.rssMiB);
        pOpened.push_back(ps.openedMiB);
        bShown.push_back(bs.shownMs);
        bIdle.push_back(bs.idleMs);
        bRss.push_back(bs.rssMiB);
    }
    std::filesystem::remove_all(folder);
    std::printf("start-up and memory over %d runs (medians; configurator vs a bare Qt 6 window program, "
                "started in turn)\n",
                runs);
    std::printf("  main window shown            %8.1f ms  bare %8.1f ms  ratio %.2fx\n", Median(pShown),
                Median(bShown), Median(pShown) / Median(bShown));
    std::printf("  first idle after showing     %8.1f ms  bare %8.1f ms  ratio %.2fx\n", Median(pIdle),
                Median(bIdle), Median(pIdle) / Median(bIdle));
    std::printf("  resident memory, idle        %8.1f MiB bare %8.1f MiB ratio %.2fx\n", Median(pRss), Median(bRss),
                Median(pRss) / Median(bRss));
    std::printf("  after the five step windows  %8.1f MiB bare %8.1f MiB ratio %.2fx\n", Median(pOpened),
                Median(bRss), Median(pOpened) / Median(bRss));
    return 0;
}
