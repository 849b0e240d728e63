#pragma once
// Watches the GUI thread for stalls: a 10 ms timer notes the longest gap
// between its fires that the program can be blamed for. The time the thread
// was ready to run but other programs on a loaded machine held it off the
// processor (the scheduler's run-queue delay of this thread, from
// /proc/thread-self/schedstat) is left out; the time it computed or waited
// for anything (a lock, a socket, a sleep) counts in full. Where the kernel
// does not report the delay, the whole gap counts. Create it on the GUI
// thread, which must run its event loop meanwhile.

#include "platform/Timer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

class TStallProbe {
public:
    using Clock = std::chrono::steady_clock;
    TStallProbe()
    {
        timer_.SetInterval(10);
        timer_.SetOnTimer([this] { Note(); });
        timer_.SetEnabled(true);
    }
    // The calling thread's time spent waiting on a run queue, so far.
    static std::chrono::nanoseconds Run_Queue_Delay()
    {
        std::ifstream f("/proc/thread-self/schedstat");
        long long running = 0, waiting = 0;
        if (!(f >> running >> waiting)) return {};
        return std::chrono::nanoseconds(waiting);
    }
    // The longest stall of the program's own, and the longest gap as the
    // clock saw it, the gap since the timer's last fire included (a stall
    // right before the question counts).
    long long LongestMs()
    {
        Note();
        return Ms(longest_);
    }
    long long LongestGapMs()
    {
        Note();
        return Ms(longestGap_);
    }
    std::string Report()
    {
        return "own stall " + std::to_string(LongestMs()) + " ms, longest gap " + std::to_string(LongestGapMs()) +
               " ms";
    }

private:
    void Note()
    {
        const Clock::time_point now = Clock::now();
        const std::chrono::nanoseconds delay = Run_Queue_Delay();
        const Clock::duration gap = now - last_;
        longestGap_ = std::max(longestGap_, gap);
        longest_ = std::max(longest_, gap - std::min<Clock::duration>(gap, delay - lastDelay_));
        last_ = now;
        lastDelay_ = delay;
    }
    static long long Ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }
    TTimer timer_;
    Clock::time_point last_ = Clock::now();
    std::chrono::nanoseconds lastDelay_ = Run_Queue_Delay();
    Clock::duration longest_{};
    Clock::duration longestGap_{};
};
