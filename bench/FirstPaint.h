#pragma once
// When a window has first been painted, seen from inside its program (the
// configurator's side of bench_startup and its bare Qt anchor use it
// alike): an application-wide event filter notices the first paint event of
// a widget of the window waited for; once that paint round is over (the
// whole window is drawn in one round and handed to the window system), it
// reads the clock and runs a step, which may close the window.

#include "StartupProbe.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

class FirstPaintWatch : public QObject {
public:
    // isWatched tells whether a top-level widget is the window waited for.
    FirstPaintWatch(std::function<bool(QWidget*)> isWatched, std::function<void()> painted)
        : isWatched_(std::move(isWatched)), painted_(std::move(painted))
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaintWatch() override { qApp->removeEventFilter(this); }

    // The steady clock's microseconds at the end of the first paint round
    // (0 until then).
    long long PaintedUs() const { return paintedUs_; }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!seen_ && e->type() == QEvent::Paint && o->isWidgetType() &&
            isWatched_(static_cast<QWidget*>(o)->window())) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] {
                paintedUs_ = NowUs();
                painted_();
            });
        }
        return false;
    }

private:
    std::function<bool(QWidget*)> isWatched_;
    std::function<void()> painted_;
    bool seen_ = false;
    long long paintedUs_ = 0;
};
