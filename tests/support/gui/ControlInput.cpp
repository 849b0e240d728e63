/*
 * Drives the widgets behind the platform's controls from tests by building Qt input events and
 * delivering them to the right widget. Most senders use QApplication::sendEvent, so the event has
 * been handled before the call returns; PressSystemKey and the grid's SystemClick and
 * SystemDblClick enter through Qt's window-system hooks, so routing and double-click detection
 * happen as for real input. State kept between calls lives in file-level variables: the mouse time
 * stamp, the widget last under the pointer, the thumb drag point and the current drag's data. A
 * thumb release follows its drag, and a drag move or drop follows a drag enter.
 */
#include "support/gui/ControlInput.h"
#include "support/gui/ScrollBoxInput.h"

#include "platform/Forms.h"
#include "platform/KeyCodes.h"
#include "platform/services/SysUtils.h"
#include "platform/GridView.h"
#include "platform/ScrollBox.h"
#include "platform/TreeView.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QListWidget>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QGuiApplication>
#include <QStyleHints>

namespace {
Qt::MouseButton QtButton(TMouseButton b)
{
    // Any button other than right or middle, mbLeft included, maps to the left button.
    return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

Qt::KeyboardModifiers Mods(TShiftState s)
{
    // Only Shift, Ctrl and Alt are carried over; the mouse-button members of a shift state add
    // nothing here.
    Qt::KeyboardModifiers m;
    if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (s.Contains(ssAlt)) m |= Qt::AltModifier;
    return m;
}

// Keys of the numeric keypad carry the keypad flag.
Qt::KeyboardModifiers KeyMods(TShiftState s, int vk) { return Qt::KeyboardModifiers::fromInt(QtModifiersOfKey(s, vk)); }

void SendMouseTo(QWidget* w, QEvent::Type t, int x, int y, TMouseButton b, TShiftState shift = {})
{
    const QPointF local(x, y);
    const QPointF global = w->mapToGlobal(local.toPoint());
    const Qt::MouseButton qb = QtButton(b);
    // On a release the held-buttons set is empty; on any other type it holds just this event's own
    // button.
    QMouseEvent e(t, local, global, qb, t == QEvent::MouseButtonRelease ? Qt::NoButton : qb, Mods(shift));
    // A press gives the focus to the first control from here outwards that
    // takes the focus on a click, as the window system's press does.
    if (t == QEvent::MouseButtonPress)
        for (QWidget* f = w; f; f = f->parentWidget()) {
            if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus)) {
                f->setFocus(Qt::MouseFocusReason);
                break;
            }
            // The search stops at the window, so a press never moves the focus into another
            // window; when nothing on the way takes click focus, the focus stays where it was.
            if (f->isWindow()) break;
        }
    // The focus changes before delivery, so the press is handled with the new focus already in
    // place.
    QApplication::sendEvent(w, &e);
}

// Goes to the control's outer widget; tree views and grids have overloads below that address their
// inner item area or viewport instead.
void SendMouse(TControl& c, QEvent::Type t, int x, int y, TMouseButton b) { SendMouseTo(c.Widget(), t, x, y, b); }
} // namespace

void SendContextMenu(TControl& c, int x, int y)
{
    // A scroll area takes the request on its viewport.
    QWidget* w = c.Widget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
    const QPoint local(x, y);
    // The reason given is the mouse, as for a right click, not the keyboard's menu key.
    QContextMenuEvent e(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &e);
}

void SendMouseDown(TControl& c, int x, int y, TMouseButton b) { SendMouse(c, QEvent::MouseButtonPress, x, y, b); }
void SendMouseUp(TControl& c, int x, int y, TMouseButton b) { SendMouse(c, QEvent::MouseButtonRelease, x, y, b); }

void SendMouseDown(TTreeView& t, int x, int y, TMouseButton b)
{
    // A tree view's presses go to its ItemArea() rather than to the control's own widget.
    SendMouseTo(t.ItemArea(), QEvent::MouseButtonPress, x, y, b);
}

void SendMouseUp(TTreeView& t, int x, int y, TMouseButton b)
{
    SendMouseTo(t.ItemArea(), QEvent::MouseButtonRelease, x, y, b);
}

void SendClick(TTreeView& t, int x, int y, TMouseButton b)
{
    SendMouseDown(t, x, y, b);
    SendMouseUp(t, x, y, b);
}

void SendDblClick(TTreeView& t, int x, int y)
{
    SendClick(t, x, y);
    // The order Qt gives a real double click: press, release, then a double-click event in place
    // of the second press, then its release.
    SendMouseTo(t.ItemArea(), QEvent::MouseButtonDblClick, x, y, mbLeft);
    SendMouseUp(t, x, y);
}

void SendMouseMove(TControl& c, int x, int y, bool held)
{
    QWidget* w = c.Widget();
    const QPointF local(x, y);
    // Only the left button can be reported as held here; the grid overload below takes any set of
    // buttons.
    const Qt::MouseButtons bs = held ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton);
    QMouseEvent e(QEvent::MouseMove, local, w->mapToGlobal(local.toPoint()), Qt::NoButton, bs, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void SendClick(TControl& c, int x, int y)
{
    SendMouseDown(c, x, y);
    SendMouseUp(c, x, y);
}

void SendMouseWheel(TControl& c, int delta, int x, int y)
{
    QWidget* w = c.Widget();
    QPointF local(x, y);
    const QPointF global = w->mapToGlobal(local);
    // As the window system delivers it: a widget that leaves the turn to
    // others hands it on to its parent, up to its window.
    while (w) {
        // A fresh event for each widget, so acceptance is decided by that widget alone and not
        // carried over from one that ignored it.
        QWheelEvent e(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(w, &e);
        if (e.isAccepted() || w->isWindow()) break;
        // The point in the parent is the point in the child plus the child's position there; the
        // global point stays the same. E.g. local (5, 5) in a child at (20, 30) becomes (25, 35).
        local += QPointF(w->pos());
        w = w->parentWidget();
    }
}

void SendMouseEnter(TControl& c)
{
    // The same point (1, 1), just inside the top-left corner, serves as local and scene position.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), c.Widget()->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(c.Widget(), &e);
}

void SendMouseLeave(TControl& c)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(c.Widget(), &e);
}

// The widget of a control that takes its keys (a compound control's focus proxy).
static QWidget* KeyWidgetOf(TControl& c)
{
    QWidget* w = c.Widget();
    while (w->focusProxy()) w = w->focusProxy();
    return w;
}

void SendKeyDown(TControl& c, int vk, TShiftState s, const std::string& text)
{
    // The text is the character the key types, empty for keys that type nothing.
    QKeyEvent e(QEvent::KeyPress, QtKeyFromVirtualKey(vk), KeyMods(s, vk), QString::fromStdString(text));
    // A key the control does not take goes on to its parents and window.
    QApplication::sendEvent(KeyWidgetOf(c), &e);
}

void SendKeyUp(TControl& c, int vk, TShiftState s)
{
    QKeyEvent e(QEvent::KeyRelease, QtKeyFromVirtualKey(vk), KeyMods(s, vk));
    QApplication::sendEvent(KeyWidgetOf(c), &e);
}

void SendKeyRepeat(TControl& c, int vk, TShiftState s)
{
    // Auto-repeat comes as a release and a press both flagged as repeats, as Qt reports a held
    // key; these two go to the control's own widget, not to its focus proxy.
    QKeyEvent up(QEvent::KeyRelease, QtKeyFromVirtualKey(vk), KeyMods(s, vk), QString(), true);
    QApplication::sendEvent(c.Widget(), &up);
    QKeyEvent down(QEvent::KeyPress, QtKeyFromVirtualKey(vk), KeyMods(s, vk), QString(), true);
    QApplication::sendEvent(c.Widget(), &down);
}

void SendClickItem(TListBox& list, int item)
{
    auto* view = static_cast<QListWidget*>(list.Widget());
    // An index outside 0 to count-1 raises the platform's list index error before any event is
    // sent or the focus moves.
    if (item < 0 || item >= view->count()) RaiseListIndexError(item);
    QWidget* area = view->viewport();
    // The click lands at the centre of the item's rectangle in viewport coordinates.
    const QPoint p = view->visualItemRect(view->item(item)).center();
    const QPointF global = area->mapToGlobal(QPointF(p));
    // The focus is set by hand because these events do not pass through SendMouseTo's focus
    // search.
    view->setFocus(Qt::MouseFocusReason);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(p), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A list view takes its mouse input on the viewport, so press and release both go there.
    QApplication::sendEvent(area, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(p), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &up);
}

void SendCloseBox(TControl& window)
{
    QCloseEvent e;
    // Goes to the top-level window that holds the control, so any control of a window may be
    // passed.
    QApplication::sendEvent(window.Widget()->window(), &e);
}

void ActivateWindowOf(TControl& c)
{
    QWidget* w = c.Widget()->window();
    // The window is shown first; setActiveWindow then marks it active in the application directly.
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
}

namespace {
// The widget of the window that gets the keys now.
QWidget* KeyTarget(TControl& window)
{
    QWidget* top = window.Widget()->window();
    QWidget* w = QApplication::focusWidget();
    // Falls back to the window's own last focus widget when the application's focus is in another
    // window or nowhere; with neither, the window itself gets the keys.
    if (!w || w->window() != top) w = top->focusWidget();
    return w ? w : top;
}
} // namespace

void PressKey(TControl& window, int vk, TShiftState s, const std::string& text)
{
    const QString t = QString::fromStdString(text);
    // Press and release carry the same text and modifiers.
    QKeyEvent down(QEvent::KeyPress, QtKeyFromVirtualKey(vk), KeyMods(s, vk), t);
    QApplication::sendEvent(KeyTarget(window), &down);
    // The key-up goes where the focus is after the key-down.
    QKeyEvent up(QEvent::KeyRelease, QtKeyFromVirtualKey(vk), KeyMods(s, vk), t);
    QApplication::sendEvent(KeyTarget(window), &up);
}

void TypeKeys(TControl& window, const std::string& text)
{
    // Goes by Unicode code points, so a character outside the basic plane is one key press, not
    // two halves.
    for (char32_t c : QString::fromStdString(text).toUcs4()) {
        // Printable ASCII keys carry the upper-case code of their character.
        int vk = 0;
        // A lower-case letter maps to its upper-case code: 'a' and 'A' both give virtual key 'A',
        // and the case shows only in the shift state and the text.
        if (c >= 'a' && c <= 'z') vk = static_cast<int>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') vk = static_cast<int>(c);
        else if (c == '.') vk = VK_OEM_PERIOD;
        else if (c == ',') vk = VK_OEM_COMMA;
        else if (c == '-') vk = VK_OEM_MINUS;
        // A character without a key here, '!' say, keeps virtual key 0 and reaches the widget
        // through its text alone.
        const std::string one = QString::fromUcs4(&c, 1).toStdString();
        TShiftState s;
        // Shift is pressed only for capital letters; no other character sets it.
        if (c >= 'A' && c <= 'Z') s += ssShift;
        PressKey(window, vk, s, one);
    }
}

// The window system's entries into the platform's event path (exported by
// Qt's GUI library for programs that stand in for the window system).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace {
// The window the window system gives the keys to now: an open pop-up, which
// grabs the keyboard while it shows, else a modal window over the others (a
// message box), else the window of c.
QWindow* KeyWindow(TControl& window)
{
    QWidget* on = QApplication::activePopupWidget();
    if (!on) on = QApplication::activeModalWidget();
    // The window handle can be null for a window that has not been shown; the caller then sends
    // nothing.
    return (on ? on : window.Widget()->window())->windowHandle();
}
} // namespace

void PressSystemKey(TControl& window, int vk, TShiftState s, const std::string& text)
{
    const QString t = QString::fromStdString(text);
    const int key = QtKeyFromVirtualKey(vk);
    // The key enters at the window, and Qt routes it from there to its focus widget as it does
    // real key input.
    if (QWindow* w = KeyWindow(window)) qt_handleKeyEvent(w, QEvent::KeyPress, key, KeyMods(s, vk), t, false, 1);
    // The key-up goes to the window that holds the keyboard after the key-down.
    if (QWindow* w = KeyWindow(window)) qt_handleKeyEvent(w, QEvent::KeyRelease, key, KeyMods(s, vk), t, false, 1);
}

namespace {
// The time stamps of the mouse events made here: a double click's second
// press follows its first within the double-click time, separate clicks lie
// further apart than that.
int g_mouseTime = 100000;

void SystemClicks(TGridView& v, int x, int y, int clicks)
{
    QWidget* area = v.Viewport();
    QWidget* top = area->window();
    QWindow* w = top->windowHandle();
    // A window without a native handle gets no clicks.
    if (!w) return;
    // The hook takes the point in the top-level window's coordinates, so the viewport point is
    // mapped up to that window.
    const QPointF local(area->mapTo(top, QPoint(x, y)));
    const QPointF global(area->mapToGlobal(QPoint(x, y)));
    for (int i = 0; i < clicks; ++i) {
        // Each press and release takes the next stamp, so two clicks in one call lie a millisecond
        // apart, within the double-click time, and the second press reads as a double click.
        qt_handleMouseEvent(w, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                            ++g_mouseTime);
        qt_handleMouseEvent(w, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                            ++g_mouseTime);
    }
    // Moves the clock past twice the double-click interval, so the next call's first press cannot
    // pair with this call's last. E.g. a single click stamps 100001 and 100002; with a 400 ms
    // interval the stamp becomes 100803 and the next press is stamped 100804.
    g_mouseTime += 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
}
} // namespace

void SystemClick(TGridView& v, int x, int y) { SystemClicks(v, x, y, 1); }

void SystemDblClick(TGridView& v, int x, int y) { SystemClicks(v, x, y, 2); }

bool PopupShown() { return QApplication::activePopupWidget() != nullptr; }

TControl* FocusedControl(TControl& window)
{
    // The form's active control, which need not be the widget holding Qt's focus; null for a
    // control on no form.
    TForm* form = window.ParentForm();
    return form ? form->ActiveControl() : nullptr;
}

void SendMouseDown(TGridView& v, int x, int y, TMouseButton b, TShiftState shift)
{
    // Grid presses go to the viewport, where the cells are, and carry the modifier keys given.
    SendMouseTo(v.Viewport(), QEvent::MouseButtonPress, x, y, b, shift);
}

void SendMouseUp(TGridView& v, int x, int y, TMouseButton b, TShiftState shift)
{
    SendMouseTo(v.Viewport(), QEvent::MouseButtonRelease, x, y, b, shift);
}

void SendMouseMove(TGridView& v, int x, int y, TShiftState held)
{
    QWidget* w = v.Viewport();
    const QPointF local(x, y);
    Qt::MouseButtons bs;
    // The held buttons come from the mouse members of the shift state, while Mods takes Shift,
    // Ctrl and Alt from the same set.
    if (held.Contains(ssLeft)) bs |= Qt::LeftButton;
    if (held.Contains(ssRight)) bs |= Qt::RightButton;
    if (held.Contains(ssMiddle)) bs |= Qt::MiddleButton;
    QMouseEvent e(QEvent::MouseMove, local, w->mapToGlobal(local.toPoint()), Qt::NoButton, bs, Mods(held));
    QApplication::sendEvent(w, &e);
}

void SendClick(TGridView& v, int x, int y, TShiftState shift)
{
    SendMouseDown(v, x, y, mbLeft, shift);
    SendMouseUp(v, x, y, mbLeft, shift);
}

void SendDblClick(TGridView& v, int x, int y, TShiftState shift)
{
    SendClick(v, x, y, shift);
    // The same order as the tree view's double click, with the modifiers on every event.
    SendMouseTo(v.Viewport(), QEvent::MouseButtonDblClick, x, y, mbLeft, shift);
    SendMouseUp(v, x, y, mbLeft, shift);
}

void SendMouseLeave(TGridView& v)
{
    // Only the viewport hears the leave, not the grid's outer widget.
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(v.Viewport(), &e);
}

namespace {
// The widget the pointer is over, as MovePointerOver left it.
QPointer<QWidget> g_underPointer;

bool TakesPointer(const QWidget* w)
{
    // A widget or window that lets mouse input through never counts as being under the pointer.
    return !w->testAttribute(Qt::WA_TransparentForMouseEvents) &&
           !(w->windowFlags() & Qt::WindowTransparentForInput);
}

// The widget under a point of the screen, as the window system finds it:
// among the shown windows holding the point that take the pointer, the
// tool tips and pop-ups first (they float over the others), then the
// active window, then any other; in the window, its child there.
QWidget* WidgetUnderPointer(const QPoint& global)
{
    QWidget* found = nullptr;
    int rank = -1;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !TakesPointer(w) || !w->frameGeometry().contains(global)) continue;
        const Qt::WindowType type = w->windowType();
        // Ranks: tool tip or pop-up 2, active window 1, any other 0; a later window replaces the
        // one found only with a strictly higher rank, so among equals the first listed wins.
        const int r = type == Qt::ToolTip || type == Qt::Popup ? 2 : w->isActiveWindow() ? 1 : 0;
        if (r > rank) {
            rank = r;
            found = w;
        }
    }
    if (!found) return nullptr;
    QWidget* child = found->childAt(found->mapFromGlobal(global));
    while (child && !TakesPointer(child)) child = child->parentWidget();
    // When no widget from the child up to the window takes the pointer, the window itself is the
    // one under it.
    return child ? child : found;
}
} // namespace

void MovePointerOver(TGridView& v, int x, int y)
{
    const QPoint global = v.Viewport()->mapToGlobal(QPoint(x, y));
    QWidget* under = WidgetUnderPointer(global);
    // Leave and enter go out only when the widget under the pointer changes; a move goes out on
    // every call.
    if (under != g_underPointer.data()) {
        // g_underPointer is a QPointer, so a widget deleted since the last call reads as null and
        // gets no leave.
        if (QWidget* left = g_underPointer.data()) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(left, &leave);
            // The leave may have taken windows down.
            under = WidgetUnderPointer(global);
        }
        g_underPointer = under;
        // Null when the point lies over no window of the program: the old widget is left and
        // nothing new is entered.
        if (under) {
            const QPointF local = under->mapFromGlobal(QPointF(global));
            QEnterEvent enter(local, local, QPointF(global));
            QApplication::sendEvent(under, &enter);
        }
    }
    if (!under) return;
    const QPointF local = under->mapFromGlobal(QPointF(global));
    QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(under, &move);
}

void SendHintRequest(TGridView& v, int x, int y)
{
    QWidget* w = v.Viewport();
    const QPoint local(x, y);
    // A tool tip request at the viewport point, as the pointer resting there produces.
    QHelpEvent e(QEvent::ToolTip, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &e);
}

void SendKeyDown(TGridView& v, int vk, TShiftState s, const std::string& text)
{
    QKeyEvent e(QEvent::KeyPress, QtKeyFromVirtualKey(vk), KeyMods(s, vk), QString::fromStdString(text));
    // Grid keys go to the control's own widget, neither the viewport nor a focus proxy.
    QApplication::sendEvent(v.Widget(), &e);
}

void SendKeyUp(TGridView& v, int vk, TShiftState s)
{
    QKeyEvent e(QEvent::KeyRelease, QtKeyFromVirtualKey(vk), KeyMods(s, vk));
    QApplication::sendEvent(v.Widget(), &e);
}

void SendMouseWheel(TGridView& v, int delta, int x, int y, TShiftState shift)
{
    QWidget* w = v.Viewport();
    const QPointF local(x, y);
    // Unlike the control overload, this turn goes to the viewport only and is not handed on to
    // parents when ignored; it also carries modifiers.
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Mods(shift),
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

namespace {

QScrollBar* BarOf(TGridView& v, bool vertical)
{
    auto* area = static_cast<QAbstractScrollArea*>(v.Widget());
    return vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
}

// Declared ahead because ThumbRect, just below, uses it.
QStyleOptionSlider BarOption(QScrollBar* bar);

// The thumb's rectangle in the bar's own pixels.
QRect ThumbRect(QScrollBar* bar)
{
    QStyleOptionSlider opt = BarOption(bar);
    // Asks the bar's own style where the thumb lies, so the rectangle follows the bar's present
    // range, page and position.
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
}

// The thumb's centre in the bar's own pixels.
QPoint ThumbCentre(QScrollBar* bar) { return ThumbRect(bar).center(); }

QStyleOptionSlider BarOption(QScrollBar* bar)
{
    // The option repeats the bar's state, so the style lays out the same parts the bar shows.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    return opt;
}

void SendBarMouse(QScrollBar* bar, QEvent::Type t, QPoint p)
{
    // The left button is held during a press or a move and released on the release.
    const Qt::MouseButton b = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(t, QPointF(p), bar->mapToGlobal(QPointF(p)), Qt::LeftButton, b, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
}

// Where the last thumb drag ended, in the bar's own pixels; both releases and ScrollThumbDragPoint
// read it, so it suits only the bar the drag was on.
QPoint dragPoint;

} // namespace

namespace {

void DragBarThumb(QScrollBar* bar, bool vertical, int pixels, int steps)
{
    // The drag starts at the thumb's centre, where a press takes hold of the thumb.
    QPoint p = ThumbCentre(bar);
    SendBarMouse(bar, QEvent::MouseButtonPress, p);
    const QPoint start = p;
    for (int i = 1; i <= std::max(1, steps); ++i) {
        // The moves step evenly to the full distance, the last one exactly on it: 10 pixels in 3
        // steps moves by 3, 6 and then 10. A steps value below 1 counts as one step.
        const int d = pixels * i / std::max(1, steps);
        // The pointer moves along the bar only; the other coordinate keeps the start's value.
        p = vertical ? QPoint(start.x(), start.y() + d) : QPoint(start.x() + d, start.y());
        SendBarMouse(bar, QEvent::MouseMove, p);
    }
    // The button stays held after the moves: the thumb is let go by ReleaseScrollThumb or the
    // release flag.
    dragPoint = p;
}

} // namespace

void DragScrollThumb(TGridView& v, bool vertical, int pixels, int steps, bool release)
{
    DragBarThumb(BarOf(v, vertical), vertical, pixels, steps);
    if (release) ReleaseScrollThumb(v, vertical);
}

void DragScrollThumb(TScrollingWinControl& c, int pixels, int steps, bool release)
{
    // A scrolling control's thumb is dragged on its vertical bar only.
    DragBarThumb(static_cast<QAbstractScrollArea*>(c.Widget())->verticalScrollBar(), true, pixels, steps);
    if (release) ReleaseScrollThumb(c);
}

void ReleaseScrollThumb(TScrollingWinControl& c)
{
    // The release lands where the drag left the pointer.
    SendBarMouse(static_cast<QAbstractScrollArea*>(c.Widget())->verticalScrollBar(), QEvent::MouseButtonRelease,
                 dragPoint);
}

void ReleaseScrollThumb(TGridView& v, bool vertical)
{
    SendBarMouse(BarOf(v, vertical), QEvent::MouseButtonRelease, dragPoint);
}

namespace {

void ClickBarPart(QScrollBar* bar, TScrollBarPart part)
{
    QStyleOptionSlider opt = BarOption(bar);
    // Back and on map to Qt's sub and add parts: a line is the arrow button, a page the track on
    // that side of the thumb.
    QStyle::SubControl sc = QStyle::SC_ScrollBarSubLine;
    switch (part) {
    case TScrollBarPart::LineBack: sc = QStyle::SC_ScrollBarSubLine; break;
    case TScrollBarPart::LineOn: sc = QStyle::SC_ScrollBarAddLine; break;
    case TScrollBarPart::PageBack: sc = QStyle::SC_ScrollBarSubPage; break;
    case TScrollBarPart::PageOn: sc = QStyle::SC_ScrollBarAddPage; break;
    }
    // Clicks at the centre of that part's rectangle as the style lays it out now, then releases at
    // once.
    const QPoint p = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, bar).center();
    SendBarMouse(bar, QEvent::MouseButtonPress, p);
    SendBarMouse(bar, QEvent::MouseButtonRelease, p);
}

} // namespace

void ClickScrollBar(TGridView& v, bool vertical, TScrollBarPart part) { ClickBarPart(BarOf(v, vertical), part); }

void ClickScrollBar(TControl& scrollBar, TScrollBarPart part)
{
    // A control whose widget is not a scroll bar gets no click.
    if (auto* bar = qobject_cast<QScrollBar*>(scrollBar.Widget())) ClickBarPart(bar, part);
}

TScrollBarState ScrollBarStateOf(TGridView& v, bool vertical)
{
    auto* area = static_cast<QAbstractScrollArea*>(v.Widget());
    QScrollBar* bar = BarOf(v, vertical);
    TScrollBarState st;
    st.Min = bar->minimum();
    st.Max = bar->maximum();
    st.Page = bar->pageStep();
    st.Pos = bar->value();
    // Visible reports the bar's policy, true only when it is set to always on, not whether the bar
    // shows on screen.
    st.Visible = (vertical ? area->verticalScrollBarPolicy() : area->horizontalScrollBarPolicy()) ==
                 Qt::ScrollBarAlwaysOn;
    st.Enabled = bar->isEnabled();
    QStyleOptionSlider opt = BarOption(bar);
    const QRect groove =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
    const QRect thumb = ThumbRect(bar);
    // Lengths run along the bar: heights for a vertical bar, widths for a horizontal one.
    st.ThumbLength = vertical ? thumb.height() : thumb.width();
    // The groove is the track the thumb moves in, arrows left out.
    st.TrackLength = vertical ? groove.height() : groove.width();
    return st;
}

TPoint ScrollThumbDragPoint(TGridView& v, bool vertical)
{
    // The last drag's end, mapped to the screen through the grid's bar in the given direction.
    const QPoint g = BarOf(v, vertical)->mapToGlobal(dragPoint);
    return {g.x(), g.y()};
}

// --- the strip along the bottom of a grid's window ----------------------------------------

void SendStripClick(TGridView& v, int x, int y, TMouseButton b)
{
    QWidget* w = v.BottomStrip();
    // A grid without the strip gets nothing; the two senders below do the same.
    if (!w) return;
    // No modifiers are passed, and the press moves the focus through SendMouseTo's search.
    SendMouseTo(w, QEvent::MouseButtonPress, x, y, b, {});
    SendMouseTo(w, QEvent::MouseButtonRelease, x, y, b, {});
}

void SendStripHintRequest(TGridView& v, int x, int y)
{
    QWidget* w = v.BottomStrip();
    if (!w) return;
    const QPoint local(x, y);
    QHelpEvent e(QEvent::ToolTip, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &e);
}

void SendStripMouseLeave(TGridView& v)
{
    QWidget* w = v.BottomStrip();
    if (!w) return;
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// --- drags from other windows, and drags with the mouse --------------------------------------

namespace {

std::unique_ptr<QMimeData>& DragMime()
{
    // The data of the drag under way, one for the process: SendDragEnter replaces it, and moves
    // and drops reuse it until the next enter.
    static std::unique_ptr<QMimeData> m;
    return m;
}

Qt::DropActions DropActionsOf(int effects)
{
    Qt::DropActions a;
    // The effects are bit flags, 1 copy, 2 move and 4 link: 3 allows copy and move.
    if (effects & 1) a |= Qt::CopyAction;
    if (effects & 2) a |= Qt::MoveAction;
    if (effects & 4) a |= Qt::LinkAction;
    return a;
}

Qt::MouseButtons ButtonsOf(TShiftState s)
{
    Qt::MouseButtons b;
    if (s.Contains(ssLeft)) b |= Qt::LeftButton;
    if (s.Contains(ssRight)) b |= Qt::RightButton;
    if (s.Contains(ssMiddle)) b |= Qt::MiddleButton;
    return b;
}

int Taken(const QDropEvent& e)
{
    // A drop event the target did not accept counts as nothing taken, whatever action it reports.
    if (!e.isAccepted()) return 0;
    switch (e.dropAction()) {
    case Qt::CopyAction: return 1;
    case Qt::MoveAction: return 2;
    case Qt::LinkAction: return 4;
    // Any action besides copy, move and link gives 0, the same as a refusal.
    default: return 0;
    }
}

} // namespace

int SendDragEnter(TWinControl& w, int x, int y, const TDragData& data, int okEffects, TShiftState keys)
{
    auto m = std::make_unique<QMimeData>();
    // Only filled parts of the drag data go into the mime data: an empty text, RTF or URL adds
    // nothing.
    if (!data.Text.empty()) m->setText(QString::fromStdString(data.Text));
    if (!data.RTF.empty()) m->setData("text/rtf", QByteArray::fromStdString(data.RTF));
    QList<QUrl> urls;
    // Files and the URL share one list: each file becomes a file URL, and the URL is taken as
    // written.
    for (const std::string& f : data.Files) urls << QUrl::fromLocalFile(QString::fromStdString(f));
    if (!data.URL.empty()) urls << QUrl(QString::fromStdString(data.URL));
    if (!urls.isEmpty()) m->setUrls(urls);
    for (const auto& [type, bytes] : data.Raw)
        m->setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
    // The mime data has to outlive this event, because the later move and drop events point at the
    // same object.
    DragMime() = std::move(m);
    QDragEnterEvent e(QPoint(x, y), DropActionsOf(okEffects), DragMime().get(), ButtonsOf(keys), Mods(keys));
    // Drag events go to the control's client widget, not its outer one.
    QApplication::sendEvent(w.ClientWidget(), &e);
    return Taken(e);
}

int SendDragMove(TWinControl& w, int x, int y, int okEffects, TShiftState keys)
{
    // Without an earlier SendDragEnter there is no data: nothing is sent and the result is 0.
    if (!DragMime()) return 0;
    QDragMoveEvent e(QPoint(x, y), DropActionsOf(okEffects), DragMime().get(), ButtonsOf(keys), Mods(keys));
    QApplication::sendEvent(w.ClientWidget(), &e);
    return Taken(e);
}

void SendDragLeave(TWinControl& w)
{
    QDragLeaveEvent e;
    QApplication::sendEvent(w.ClientWidget(), &e);
}

int SendDrop(TWinControl& w, int x, int y, int okEffects, TShiftState keys)
{
    if (!DragMime()) return 0;
    QDropEvent e(QPointF(x, y), DropActionsOf(okEffects), DragMime().get(), ButtonsOf(keys), Mods(keys));
    QApplication::sendEvent(w.ClientWidget(), &e);
    return Taken(e);
}

int DropOn(TWinControl& w, int x, int y, const TDragData& data, int okEffects, TShiftState keys)
{
    // Enter and move carry the left button as held, as during a mouse drag; the drop goes without
    // it, the button having been let go.
    SendDragEnter(w, x, y, data, okEffects, keys + ssLeft);
    // The enter's result is not looked at: only a move the target takes leads to a drop, and a
    // refused move ends with a leave.
    if (!SendDragMove(w, x, y, okEffects, keys + ssLeft)) {
        SendDragLeave(w);
        return 0;
    }
    return SendDrop(w, x, y, okEffects, keys);
}

void DragWithMouse(TGridView& from, int x0, int y0, TGridView& to, int x1, int y1, int steps, TShiftState keys)
{
    QWidget* src = from.Viewport();
    const QPoint g0 = src->mapToGlobal(QPoint(x0, y0));
    const QPoint g1 = to.Viewport()->mapToGlobal(QPoint(x1, y1));
    // Every event goes to the source viewport, its point mapped into that viewport's coordinates
    // even when the end lies over the other grid.
    auto post = [&](QEvent::Type type, const QPoint& g, Qt::MouseButton b, Qt::MouseButtons held) {
        const QPoint local = src->mapFromGlobal(g);
        // Posted rather than sent: the events wait in the queue and are handled in order once the
        // loop runs below.
        QCoreApplication::postEvent(src, new QMouseEvent(type, QPointF(local), QPointF(g), b, held, Mods(keys)));
    };
    post(QEvent::MouseButtonPress, g0, Qt::LeftButton, Qt::LeftButton);
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        // Evenly spaced points that reach the end: from (0, 0) to (30, 0) in 3 steps gives (10,
        // 0), (20, 0) and (30, 0).
        const QPoint g = g0 + (g1 - g0) * i / steps;
        post(QEvent::MouseMove, g, Qt::NoButton, Qt::LeftButton);
    }
    // One more move at the end point, then the release there.
    post(QEvent::MouseMove, g1, Qt::NoButton, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, g1, Qt::LeftButton, Qt::NoButton);
    // Five passes of the event loop deliver the posted events and whatever they post in turn; the
    // count is fixed, not a wait for a result.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}
