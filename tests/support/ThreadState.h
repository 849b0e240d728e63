#pragma once
// Whether another thread of this process sleeps in the kernel (on a lock,
// an event or a device), as the kernel reports it: a test sees that a
// thread has come to the wait it checks instead of sleeping for a while
// and hoping it did.

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// The calling thread's id, as the kernel knows it.
inline pid_t ThisThreadId() { return ::gettid(); }

// True when thread tid of this process sleeps in the kernel right now
// (state S in /proc/self/task/<tid>/stat).
inline bool ThreadSleeps(pid_t tid)
{
    std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string stat;
    std::getline(f, stat);
    // The state follows the command name, which is in parentheses and may
    // hold blanks and parentheses itself.
    const std::string::size_type close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

// Waits until thread tid sleeps in the kernel. The limit only keeps a
// broken test from hanging; false when it ran out.
inline bool WaitUntilThreadSleeps(pid_t tid, int limitMs = 60000)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!ThreadSleeps(tid)) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
