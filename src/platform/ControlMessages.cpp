#include "platform/ControlMessages.h"
#include "platform/KeyCodes.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

Qt::KeyboardModifiers ModsOf(TShiftState s, int vk) { return Qt::KeyboardModifiers::fromInt(QtModifiersOfKey(s, vk)); }

// The widget that gets the control's keys (a compound control hands them
// to its focus proxy).
QWidget* KeyWidget(TControl& c)
{
    QWidget* w = c.Widget();
    while (w->focusProxy()) w = w->focusProxy();
    return w;
}

} // namespace

void PostToControl(TControl& c, std::function<void()> fn)
{
    // A queued call keeps its place among the posted events.
    QMetaObject::invokeMethod(c.Widget(), std::move(fn), Qt::QueuedConnection);
}

void PostKeyDown(TControl& c, int vk, TShiftState shift)
{
    QApplication::postEvent(KeyWidget(c), new QKeyEvent(QEvent::KeyPress, QtKeyFromVirtualKey(vk), ModsOf(shift, vk)));
}

void PostKeyUp(TControl& c, int vk, TShiftState shift)
{
    QApplication::postEvent(KeyWidget(c), new QKeyEvent(QEvent::KeyRelease, QtKeyFromVirtualKey(vk), ModsOf(shift, vk)));
}

void SendCharTo(TControl& c, char32_t ch)
{
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&ch, 1));
    QApplication::sendEvent(KeyWidget(c), &e);
}

void SendKeyDownTo(TControl& c, int vk, TShiftState shift)
{
    QKeyEvent e(QEvent::KeyPress, QtKeyFromVirtualKey(vk), ModsOf(shift, vk));
    QApplication::sendEvent(KeyWidget(c), &e);
}

void SendKeyUpTo(TControl& c, int vk, TShiftState shift)
{
    QKeyEvent e(QEvent::KeyRelease, QtKeyFromVirtualKey(vk), ModsOf(shift, vk));
    QApplication::sendEvent(KeyWidget(c), &e);
}

bool WindowIsActive(const TControl& c) { return c.Widget()->window()->isActiveWindow(); }

TPoint CursorClientPos(const TControl& c)
{
    const QPoint p = c.Widget()->mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
}

void SetTakesFocusOnClick(TControl& c, bool v)
{
    QWidget* w = c.Widget();
    if (v) w->setFocusPolicy(c.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    else if (!c.TabStop()) w->setFocusPolicy(Qt::NoFocus);
}

namespace {

// On the parent's window: drops the keys that come up from the control.
class KeyStop : public QObject {
public:
    explicit KeyStop(QWidget* control) : QObject(control), control_(control) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        return control_ && watched != control_ && QApplication::focusWidget() == control_;
    }

private:
    QPointer<QWidget> control_;
};

const char* const kKeepKeys = "zelKeepKeys";

} // namespace

void KeepKeysInControl(TControl& c)
{
    QWidget* w = c.Widget();
    QWidget* parent = w ? w->parentWidget() : nullptr;
    if (!parent || w->property(kKeepKeys).toBool()) return;
    // Made with the control, it goes with it (and leaves the parent's filters).
    parent->installEventFilter(new KeyStop(w));
    w->setProperty(kKeepKeys, true);
}
