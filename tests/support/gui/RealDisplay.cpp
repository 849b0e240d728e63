/*
 * Drives the program's windows through a real X server instead of posting events directly. Helpers
 * pump the event loop until a condition holds or a time limit passes, wait for a top-level window
 * to be exposed or active, and move the pointer. Key presses and double clicks are faked at the
 * server through XTEST functions, loaded once into a shared XTest object. Each one then pumps
 * until an application-wide filter counts the spontaneous release that came back to a program
 * window, and returns false with a gtest failure when the libraries or the display are
 * unavailable.
 */
#include "support/gui/RealDisplay.h"

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/KeyCodes.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

bool OnRealDisplay()
{
    // The environment variable marks a run meant for a real server, so any other platform there is
    // reported as a failure rather than passing unnoticed.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!x11 && std::getenv("ZEL_REAL_DISPLAY"))
        ADD_FAILURE() << "started on a real X server, yet the platform is "
                      << QGuiApplication::platformName().toStdString();
    return x11;
}

// Messages are processed before Done is checked, and the limit only after that, so Ms 0 still
// gives one pump and one check; rounds are 5 ms apart.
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
    // A condition that never holds turns the loop into a plain wait of at least Ms.
    PumpUntil([] { return false; }, Ms);
}

bool WaitUntilExposed(TControl& c)
{
    // Exposure belongs to the top-level window, not the control; windowHandle can be null until
    // the native window exists, hence the null test below.
    QWidget* top = c.Widget()->window();
    return PumpUntil(
        [&] {
            const QWindow* w = top->windowHandle();
            return w && w->isExposed();
        },
        60000);
}

bool WaitUntilActive(TControl& c)
{
    QWidget* top = c.Widget()->window();
    // Activation is only a request to the window manager, so the result comes from pumping until
    // Qt reports the window active, for up to 60 s.
    top->activateWindow();
    return PumpUntil([&] { return top->isActiveWindow(); }, 60000);
}

void MoveRealPointer(int ScreenX, int ScreenY)
{
    // The wait below gives up silently after 2 s; callers learn nothing of its outcome.
    QCursor::setPos(ScreenX, ScreenY);
    // The server's motion reaches the program on its next events.
    PumpUntil([&] { return QCursor::pos() == QPoint(ScreenX, ScreenY); }, 2000);
}

namespace {

// The X library and its XTEST extension, loaded when first needed (the
// tests link neither; x11_run.sh needs the server; libX11 comes with the
// platform's X11 support, libXtst with x11-utils, which scripts/install-deps
// installs).
struct XTest {
    using OpenDisplayFn = void* (*)(const char*);
    using KeysymToKeycodeFn = unsigned char (*)(void*, unsigned long);
    using SyncFn = int (*)(void*, int);
    using FakeKeyFn = int (*)(void*, unsigned int, int, unsigned long);
    using FakeButtonFn = int (*)(void*, unsigned int, int, unsigned long);
    using FakeMotionFn = int (*)(void*, int, int, int, unsigned long);

    // The display is opened only when both libraries load and all six symbols resolve; otherwise
    // it stays null and Ready is false.
    XTest()
    {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst) return;
        auto* open = reinterpret_cast<OpenDisplayFn>(dlsym(x11, "XOpenDisplay"));
        keycode = reinterpret_cast<KeysymToKeycodeFn>(dlsym(x11, "XKeysymToKeycode"));
        sync = reinterpret_cast<SyncFn>(dlsym(x11, "XSync"));
        key = reinterpret_cast<FakeKeyFn>(dlsym(xtst, "XTestFakeKeyEvent"));
        button = reinterpret_cast<FakeButtonFn>(dlsym(xtst, "XTestFakeButtonEvent"));
        motion = reinterpret_cast<FakeMotionFn>(dlsym(xtst, "XTestFakeMotionEvent"));
        // A null name opens the display given by the DISPLAY environment variable.
        if (open && keycode && sync && key && button && motion) display = open(nullptr);
    }
    bool Ready() const { return display != nullptr; }
    // The keysym becomes a keycode under the server's current keyboard map; delay 0 sends the
    // event at once.
    void Key(unsigned long keysym, bool down) { key(display, keycode(display, keysym), down ? 1 : 0, 0); }

    void* display = nullptr;
    KeysymToKeycodeFn keycode = nullptr;
    SyncFn sync = nullptr;
    FakeKeyFn key = nullptr;
    FakeButtonFn button = nullptr;
    FakeMotionFn motion = nullptr;
};

XTest& Server()
{
    // The libraries are loaded and the display opened on first use only, then kept for the
    // process.
    static XTest x;
    return x;
}

// The X key symbol of a virtual key (0: none known here).
unsigned long KeysymOf(int vk)
{
    // Letters become lowercase keysyms because Shift is sent as its own key; for example 'Q' (81)
    // gives 'q' (113).
    if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned long>(vk - 'A' + 'a');
    if ((vk >= '0' && vk <= '9') || vk == ' ') return static_cast<unsigned long>(vk);
    switch (vk) {
    case VK_RETURN: return 0xff0d;
    case VK_ESCAPE: return 0xff1b;
    case VK_TAB: return 0xff09;
    case VK_BACK: return 0xff08;
    case VK_HOME: return 0xff50;
    case VK_LEFT: return 0xff51;
    case VK_UP: return 0xff52;
    case VK_RIGHT: return 0xff53;
    case VK_DOWN: return 0xff54;
    case VK_PRIOR: return 0xff55;
    case VK_NEXT: return 0xff56;
    case VK_END: return 0xff57;
    case VK_F2: return 0xffbf;
    case VK_F4: return 0xffc1;
    // Unlisted keys give 0, which PressRealKey refuses.
    default: return 0;
    }
}

// Counts the events of one kind that reach the program's windows from the
// window system (a key release of one key, or a button release).
struct WindowEvents : QObject {
    WindowEvents(QEvent::Type t, int k) : type(t), key(k) { QCoreApplication::instance()->installEventFilter(this); }
    ~WindowEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Counting only spontaneous events on window objects keeps the program's own posted events
        // and the copies passed on to widgets out of the count.
        if (e->type() == type && o->isWindowType() && e->spontaneous() &&
            (type != QEvent::KeyRelease || static_cast<QKeyEvent*>(e)->key() == key))
            ++seen;
        // Returning false lets every event go on to its target.
        return false;
    }
    QEvent::Type type;
    int key;
    int seen = 0;
};

bool Clicks(int x, int y, int n)
{
    XTest& x11 = Server();
    if (!x11.Ready()) {
        ADD_FAILURE() << "the X server cannot be driven (libX11 / libXtst)";
        return false;
    }
    // The filter is installed before any fake event is sent, so no release can slip past
    // uncounted.
    WindowEvents releases(QEvent::MouseButtonRelease, 0);
    x11.motion(x11.display, -1, x, y, 0);
    for (int i = 0; i < n; ++i) {
        // Button 1 goes down and up n times with no delay, so n 2 lands well within the
        // double-click time.
        x11.button(x11.display, 1, 1, 0);
        x11.button(x11.display, 1, 0, 0);
    }
    // XSync flushes the requests and waits until the server has handled them.
    x11.sync(x11.display, 0);
    return PumpUntil([&] { return releases.seen >= n; }, 60000);
}

} // namespace

bool PressRealKey(int VirtualKey, TShiftState Shift)
{
    XTest& x11 = Server();
    const unsigned long sym = KeysymOf(VirtualKey);
    if (!x11.Ready() || !sym) {
        ADD_FAILURE() << "the X server cannot be driven (libX11 / libXtst), or no key symbol for " << VirtualKey;
        return false;
    }
    // Matching on the key keeps the releases of the modifiers from counting.
    WindowEvents releases(QEvent::KeyRelease, QtKeyFromVirtualKey(VirtualKey));
    const std::pair<TShiftStateItem, unsigned long> modifiers[] = {
        {ssShift, 0xffe1}, {ssCtrl, 0xffe3}, {ssAlt, 0xffe9}};
    // Modifiers go down before the key and come up after it in the same order, e.g. Shift+Ctrl+A
    // gives shift, ctrl, a down, a up, shift up, ctrl up.
    for (const auto& [item, keysym] : modifiers)
        if (Shift.Contains(item)) x11.Key(keysym, true);
    x11.Key(sym, true);
    x11.Key(sym, false);
    for (const auto& [item, keysym] : modifiers)
        if (Shift.Contains(item)) x11.Key(keysym, false);
    x11.sync(x11.display, 0);
    return PumpUntil([&] { return releases.seen >= 1; }, 60000);
}

bool DoubleClickReal(int ScreenX, int ScreenY) { return Clicks(ScreenX, ScreenY, 2); }
