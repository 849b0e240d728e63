#pragma once
// Helpers of the scan engine tests: the fast clock (FastClock.h), a rig
// holding simulator, clock and engine, and holds that keep the engine at a
// request until the test lets it go on.

#include "FastClock.h"
#include "GatewaySimulator.h"
#include "SerialMeters.h"
#include "core/UComon.h"
#include "mbus/MBusTestSupport.h"
#include "mbus/UMBusScanDecode.h"
#include "platform/services/MainThread.h"
#include "platform/services/Ping.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using TCall = std::array<int, 4>;

// Pumps the main thread's events until pred holds; false when the limit
// passed first. The limit only keeps a broken test from hanging. With
// `progress` it counts only the time in which nothing moved (the value
// progress gives stayed the same), so a long wait for work that goes on,
// however slowly a loaded machine lets it, never reaches it.
// With pump false the events stay queued.
inline bool Pump_Until(const std::function<bool()>& pred, int limitMs = 60000,
                       const std::function<std::uint64_t()>& progress = {}, bool pump = true)
{
    auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    std::uint64_t seen = progress ? progress() : 0;
    while (!pred()) {
        if (const std::uint64_t now = progress ? progress() : 0; now != seen) {
            seen = now;
            limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        }
        if (std::chrono::steady_clock::now() > limit) return false;
        if (pump) Process_Main_Thread_Queue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (pump) Process_Main_Thread_Queue();
    return true;
}

// What an engine has done so far: requests, answers, bytes read and the
// steps it went through. Its loop passes alone are no progress: an engine
// waits at one step for many of them.
class TEngineProgress {
public:
    explicit TEngineProgress(const TMBusScanDecode& engine) : engine_(engine) {}
    std::uint64_t operator()()
    {
        const int step = engine_.Step_Scan();
        if (step != step_) {
            step_ = step;
            ++steps_;
        }
        return engine_.Datagrams_Sent() + engine_.Datagrams_Received() + engine_.Serial_Bytes_Read() + steps_;
    }

private:
    const TMBusScanDecode& engine_;
    int step_ = -1;
    std::uint64_t steps_ = 0;
};

// Pumps the main thread's events (unless pump is false) until pred holds
// while the engine works: false when the engine did nothing at all for a
// minute (it hangs, or what the test waits for never comes).
inline bool Pump_While_Engine_Works(const TMBusScanDecode& engine, const std::function<bool()>& pred,
                                    bool pump = true)
{
    TEngineProgress progress(engine);
    return Pump_Until(pred, 60000, std::ref(progress), pump);
}

// Pumps the main thread's events until the engine's fast clock has moved
// on by `ms` (the engine ran that many milliseconds of its own time: a
// count of its loop passes, not a wait of the machine's time).
inline bool Pump_Engine_Time(TFastClock& clock, std::uint64_t ms)
{
    const std::uint64_t until = clock.TickCount() + ms;
    return Pump_Until([&] { return clock.TickCount() >= until; }, 60000, [&] { return clock.TickCount(); });
}

// Holds the simulator's thread on requests, one after the other: the first
// request the first match accepts until released, then the first the next
// match accepts, and so on. The engine waits for its answer meanwhile and
// the fast clock stands still, so the test acts while the engine is at a
// place it chose, however the threads are scheduled. Whatever is still held
// goes on when the object goes; the simulator's thread may still be inside
// the hook then, so the hook shares the state. Declare it after the
// simulator.
class THoldRequests {
public:
    using Bytes = TGatewaySimulator::Bytes;
    using TMatch = std::function<bool(const Bytes&)>;
    THoldRequests(TGatewaySimulator& sim, std::vector<TMatch> matches)
        : sim_(sim), state_(std::make_shared<TState>())
    {
        state_->matches = std::move(matches);
        sim.On_Request([state = state_](const Bytes& r) {
            std::unique_lock<std::mutex> lock(state->mutex);
            if (state->armed >= state->matches.size() || !state->matches[state->armed](r)) return;
            const std::size_t held = state->armed++;
            state->reached = held + 1;
            state->releasedChanged.wait(lock, [&] { return state->released > held; });
        });
    }
    ~THoldRequests()
    {
        Release_Upto(state_->matches.size());
        sim_.On_Request(nullptr);
    }
    THoldRequests(const THoldRequests&) = delete;
    THoldRequests& operator=(const THoldRequests&) = delete;

    // Waits while the engine works its way to the n-th hold (from 1),
    // pumping the main thread's events unless pump is false.
    bool Wait_Reached(const TMBusScanDecode& engine, std::size_t n = 1, bool pump = true)
    {
        return Pump_While_Engine_Works(engine, [&] { return state_->reached.load() >= n; }, pump);
    }
    // Lets the request held now go on.
    void Release() { Release_Upto(state_->reached.load()); }

private:
    struct TState {
        std::vector<TMatch> matches;
        std::mutex mutex;
        std::condition_variable releasedChanged;
        std::size_t armed = 0;     // the match waiting for its request
        std::size_t released = 0;  // holds released so far
        std::atomic<std::size_t> reached{0};
    };
    void Release_Upto(std::size_t n)
    {
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->released = std::max(state_->released, n);
        }
        state_->releasedChanged.notify_all();
    }
    TGatewaySimulator& sim_;
    std::shared_ptr<TState> state_;
};

// Matches of THoldRequests: a request exactly so; the primary search's
// short frames (reset or data request) to an address.
inline THoldRequests::TMatch Request_Is(TGatewaySimulator::Bytes request)
{
    return [request = std::move(request)](const TGatewaySimulator::Bytes& r) { return r == request; };
}
inline THoldRequests::TMatch Probe_Of(int address)
{
    return [address](const TGatewaySimulator::Bytes& r) { return r.size() == 5 && r[0] == 0x10 && r[2] == address; };
}

// Simulator, fast clock and a running engine bound to 127.0.0.1 that talks
// to the simulator (a wireless scan on the simulator's port number). The
// meter lists are emptied before and after.
class TScanRig {
public:
    explicit TScanRig(TGatewaySimulator::TRadio radio = TGatewaySimulator::TRadio::None)
    {
        UComon::MBus_Slave_List.clear();
        UComon::wMBus_Slave_List.clear();
        sim.Set_Radio(radio);
        engine = std::make_unique<TMBusScanDecode>(&clock);
        clock.Watch(&sim, engine.get());
        engine->Set_Gateway_Port(sim.Port());
        engine->Set_Local_Address("127.0.0.1");
        engine->Event_Run().SetEvent();
    }
    ~TScanRig()
    {
        engine.reset();
        UComon::MBus_Slave_List.clear();
        UComon::wMBus_Slave_List.clear();
        EXPECT_FALSE(clock.Stalled()) << "a request or an answer stayed in flight for "
                                      << TFastClock::kStallLimit.count() << " s";
    }
    // Waits, pumping the main thread's events, while the engine works (see
    // Pump_While_Engine_Works).
    bool Wait_Until(const std::function<bool()>& pred, bool pump = true)
    {
        return Pump_While_Engine_Works(*engine, pred, pump);
    }

    TProc_Slave_List Recorder()
    {
        return [this](int e, int v, int f, int k) {
            EXPECT_TRUE(Is_Main_Thread());  // queued to the GUI thread
            calls.push_back({e, v, f, k});
        };
    }
    bool Start(TScanType type, const std::string& ip = "127.0.0.2", int cutAfter = 3, bool appReset = false,
               bool sndNke = false)
    {
        return engine->Start_Scan(type, shEthernet, ip, 2400, 1, appReset, sndNke, cutAfter, false, 0, false,
                                  Recorder());
    }
    // Waits for the end of the scan and, when one is due, its final call.
    bool Wait_End(bool finalCall)
    {
        return Wait_Until([&] {
            return !engine->InScan() && (!finalCall || (!calls.empty() && calls.back()[0] == 3));
        });
    }
    bool Called(const TCall& c) const
    {
        for (const TCall& x : calls)
            if (x == c) return true;
        return false;
    }

    // The wireless scan: mode code and channel index.
    TProc_Wireless Radio_Recorder()
    {
        return [this](int index, TSlave_wMBus* meter) {
            EXPECT_TRUE(Is_Main_Thread());  // queued to the GUI thread
            radioCalls.push_back(index);
            radioMeters.push_back(meter);
        };
    }
    bool Start_Wireless(int mode, int channel, bool fromDll = false)
    {
        return engine->Start_Scan_Wireless(shEthernet, "127.0.0.2", sim.Port(), mode, channel, false,
                                           Radio_Recorder(), fromDll);
    }
    bool Wait_Listening()
    {
        return Wait_Until([&] { return engine->Wireless_Receive_Message(); });
    }
    // Forwards a telegram through the simulator's module and waits until the
    // engine has taken it and the GUI thread has had its queued calls.
    bool Radio(const std::string& telegramHex, std::uint8_t rssi = 0x50)
    {
        const std::uint64_t before = engine->Datagrams_Received();
        if (!sim.Send_Radio(Hex(telegramHex), rssi)) return false;
        return Wait_Until([&] { return engine->Datagrams_Received() > before; });
    }
    // Waits until the wireless scan ended.
    bool Wait_Stopped()
    {
        return Wait_Until([&] { return !engine->InScan(); });
    }

    TGatewaySimulator sim;
    TFastClock clock;
    std::unique_ptr<TMBusScanDecode> engine;
    std::vector<TCall> calls;  // progress calls, on the GUI thread
    std::vector<int> radioCalls;  // radio-meter calls, on the GUI thread
    std::vector<TSlave_wMBus*> radioMeters;
};
