#pragma once
// Timing helpers of the benchmark programs: the steady clock read in
// milliseconds, the span between two of its readings, the median of a
// series of runs, the milliseconds of the fastest of five runs of a step and
// of a window's opening.

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Timer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

// The size of a file in bytes, -1 where it cannot be read.
inline long long FileSize(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

// The opening of every benchmark program: the offscreen platform unless
// another is chosen, and the application its windows and grids need.
inline void StartBenchApplication(int& argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application_Initialize(argc, argv);
}

// The whole number given as argument Index (rounds, runs, rows), at least
// Least; Default where the argument is not given.
inline int CountArg(int argc, char** argv, int Index, int Default, int Least = 1)
{
    return argc > Index ? std::max(Least, std::atoi(argv[Index])) : Default;
}

// The folder the benchmarks write their files in: TMPDIR, else /tmp.
inline std::string BenchTempDir()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// The steady clock in milliseconds since its own epoch.
inline double NowMs()
{
    return std::chrono::duration<double, std::milli>(BenchClock::now().time_since_epoch()).count();
}

// The milliseconds from reading a to reading b.
inline double Ms(BenchClock::time_point a, BenchClock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The middle of the runs (of an even count the upper of the two), 0 without runs.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double BestMs(const std::function<void()>& f)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        const auto a = BenchClock::now();
        f();
        best = std::min(best, Ms(a, BenchClock::now()));
    }
    return best;
}

// Shows the window modally and returns the milliseconds from ShowModal to
// the first idle moment of its message loop. atIdle runs at that moment and
// ends the modal loop (SetModalResult).
inline double ModalOpenMs(TForm& w, const std::function<void()>& atIdle)
{
    double open = 0;
    TTimer t;
    t.SetInterval(1);
    const double start = NowMs();
    t.SetOnTimer([&] {
        t.SetEnabled(false);
        open = NowMs() - start;
        atIdle();
    });
    w.ShowModal();
    return open;
}
