/*
 * Turns control widgets into frameless top-level pop-ups through Qt window flags, and keeps a
 * window's shape, opacity and mouse transparency on the widget itself. One application-wide event
 * filter is created by the first InstallWindowPosHook and never removed; it runs the registered
 * hooks on each Move or Resize of a top-level widget. Each activating pop-up gets its own
 * application-wide filter, parented to the pop-up widget and found again through a dynamic
 * property. That filter reports the pop-up's deactivation to a handler and activates the program's
 * other windows on a mouse press. HideActivePopup raises the filter's hiding_ flag around the
 * hide, so the handler stays silent then.
 */
#include "platform/PopupWindow.h"

#include "platform/EventGuard.h"
#include "platform/GraphicsQt.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Dynamic property set by SetWindowRegion; while it is absent, WindowRegion answers the whole
// client rectangle instead of the widget's mask.
const char* const kRegion = "zelWindowRegion";

// Never consumes an event (eventFilter always returns false); it only listens for top-level moves
// and resizes.
class WindowPosFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        // running_ blocks re-entry: a Move or Resize delivered while the hooks are running, for
        // example one caused by a hook moving a window, does not start them again.
        if ((t == QEvent::Move || t == QEvent::Resize) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && !running_) {
            running_ = true;
            // The hooks may install or remove hooks: run over a copy.
            const auto hooks = hooks_;
            // The map is ordered by key and keys only grow, so hooks run in the order they were
            // installed.
            for (const auto& hook : hooks) FromQt([&] { hook.second(); });
            running_ = false;
        }
        return false;
    }
    std::map<int, std::function<void()>> hooks_;
    // The last key handed out; keys start at 1 and are never reused.
    int lastKey_ = 0;
    bool running_ = false;
};

WindowPosFilter* g_filter = nullptr;

} // namespace

// Geometry and visibility are read first because setWindowFlags hides the widget and may move it;
// both are restored at the end.
void MakePopupWindow(TControl& c, unsigned style)
{
    QWidget* w = c.Widget();
    const QRect g = w->geometry();
    const bool shown = w->isVisible();
    // The tool-tip kind: window systems never activate it (a tool window
    // may be activated when shown, whatever it asks for).
    Qt::WindowFlags f = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (style & psStayOnTop) f |= Qt::WindowStaysOnTopHint;
    w->setWindowFlags(f);
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->setFocusPolicy(Qt::NoFocus);
    if (style & psDisabled) c.SetEnabled(false);
    w->setGeometry(g);
    // The window reappears only if it was shown before and the control's own Visible still says
    // so.
    w->setVisible(shown && c.Visible());
}

// Matches only what MakePopupWindow made: activating pop-ups lack WindowDoesNotAcceptFocus, so
// they answer false here.
bool IsPopupWindow(const TControl& c)
{
    const QWidget* w = c.Widget();
    return w->isWindow() && (w->windowFlags() & Qt::FramelessWindowHint) &&
           (w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

// Compares top-level windows, so this is true for any child control of the active window too.
bool IsActiveWindow(const TControl& c) { return QApplication::activeWindow() == c.Widget()->window(); }

// Widget-level transparency stops Qt from delivering mouse events to the widget; a top-level
// window also gets the window flag. Setting that flag hides the window, so it is shown again when
// it was visible.
void SetWindowTransparent(TControl& c)
{
    QWidget* w = c.Widget();
    w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (w->isWindow()) {
        const bool shown = w->isVisible();
        w->setWindowFlag(Qt::WindowTransparentForInput, true);
        if (shown) w->show();
    }
}

void SetWindowRegion(TControl& c, const TRegion& region)
{
    c.Widget()->setMask(region.impl().rgn);
    c.Widget()->setProperty(kRegion, true);
}

TRegion WindowRegion(const TControl& c)
{
    // Without a set region, a control 100 by 50 answers Rect(0, 0, 100, 50).
    if (!c.Widget()->property(kRegion).toBool()) return TRegion(Rect(0, 0, c.Width(), c.Height()));
    TRegion r;
    // The fresh region's implementation is written through const_cast to take the widget's mask.
    const_cast<TRegion::Impl&>(r.impl()).rgn = c.Widget()->mask();
    return r;
}

void SetWindowAlpha(TControl& c, int alpha)
{
    // Out-of-range values are pinned: 300 becomes 255 (opacity 1.0), -5 becomes 0.
    alpha = std::clamp(alpha, 0, 255);
    c.Widget()->setWindowOpacity(alpha / 255.0);
}

// Rounds rather than truncates: 128 stored as 0.50196… reads back as 127.99… and lround makes it
// 128.
int WindowAlpha(const TControl& c) { return static_cast<int>(std::lround(c.Widget()->windowOpacity() * 255.0)); }

int InstallWindowPosHook(std::function<void()> fn)
{
    // The single filter is created lazily, so the first key returned is 1.
    if (!g_filter) {
        g_filter = new WindowPosFilter;
        qApp->installEventFilter(g_filter);
    }
    const int key = ++g_filter->lastKey_;
    g_filter->hooks_[key] = std::move(fn);
    return key;
}

void RemoveWindowPosHook(int key)
{
    if (!g_filter) return;
    // The filter stays installed (a hook may remove itself while it runs).
    g_filter->hooks_.erase(key);
}

// Zero until the first hook is installed; removed hooks no longer count.
int WindowPosHookCount() { return g_filter ? static_cast<int>(g_filter->hooks_.size()) : 0; }

// --- activating pop-ups ----------------------------------------------------------------

namespace {

const char* const kActivePopup = "zelActivePopup";

// Walks w and its parents; at each top-level window it also follows the transient-parent chain of
// its QWindow. A dialog whose transient parent, or that parent's parent, is the pop-up therefore
// belongs to it.
bool BelongsTo(QWidget* w, QWidget* popup)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p == popup) return true;
        if (p->isWindow()) {
            // A window it owns (its transient parent chain leads to it).
            QWindow* h = p->windowHandle();
            for (QWindow* t = h ? h->transientParent() : nullptr; t; t = t->transientParent())
                if (popup->windowHandle() == t) return true;
        }
    }
    return false;
}

class ActivePopupFilter : public QObject {
public:
    ActivePopupFilter(QWidget* popup, QWidget* owner) : popup_(popup), owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Deactivation of the visible pop-up outside a hide: the handler learns whether the newly
        // active window still belongs to the pop-up. The event is not consumed.
        if (watched == popup_ && event->type() == QEvent::WindowDeactivate && popup_->isVisible() && !hiding_) {
            QWidget* now = QApplication::activeWindow();
            const bool inside = now && BelongsTo(now, popup_);
            if (handler_) FromQt([&] { handler_(inside); });
            return false;
        }
        // A press on a program window outside the pop-up makes that window active unless it
        // already is; the press still reaches its target.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && popup_->isVisible()) {
            QWidget* w = static_cast<QWidget*>(watched);
            if (!BelongsTo(w, popup_) && w->window() != QApplication::activeWindow())
                QApplication::setActiveWindow(w->window());
        }
        return false;
    }
    QWidget* popup_;
    // QPointer turns null when the owner is destroyed, so Show and Hide then skip the owner steps.
    // popup_ is raw; the filter is the pop-up's child and is deleted with it.
    QPointer<QWidget> owner_;
    std::function<void(bool)> handler_;
    bool hiding_ = false;
};

ActivePopupFilter* FilterOf(const TControl& popup)
{
    // Answers null for a control that never went through MakeActivePopupWindow: the missing
    // property yields an empty QVariant.
    return popup.Widget()->property(kActivePopup).value<ActivePopupFilter*>();
}

} // namespace

// Lets the filter pointer be stored in a QVariant widget property.
Q_DECLARE_METATYPE(ActivePopupFilter*)

void MakeActivePopupWindow(TControl& popup, TControl* owner)
{
    QWidget* w = popup.Widget();
    // Unlike MakePopupWindow, this window may be activated and take the focus.
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating, false);
    w->setFocusPolicy(Qt::StrongFocus);
    auto* filter = new ActivePopupFilter(w, owner ? owner->Widget() : nullptr);
    // Parented to the pop-up widget, so it is deleted along with it.
    filter->setParent(w);
    // Sees the pop-up's deactivation and the presses on the program's other
    // windows while it shows.
    qApp->installEventFilter(filter);
    w->setProperty(kActivePopup, QVariant::fromValue(filter));
}

void ShowActivePopup(TControl& popup, const TRect& r)
{
    QWidget* w = popup.Widget();
    ActivePopupFilter* f = FilterOf(popup);
    // Owned by the owner's window: it stays above it.
    if (f && f->owner_) {
        QWidget* ownerWindow = f->owner_->window();
        // winId() creates the native windows, so both windowHandle() calls below answer non-null
        // before the transient parent is set.
        w->winId();
        ownerWindow->winId();
        if (QWindow* h = w->windowHandle()) h->setTransientParent(ownerWindow->windowHandle());
    }
    // Inverted edges give zero size: Left 10, Right 5, Top 10, Bottom 40 yields width 0 and height
    // 30.
    w->setGeometry(r.Left, r.Top, std::max(r.Right - r.Left, 0), std::max(r.Bottom - r.Top, 0));
    popup.SetVisible(true);
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    // The focus moves only when it is not already inside the pop-up, so a focused child keeps it.
    if (!w->isAncestorOf(QApplication::focusWidget())) w->setFocus(Qt::ActiveWindowFocusReason);
}

void HideActivePopup(TControl& popup)
{
    QWidget* w = popup.Widget();
    ActivePopupFilter* f = FilterOf(popup);
    // Read before hiding, since the hide itself changes the active window.
    const bool wasActive = QApplication::activeWindow() == w;
    // hiding_ keeps the filter from calling the deactivation handler during this hide.
    if (f) f->hiding_ = true;
    popup.SetVisible(false);
    if (wasActive && f && f->owner_) {
        QWidget* ownerWindow = f->owner_->window();
        ownerWindow->activateWindow();
        QApplication::setActiveWindow(ownerWindow);
    }
    if (f) f->hiding_ = false;
}

void SetPopupDeactivateHandler(TControl& popup, std::function<void(bool)> handler)
{
    // Does nothing for a control that is not an activating pop-up.
    if (ActivePopupFilter* f = FilterOf(popup)) f->handler_ = std::move(handler);
}
