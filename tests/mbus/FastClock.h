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
class TFastClock : public ITickClock {
public:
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
    // and its last datagrams will never be answered).
    void Unwatch()
    {
        sim_ = nullptr;
        engine_ = nullptr;
    }
    std::uint64_t TickCount() override { return now_; }
    void Sleep(int ms) override
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Quiet() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::this_thread::yield();
        now_ += static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
    }

private:
    bool Quiet() const
    {
        const TSerialMeters* meters = meters_;
        TMBusScanDecode* serial = serialEngine_;
        if (meters && serial) {
            const int queued = serial->Comm().InQueCount();
            return serial->Datagrams_Sent() == meters->Requests() &&
                   meters->Bytes_Sent() == serial->Serial_Bytes_Read() + static_cast<std::uint64_t>(queued < 0 ? 0 : queued);
        }
        const TGatewaySimulator* sim = sim_;
        const TMBusScanDecode* engine = engine_;
        if (!sim || !engine) return true;
        return engine->Datagrams_Sent() - sentBase_ == sim->Received() &&
               sim->Sent() == engine->Datagrams_Received() - receivedBase_;
    }
    std::atomic<std::uint64_t> now_;
    std::atomic<const TGatewaySimulator*> sim_{nullptr};
    std::atomic<const TMBusScanDecode*> engine_{nullptr};
    std::atomic<std::uint64_t> sentBase_{0};
    std::atomic<std::uint64_t> receivedBase_{0};
    std::atomic<const TSerialMeters*> meters_{nullptr};
    std::atomic<TMBusScanDecode*> serialEngine_{nullptr};
};
