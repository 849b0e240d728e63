/*
 * Wraps a horizontal QSlider. The slider keeps min, max, value, page step and tick interval
 * itself, so the getters read it directly. Its valueChanged signal drives OnChange, which fires
 * for user and program changes alike. Setters that can move the value call EventGuard::Rethrow
 * after the Qt call. The key handler computes a target and hands it to SetPosition, where the
 * slider clamps it.
 */
#include "platform/TrackBar.h"

#include "platform/EventGuard.h"
#include "platform/Input.h"

#include <QSlider>

namespace {
// The static_cast holds because the constructor always creates a QSlider.
QSlider* Slider(QWidget* w) { return static_cast<QSlider*>(w); }
} // namespace

TTrackBar::TTrackBar(TWinControl* parent) : TWinControl(parent, new QSlider(Qt::Horizontal))
{
    QSlider* s = Slider(widget_);
    s->setRange(0, 10);
    s->setPageStep(2);
    s->setSingleStep(1);
    s->setTickInterval(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setFocusPolicy(Qt::StrongFocus);
    s->resize(150, 45);
    // Any value change, including a clamp caused by SetMin or SetMax, reaches OnChange through
    // FromQt.
    QObject::connect(s, &QSlider::valueChanged, s, [this](int) {
        FromQt([&] {
            if (OnChange) OnChange(this);
        });
    });
}

TTrackBar::~TTrackBar() = default;

int TTrackBar::Min() const { return Slider(widget_)->minimum(); }
int TTrackBar::Max() const { return Slider(widget_)->maximum(); }
int TTrackBar::Position() const { return Slider(widget_)->value(); }
int TTrackBar::PageSize() const { return Slider(widget_)->pageStep(); }
int TTrackBar::Frequency() const { return Slider(widget_)->tickInterval(); }

void TTrackBar::SetMin(int Value)
{
    // QSlider::setMinimum pulls the value up into range. For example, with range 0..10 and
    // position 3, SetMin(5) moves the position to 5 and fires OnChange.
    if (Value > Max()) return;
    Slider(widget_)->setMinimum(Value);
    EventGuard::Rethrow();
}

void TTrackBar::SetMax(int Value)
{
    if (Value < Min()) return;
    Slider(widget_)->setMaximum(Value);
    EventGuard::Rethrow();
}

void TTrackBar::SetPosition(int Value)
{
    Slider(widget_)->setValue(Value);
    EventGuard::Rethrow();
}

void TTrackBar::SetPageSize(int Value) { Slider(widget_)->setPageStep(Value); }
void TTrackBar::SetFrequency(int Value) { Slider(widget_)->setTickInterval(Value); }

bool TTrackBar::DoKeyDown(int& key, TShiftState shift)
{
    // The base handler (OnKeyDown) goes first and may consume the key.
    if (TWinControl::DoKeyDown(key, shift)) return true;
    int to = Position();
    switch (key) {
    case VK_RIGHT:
    case VK_DOWN: to += 1; break;
    case VK_LEFT:
    case VK_UP: to -= 1; break;
    case VK_NEXT: to += PageSize(); break;
    case VK_PRIOR: to -= PageSize(); break;
    case VK_HOME: to = Min(); break;
    case VK_END: to = Max(); break;
    default: return false;
    }
    // The target may fall outside Min..Max; setValue clamps it. For example, position 9 with
    // PageSize 2 and Page Down gives 11, which becomes 10. The key still counts as handled when
    // nothing moves.
    SetPosition(to);
    return true;
}
