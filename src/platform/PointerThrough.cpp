#include "platform/PointerThrough.h"

#include "platform/services/SharedLibrary.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdint>

struct xcb_connection_t;

namespace {

// The few XCB calls needed, declared here as the libraries export them:
// Qt's X11 platform links both, so they are loaded whenever it runs.
struct TXcbVoidCookie {
    unsigned int sequence;
};
struct TXcbRectangle {
    std::int16_t x, y;
    std::uint16_t width, height;
};
constexpr std::uint8_t Xcb_Shape_So_Set = 0;
constexpr std::uint8_t Xcb_Shape_Sk_Input = 2;
constexpr std::uint8_t Xcb_Clip_Ordering_Unsorted = 0;

struct TXcbShapeApi {
    TXcbVoidCookie (*rectangles)(xcb_connection_t*, std::uint8_t Operation, std::uint8_t DestinationKind,
                                 std::uint8_t Ordering, std::uint32_t DestinationWindow, std::int16_t XOffset,
                                 std::int16_t YOffset, std::uint32_t RectanglesLen,
                                 const TXcbRectangle* Rectangles) = nullptr;
    void Bind(TSharedFunctions& Lib) { Lib.Bind(rectangles, "xcb_shape_rectangles"); }
};

struct TXcbApi {
    int (*flush)(xcb_connection_t*) = nullptr;
    void Bind(TSharedFunctions& Lib) { Lib.Bind(flush, "xcb_flush"); }
};

} // namespace

void PassPointerThrough(QWidget* w)
{
    if (!w || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QWindow* window = w->window()->windowHandle();
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!window || !x11 || !x11->connection()) return;
    const TXcbShapeApi* shape = SharedFunctions<TXcbShapeApi>("libxcb-shape.so.0");
    const TXcbApi* xcb = SharedFunctions<TXcbApi>("libxcb.so.1");
    if (!shape || !xcb) return;
    xcb_connection_t* c = x11->connection();
    // An empty input shape: no point of the window takes the pointer.
    shape->rectangles(c, Xcb_Shape_So_Set, Xcb_Shape_Sk_Input, Xcb_Clip_Ordering_Unsorted,
                      static_cast<std::uint32_t>(window->winId()), 0, 0, 0, nullptr);
    xcb->flush(c);
}
