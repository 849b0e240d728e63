/*
 * Shows a balloon tip over a control's widget. An event filter on that widget turns pointer moves
 * into a single-shot show timer, and turns a leave, a button press or a hide into taking the tip
 * down. When the show timer fires, ShowNow asks OnNeedText for the text at the last pointer
 * position, sizes BalloonWidget through its Layout, places it above the pointer and starts the
 * auto-hide timer. BalloonWidget paints from that same Layout. The timer and filter callbacks all
 * run inside FromQt.
 */
#include "platform/BalloonWindow.h"

#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/GraphicsQt.h"
#include "platform/services/SysUtils.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// Raised in the constructor and lowered in the destructor, so Count gives the TBalloonWindow
// objects alive now.
int g_count = 0;

constexpr int DefaultInitial = 500;
constexpr int DefaultReshow = 100;
constexpr int DefaultAutoHide = 5000;
constexpr int Pointer = 12;  // height of the pointer below the body
// Margin in pixels between the outline and the icon, title and text.
constexpr int Pad = 8;

// A parentless tool-tip window with no frame that never takes focus or activation; the translucent
// background lets the corners outside the rounded body show through.
class BalloonWidget : public QWidget {
public:
    BalloonWidget() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
    }
    QString title, text;
    int icon = 0;
    QColor fore = Qt::black, back = QColor(255, 255, 225);
    int maxWidth = 300;

    // Sizes the content from the fonts. For example, with an icon, no title and a text 30 pixels
    // high, headW is 20 and headH is 16. textR then starts at y 8+16+4 = 28 and ends at bottom 57,
    // so the height is 58+8+12 = 78. The width is max(20, text width) + 16.
    QSize Layout(QRect& iconR, QRect& titleR, QRect& textR) const
    {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics fb(bold), fm(font());
        const int iconSize = icon ? 16 : 0;
        const int headW = iconSize + (icon ? 4 : 0) + (title.isEmpty() ? 0 : fb.horizontalAdvance(title));
        const int headH = std::max(iconSize, title.isEmpty() ? 0 : fb.height());
        const QRect tr = fm.boundingRect(QRect(0, 0, maxWidth, 10000), Qt::TextWordWrap, text);
        const int w = std::max(headW, tr.width());
        iconR = QRect(Pad, Pad, iconSize, iconSize);
        titleR = QRect(Pad + iconSize + (icon ? 4 : 0), Pad, headW - iconSize, headH);
        textR = QRect(Pad, Pad + headH + (headH ? 4 : 0), tr.width(), tr.height());
        return QSize(w + 2 * Pad, textR.bottom() + 1 + Pad + Pointer);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QRect ir, tr, xr;
        Layout(ir, tr, xr);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The body leaves the bottom Pointer pixels free for the tip, and the half-pixel offset
        // puts the 1-pixel antialiased pen on pixel centres.
        const QRectF body(0.5, 0.5, width() - 1.0, height() - Pointer - 1.0);
        QPainterPath path;
        path.addRoundedRect(body, 8, 8);
        QPolygonF tip;
        // A triangle with a vertical left edge at x 16 and its point at the bottom. ShowNow's move
        // by -16 horizontally and -height vertically puts that point at the mouse.
        tip << QPointF(16, body.bottom() - 1) << QPointF(16, height() - 1.0) << QPointF(30, body.bottom() - 1);
        QPainterPath tp;
        tp.addPolygon(tip);
        // Uniting the two shapes gives one outline, so no line is drawn between the body and the
        // pointer.
        path = path.united(tp);
        p.setBrush(back);
        p.setPen(QPen(fore, 1));
        p.drawPath(path);
        if (icon) {
            // 1 gives information, 2 warning, and any other non-zero value critical; SetTitle
            // keeps icon within 0..3.
            const QStyle::StandardPixmap sp = icon == 1   ? QStyle::SP_MessageBoxInformation
                                              : icon == 2 ? QStyle::SP_MessageBoxWarning
                                                          : QStyle::SP_MessageBoxCritical;
            style()->standardIcon(sp).paint(&p, ir);
        }
        p.setPen(fore);
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, title);
        p.setFont(font());
        p.drawText(xr, Qt::TextWordWrap, text);
    }
};

} // namespace

// The QObject that holds the timers and filters the owner's events; as the context of the timer
// connections, it ends them when it is destroyed.
struct TBalloonWindow::Impl : QObject {
    QPointer<QWidget> owner;
    BalloonWidget* w = nullptr;
    QTimer show, hide;
    std::string title, text;
    int icon = 0;
    int initial = DefaultInitial, reshow = DefaultReshow, autoHide = DefaultAutoHide;
    int alpha = 255;
    QPoint lastGlobal;
    TBalloonWindow* self = nullptr;
    // The last tip went down less than a reshow delay ago.
    bool recent = false;

    // Acts only on the owner's events and always returns false, so the owner still receives every
    // event.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != owner.data()) return false;
        FromQt([&] {
            switch (e->type()) {
            case QEvent::MouseMove: {
                const QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
                // A move to the same screen position does not restart the delay.
                if (g == lastGlobal) break;
                lastGlobal = g;
                // Once a tip has been visible, recent stays true until a leave, press or hide.
                // Every later move then waits the reshow delay instead of the initial one: by
                // default 500 ms for the first rest and 100 ms after that.
                recent = recent || (w && w->isVisible());
                show.start(recent ? reshow : initial);
                break;
            }
            case QEvent::Leave:
            case QEvent::MouseButtonPress:
            case QEvent::Hide:
                // Stopping the show timer keeps a pending tip from appearing after the pointer has
                // gone.
                show.stop();
                Down();
                recent = false;
                break;
            default: break;
            }
        });
        return false;
    }
    void Down()
    {
        hide.stop();
        if (w) w->hide();
    }
    void ShowNow()
    {
        // With no handler, or an owner that has been destroyed, nothing changes: a tip already
        // showing stays up.
        if (!owner || !self->OnNeedText) return;
        const QPoint local = owner->mapFromGlobal(lastGlobal);
        std::string t;
        // A false answer or an empty text takes down any tip showing, and text keeps its previous
        // value.
        if (!self->OnNeedText({local.x(), local.y()}, t) || t.empty()) {
            Down();
            return;
        }
        text = t;
        w->title = QString::fromStdString(title);
        w->icon = icon;
        w->text = QString::fromStdString(text);
        QRect a, b, c;
        // The size is set before the move because the move uses the new height.
        w->resize(w->Layout(a, b, c));
        // The pointer's tip at the mouse, the body above it.
        w->move(lastGlobal.x() - 16, lastGlobal.y() - w->height());
        w->setWindowOpacity(alpha / 255.0);
        w->show();
        w->raise();
        w->update();
        // Each shown tip restarts the auto-hide countdown.
        hide.start(autoHide);
    }
};

TBalloonWindow::TBalloonWindow(TControl& Owner) : impl_(std::make_unique<Impl>())
{
    ++g_count;
    impl_->self = this;
    // Controls that are TWinControl are watched over their client widget instead. Mouse tracking
    // is switched on so that moves arrive without a button held.
    impl_->owner = Owner.Widget();
    if (auto* wc = dynamic_cast<TWinControl*>(&Owner)) impl_->owner = wc->ClientWidget();
    impl_->w = new BalloonWidget;
    impl_->show.setSingleShot(true);
    impl_->hide.setSingleShot(true);
    // The lambdas capture this, while impl_.get() as context drops the connections together with
    // Impl.
    QObject::connect(&impl_->show, &QTimer::timeout, impl_.get(), [this] { FromQt([&] { impl_->ShowNow(); }); });
    QObject::connect(&impl_->hide, &QTimer::timeout, impl_.get(), [this] { FromQt([&] { impl_->Down(); }); });
    if (impl_->owner) {
        impl_->owner->setMouseTracking(true);
        impl_->owner->installEventFilter(impl_.get());
    }
}

// QPointer is null once the owner has been destroyed, so the filter is removed only from a live
// owner; the tip widget has no parent and is deleted here.
TBalloonWindow::~TBalloonWindow()
{
    --g_count;
    if (impl_->owner) impl_->owner->removeEventFilter(impl_.get());
    delete impl_->w;
}

void TBalloonWindow::SetTitle(const std::string& Title, int Icon)
{
    const WideString w = Utf8ToWide(Title);
    // The limit counts wide characters, not UTF-8 bytes: a title of 300 characters keeps its first
    // 255, and a shorter one is kept unchanged.
    impl_->title = w.size() > 255 ? WideToUtf8(w.substr(0, 255)) : Title;
    impl_->icon = (Icon < 0 || Icon > 3) ? 0 : Icon;
    // A visible tip takes the new title and icon at once; a hidden one takes them at the next
    // ShowNow.
    if (impl_->w->isVisible()) {
        impl_->w->title = QString::fromStdString(impl_->title);
        impl_->w->icon = impl_->icon;
        impl_->w->update();
    }
}

const std::string& TBalloonWindow::Title() const { return impl_->title; }
int TBalloonWindow::Icon() const { return impl_->icon; }

void TBalloonWindow::SetDelays(int Initial, int Reshow, int AutoHide)
{
    // Any negative value restores the default, not only -1; zero is kept.
    impl_->initial = Initial < 0 ? DefaultInitial : Initial;
    impl_->reshow = Reshow < 0 ? DefaultReshow : Reshow;
    impl_->autoHide = AutoHide < 0 ? DefaultAutoHide : AutoHide;
}

int TBalloonWindow::InitialDelay() const { return impl_->initial; }
int TBalloonWindow::ReshowDelay() const { return impl_->reshow; }
int TBalloonWindow::AutoHideDelay() const { return impl_->autoHide; }

void TBalloonWindow::SetOpacity(int Alpha)
{
    // For example, 300 becomes 255 and -5 becomes 0; ShowNow applies the value again each time a
    // tip is shown.
    impl_->alpha = std::clamp(Alpha, 0, 255);
    impl_->w->setWindowOpacity(impl_->alpha / 255.0);
}

int TBalloonWindow::Opacity() const { return impl_->alpha; }

void TBalloonWindow::SetColors(TColor Text, TColor Background)
{
    // clNone leaves that colour as it was.
    if (Text != clNone) impl_->w->fore = ToQColor(Text);
    if (Background != clNone) impl_->w->back = ToQColor(Background);
    impl_->w->update();
}

// Widths below 20 become 20; the window is resized to match at the next ShowNow.
void TBalloonWindow::SetMaxTipWidth(int Width) { impl_->w->maxWidth = std::max(Width, 20); }

// The show timer is not stopped and recent is not reset, so a pending show still fires.
void TBalloonWindow::Pop() { impl_->Down(); }

bool TBalloonWindow::Showing() const { return impl_->w->isVisible(); }
const std::string& TBalloonWindow::Text() const { return impl_->text; }

TRect TBalloonWindow::BoundsRect() const
{
    const QRect g = impl_->w->geometry();
    // QRect's right and bottom are inclusive, and adding 1 gives the exclusive edges of TRect.
    return Rect(g.left(), g.top(), g.right() + 1, g.bottom() + 1);
}

int TBalloonWindow::Count() { return g_count; }
