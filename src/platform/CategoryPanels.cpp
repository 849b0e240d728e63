/*
 * Builds the category panel group on Qt: a scroll area whose one content widget holds a
 * PanelWidget per panel, each painting its own header and carrying a body widget for controls. The
 * group keeps panels in two lists: creation order for indexing, and stack order, which Restack
 * walks to lay the visible panels out top to bottom and size the content widget to their sum.
 * Panel setters change their Impl state and then call the group's Restack, so layout follows every
 * height, visibility or collapse change. An application-wide event filter routes wheel turns over
 * the group's window to OnWindowMouseWheel.
 */
#include "platform/CategoryPanels.h"

#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/services/SysUtils.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Header look: gradient from the base colour to 14211303 (red 231, green
// 216, blue 216), caption grey bold Verdana 11 pt, chevron at the right.
const QColor kGradientBase(240, 240, 240);
const QColor kGradient(231, 216, 216);
const QColor kCaption(128, 128, 128);
const QColor kChevron(96, 96, 96);
const QColor kChevronHot(255, 0, 0);
// Window colour of both each panel widget and the group's content widget.
const QColor kBody(248, 247, 237);
// Pixels per scroll-bar single step; VertScrollIncrement reports the same value.
constexpr int kLineIncrement = 8;

// One panel's Qt widget: paints the header strip over its top headerHeight pixels and forwards
// header clicks to its TCategoryPanel, while Restack places the child body below the header.
class PanelWidget : public QWidget {
public:
    PanelWidget(TCategoryPanel* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        // Tracking delivers mouseMoveEvent without a pressed button, which the hot chevron needs.
        setMouseTracking(true);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kBody);
        setPalette(pal);
        // The body starts unsized; Restack gives it its geometry below the header.
        body = new QWidget(this);
    }

    QWidget* body;
    // A copy set by the panel constructor and SetHeaderHeight; painting and hit tests read this
    // copy, not the group's.
    int headerHeight = 24;
    bool hot = false;
    // Mirrors the panel's Impl::collapsed (set in SetCollapsed) and only chooses the chevron's
    // direction here.
    bool collapsed = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect header(0, 0, width(), headerHeight);
        QLinearGradient g(header.topLeft(), header.bottomLeft());
        g.setColorAt(0, kGradientBase);
        g.setColorAt(1, kGradient);
        p.fillRect(header, g);
        p.setPen(QColor(200, 200, 200));
        p.drawLine(header.bottomLeft(), header.bottomRight());

        QFont f("Verdana");
        f.setPointSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(isEnabled() ? kCaption : QColor(180, 180, 180));
        // The 28 px right inset keeps the caption clear of the chevron, which spans width-18 to
        // width-10.
        p.drawText(header.adjusted(6, 0, -28, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(owner_->Caption()));

        // Chevron: pointing up while expanded, down while collapsed.
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(hot && isEnabled() ? kChevronHot : kChevron);
        pen.setWidthF(2.0);
        p.setPen(pen);
        const int cx = width() - 14;
        const int cy = headerHeight / 2;
        // Two V shapes 4 px apart: o is -2, then 2. With a 24 px header (cy 12), a collapsed panel
        // draws strokes through y 8..12 and 12..16.
        for (int k = 0; k < 2; ++k) {
            const int o = k * 4 - 2;
            QPainterPath path;
            if (collapsed) {
                path.moveTo(cx - 4, cy - 2 + o);
                path.lineTo(cx, cy + 2 + o);
                path.lineTo(cx + 4, cy - 2 + o);
            } else {
                path.moveTo(cx - 4, cy + 2 + o);
                path.lineTo(cx, cy - 2 + o);
                path.lineTo(cx + 4, cy + 2 + o);
            }
            p.drawPath(path);
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        // Only left presses inside the header strip toggle the panel; presses on the body go on to
        // the base class.
        if (e->button() == Qt::LeftButton && e->position().y() < headerHeight) {
            FromQt([&] { owner_->HeaderClick(); });
            e->accept();
            return;
        }
        QWidget::mousePressEvent(e);
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        SetHot(e->position().y() < headerHeight);
        QWidget::mouseMoveEvent(e);
    }

    void leaveEvent(QEvent* e) override
    {
        SetHot(false);
        QWidget::leaveEvent(e);
    }

private:
    void SetHot(bool h)
    {
        // mouseMoveEvent calls this on every move, so an unchanged state skips the repaint; a
        // change repaints only the header strip.
        if (h == hot) return;
        hot = h;
        update(0, 0, width(), headerHeight);
    }
    TCategoryPanel* owner_;
};

// Scroll area that reports resizes of itself and of its viewport, so the group can lay the panels
// out again to the new viewport width.
class GroupArea : public QScrollArea {
public:
    explicit GroupArea(QWidget* parent) : QScrollArea(parent) {}
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QScrollArea::resizeEvent(e);
        if (onResize) FromQt([&] { onResize(); });
    }
    bool viewportEvent(QEvent* e) override
    {
        // A vertical scroll bar appearing or vanishing resizes only the viewport, which the area's
        // own resizeEvent would not report.
        const bool r = QScrollArea::viewportEvent(e);
        if (e->type() == QEvent::Resize && onResize) FromQt([&] { onResize(); });
        return r;
    }
};

// Sees every wheel turn of the application and hands those over the
// group's window to the group's handler.
class WheelFilter : public QObject {
public:
    WheelFilter(TCategoryPanelGroup* group, QWidget* area) : group_(group), area_(area) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets the event go on unchanged: not a wheel, area already destroyed, or
        // no handler set.
        if (event->type() != QEvent::Wheel || !area_ || !group_->OnWindowMouseWheel)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // Only widgets in the same top-level window as the area count.
        if (!w || w->window() != area_->window()) return false;
        auto* we = static_cast<QWheelEvent*>(event);
        int delta = we->angleDelta().y();
        // A purely horizontal turn passes its x delta, so the handler still gets a nonzero value.
        if (delta == 0) delta = we->angleDelta().x();
        const QPoint g = we->globalPosition().toPoint();
        bool taken = false;
        FromQt([&] { taken = group_->OnWindowMouseWheel(delta, g.x(), g.y()); });
        // True consumes the event, so no widget under the mouse receives it.
        return taken;
    }

private:
    TCategoryPanelGroup* group_;
    QPointer<QWidget> area_;
};

// The panel's body as a parent for controls.
class PanelBody : public TWinControl {
public:
    explicit PanelBody(QWidget* body) : TWinControl(nullptr, body) {}
    const char* ClassName() const override { return "TCategoryPanelBody"; }
};

} // namespace

struct TCategoryPanel::Impl {
    std::string name;
    std::string caption;
    QPointer<PanelWidget> widget;
    std::unique_ptr<PanelBody> body;
    // Full height including the header, kept while collapsed; 200 until SetHeight changes it.
    int expandedHeight = 200;
    // Restack overwrites this with the laid-out y; MoveInStack compares other panels' values
    // against a requested top.
    int top = 0;
    bool visible = true;
    bool enabled = true;
    bool collapsed = false;
    int tabOrder = 0;
};

struct TCategoryPanelGroup::Impl {
    QPointer<GroupArea> area;
    QPointer<QWidget> content;
    std::vector<std::unique_ptr<TCategoryPanel>> panels; // creation order
    std::vector<TCategoryPanel*> stack;                  // stacking order, hidden ones included
    // The group's header height; each PanelWidget holds a copy of it.
    int headerHeight = 24;
    // Installed on qApp by the constructor and removed by the destructor before it is freed.
    std::unique_ptr<WheelFilter> filter;
};

// --- panel ------------------------------------------------------------------

TCategoryPanel::TCategoryPanel(TCategoryPanelGroup* group, const std::string& name)
    : group_(group), d_(std::make_unique<Impl>())
{
    d_->name = name;
    // A child of the content widget, so deleting the area deletes this widget too.
    d_->widget = new PanelWidget(this, group->d_->content);
    d_->widget->setObjectName(QString::fromStdString(name));
    d_->widget->headerHeight = group->HeaderHeight();
    d_->body = std::make_unique<PanelBody>(d_->widget->body);
}

TCategoryPanel::~TCategoryPanel() = default;

const std::string& TCategoryPanel::Name() const { return d_->name; }
const std::string& TCategoryPanel::Caption() const { return d_->caption; }

void TCategoryPanel::SetCaption(const std::string& caption)
{
    d_->caption = caption;
    d_->widget->update();
}

int TCategoryPanel::Top() const { return d_->top; }

void TCategoryPanel::SetTop(int top) { group_->MoveInStack(this, top); }

int TCategoryPanel::Height() const
{
    return d_->collapsed ? group_->HeaderHeight() : d_->expandedHeight;
}

void TCategoryPanel::SetHeight(int height)
{
    // Negative heights clamp to 0, and an unchanged height skips the relayout.
    height = std::max(height, 0);
    if (height == d_->expandedHeight) return;
    d_->expandedHeight = height;
    group_->Restack();
}

int TCategoryPanel::ExpandedHeight() const { return d_->expandedHeight; }
int TCategoryPanel::Width() const { return d_->widget->width(); }
bool TCategoryPanel::Visible() const { return d_->visible; }

void TCategoryPanel::SetVisible(bool visible)
{
    if (visible == d_->visible) return;
    d_->visible = visible;
    d_->widget->setVisible(visible);
    // Restack skips hidden panels, so the panels below move up to close the gap.
    group_->Restack();
}

bool TCategoryPanel::Enabled() const { return d_->enabled; }

void TCategoryPanel::SetEnabled(bool enabled)
{
    d_->enabled = enabled;
    // No relayout is needed: the disabled state greys the caption, and HeaderClick ignores clicks.
    d_->widget->setEnabled(enabled);
}

bool TCategoryPanel::Collapsed() const { return d_->collapsed; }

void TCategoryPanel::SetCollapsed(bool collapsed)
{
    if (collapsed == d_->collapsed) return;
    // Order matters: state, chevron and body change first, then layout and repaint, so OnCollapse
    // or OnExpand handlers see the final geometry.
    d_->collapsed = collapsed;
    d_->widget->collapsed = collapsed;
    d_->widget->body->setVisible(!collapsed);
    group_->Restack();
    d_->widget->update();
    if (collapsed) {
        if (OnCollapse) OnCollapse(this);
    } else if (OnExpand) {
        OnExpand(this);
    }
}

int TCategoryPanel::TabOrder() const { return d_->tabOrder; }

void TCategoryPanel::SetTabOrder(int order)
{
    d_->tabOrder = order;
    // Rebuilds the whole Qt focus chain from every panel sorted by tabOrder. stable_sort keeps
    // creation order among equal values, so orders 1, 0, 1 for panels A, B, C chain B, A, C.
    std::vector<TCategoryPanel*> byOrder;
    for (const auto& p : group_->d_->panels) byOrder.push_back(p.get());
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [](auto* a, auto* b) { return a->d_->tabOrder < b->d_->tabOrder; });
    for (size_t i = 1; i < byOrder.size(); ++i)
        QWidget::setTabOrder(byOrder[i - 1]->d_->widget, byOrder[i]->d_->widget);
}

void TCategoryPanel::HeaderClick()
{
    // Clicks are ignored while either the panel or the whole area is disabled.
    if (!d_->enabled || !group_->d_->area->isEnabled()) return;
    SetCollapsed(!d_->collapsed);
}

QWidget* TCategoryPanel::Body() const { return d_->widget->body; }
TWinControl* TCategoryPanel::BodyControl() const { return d_->body.get(); }
QWidget* TCategoryPanel::Widget() const { return d_->widget; }

// --- group ------------------------------------------------------------------

TCategoryPanelGroup::TCategoryPanelGroup(QWidget* parent) : d_(std::make_unique<Impl>())
{
    d_->area = new GroupArea(parent);
    d_->area->setFrameShape(QFrame::NoFrame);
    d_->area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d_->area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content keeps the size Restack gives it (viewport width, stack height), and that size
    // sets the scroll range.
    d_->area->setWidgetResizable(false);
    d_->area->verticalScrollBar()->setSingleStep(kLineIncrement);
    d_->area->verticalScrollBar()->setTracking(true);
    d_->content = new QWidget;
    d_->content->setAutoFillBackground(true);
    QPalette pal = d_->content->palette();
    pal.setColor(QPalette::Window, kBody);
    d_->content->setPalette(pal);
    d_->area->setWidget(d_->content);
    // Any resize of the area or its viewport lays the panels out again.
    d_->area->onResize = [this] { Restack(); };
    d_->filter = std::make_unique<WheelFilter>(this, d_->area);
    qApp->installEventFilter(d_->filter.get());
    // With no panels yet this sizes the content to zero height and sets the page step.
    Restack();
}

TCategoryPanelGroup::TCategoryPanelGroup(TWinControl* parent)
    : TCategoryPanelGroup(parent ? parent->Widget() : static_cast<QWidget*>(nullptr))
{
}

TCategoryPanelGroup::~TCategoryPanelGroup()
{
    // Removed first, so no wheel event reaches the group while it is torn down.
    qApp->removeEventFilter(d_->filter.get());
    d_->stack.clear();
    // The bodies' controls go first, while the panels' widgets still exist.
    for (auto& p : d_->panels) {
        // If the window already deleted the widget, release drops the PanelBody without running
        // its destructor, which would reach the widget.
        if (p->d_->widget) p->d_->body.reset();
        else (void)p->d_->body.release(); // its widget went with the window
    }
    if (d_->area) {
        // Cleared before the delete, so a resize during teardown cannot call Restack on the dying
        // group.
        d_->area->onResize = nullptr;
        delete d_->area; // with the content and every panel's widgets
    }
    // The panels go last; their QPointer widgets are null by now.
    d_->panels.clear();
}

TCategoryPanel* TCategoryPanelGroup::AddPanel(const std::string& name)
{
    std::unique_ptr<TCategoryPanel> p(new TCategoryPanel(this, name));
    TCategoryPanel* raw = p.get();
    d_->panels.push_back(std::move(p));
    d_->stack.push_back(raw);
    // A child added to a parent that is already shown stays hidden until shown.
    raw->d_->widget->show();
    Restack();
    return raw;
}

int TCategoryPanelGroup::PanelCount() const { return static_cast<int>(d_->panels.size()); }

TCategoryPanel* TCategoryPanelGroup::Panels(int index) const
{
    if (index < 0 || index >= PanelCount()) RaiseListIndexError(index);
    return d_->panels[static_cast<size_t>(index)].get();
}

std::vector<TCategoryPanel*> TCategoryPanelGroup::StackedPanels() const
{
    std::vector<TCategoryPanel*> r;
    for (auto* p : d_->stack)
        if (p->d_->visible) r.push_back(p);
    return r;
}

int TCategoryPanelGroup::HeaderHeight() const { return d_->headerHeight; }

void TCategoryPanelGroup::SetHeaderHeight(int height)
{
    // Negative heights clamp to 0, and every panel widget gets the new copy before the relayout.
    d_->headerHeight = std::max(height, 0);
    for (auto& p : d_->panels) p->d_->widget->headerHeight = d_->headerHeight;
    Restack();
}

void TCategoryPanelGroup::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes clamp to 0.
    d_->area->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    Restack();
}

int TCategoryPanelGroup::Left() const { return d_->area->x(); }
int TCategoryPanelGroup::Top() const { return d_->area->y(); }
int TCategoryPanelGroup::Width() const { return d_->area->width(); }
int TCategoryPanelGroup::Height() const { return d_->area->height(); }
int TCategoryPanelGroup::ClientWidth() const { return d_->area->viewport()->width(); }
int TCategoryPanelGroup::ClientHeight() const { return d_->area->viewport()->height(); }

void TCategoryPanelGroup::ScreenToClient(int& x, int& y) const
{
    // The result is relative to the viewport, so the scroll offset is not added.
    const QPoint p = d_->area->viewport()->mapFromGlobal(QPoint(x, y));
    x = p.x();
    y = p.y();
}

int TCategoryPanelGroup::StackHeight() const
{
    int h = 0;
    // Equals the content height after a Restack.
    for (auto* p : d_->stack)
        if (p->d_->visible) h += p->Height();
    return h;
}

int TCategoryPanelGroup::VertScrollPos() const { return d_->area->verticalScrollBar()->value(); }

// QScrollBar clamps the value to its range.
void TCategoryPanelGroup::SetVertScrollPos(int pos) { d_->area->verticalScrollBar()->setValue(pos); }

int TCategoryPanelGroup::VertScrollIncrement() const { return kLineIncrement; }

void TCategoryPanelGroup::VScroll(int code)
{
    QScrollBar* bar = d_->area->verticalScrollBar();
    switch (code) {
    case SB_LINEUP: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case SB_LINEDOWN: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case SB_PAGEUP: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case SB_PAGEDOWN: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case SB_TOP: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case SB_BOTTOM: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: break; // SB_ENDSCROLL and others: nothing moves
    }
}

QWidget* TCategoryPanelGroup::Widget() const { return d_->area; }

// Removes the panel, then reinserts it before the first visible panel whose top is at least the
// given top, or at the end if none is. Example: A (0), B (200), C (400), each 200 high;
// SetTop(150) on C gives A, C, B, and Restack then puts C at 200 and B at 400.
void TCategoryPanelGroup::MoveInStack(TCategoryPanel* panel, int top)
{
    auto& st = d_->stack;
    st.erase(std::remove(st.begin(), st.end(), panel), st.end());
    auto pos = st.end();
    for (auto it = st.begin(); it != st.end(); ++it) {
        if ((*it)->d_->visible && (*it)->d_->top >= top) {
            pos = it;
            break;
        }
    }
    st.insert(pos, panel);
    panel->d_->top = top;
    Restack();
}

void TCategoryPanelGroup::Restack()
{
    // Viewport width, so the panels never run under the vertical scroll bar.
    const int width = d_->area->viewport()->width();
    int y = 0;
    for (auto* p : d_->stack) {
        if (!p->d_->visible) continue;
        const int h = p->Height();
        p->d_->top = y;
        PanelWidget* w = p->d_->widget;
        w->setGeometry(0, y, width, h);
        // The body keeps its expanded size even while collapsed (it is hidden then), so expanding
        // needs no resize.
        w->body->setGeometry(0, d_->headerHeight, width,
                             std::max(p->d_->expandedHeight - d_->headerHeight, 0));
        y += h;
    }
    d_->content->resize(width, y);
    QScrollBar* bar = d_->area->verticalScrollBar();
    // One page is one viewport height; at least 1 so the page step is never 0.
    bar->setPageStep(std::max(d_->area->viewport()->height(), 1));
}

int WheelScrollLines() { return QApplication::wheelScrollLines(); }

void SetWheelScrollLines(int lines) { QApplication::setWheelScrollLines(lines); }
