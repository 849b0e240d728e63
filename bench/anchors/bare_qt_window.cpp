// The anchor of bench_startup: a bare Qt 6 window program. It makes the
// application and one top-level window of the configurator's main window
// size showing one line of text (so that it loads the fonts, as any window
// with text does), shows it and reports, as the configurator's side of the
// benchmark does: the steady clock's microseconds when the window was
// shown and at the first idle moment after that, and its resident memory
// in KiB (VmRSS) once it has been idle for the milliseconds given.
//
//   bench_startup_bare_qt SETTLE_MS

#include "../StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int settleMs = argc > 1 ? std::atoi(argv[1]) : 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare Qt window");
    window.setFixedSize(694, 484);
    QLabel text("A bare Qt window", &window);
    text.move(16, 16);
    window.show();
    const long long shown = NowUs();
    long long idle = 0;
    QTimer::singleShot(1, [&] { idle = NowUs(); });
    QTimer::singleShot(settleMs, [&] {
        std::printf("%lld %lld %lld\n", shown, idle, RssKiB());
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
