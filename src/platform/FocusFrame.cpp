/*
 * Shows a frameless, topmost window that takes no input, painted as a rounded outline, with a mask
 * that cuts the hole region out of its shape. TFocusFrameWindow owns the frame widget through
 * Impl. Impl is also an application-wide event filter: the first ShowRing installs it, and Hide or
 * the destructor removes it. While installed, it reports moves of the program's other top-level
 * windows to OnWindowMoved.
 */
#include "platform/FocusFrame.h"

#include "platform/EventGuard.h"
#include "platform/GraphicsQt.h"
#include "platform/PointerThrough.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace {

class FrameWidget : public QWidget {
public:
    FrameWidget()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QColor color;
    QRect hole;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Source mode with a transparent fill wipes the previous picture. Each later stroke then
        // replaces the pixels it covers instead of blending with them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        // A soft rounded ring: strongest in its middle, fading outwards.
        for (int i = 0; i < 4; ++i) {
            QColor c = color;
            // Pens of width 4, 3, 2 and 1 get alpha scaled by 4/4 down to 1/4; for an alpha of 200
            // that gives 200, 150, 100 and 50.
            c.setAlpha(color.alpha() * (4 - i) / 4);
            p.setPen(QPen(c, 4 - i));
            p.setBrush(Qt::NoBrush);
            // The rectangle is inset by 2 pixels and ends 3 short of the far edges, so the 4-pixel
            // pen still fits inside the widget.
            p.drawRoundedRect(QRectF(2, 2, width() - 5, height() - 5), 5, 5);
        }
    }
};

} // namespace

struct TFocusFrameWindow::Impl : QObject {
    FrameWidget* w = nullptr;
    TFocusFrameWindow* owner = nullptr;
    bool filtering = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only Move events of top-level windows other than the frame itself count. Returning false
        // lets every event go on to its target.
        if (e->type() == QEvent::Move && o != w && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
            owner->OnWindowMoved)
            FromQt([&] { owner->OnWindowMoved(); });
        return false;
    }
};

TFocusFrameWindow::TFocusFrameWindow() : impl_(std::make_unique<Impl>())
{
    impl_->w = new FrameWidget;
    impl_->owner = this;
}

TFocusFrameWindow::~TFocusFrameWindow()
{
    if (impl_->filtering) qApp->removeEventFilter(impl_.get());
    // The frame widget has no Qt parent, so it is deleted here or not at all.
    delete impl_->w;
}

void TFocusFrameWindow::ShowRing(const TRect& Bounds, const TRect& Hole, TColor Color, int Alpha)
{
    FrameWidget* w = impl_->w;
    w->hide();
    QColor c = ToQColor(Color);
    c.setAlpha(std::clamp(Alpha, 0, 255));
    w->color = c;
    w->hole = ToQRect(Hole);
    w->setGeometry(Bounds.Left, Bounds.Top, Bounds.Right - Bounds.Left, Bounds.Bottom - Bounds.Top);
    // The shape is the whole window minus Hole. A 100x60 window with a hole over all but its outer
    // 4 pixels keeps only a 4-pixel band.
    w->setMask(QRegion(0, 0, w->width(), w->height()).xored(QRegion(w->hole)));
    w->show();
    PassPointerThrough(w);
    // The flag makes the filter install once however often ShowRing runs, so each move is reported
    // once.
    if (!impl_->filtering) {
        qApp->installEventFilter(impl_.get());
        impl_->filtering = true;
    }
}

void TFocusFrameWindow::MoveTo(const TRect& Bounds)
{
    // Only the geometry changes: the mask is not rebuilt, so the hole keeps its window
    // coordinates.
    impl_->w->setGeometry(Bounds.Left, Bounds.Top, Bounds.Right - Bounds.Left, Bounds.Bottom - Bounds.Top);
}

void TFocusFrameWindow::Hide()
{
    impl_->w->hide();
    if (impl_->filtering) {
        qApp->removeEventFilter(impl_.get());
        impl_->filtering = false;
    }
}

bool TFocusFrameWindow::Visible() const { return impl_->w->isVisible(); }

TRect TFocusFrameWindow::Bounds() const { return FromQRect(impl_->w->geometry()); }

