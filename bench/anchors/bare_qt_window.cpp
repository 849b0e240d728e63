// The anchor of bench_startup: a bare Qt 6 window program. It makes the
// application and one top-level window of the configurator's main window
// size showing one line of text and a button (so that it loads the fonts,
// as any window with text does), shows it and reports, as the
// configurator's side of the benchmark does: the steady clock's
// microseconds when the window was shown and at the first idle moment after
// that, and its resident memory in KiB (VmRSS) once it has been idle for
// the milliseconds given. Then the first opening of a bare dialog: a press
// and release on the button, whose click makes a QDialog of the
// communication window's client size (a line of text, OK and Cancel) and
// shows it modally; reported are the microseconds from the press to the end
// of the dialog's first paint and the resident memory after it closed.
//
//   bench_startup_bare_qt SETTLE_MS

#include "../FirstPaint.h"
#include "../StartupProbe.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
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
    QPushButton open("Open", &window);
    open.setGeometry(80, 156, 170, 36);
    QDialog* dialog = nullptr;
    QObject::connect(&open, &QPushButton::clicked, [&] {
        // Made on first need, as the configurator's windows are.
        dialog = new QDialog(&window);
        dialog->setWindowTitle("Bare Qt dialog");
        dialog->resize(460, 700);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(new QLabel("A bare Qt dialog", dialog));
        layout->addStretch();
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(buttons);
        dialog->exec();
    });
    window.show();
    const long long shown = NowUs();
    long long idle = 0;
    QTimer::singleShot(1, [&] { idle = NowUs(); });
    QTimer::singleShot(settleMs, [&] {
        const long long rss = RssKiB();
        FirstPaintWatch watch([&](QWidget* w) { return w == dialog; }, [&] { dialog->reject(); });
        const QPointF at(10, 10);
        const long long press = NowUs();
        QMouseEvent down(QEvent::MouseButtonPress, at, open.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&open, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, open.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(&open, &up);
        std::printf("%lld %lld %lld %lld %lld\n", shown, idle, rss, watch.PaintedUs() - press, RssKiB());
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
