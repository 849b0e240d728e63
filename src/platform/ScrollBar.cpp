/*
 * Wraps a Qt scroll bar so callers see a range Min..Max with a thumb of PageSize units, while the
 * Qt bar holds Min..Max - PageSize + 1 with the page as its page step. User actions reach
 * OnScroll, which may change the position before the bar takes it, and then OnChange. SetParams
 * and SetPosition raise FSetting around their changes so that neither handler fires for them.
 * PaintScrollBar converts the range the same way to draw a bar through the style with no widget.
 */
#include "platform/ScrollBar.h"

#include "platform/EventGuard.h"
#include "platform/GraphicsQt.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

QScrollBar* Bar(QWidget* w) { return static_cast<QScrollBar*>(w); }

Qt::Orientation OrientationOf(TScrollBarKind k)
{
    return k == TScrollBarKind::sbVertical ? Qt::Vertical : Qt::Horizontal;
}

// The window system's bar runs its thumb from Min to Max - PageSize + 1.
int LastPosition(int Min, int Max, int PageSize) { return std::max(Min, PageSize > 0 ? Max - PageSize + 1 : Max); }

} // namespace

TScrollBar::TScrollBar(TWinControl* parent, TScrollBarKind kind)
    : TWinControl(parent, new QScrollBar(OrientationOf(kind))), FKind(kind)
{
    QScrollBar* b = Bar(widget_);
    b->setRange(0, 100);
    b->setSingleStep(1);
    // A page step of 0 means no page, so Max() reports the Qt maximum unchanged until SetParams
    // sets one.
    b->setPageStep(0);
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(kind == TScrollBarKind::sbVertical ? 17 : 121, kind == TScrollBarKind::sbVertical ? 121 : 17);
    // Qt emits actionTriggered after moving sliderPosition for the action but before setting the
    // value, so pos is the position the bar would take. The handler may overwrite it, and the
    // clamped result becomes the value Qt then sets, which fires valueChanged only if it differs.
    QObject::connect(b, &QAbstractSlider::actionTriggered, b, [this, b](int action) {
        if (FSetting) return;
        TScrollCode code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        // Any other action gives no scroll code and no event.
        default: return;
        }
        int pos = b->sliderPosition();
        FromQt([&] {
            if (OnScroll) OnScroll(this, code, pos);
        });
        b->setSliderPosition(std::clamp(pos, b->minimum(), b->maximum()));
    });
    QObject::connect(b, &QAbstractSlider::valueChanged, b, [this](int) {
        if (FSetting) return;
        FromQt([&] {
            if (OnChange) OnChange(this);
        });
    });
}

TScrollBar::~TScrollBar() = default;

int TScrollBar::Min() const { return Bar(widget_)->minimum(); }

int TScrollBar::Max() const
{
    const QScrollBar* b = Bar(widget_);
    // Undoes the page adjustment: a Qt maximum of 90 with a page of 10 reports Max 99.
    return b->pageStep() > 0 ? b->maximum() + b->pageStep() - 1 : b->maximum();
}

int TScrollBar::PageSize() const { return Bar(widget_)->pageStep(); }
int TScrollBar::Position() const { return Bar(widget_)->value(); }

void TScrollBar::SetParams(int Position, int Min, int Max, int PageSize)
{
    // Max below Min collapses the range to one position, and the page is limited to the range's
    // size. With Min 0 and Max 99, a page of 10 gives a Qt range of 0..90, and a page of 100 gives
    // 0..0.
    if (Max < Min) Max = Min;
    PageSize = std::clamp(PageSize, 0, Max - Min + 1);
    QScrollBar* b = Bar(widget_);
    FSetting = true;
    // The page is set before the range because LastPosition derives the Qt maximum from it.
    // setRange may move the value itself, which FSetting also silences.
    b->setPageStep(PageSize);
    b->setRange(Min, LastPosition(Min, Max, PageSize));
    b->setValue(std::clamp(Position, b->minimum(), b->maximum()));
    FSetting = false;
}

void TScrollBar::SetPosition(int Value)
{
    QScrollBar* b = Bar(widget_);
    FSetting = true;
    b->setValue(std::clamp(Value, b->minimum(), b->maximum()));
    FSetting = false;
}

void PaintScrollBar(TCanvas& Canvas, const TRect& R, TScrollBarKind Kind, int Min, int Max, int PageSize,
                    int Position)
{
    // An empty rectangle, or a canvas with no painter, draws nothing.
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    QPainter* p = Canvas.BeginPaint();
    if (!p) return;
    if (Max < Min) Max = Min;
    PageSize = std::clamp(PageSize, 0, Max - Min + 1);
    QStyleOptionSlider o;
    o.rect = ToQRect(R);
    o.palette = QApplication::palette();
    o.state = QStyle::State_Enabled;
    o.orientation = OrientationOf(Kind);
    if (o.orientation == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
    o.minimum = Min;
    o.maximum = LastPosition(Min, Max, PageSize);
    o.pageStep = PageSize;
    o.singleStep = 1;
    o.sliderPosition = o.sliderValue = std::clamp(Position, o.minimum, o.maximum);
    o.subControls = QStyle::SC_All;
    // Saving and restoring keeps any painter state the style changes from reaching later drawing
    // on the canvas.
    p->save();
    QApplication::style()->drawComplexControl(QStyle::CC_ScrollBar, &o, p);
    p->restore();
}
