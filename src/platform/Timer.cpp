/*
 * Wraps a QTimer so it runs only while Update finds Enabled, a positive Interval and a handler all
 * present. Every setter routes through Update. started_ records the tick count at each start and
 * each fire, and RemainingTime measures from it.
 */
#include "platform/Timer.h"

#include "platform/EventGuard.h"
#include "platform/services/TickClock.h"

#include <QTimer>

#include <algorithm>

struct TTimer::Impl {
    QTimer timer;
};

TTimer::TTimer() : impl_(std::make_unique<Impl>())
{
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        // The next count begins with this fire.
        started_ = TickClock().TickCount();
        // Fires through FromQt, which per the header sends OnTimer's exceptions to the
        // application's handler.
        FromQt([this] { Fire(); });
    });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    Update();
}

void TTimer::SetInterval(int ms)
{
    if (ms == interval_) return;
    interval_ = ms;
    // Stopping first makes isActive false, so Update restarts the count with the new interval when
    // the timer may run.
    impl_->timer.stop();
    Update();
}

void TTimer::SetOnTimer(std::function<void()> handler)
{
    OnTimer = std::move(handler);
    Update();
}

void TTimer::Start()
{
    started_ = TickClock().TickCount();
    impl_->timer.start(interval_);
}

void TTimer::Update()
{
    const bool run = enabled_ && interval_ > 0 && OnTimer;
    if (!run) {
        impl_->timer.stop();
    } else if (!impl_->timer.isActive()) {
        Start();
    }
}

bool TTimer::Running() const { return impl_->timer.isActive(); }

int TTimer::RemainingTime() const
{
    if (!impl_->timer.isActive()) return -1;
    const std::uint64_t now = TickClock().TickCount();
    // A tick count that lies behind started_ counts as no time elapsed. For example, interval
    // 1000, started 5000 and now 5300 give 700.
    const std::uint64_t elapsed = now > started_ ? now - started_ : 0;
    if (elapsed >= static_cast<std::uint64_t>(interval_)) return 0;
    return interval_ - static_cast<int>(elapsed);
}

// Called directly rather than through FromQt, so exceptions reach the caller.
void TTimer::Fire()
{
    if (OnTimer) OnTimer();
}
