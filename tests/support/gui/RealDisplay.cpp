#include "support/gui/RealDisplay.h"

#include "platform/Application.h"
#include "platform/Controls.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

bool OnRealDisplay()
{
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!x11 && std::getenv("ZEL_REAL_DISPLAY"))
        ADD_FAILURE() << "started on a real X server, yet the platform is "
                      << QGuiApplication::platformName().toStdString();
    return x11;
}

bool PumpUntil(const std::function<bool()>& Done, int Ms)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    for (;;) {
        Application_ProcessMessages();
        if (Done()) return true;
        if (std::chrono::steady_clock::now() >= limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void PumpFor(int Ms)
{
    PumpUntil([] { return false; }, Ms);
}

bool WaitUntilExposed(TControl& c)
{
    QWidget* top = c.Widget()->window();
    return PumpUntil(
        [&] {
            const QWindow* w = top->windowHandle();
            return w && w->isExposed();
        },
        60000);
}

void MoveRealPointer(int ScreenX, int ScreenY)
{
    QCursor::setPos(ScreenX, ScreenY);
    // The server's motion reaches the program on its next events.
    PumpUntil([&] { return QCursor::pos() == QPoint(ScreenX, ScreenY); }, 2000);
}
