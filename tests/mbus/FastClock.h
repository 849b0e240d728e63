#pragma once
// A tick clock for the scan engine that runs as fast as the engine lets it
// while staying in step with the gateway simulator (or the serial meters).
// Used by the scan tests and the scan window's benchmark.

#include "GatewaySimulator.h"
#include "SerialMeters.h"
#include "mbus/UMBusScanDecode.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

// Time jumps by each sleep, without waiting; but it moves on only once every
// datagram in flight between engine and simulator has been handled, so an
// answer always arrives before its time-out, however busy the machine is.
// A sleep costs no more than that wait: the engine's loop passes (a primary
// scan makes some twelve thousand) do not give the processor away one by
// one, which on a loaded machine would cost a time slice each.
class TFastClock : public ITickClock {
public:
    // How long nothing may be in flight without moving before the clock
    // counts as stalled (a request the other side never takes, a lost
    // datagram): it then moves on, and Stalled() tells the test. Only a
    // broken test or simulator gets there; a slow machine does not, as
    // the wait ends as soon as the other side has caught up.
    static constexpr std::chrono::seconds kStallLimit{120};

    explicit TFastClock(std::uint64_t start = 100000) : now_(start) {}
    // Call while the engine is idle; what it sent and received before (to
    // another simulator) does not count.
    void Watch(const TGatewaySimulator* sim, const TMBusScanDecode* engine)
    {
        sentBase_ = engine->Datagrams_Sent();
        receivedBase_ = engine->Datagrams_Received();
        sim_ = sim;
        engine_ = engine;
    }
    // The engine talks to meters over a serial port instead.
    void Watch_Serial(const TSerialMeters* meters, TMBusScanDecode* engine)
    {
        meters_ = meters;
        serialEngine_ = engine;
    }
    // Time moves on without waiting for anything (the engine is about to go
    // and its last datagrams will never be answered). An engine that is
    // told to exit needs no Unwatch: its sleeps no longer wait.
    void Unwatch()
    {
        sim_ = nullptr;
        engine_ = nullptr;
    }
    // Every sleep takes this much longer, as if the engine thread were kept
    // off the processor after each step (by a loaded machine): the answers
    // have come by then, and every time-out has passed too.
    void Set_Held_Off(int ms) { heldOff_ = static_cast<std::uint64_t>(ms < 0 ? 0 : ms); }
    // Moves time on at once (from a simulator hook: an answer that comes late).
    void Advance(int ms) { now_ += static_cast<std::uint64_t>(ms < 0 ? 0 : ms); }
    // A sleep gave up waiting for what was in flight (the later ones no
    // longer wait).
    bool Stalled() const { return stalled_; }

    std::uint64_t TickCount() override { return now_; }
    void Sleep(int ms) override
    {
        if (!stalled_ && !Quiet()) {
            const auto limit = std::chrono::steady_clock::now() + kStallLimit;
            while (!Quiet()) {
                if (std::chrono::steady_clock::now() > limit) {
                    stalled_ = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        now_ += static_cast<std::uint64_t>(ms < 0 ? 0 : ms) + heldOff_;
    }

private:
    // Nothing is in flight that the engine will still hear of. An engine
    // being destroyed closes its socket and port while it may still wait:
    // an answer on its way then never arrives, and a request held by the
    // test never gets one, so its last sleeps wait for nothing.
    bool Quiet() const
    {
        const TSerialMeters* meters = meters_;
        TMBusScanDecode* serial = serialEngine_;
        if (serial && serial->Exit()) return true;
        if (meters && serial) {
            const int queued = serial->Comm().InQueCount();
            return serial->Datagrams_Sent() == meters->Requests() &&
                   meters->Bytes_Sent() == serial->Serial_Bytes_Read() + static_cast<std::uint64_t>(queued < 0 ? 0 : queued);
        }
        const TGatewaySimulator* sim = sim_;
        const TMBusScanDecode* engine = engine_;
        if (!sim || !engine || engine->Exit()) return true;
        return engine->Datagrams_Sent() - sentBase_ == sim->Received() &&
               sim->Sent() == engine->Datagrams_Received() - receivedBase_;
    }
    std::atomic<std::uint64_t> now_;
    std::atomic<std::uint64_t> heldOff_{0};
    std::atomic<bool> stalled_{false};
    std::atomic<const TGatewaySimulator*> sim_{nullptr};
    std::atomic<const TMBusScanDecode*> engine_{nullptr};
    std::atomic<std::uint64_t> sentBase_{0};
    std::atomic<std::uint64_t> receivedBase_{0};
    std::atomic<const TSerialMeters*> meters_{nullptr};
    std::atomic<TMBusScanDecode*> serialEngine_{nullptr};
};
