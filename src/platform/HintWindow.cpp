/*
 * Shows a hint as a frameless Qt tool-tip window that never activates or takes input, and holds
 * the application's single hint. THintWindow owns a parentless HintWidget through Impl. The
 * widget's paintEvent calls back into PaintTo, so drawing goes through the virtual Paint, using
 * the caption, colour, font and bounds kept on THintWindow. Callers measure with CalcHintRect and
 * then show with ActivateHint, which sets the caption and bounds before showing; ReleaseHandle
 * only hides the window. ShowApplicationHint builds a fresh window for each hint, and
 * CancelApplicationHint hides that window and destroys it.
 */
#include "platform/HintWindow.h"

#include "platform/DrawText.h"
#include "platform/EventGuard.h"
#include "platform/GraphicsQt.h"
#include "platform/PointerThrough.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The floating window of a hint: no frame, on top, never active, and
// never taking the pointer: the pointer stays on the window below (a hint
// shown under the pointer would otherwise make that window see the
// pointer leave, which takes the hint down again). On X11 the window flag
// does not hold (PointerThrough.h).
class HintWidget : public QWidget {
public:
    explicit HintWidget(THintWindow* owner)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::WindowTransparentForInput),
          owner_(owner)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    // The destructor of THintWindow clears this before it deletes the widget.
    THintWindow* owner_;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        TCanvas c(&p);
        FromQt([&] { owner_->PaintTo(c); });
    }
};

} // namespace

struct THintWindow::Impl {
    // A QPointer turns null if the widget is destroyed elsewhere, which is why each use below
    // checks it first.
    QPointer<HintWidget> widget;
};

THintWindow::THintWindow() : impl_(std::make_unique<Impl>())
{
    // The widget has no parent, so the destructor deletes it explicitly.
    impl_->widget = new HintWidget(this);
}

THintWindow::~THintWindow()
{
    if (impl_->widget) {
        impl_->widget->owner_ = nullptr;
        delete impl_->widget.data();
    }
}

void THintWindow::SetCaption(const std::string& s)
{
    caption_ = s;
    // Only a repaint is scheduled; the geometry stays as it was, so a longer caption is clipped
    // until SetBounds is called again.
    if (impl_->widget) impl_->widget->update();
}

void THintWindow::SetColor(TColor c)
{
    color_ = c;
    if (impl_->widget) impl_->widget->update();
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*)
{
    // The 1×1 bitmap exists only to supply a canvas carrying font_ for measuring.
    TBitmap scratch(1, 1);
    TCanvas& c = scratch.Canvas();
    c.Font().Assign(font_);
    TRect r{0, 0, std::max(1, MaxWidth), 0};
    DrawText(c, AHint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Adds the margins that Paint uses: 3 pixels on each side and 1 above and below. For example,
    // text measured at 100×14 gives {0, 0, 106, 16}.
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void THintWindow::SetBounds(const TRect& Rect)
{
    bounds_ = Rect;
    // Only the widget's size is clamped to at least 1×1; bounds_, which ClientWidth and Paint
    // read, keeps the rect exactly as given.
    if (impl_->widget)
        impl_->widget->setGeometry(Rect.Left, Rect.Top, std::max(1, Rect.Right - Rect.Left),
                                   std::max(1, Rect.Bottom - Rect.Top));
}

void THintWindow::ShowNoActivate()
{
    if (!impl_->widget) return;
    impl_->widget->show();
    // Runs after show, for window systems where the input-transparent flag alone does not let the
    // pointer through.
    PassPointerThrough(impl_->widget);
    impl_->widget->raise();
    impl_->widget->update();
}

void THintWindow::ActivateHint(const TRect& Rect, const std::string& AHint)
{
    // Sets the field directly, skipping SetCaption's repaint, because ShowNoActivate repaints
    // anyway.
    caption_ = AHint;
    SetBounds(Rect);
    ShowNoActivate();
}

void THintWindow::ActivateHintData(const TRect& Rect, const std::string& AHint, void*) { ActivateHint(Rect, AHint); }

void THintWindow::ReleaseHandle()
{
    if (impl_->widget) impl_->widget->hide();
}

bool THintWindow::Showing() const { return impl_->widget && impl_->widget->isVisible(); }

void THintWindow::Paint(TCanvas& Canvas)
{
    // The size comes from bounds_, not from the widget, so before SetBounds it is 0×0.
    const int w = ClientWidth(), h = ClientHeight();
    Canvas.Brush().SetColor(color_);
    Canvas.FillRect({0, 0, w, h});
    // Highlight on the left and top edges and dark shadow on the right and bottom give a raised
    // frame; the bottom edge runs to x = -1 so that it reaches column 0.
    Canvas.Pen().SetColor(clBtnHighlight);
    Canvas.MoveTo(0, h - 1);
    Canvas.LineTo(0, 0);
    Canvas.LineTo(w - 1, 0);
    Canvas.Pen().SetColor(cl3DDkShadow);
    Canvas.LineTo(w - 1, h - 1);
    Canvas.LineTo(-1, h - 1);
    Canvas.Font().Assign(font_);
    Canvas.Font().SetColor(clInfoText);
    Canvas.SetBkMode(bkTransparent);
    // The text is inset by the margins CalcHintRect added.
    TRect r{3, 1, w - 3, h - 1};
    DrawText(Canvas, caption_, r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

TRect MonitorRectAt(TPoint p)
{
    QScreen* s = QGuiApplication::screenAt(QPoint(p.X, p.Y));
    // A point on no screen falls back to the primary screen; with no screen at all, a 1024×768
    // rect at the origin is used.
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    return FromQRect(s->geometry());
}

// --- the application's hint -----------------------------------------------------------------

namespace {
std::unique_ptr<THintWindow>& AppHint()
{
    // A function-local static, so there is one hint window for the whole application.
    static std::unique_ptr<THintWindow> w;
    return w;
}
} // namespace

void ShowApplicationHint(const THintInfo& Info, const std::string& HintStr)
{
    // The previous hint is always removed first, so an empty HintStr only cancels it.
    CancelApplicationHint();
    if (HintStr.empty()) return;
    // A window class that returns null falls back to the plain THintWindow.
    std::unique_ptr<THintWindow> w = Info.HintWindowClass ? Info.HintWindowClass() : nullptr;
    if (!w) w = std::make_unique<THintWindow>();
    w->SetColor(Info.HintColor);
    TRect r = w->CalcHintRect(std::max(1, Info.HintMaxWidth), HintStr, Info.HintData);
    // Moves the measured rect to HintPos: HintPos (200, 300) with {0, 0, 106, 16} gives {200, 300,
    // 306, 316}.
    r = {Info.HintPos.X + r.Left, Info.HintPos.Y + r.Top, Info.HintPos.X + r.Right, Info.HintPos.Y + r.Bottom};
    w->ActivateHintData(r, HintStr, Info.HintData);
    AppHint() = std::move(w);
}

void CancelApplicationHint()
{
    // The window is hidden before reset destroys it.
    if (AppHint()) AppHint()->ReleaseHandle();
    AppHint().reset();
}

THintWindow* ShownApplicationHint()
{
    THintWindow* w = AppHint().get();
    // A stored window that is hidden counts as no hint.
    return w && w->Showing() ? w : nullptr;
}

bool PointerOnApplicationHint()
{
    const THintWindow* w = ShownApplicationHint();
    if (!w) return false;
    const TRect r = w->BoundsRect();
    const QPoint p = QCursor::pos();
    return PtInRect(r, {p.x(), p.y()});
}
