// Start-up time, the first opening of the windows the main window reaches
// and the resident memory of the configurator, against a bare Qt 6 window
// program (bench_startup_bare_qt: an application and one window of the main
// window's size with a button that opens a bare dialog), in the same run.
//
// Each run starts both programs afresh, the two in turn (which one goes
// first alternates from run to run). Each program reports the moment its
// main window was shown, the first idle moment of its message loop after
// that, and its resident memory (VmRSS of /proc/self/status) once it has
// been idle for a while (Settle_Ms after the showing: whatever the
// configurator does in its idle moments after the first paint is done by
// then). Then, on an open configuration, the configurator opens the nine
// windows of this build's main window one after the other, each by a press
// and release on its button (New and Open Configuration, Set Communication,
// MQTT Set Topic, Receive and Send Frames, Update Device, Information,
// Options): timed is the first opening, from the press to the end of the
// window's first paint (the window is made then, on first need), and the
// memory is read after each. The bare program opens its bare dialog the
// same way once. The medians of the runs and their ratios are printed.
//
//   bench_startup [runs]        (default 21 runs; offscreen unless
//                                QT_QPA_PLATFORM says otherwise, for
//                                example xcb on a real X server)

#include "BestMs.h"
#include "FirstPaint.h"
#include "StartupProbe.h"

#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"
#include "widgets/GridLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// How long both programs stay idle before their memory is read.
constexpr int Settle_Ms = 600;

// Answers every message box with its first button (the update step may
// report what it could not build) so that nothing waits for a user.
struct AnswerBoxes : IMessageBoxes {
    int Show(const std::string&, TMsgDlgType, TMsgDlgButtons buttons, TModalResult) override
    {
        return buttons == TMsgDlgButtons::mbYesNo || buttons == TMsgDlgButtons::mbYesNoCancel ? mrYes : mrOk;
    }
};

// The windows of this build's main window, in the order of its steps.
struct TStep {
    const char* title;
    TLbButton* TFZelvatoreFirmWare::*button;
    TWindowId id;
};
const TStep Steps[] = {
    {"Create New Configuration", &TFZelvatoreFirmWare::Btn_New, TWindowId::New_Project},
    {"Open Configuration", &TFZelvatoreFirmWare::Btn_Open, TWindowId::OpenConf},
    {"Set Communication", &TFZelvatoreFirmWare::Btn_Prm_Gen, TWindowId::ParGen},
    {"Set MQTT Topics", &TFZelvatoreFirmWare::Btn_MQTT_Set_Topic, TWindowId::MQTT_Set_Topic},
    {"Receive CAN Frames", &TFZelvatoreFirmWare::Btn_CAN_Rec_Frame, TWindowId::ReceiveCAN},
    {"Transmit CAN Frames", &TFZelvatoreFirmWare::Btn_CAN_Send_Frame, TWindowId::TransmitCAN},
    {"Update Device", &TFZelvatoreFirmWare::Btn_CreateBin, TWindowId::Boot},
    {"About", &TFZelvatoreFirmWare::Btn_Info, TWindowId::About},
    {"Software Options", &TFZelvatoreFirmWare::Btn_Opz, TWindowId::SoftOptions},
};
constexpr int Step_Count = int(std::size(Steps));

// Presses and releases the step's button and returns the microseconds from
// the press to the end of its window's first paint; the window is closed
// then.
long long Open_First(const TStep& step)
{
    TLbButton* b = FZelvatoreFirmWare->*step.button;
    FirstPaintWatch watch(
        [&](QWidget* w) {
            TForm* f = Made_Window(step.id);
            return f && w == f->Widget();
        },
        [&] { Made_Window(step.id)->SetModalResult(mrCancel); });
    const long long press = NowUs();
    SendClick(*b, b->Width() / 2, b->Height() / 2);
    return watch.PaintedUs() > 0 ? watch.PaintedUs() - press : -1;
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
    long long idle = 0, rssIdle = 0;
    long long openUs[Step_Count] = {}, rssAfter[Step_Count] = {};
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
        for (int i = 0; i < Step_Count; ++i) {
            openUs[i] = Open_First(Steps[i]);
            Application_ProcessMessages();
            rssAfter[i] = RssKiB();
        }
        Application_Terminate();
    });
    Application_Run();
    std::printf("%lld %lld %lld", shown, idle, rssIdle);
    for (int i = 0; i < Step_Count; ++i) std::printf(" %lld %lld", openUs[i], rssAfter[i]);
    std::printf("\n");
    std::fflush(stdout);
    Destroy_Windows();
    GridLibraryShutdown();
    SetMessageBoxes(nullptr);
    return 0;
}

struct Sample {
    double shownMs = 0, idleMs = 0, rssMiB = 0;
    // Configurator: each step window's first opening and the memory after
    // it; bare program: its dialog's, in [0].
    double openMs[Step_Count] = {}, openedMiB[Step_Count] = {};
};

// Runs one program (its command line) and reads what it reports.
bool Run(const std::string& cmd, bool project, Sample& s)
{
    const long long start = NowUs();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    long long shown = 0, idle = 0, rss = 0;
    bool read = std::fscanf(p, "%lld %lld %lld", &shown, &idle, &rss) == 3;
    for (int i = 0; read && i < (project ? Step_Count : 1); ++i) {
        long long us = 0, kib = 0;
        read = std::fscanf(p, "%lld %lld", &us, &kib) == 2 && us > 0;
        s.openMs[i] = us / 1000.0;
        s.openedMiB[i] = kib / 1024.0;
    }
    pclose(p);
    if (!read) return false;
    s.shownMs = (shown - start) / 1000.0;
    s.idleMs = (idle - start) / 1000.0;
    s.rssMiB = rss / 1024.0;
    return true;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") return Child(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int runs = CountArg(argc, argv, 1, 21);
    const auto folder = std::filesystem::temp_directory_path() / ("zel-bench-startup-" + std::to_string(NowUs()));
    // An open configuration, so that the step windows open, with its image
    // folder, so that Update Device builds the image and opens its window.
    std::filesystem::create_directories(folder / "PROJECTS" / "Bench" / "bin");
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
    const size_t n = static_cast<size_t>(runs);
    std::vector<Sample> ps(n), bs(n);
    for (int i = 0; i < runs; ++i) {
        const bool projectFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool project = (k == 0) == projectFirst;
            if (!Run(project ? projectCmd : bareCmd, project, project ? ps[size_t(i)] : bs[size_t(i)])) {
                std::fprintf(stderr, "run %d of the %s failed\n", i, project ? "configurator" : "bare Qt window");
                return 1;
            }
        }
    }
    std::filesystem::remove_all(folder);
    auto median = [](const std::vector<Sample>& v, auto field) {
        std::vector<double> x;
        for (const Sample& s : v) x.push_back(field(s));
        return Median(x);
    };
    auto line = [&](const char* what, const char* unit, auto field, auto bareField) {
        const double p = median(ps, field), b = median(bs, bareField);
        std::printf("  %-34s %8.1f %-3s bare %8.1f %-3s ratio %.2fx\n", what, p, unit, b, unit, p / b);
    };
    std::printf("start-up, first openings and memory over %d runs (medians; configurator vs a bare Qt 6 window "
                "program, started in turn; platform %s)\n",
                runs, std::getenv("QT_QPA_PLATFORM"));
    line("main window shown", "ms", [](const Sample& s) { return s.shownMs; }, [](const Sample& s) { return s.shownMs; });
    line("first idle after showing", "ms", [](const Sample& s) { return s.idleMs; },
         [](const Sample& s) { return s.idleMs; });
    line("resident memory, idle", "MiB", [](const Sample& s) { return s.rssMiB; },
         [](const Sample& s) { return s.rssMiB; });
    std::printf("  first opening, press to painted (bare: a bare Qt dialog), memory grown since the step before\n");
    for (int i = 0; i < Step_Count; ++i) {
        const double p = median(ps, [i](const Sample& s) { return s.openMs[i]; });
        const double b = median(bs, [](const Sample& s) { return s.openMs[0]; });
        const double grown = median(ps, [i](const Sample& s) {
            return s.openedMiB[i] - (i == 0 ? s.rssMiB : s.openedMiB[i - 1]);
        });
        std::printf("    %-32s %8.1f ms  bare %8.1f ms  ratio %.2fx   %+6.2f MiB\n", Steps[i].title, p, b, p / b,
                    grown);
    }
    std::printf("    %-32s %8s     bare %8s     %11s %+6.2f MiB\n", "(bare Qt dialog)", "", "", "",
                median(bs, [](const Sample& s) { return s.openedMiB[0] - s.rssMiB; }));
    line("resident memory, all nine opened", "MiB", [](const Sample& s) { return s.openedMiB[Step_Count - 1]; },
         [](const Sample& s) { return s.rssMiB; });
    return 0;
}
