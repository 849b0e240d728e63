// Events and the critical section of the synchronisation objects.
#include "platform/services/SyncObjs.h"
#include "support/ThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(SyncObjs, WaitEndsBySignalOrTimeOut)
{
    TEvent manual(true, false, "EVENT_TEST");
    EXPECT_EQ(manual.Name(), "EVENT_TEST");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(manual.WaitFor(50), wrTimeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 45ms);

    // A waiter blocked without limit wakes when the event is set, and a
    // manual-reset event stays set for every later wait.
    std::atomic<int> woken{0};
    std::atomic<pid_t> waiterId{0};
    std::thread waiter([&] {
        waiterId = ThisThreadId();
        if (manual.WaitFor(INFINITE) == wrSignaled) ++woken;
    });
    while (waiterId == 0) std::this_thread::yield();
    EXPECT_TRUE(WaitUntilThreadSleeps(waiterId)) << "the waiter blocks";
    EXPECT_EQ(woken, 0);
    manual.SetEvent();
    waiter.join();
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(manual.WaitFor(0), wrSignaled);
    EXPECT_TRUE(manual.Signalled());
    manual.ResetEvent();
    EXPECT_EQ(manual.WaitFor(0), wrTimeout);

    // An automatic-reset event lets one wait through per signal.
    TEvent automatic(false, true);
    EXPECT_EQ(automatic.WaitFor(0), wrSignaled);
    EXPECT_FALSE(automatic.Signalled());
    EXPECT_EQ(automatic.WaitFor(10), wrTimeout);

    TSimpleEvent simple;
    EXPECT_FALSE(simple.Signalled());
    simple.SetEvent();
    EXPECT_EQ(simple.WaitFor(0), wrSignaled);
    EXPECT_EQ(simple.WaitFor(0), wrSignaled);  // manual reset
}

TEST(SyncObjs, AutomaticResetWakesOneWaiterPerSignal)
{
    TEvent ev(false, false);
    std::atomic<int> woken{0};
    std::atomic<pid_t> ids[2] = {0, 0};
    auto wait = [&](int i) {
        ids[i] = ThisThreadId();
        woken += ev.WaitFor(INFINITE) == wrSignaled;
    };
    std::thread a(wait, 0);
    std::thread b(wait, 1);
    for (auto& id : ids) {
        while (id == 0) std::this_thread::yield();
        EXPECT_TRUE(WaitUntilThreadSleeps(id)) << "both wait before the first signal";
    }
    ev.SetEvent();
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (woken == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(woken, 1);
    // The wait it ended took the signal: none is left for the other waiter.
    EXPECT_FALSE(ev.Signalled());
    ev.SetEvent();
    a.join();
    b.join();
    EXPECT_EQ(woken, 2);
    EXPECT_FALSE(ev.Signalled()) << "each signal ended one wait";
}

TEST(SyncObjs, CriticalSectionIsReentrantAndExclusive)
{
    TCriticalSection cs;
    int shared = 0;
    cs.Enter();
    cs.Acquire();  // the owner may enter again
    std::atomic<pid_t> otherId{0};
    std::thread other([&] {
        otherId = ThisThreadId();
        cs.Enter();
        shared += 10;
        cs.Leave();
    });
    while (otherId == 0) std::this_thread::yield();
    EXPECT_TRUE(WaitUntilThreadSleeps(otherId)) << "the other thread waits to enter";
    shared = 1;  // the other thread cannot be inside yet
    cs.Release();
    // Still held once: the other thread goes on waiting.
    EXPECT_TRUE(ThreadSleeps(otherId));
    EXPECT_EQ(shared, 1);
    cs.Leave();
    other.join();
    EXPECT_EQ(shared, 11);
}

} // namespace
