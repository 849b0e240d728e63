/*
 * Wraps Qt widgets as controls with properties, events and a parent-child tree. A TControl holds
 * one QWidget, deletes it when destroyed, and installs a ControlHook on it that turns Qt's focus,
 * mouse, resize and key events into DoEnter/DoExit, Click, Realign and the DoKeyDown → DoKeyPress
 * chain, with the form's preview handlers ahead of the control's. TWinControl keeps its children
 * in a vector and deletes them newest first. It lays them out by Align and anchors in Realign and
 * can mirror their x positions through childMirror_. The concrete controls adapt one widget each,
 * expose their items as TStrings views, and set a programmatic flag around program changes so the
 * signal handlers can tell them from the user's.
 */
#include "platform/ControlsImpl.h"
#include "platform/Cursors.h"
#include "platform/EventGuard.h"
#include "platform/KeyCodes.h"
#include "platform/services/TextFile.h"
#include "platform/Forms.h"
#include "platform/services/SysUtils.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QValidator>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <limits>

// --- conversions ----------------------------------------------------------------------

int ToVirtualKey(int k)
{
    // A Qt key with no virtual-key counterpart comes back as 0, and Filter then skips the key-down
    // step for it.
    return VirtualKeyFromQtKey(k, false);
}

// Only Shift, Ctrl and Alt are carried over; Meta and the keypad flag are dropped, so
// Ctrl+Shift+Meta gives {ssShift, ssCtrl}.
TShiftState ToShift(Qt::KeyboardModifiers m)
{
    TShiftState s;
    if (m & Qt::ShiftModifier) s += ssShift;
    if (m & Qt::ControlModifier) s += ssCtrl;
    if (m & Qt::AltModifier) s += ssAlt;
    return s;
}

namespace {

// The character a key event types, as KeyPress receives it.
char32_t KeyChar(const QKeyEvent* e)
{
    // These keys are answered by key code because their text is a control character below 32,
    // which the check below would turn into 0, and they would never reach KeyPress.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    const QString t = e->text();
    // A key that types nothing (arrows, F-keys, a bare modifier) gives 0, and Filter then skips
    // the KeyPress step.
    if (t.isEmpty()) return 0;
    const auto ucs = t.toUcs4();
    // Any other control character and DEL give 0; for a text of several characters only the first
    // code point is passed on.
    if (ucs.isEmpty() || ucs[0] < 32 || ucs[0] == 127) return 0;
    return ucs[0];
}

// UTF-8 std::string to QString, the conversion used for every text handed to a widget.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A hint is plain text: one that looks like mark-up (a language file's
// "<img src=...>") is shown as the characters it holds.
void ApplyHint(QWidget* w, bool show, const std::string& hint)
{
    // With ShowHint off the tooltip is set to an empty string, which removes it.
    const QString h = show ? Q(hint) : QString();
    // Plain-looking text is set as it is; text Qt would take for rich text is converted to escaped
    // HTML first, so "<b>x</b>" shows its tags instead of bold.
    w->setToolTip(Qt::mightBeRichText(h) ? Qt::convertFromPlainText(h, Qt::WhiteSpaceNormal) : h);
}

} // namespace

// Drops each single & marker and turns && into one literal &: "&Save && Exit" gives "Save & Exit",
// and a lone trailing & is dropped.
std::string StripAccel(const std::string& caption)
{
    std::string r;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                r += '&';
                ++i;
            }
            continue;
        }
        r += caption[i];
    }
    return r;
}

// Only the first single & counts: "A&&B &Copy" skips the && pair, reaches "&C", and answers true
// for 'c' or 'C'. A caption with no marker, or one ending in &, answers false.
bool IsAccel(char32_t ch, const std::string& caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // The rest is decoded from UTF-8 so a multibyte character after the & is compared whole,
        // and left(2) keeps a surrogate pair together before toUcs4.
        const QString rest = QString::fromUtf8(caption.data() + i + 1, static_cast<qsizetype>(caption.size() - i - 1));
        const auto ucs = rest.left(2).toUcs4();
        if (ucs.isEmpty()) return false;
        const char32_t first = ucs[0];
        // Both sides are upper-cased as QStrings, so the match ignores case beyond ASCII as well.
        const QString a = QString::fromUcs4(&first, 1).toUpper();
        const char32_t c = ch;
        const QString b = QString::fromUcs4(&c, 1).toUpper();
        return a == b;
    }
    return false;
}

// --- string lists -------------------------------------------------------------------------

int TStrings::IndexOf(const std::string& s) const
{
    // Linear scan that answers the first match under SameText, or -1 for no match or an empty
    // list. Each Strings(i) goes through the descendant's accessor, and for a memo that splits the
    // whole text again on each step.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Strings(i), s)) return i;
    return -1;
}

// Replaces rather than appends: the list is cleared first, so an empty vector leaves it empty.
void TStrings::Assign(const std::vector<std::string>& items)
{
    Clear();
    for (const auto& s : items) Add(s);
}

std::vector<std::string> TStrings::ToVector() const
{
    std::vector<std::string> r;
    for (int i = 0; i < Count(); ++i) r.push_back(Strings(i));
    return r;
}

// Every item, the last included, ends in "\n": {"a","b"} gives "a\nb\n" and an empty list gives
// "".
std::string TStrings::Text() const
{
    std::string r;
    for (int i = 0; i < Count(); ++i) r += Strings(i) + "\n";
    return r;
}

void TStrings::SetText(const std::string& text)
{
    // Goes through Assign, so the old items are cleared before the split lines are added.
    Assign(SplitLines(text));
}

// --- event hook ----------------------------------------------------------------------------

bool ControlHook::eventFilter(QObject* watched, QEvent* event)
{
    // Filter runs inside FromQt and its answer is the filter's answer: true keeps the event from
    // the widget.
    bool taken = false;
    FromQt([&] { taken = Filter(watched, event); });
    return taken;
}

bool ControlHook::Filter(QObject* watched, QEvent* event)
{
    // The hook is installed on this control's widget only; the check keeps any other object's
    // events out.
    if (watched != control_->widget_) return false;
    switch (event->type()) {
    case QEvent::FocusIn: control_->DoEnter(); break;
    case QEvent::FocusOut: control_->DoExit(); break;
    case QEvent::Enter: control_->DoMouseEnter(); break;
    case QEvent::Leave: control_->DoMouseLeave(); break;
    case QEvent::Polish:
    case QEvent::Show:
        // A control with a font of its own sets it again each time the widget is polished or
        // shown, so the font from Font() is the one in use from then on.
        if (control_->impl_->font) control_->widget_->setFont(ToQFont(*control_->impl_->font));
        break;
    case QEvent::Resize:
        // A resize of a windowed control lays its children out again through Realign; plain
        // controls ignore it.
        if (auto* wc = dynamic_cast<TWinControl*>(control_)) wc->Realign();
        break;
    case QEvent::MouseButtonPress:
        // A click needs a left press and a left release on the same control. The press is marked
        // only for controls whose ClicksOnMouse() is true.
        if (control_->ClicksOnMouse() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressed_ = true;
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (pressed_ && me->button() == Qt::LeftButton) {
            pressed_ = false;
            // Click fires only when the control is enabled and the pointer is still inside the
            // widget when released, so dragging off before release cancels the click.
            if (control_->enabled_ && control_->widget_->rect().contains(me->position().toPoint()))
                control_->Click();
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Fires for every control before the widget handles the double click; the filter still
        // returns false, so the widget sees it too.
        if (control_->OnDblClick) control_->OnDblClick(control_);
        break;
    case QEvent::KeyPress: {
        if (dynamic_cast<TForm*>(control_)) break; // the form's keys: see TForm
        auto* ke = static_cast<QKeyEvent*>(event);
        const TShiftState sh = ToShift(ke->modifiers());
        TForm* form = control_->ParentForm();
        const bool preview = form && form->KeyPreview();
        // The order is the form's OnKeyDown (with KeyPreview), then DoKeyDown, then the character
        // step. Either handler setting the key to 0 swallows the whole event, so the widget never
        // sees it and no KeyPress follows.
        int vk = ToVirtualKey(ke->key());
        if (vk) {
            if (preview && form->OnKeyDown) {
                form->OnKeyDown(form, vk, sh);
                if (vk == 0) return true;
            }
            if (control_->DoKeyDown(vk, sh)) return true;
        }
        // Return in an edit, for example: key-down handlers see the Return virtual key, then
        // KeyChar gives 13 for the press handlers. If OnKeyPress sets it to 0 the edit never gets
        // Return.
        char32_t ch = KeyChar(ke);
        if (ch && !sh.Contains(ssCtrl) && !sh.Contains(ssAlt)) {
            if (preview && form->OnKeyPress) {
                form->OnKeyPress(form, ch);
                if (ch == 0) return true;
            }
            // A handler that changes the character to another non-zero one does not change what
            // the widget types here; TEdit::DoKeyPress does that itself.
            if (control_->DoKeyPress(ch)) return true;
        } else if (ch && sh.Contains(ssAlt) && !sh.Contains(ssCtrl) && control_->OnSysKeyPress) {
            control_->OnSysKeyPress(control_, ch);
            if (ch == 0) return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        if (dynamic_cast<TForm*>(control_)) break;
        auto* ke = static_cast<QKeyEvent*>(event);
        int vk = ToVirtualKey(ke->key());
        // Key-up has no form preview step: only the control's DoKeyUp sees it, and setting the key
        // to 0 swallows it.
        if (vk && control_->DoKeyUp(vk, ToShift(ke->modifiers()))) return true;
        break;
    }
    default: break;
    }
    return false;
}

// --- TControl -------------------------------------------------------------------------------

// The Qt parent a control's widget is made on. A widget made on its parent
// takes the parent's font and palette as it is made; one moved there
// afterwards takes them again (a combo box then builds its drop-down list at
// once), and moving it scans the queue of posted events.
QWidget* WidgetParent(TWinControl* parent) { return parent ? parent->ClientWidget() : nullptr; }

// The widget may be null here; TComboBox and TShape create theirs afterwards and call AttachWidget
// themselves.
TControl::TControl(TWinControl* parent, QWidget* widget) : parent_(parent), impl_(std::make_unique<Impl>())
{
    if (widget) AttachWidget(widget);
}

void TControl::AttachWidget(QWidget* widget)
{
    widget_ = widget;
    if (parent_) {
        // A widget made elsewhere is moved under the parent's client widget; one made with
        // WidgetParent is already there.
        if (widget_->parentWidget() != parent_->ClientWidget()) widget_->setParent(parent_->ClientWidget());
        parent_->Adopt(this);
        // The new control's tab order is its position among the parent's children, so the third
        // child added gets 2.
        tabOrder_ = parent_->ControlCount() - 1;
        // A new control starts at the parent's left (its right, mirrored).
        if (parent_->childMirror_ >= 0) widget_->move(PlacedX(0, widget_->width()), widget_->y());
        // Shown at once, whatever visible_ holds.
        widget_->show();
    }
    // The hook is a child of the widget, so deleting the widget deletes the hook with it.
    auto* hook = new ControlHook(this);
    hook->setParent(widget_);
    widget_->installEventFilter(hook);
    impl_->hook = hook;
}

TControl::~TControl()
{
    // The removal notice component goes first, before the control leaves its parent or loses its
    // widget.
    removalNotice_.reset();
    // During the parent's own destructor the parent has already popped this control from its list,
    // so Release is skipped.
    if (parent_ && !parent_->destroying_) parent_->Release(this);
    if (widget_) {
        // The filter comes off before the delete, so events sent while the widget is torn down, a
        // focus-out for instance, no longer reach this half-destroyed control.
        widget_->removeEventFilter(impl_->hook);
        delete widget_;
    }
}

TComponent& TControl::RemovalNotice() const
{
    // Made on first use; the field is changed from a const method, which the pointer member
    // allows.
    if (!removalNotice_) removalNotice_ = std::make_unique<TComponent>();
    return *removalNotice_;
}

void TControl::SetParent(TWinControl* parent)
{
    // Nothing happens for a null parent, the same parent, or a control that has no parent yet.
    if (!parent || parent == parent_ || !parent_) return;
    const QRect g = widget_->geometry();
    // Left is read before the switch because it depends on the old parent's mirror. For example, a
    // control at x 220, 80 wide, in a parent mirrored at 300 has Left 0 and lands at x 0 in an
    // unmirrored parent.
    const int left = Left();
    parent_->Release(this);
    parent_ = parent;
    widget_->setParent(parent_->ClientWidget());
    widget_->setGeometry(PlacedX(left, g.width()), g.y(), g.width(), g.height());
    parent_->Adopt(this);
    // QWidget::setParent hides the widget, so the stored visible_ is applied again.
    widget_->setVisible(visible_);
    if (align_ != TAlign::alNone) parent_->Realign();
}

TForm* TControl::ParentForm() const
{
    // Walks to the topmost control and answers it only when it is a form; a chain ending in
    // anything else gives null.
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

int TControl::Left() const
{
    // In a mirrored parent Left measures from the mirror edge: mirror 300, x 220, width 80 gives
    // Left 0.
    if (parent_ && parent_->childMirror_ >= 0) return parent_->childMirror_ - widget_->x() - widget_->width();
    return widget_->x();
}

TPoint TControl::ClientOrigin() const
{
    const QPoint p = widget_->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

int TControl::PlacedX(int left, int width) const
{
    // The same formula turns a logical left into an x and back, so Left and PlacedX undo each
    // other.
    return parent_ && parent_->childMirror_ >= 0 ? parent_->childMirror_ - left - width : left;
}
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }
void TControl::SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
void TControl::SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
void TControl::SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
void TControl::SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes become 0, and the x is mirrored when the parent mirrors its children.
    widget_->setGeometry(PlacedX(left, std::max(width, 0)), top, std::max(width, 0), std::max(height, 0));
    if (parent_) {
        // Every SetLeft/SetTop/SetWidth/SetHeight comes here and records the anchor distances from
        // the requested size: left 10, width 100 in a 400-wide parent gives anchorRight_ 290.
        anchorRight_ = parent_->Width() - (left + width);
        anchorBottom_ = parent_->Height() - (top + height);
        if (align_ != TAlign::alNone) parent_->Realign();
    }
}

void TControl::SetBiDiMode(TBiDiMode m)
{
    // Setting the same mode again does nothing; otherwise the Qt layout direction follows and the
    // control repaints.
    if (m == bidiMode_) return;
    bidiMode_ = m;
    widget_->setLayoutDirection(m == bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    widget_->update();
}

void TControl::SetVisible(bool v)
{
    // visible_ is kept apart from Qt's state: SetParent reapplies it, and the align passes skip
    // controls with it off.
    visible_ = v;
    widget_->setVisible(v);
    // Showing or hiding an aligned control makes the parent realign, since the others take or give
    // up its space.
    if (parent_ && align_ != TAlign::alNone) parent_->Realign();
}

// Qt's isVisible is false while any ancestor is hidden, unlike visible_.
bool TControl::Showing() const { return widget_->isVisible(); }

void TControl::SetEnabled(bool v)
{
    // Click, TypeText, TypeKey and UserSelect check this field, not the widget's state.
    enabled_ = v;
    widget_->setEnabled(v);
}

void TControl::SetHint(const std::string& s)
{
    hint_ = s;
    ApplyHint(widget_, showHint_, hint_);
}

void TControl::SetShowHint(bool v)
{
    showHint_ = v;
    ApplyHint(widget_, showHint_, hint_);
}

const TFont& TControl::Font() const
{
    // The own font when one was made, else the parent's, searched upwards. A control with neither
    // gets a default TFont kept in fontCache, so a reference can be returned; that cache is reset
    // on each such call.
    if (impl_->font) return *impl_->font;
    if (parent_) return static_cast<const TControl*>(parent_)->Font();
    impl_->fontCache = TFont();
    return impl_->fontCache;
}

TFont& TControl::Font()
{
    // The first non-const use makes an own copy of the inherited font and hooks its OnChange to
    // FontChanged. From then on the control no longer follows its parent's font.
    if (!impl_->font) {
        impl_->font.emplace();
        // The const overload is called on purpose to read the inherited font; the non-const one
        // would recurse here.
        impl_->font->Assign(static_cast<const TControl*>(this)->Font());
        impl_->font->OnChange = [this] { FontChanged(); };
        FontChanged();
    }
    return *impl_->font;
}

void TControl::SetFont(const TFont& f)
{
    Font().Assign(f);
}

void TControl::FontChanged()
{
    // The font's colour becomes the WindowText, Text and ButtonText colours, which labels, edits
    // and buttons draw their text with.
    if (impl_->font) {
        widget_->setFont(ToQFont(*impl_->font));
        // The font's colour is the text colour of the control.
        QPalette p = widget_->palette();
        const QColor c = ToQColor(impl_->font->Color());
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
        p.setColor(QPalette::ButtonText, c);
        widget_->setPalette(p);
    }
    // Setting a label's caption again runs Fit for the new font. A windowed control refits every
    // label beneath it at any depth, since ForEachControl recurses.
    if (auto* l = dynamic_cast<TLabel*>(this)) l->SetCaption(l->Caption());
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        wc->ForEachControl([](TControl* c) {
            if (auto* l = dynamic_cast<TLabel*>(c)) l->SetCaption(l->Caption());
        });
}

void TControl::SetColor(TColor c)
{
    color_ = c;
    QPalette p = widget_->palette();
    // Only the Window role is set; a widget shows it only when it fills its background, which
    // TLabel and TPanel turn on in their SetColor.
    p.setColor(QPalette::Window, ToQColor(c));
    widget_->setPalette(p);
}

void TControl::SetCursor(TCursor c)
{
    cursor_ = c;
    switch (c) {
    // crDefault unsets the cursor, so the widget shows its parent's; cursors without a case here
    // go to ApplyNamedCursor.
    case crDefault: widget_->unsetCursor(); break;
    case crArrow: widget_->setCursor(Qt::ArrowCursor); break;
    case crHandPoint: widget_->setCursor(Qt::PointingHandCursor); break;
    case crIBeam: widget_->setCursor(Qt::IBeamCursor); break;
    case crHourGlass: widget_->setCursor(Qt::WaitCursor); break;
    case crSizeAll: widget_->setCursor(Qt::SizeAllCursor); break;
    default: ApplyNamedCursor(widget_, c); break;
    }
}

void TControl::SetTabOrder(int v)
{
    tabOrder_ = v;
    // The form recomputes the whole tab chain; a control not on a form only stores the value.
    if (TForm* f = ParentForm()) f->UpdateTabOrder();
}

void TControl::SetTabStop(bool v)
{
    tabStop_ = v;
    // Turning TabStop off still leaves click focus, so Tab skips the control but a click focuses
    // it.
    widget_->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

// Disabled, hidden (also through an ancestor) or no-focus widgets answer false.
bool TControl::CanFocus() const { return widget_->isEnabled() && widget_->isVisible() && widget_->focusPolicy() != Qt::NoFocus; }

// OtherFocusReason counts as program focus, so an EditWidget selects its whole text.
void TControl::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

bool TControl::Focused() const
{
    const QWidget* w = widget_->window()->focusWidget();
    // True for the widget itself or its focus proxy. A plain control also counts any descendant,
    // such as the line edit inside a combo box, while a windowed control with a focused child
    // answers false; ContainsFocus covers that case.
    return w && (w == widget_ || widget_->focusProxy() == w || (widget_->isAncestorOf(w) && !dynamic_cast<const TWinControl*>(this)));
}

void TControl::SetAlign(TAlign a)
{
    align_ = a;
    // Realigns at once, even when the alignment did not change.
    if (parent_) parent_->Realign();
}

void TControl::SetAnchors(unsigned a)
{
    anchors_ = a;
    if (parent_) {
        // The distances to the parent's right and bottom edges are fixed at this moment, and
        // Realign keeps them: right edge 110 in a 400-wide parent gives 290.
        anchorRight_ = parent_->Width() - (Left() + Width());
        anchorBottom_ = parent_->Height() - (Top() + Height());
    }
}

void TControl::Invalidate() { widget_->update(); }
void TControl::Repaint() { widget_->repaint(); }
void TControl::BringToFront() { widget_->raise(); }

void TControl::Click()
{
    // The base only fires OnClick; TCheckBox and TRadioButton replace it with a state change whose
    // signal fires OnClick.
    if (OnClick) OnClick(this);
}

void TControl::DoEnter()
{
    if (OnEnter) OnEnter(this);
}
void TControl::DoExit()
{
    if (OnExit) OnExit(this);
}
void TControl::DoMouseEnter()
{
    if (OnMouseEnter) OnMouseEnter(this);
}
void TControl::DoMouseLeave()
{
    if (OnMouseLeave) OnMouseLeave(this);
}

bool TControl::DoKeyDown(int& key, TShiftState shift)
{
    if (OnKeyDown) OnKeyDown(this, key, shift);
    // Answers true when the handler set the key to 0, which Filter takes as swallowing the event;
    // without a handler the key passes.
    return key == 0;
}

bool TControl::DoKeyUp(int& key, TShiftState shift)
{
    if (OnKeyUp) OnKeyUp(this, key, shift);
    return key == 0;
}

bool TControl::DoKeyPress(char32_t& key)
{
    if (OnKeyPress) OnKeyPress(this, key);
    return key == 0;
}

// --- TWinControl ------------------------------------------------------------------------------

TWinControl::TWinControl(TWinControl* parent, QWidget* widget) : TControl(parent, widget) {}

TWinControl::~TWinControl()
{
    // Set first so each child's destructor skips Release while this list is emptied.
    destroying_ = true;
    // Children go first (each deletes its own widget), newest first.
    while (!children_.empty()) {
        // Each child is taken off the list before deletion and deletes its own widget. By the time
        // ~TControl deletes this widget, the child widgets are gone and are not deleted twice.
        TControl* c = children_.back();
        children_.pop_back();
        delete c;
    }
}

TControl* TWinControl::Controls(int i) const
{
    // Outside 0..ControlCount()-1 raises the list index error.
    if (i < 0 || i >= ControlCount()) RaiseListIndexError(i);
    return children_[static_cast<size_t>(i)];
}

void TWinControl::ForEachControl(const std::function<void(TControl*)>& fn) const
{
    // Depth first: each child, then all of its descendants, before the next child.
    for (TControl* c : children_) {
        fn(c);
        if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->ForEachControl(fn);
    }
}

void TWinControl::Adopt(TControl* child) { children_.push_back(child); }

void TWinControl::Release(TControl* child)
{
    // Removes every occurrence of the child; one not in the list is ignored.
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

TRect TWinControl::AlignRect() const
{
    const QWidget* area = ClientWidget();
    // The whole client widget, from 0,0, is the area the align passes share out.
    return Rect(0, 0, area->width(), area->height());
}

void TWinControl::SetChildMirror(int Width)
{
    // Any negative width turns mirroring off and is stored as -1.
    Width = Width < 0 ? -1 : Width;
    if (Width == childMirror_) return;
    std::vector<int> lefts;
    // Logical lefts are read under the old mirror and placed under the new one. A child at Left
    // 10, 80 wide, moves to x 210 when mirroring at 300 starts.
    for (TControl* c : children_) lefts.push_back(c->Left());
    childMirror_ = Width;
    for (size_t i = 0; i < children_.size(); ++i) {
        QWidget* w = children_[i]->widget_;
        w->move(children_[i]->PlacedX(lefts[i], w->width()), w->y());
    }
}

bool TWinControl::ContainsFocus() const
{
    const QWidget* w = widget_ ? widget_->window()->focusWidget() : nullptr;
    // True when the focused widget is this widget or anywhere beneath it.
    return w && (w == widget_ || widget_->isAncestorOf(w));
}

void TWinControl::Realign()
{
    // Can run from the hook's resize before a widget exists on every path, so a missing widget is
    // skipped.
    if (!widget_) return;
    const TRect area = AlignRect();
    int top = area.Top, left = area.Left, bottom = area.Bottom, right = area.Right;
    auto place = [](TControl* c, int l, int t, int w, int h) {
        c->widget_->setGeometry(c->PlacedX(l, std::max(w, 0)), t, std::max(w, 0), std::max(h, 0));
    };
    // Each pass takes the visible controls of one alignment and shrinks the free rectangle. For a
    // 400x300 area with a 30-high alTop panel, a 100-wide alLeft list and an alClient memo: panel
    // 0,0,400,30; list 0,30,100,270; memo 100,30,300,270.
    auto pass = [&](TAlign a) {
        std::vector<TControl*> list;
        for (TControl* c : children_)
            if (c->align_ == a && c->visible_) list.push_back(c);
        // Stacking follows the present positions, so aligning keeps the
        // order the controls show in.
        std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
            switch (a) {
            case TAlign::alTop: return x->Top() < y->Top();
            case TAlign::alBottom: return x->Top() > y->Top();
            case TAlign::alLeft: return x->Left() < y->Left();
            case TAlign::alRight: return x->Left() > y->Left();
            default: return false;
            }
        });
        for (TControl* c : list) {
            switch (a) {
            case TAlign::alTop: place(c, left, top, right - left, c->Height()); top += c->Height(); break;
            case TAlign::alBottom: bottom -= c->Height(); place(c, left, bottom, right - left, c->Height()); break;
            case TAlign::alLeft: place(c, left, top, c->Width(), bottom - top); left += c->Width(); break;
            case TAlign::alRight: right -= c->Width(); place(c, right, top, c->Width(), bottom - top); break;
            // alClient controls do not shrink the rectangle, so several of them get the same
            // space.
            case TAlign::alClient: place(c, left, top, right - left, bottom - top); break;
            default: break;
            }
        }
    };
    // Top and bottom go first, so left and right controls fill only the height between them.
    pass(TAlign::alTop);
    pass(TAlign::alBottom);
    pass(TAlign::alLeft);
    pass(TAlign::alRight);
    pass(TAlign::alClient);
    for (TControl* c : children_) {
        if (c->align_ != TAlign::alNone) continue;
        // After the passes, only unaligned controls anchored right or bottom move; left/top
        // anchoring needs no work.
        if (!(c->anchors_ & (akRight | akBottom))) continue;
        int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        if (c->anchors_ & akRight) {
            // Anchored both ways it stretches: anchorRight_ 290 and left 10 in a parent grown to
            // 500 give width 200. Anchored right only, it keeps its width and moves.
            if (c->anchors_ & akLeft) w = Width() - l - c->anchorRight_;
            else l = Width() - w - c->anchorRight_;
        }
        if (c->anchors_ & akBottom) {
            if (c->anchors_ & akTop) h = Height() - t - c->anchorBottom_;
            else t = Height() - h - c->anchorBottom_;
        }
        place(c, l, t, w, h);
    }
}

// --- TLabel ---------------------------------------------------------------------------------------

TLabel::TLabel(TWinControl* parent) : TControl(parent, new QLabel(WidgetParent(parent)))
{
    auto* l = static_cast<QLabel*>(widget_);
    // Plain text, so a caption holding "<" is shown as typed and not parsed.
    l->setTextFormat(Qt::PlainText);
    l->setFocusPolicy(Qt::NoFocus);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A new label is sized at once, before any caption is set.
    Fit();
}

void TLabel::SetCaption(const std::string& s)
{
    caption_ = s;
    // The raw caption with & markers is kept for Caption(); the widget shows it stripped.
    static_cast<QLabel*>(widget_)->setText(Q(StripAccel(s)));
    Fit();
}

void TLabel::SetAutoSize(bool v)
{
    autoSize_ = v;
    Fit();
}

void TLabel::SetWordWrap(bool v)
{
    wordWrap_ = v;
    static_cast<QLabel*>(widget_)->setWordWrap(v);
    Fit();
}

void TLabel::SetAlignment(TAlignment a)
{
    Qt::Alignment h = a == TAlignment::taCenter ? Qt::AlignHCenter : a == TAlignment::taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    static_cast<QLabel*>(widget_)->setAlignment(h | Qt::AlignTop);
}

// Transparent means no background fill; SetColor turns filling back on.
void TLabel::SetTransparent(bool v) { widget_->setAutoFillBackground(!v); }

void TLabel::SetColor(TColor c)
{
    TControl::SetColor(c);
    // The palette colour shows only with autofill on, which also undoes SetTransparent(true).
    widget_->setAutoFillBackground(true);
}

void TLabel::Fit()
{
    // Does nothing unless AutoSize is on.
    if (!autoSize_) return;
    auto* l = static_cast<QLabel*>(widget_);
    if (impl_->font) l->setFont(ToQFont(*impl_->font));
    // The own font is pushed onto the label first; otherwise the parent widget's font is measured,
    // as that is the one the label inherits.
    const QFont font = impl_->font ? l->font() : parent_ ? parent_->Widget()->font() : l->font();
    QSize s;
    if (wordWrap_) {
        const QFontMetrics fm(font);
        // Word wrap keeps the present width (at least 1 for measuring) and takes the height the
        // wrapped text needs in a very tall box.
        s = QSize(Width(), fm.boundingRect(QRect(0, 0, std::max(Width(), 1), 100000), Qt::TextWordWrap, l->text()).height());
    } else {
        const QFontMetrics fm(font);
        const QString t = l->text().isEmpty() ? QString(" ") : l->text();
        s = QSize(l->text().isEmpty() ? 0 : fm.horizontalAdvance(t), fm.height() * std::max<int>(1, static_cast<int>(t.count('\n') + 1)));
        // With several lines the width is the widest line's, measured over the whole text.
        if (l->text().contains('\n')) s.setWidth(fm.boundingRect(QRect(0, 0, 100000, 100000), 0, t).width());
    }
    widget_->resize(s);
}

// --- TLinkLabel -------------------------------------------------------------------------------------

TLinkLabel::TLinkLabel(TWinControl* parent) : TControl(parent, new QLabel(WidgetParent(parent)))
{
    auto* l = static_cast<QLabel*>(widget_);
    // Rich text with links reported, not opened, by the label; an activated link's target goes to
    // OnLinkClick.
    l->setTextFormat(Qt::RichText);
    l->setOpenExternalLinks(false);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(l, &QLabel::linkActivated, l, [this](const QString& link) {
        FromQt([&] {
            if (OnLinkClick) OnLinkClick(this, link.toStdString());
        });
    });
}

void TLinkLabel::SetCaption(const std::string& s)
{
    caption_ = s;
    auto* l = static_cast<QLabel*>(widget_);
    // Shown as rich text as given, then the label is sized to it.
    l->setText(Q(s));
    l->adjustSize();
}

void TLinkLabel::ClickLink()
{
    // Finds the first <a href="..."> with a double-quoted target, ignoring case, and reports it as
    // a click would; a caption without one does nothing.
    static const QRegularExpression re(R"re(<a\s+href\s*=\s*"([^"]*)")re", QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(Q(caption_));
    if (m.hasMatch() && OnLinkClick) OnLinkClick(this, m.captured(1).toStdString());
}

// --- TEdit -------------------------------------------------------------------------------------------

namespace {

// The line edit of a TEdit. It selects its
// whole text whenever the focus arrives from the keyboard or the program
// (Tab, a handler's SetFocus, the window's first focus); a mouse click
// places the caret instead, and a window that becomes active again keeps
// the selection the edit had.
class EditWidget : public QLineEdit {
public:
    explicit EditWidget(QWidget* parent) : QLineEdit(parent) {}
    bool keptFocus = false; // the focus only left with the window

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        const Qt::FocusReason r = e->reason();
        // The selection is kept only when the focus comes back with the window or after a popup,
        // and the previous focus-out had the same kind of reason.
        const bool returning = (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) && keptFocus;
        // Reset on each focus-in, so only the next arrival can use a recorded window-only
        // departure.
        keptFocus = false;
        if (r != Qt::MouseFocusReason && !returning) selectAll();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        // Recorded before the base handler runs; any other departure (Tab, a click elsewhere)
        // clears it.
        keptFocus = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
        QLineEdit::focusOutEvent(e);
    }
};

// The typing limit of a TEdit: what the user types or pastes is cut so that
// the text does not grow beyond the limit; a text set by the program (which
// may be longer) stays whole, and the user may still shorten it.
class TypingLimit : public QValidator {
public:
    explicit TypingLimit(QObject* parent) : QValidator(parent) {}
    int limit = 0;          // 0: none
    bool programmatic = false;
    QString before;         // the text before the change being validated

    State validate(QString& input, int& pos) const override
    {
        // Passes at once for a program change, no limit, a result within the limit, or a change
        // that does not lengthen the text. The last case lets the user shorten a text longer than
        // the limit.
        if (programmatic || limit <= 0 || input.size() <= limit || input.size() <= before.size()) return Acceptable;
        // The inserted part lies between what the change kept at both ends.
        const qsizetype shortest = std::min(input.size(), before.size());
        qsizetype head = 0;
        while (head < shortest && input[head] == before[head]) ++head;
        qsizetype tail = 0;
        while (tail < shortest - head && input[input.size() - 1 - tail] == before[before.size() - 1 - tail]) ++tail;
        const qsizetype inserted = input.size() - head - tail;
        // Limit 5, before "abc", pasting "XYZW" at the end: head 3, tail 0, inserted 4, room 2.
        // The text becomes "abcXY" with the caret at 5.
        qsizetype room = std::max<qsizetype>(0, limit - (head + tail));
        room = std::min(room, inserted);
        // Never cut a character in two.
        if (room > 0 && room < inserted && input[head + room - 1].isHighSurrogate()) --room;
        const QString cut = input.left(head) + input.mid(head, room) + input.right(tail);
        // Nothing fits: the edit takes back the keystroke (and so reports no change).
        if (cut == before) return Invalid;
        input = cut;
        pos = static_cast<int>(head + room);
        return Acceptable;
    }
};

// The TypingLimit the TEdit constructor made as a direct child of the line edit.
TypingLimit* LimitOf(QWidget* w) { return w->findChild<TypingLimit*>(QString(), Qt::FindDirectChildrenOnly); }

} // namespace

TEdit::TEdit(TWinControl* parent) : TControl(parent, new EditWidget(WidgetParent(parent)))
{
    tabStop_ = true;
    auto* e = static_cast<QLineEdit*>(widget_);
    // The typing limit is ours (see TypingLimit); the widget keeps every text.
    e->setMaxLength(std::numeric_limits<int>::max());
    auto* limit = new TypingLimit(e);
    e->setValidator(limit);
    widget_->resize(121, 21);
    QObject::connect(e, &QLineEdit::textChanged, e, [this, limit](const QString& t) {
        // Kept up to date on every change so the validator compares with the text as it was before
        // the next edit.
        limit->before = t;
        FromQt([&] {
            // textChanged is emitted for program changes as well, so SetText fires OnChange too.
            if (OnChange) OnChange(this);
        });
    });
}

std::string TEdit::Text() const { return static_cast<QLineEdit*>(widget_)->text().toStdString(); }

void TEdit::SetText(const std::string& s)
{
    TypingLimit* limit = LimitOf(widget_);
    // The flag lets a text longer than MaxLength through whole, and is cleared right after.
    limit->programmatic = true;
    static_cast<QLineEdit*>(widget_)->setText(Q(s));
    limit->programmatic = false;
    EventGuard::Rethrow();
}

void TEdit::SetMaxLength(int n)
{
    // Negative values become 0, no limit; a text already longer is not shortened.
    maxLength_ = std::max(n, 0);
    LimitOf(widget_)->limit = maxLength_;
}

bool TEdit::ReadOnly() const { return static_cast<QLineEdit*>(widget_)->isReadOnly(); }
void TEdit::SetReadOnly(bool v) { static_cast<QLineEdit*>(widget_)->setReadOnly(v); }

void TEdit::SetPasswordChar(char c)
{
    // Any non-zero character turns on Qt's password echo; which character was passed is not used.
    static_cast<QLineEdit*>(widget_)->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SelectAll() { static_cast<QLineEdit*>(widget_)->selectAll(); }

bool TEdit::DoKeyPress(char32_t& key)
{
    // The typed character is kept to see whether the handler swapped it.
    const char32_t typed = key;
    if (TControl::DoKeyPress(key)) return true;
    if (key != typed) {
        // The handler replaced the character: type the new one instead.
        if (key >= 32 && !ReadOnly()) {
            const char32_t k = key;
            static_cast<QLineEdit*>(widget_)->insert(QString::fromUcs4(&k, 1));
        }
        return true;
    }
    return false;
}

void TEdit::TypeText(const std::string& text)
{
    const auto ucs = Q(text).toUcs4();
    auto* e = static_cast<QLineEdit*>(widget_);
    // Each code point goes through the form's preview and DoKeyPress as if typed, and what
    // survives is inserted at the caret.
    for (char32_t c : ucs) {
        // Checked for every character, so a handler that disables the control stops the rest of
        // the text.
        if (!enabled_) return;
        TForm* form = ParentForm();
        const bool preview = form && form->KeyPreview();
        char32_t ch = c;
        if (preview && form->OnKeyPress) {
            form->OnKeyPress(form, ch);
            if (ch == 0) continue;
        }
        if (DoKeyPress(ch)) continue;
        // Characters below 32 reach the handlers but are never inserted.
        if (ch >= 32 && !ReadOnly()) e->insert(QString::fromUcs4(&ch, 1));
        EventGuard::Rethrow();
    }
}

void TEdit::TypeKey(int virtualKey)
{
    if (!enabled_) return;
    int vk = virtualKey;
    TForm* form = ParentForm();
    if (form && form->KeyPreview() && form->OnKeyDown) {
        form->OnKeyDown(form, vk, TShiftState());
        if (vk == 0) return;
    }
    // A key-down with no shift state; the handlers can swallow it by setting it to 0.
    if (DoKeyDown(vk, TShiftState())) return;
    // Only Return, Escape and Backspace continue with a KeyPress; other keys such as arrows stop
    // after the key-down handlers.
    char32_t ch = vk == VK_RETURN ? 13 : vk == VK_ESCAPE ? 27 : vk == VK_BACK ? 8 : 0;
    if (ch) {
        if (form && form->KeyPreview() && form->OnKeyPress) {
            form->OnKeyPress(form, ch);
            if (ch == 0) return;
        }
        if (DoKeyPress(ch)) return;
        // Of the three only Backspace edits, deleting before the caret unless read-only.
        if (ch == 8 && !ReadOnly()) static_cast<QLineEdit*>(widget_)->backspace();
        EventGuard::Rethrow();
    }
}

// --- TMemo ---------------------------------------------------------------------------------------------

struct TMemo::MemoLines : TStrings {
    QPlainTextEdit* e;
    explicit MemoLines(QPlainTextEdit* edit) : e(edit) {}
    QStringList All() const
    {
        // The lines are worked out from the text on every call. A trailing empty part after the
        // last newline is dropped, so "a\nb\n" and "a\nb" both have 2 lines, "a\n\n" has 2 and an
        // empty text has 0.
        QStringList l = e->toPlainText().split('\n');
        if (!l.isEmpty() && l.back().isEmpty()) l.pop_back();
        return l;
    }
    void Set(const QStringList& l)
    {
        // Writes every line back with a final "\n", so each Put, Insert or Delete replaces the
        // whole text and fires OnChange.
        e->setPlainText(l.isEmpty() ? QString() : l.join('\n') + '\n');
        EventGuard::Rethrow();
    }
    int Count() const override { return static_cast<int>(All().size()); }
    std::string Strings(int i) const override
    {
        const QStringList l = All();
        if (i < 0 || i >= l.size()) RaiseListIndexError(i);
        return l[i].toStdString();
    }
    void Put(int i, const std::string& s) override
    {
        QStringList l = All();
        if (i < 0 || i >= l.size()) RaiseListIndexError(i);
        l[i] = Q(s);
        Set(l);
    }
    void Insert(int i, const std::string& s) override
    {
        QStringList l = All();
        // i equal to Count appends after the last line.
        if (i < 0 || i > l.size()) RaiseListIndexError(i);
        l.insert(i, Q(s));
        Set(l);
    }
    void Delete(int i) override
    {
        QStringList l = All();
        if (i < 0 || i >= l.size()) RaiseListIndexError(i);
        l.removeAt(i);
        Set(l);
    }
    void Clear() override
    {
        e->clear();
        EventGuard::Rethrow();
    }
};

TMemo::TMemo(TWinControl* parent) : TControl(parent, new QPlainTextEdit(WidgetParent(parent)))
{
    tabStop_ = true;
    auto* e = static_cast<QPlainTextEdit*>(widget_);
    lines_ = std::make_unique<MemoLines>(e);
    widget_->resize(185, 89);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] {
        FromQt([&] {
            if (OnChange) OnChange(this);
        });
    });
}

TMemo::~TMemo() = default;
TStrings& TMemo::Lines() { return *lines_; }
// The raw text, so Text keeps a final newline that Lines does not count as a line.
std::string TMemo::Text() const { return static_cast<QPlainTextEdit*>(widget_)->toPlainText().toStdString(); }
void TMemo::SetText(const std::string& s)
{
    static_cast<QPlainTextEdit*>(widget_)->setPlainText(Q(s));
    EventGuard::Rethrow();
}
bool TMemo::ReadOnly() const { return static_cast<QPlainTextEdit*>(widget_)->isReadOnly(); }
void TMemo::SetReadOnly(bool v) { static_cast<QPlainTextEdit*>(widget_)->setReadOnly(v); }

void TMemo::SetWordWrap(bool v)
{
    static_cast<QPlainTextEdit*>(widget_)->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle s)
{
    auto* e = static_cast<QPlainTextEdit*>(widget_);
    const bool h = s == TScrollStyle::ssHorizontal || s == TScrollStyle::ssBoth;
    const bool v = s == TScrollStyle::ssVertical || s == TScrollStyle::ssBoth;
    // Bars are always on or always off; ssNone turns both off.
    e->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// --- TComboBox -----------------------------------------------------------------------------------------

struct TComboBox::ComboItems : TStrings {
    QComboBox* c;
    bool* programmatic;
    ComboItems(QComboBox* box, bool* flag) : c(box), programmatic(flag) {}
    int Count() const override { return c->count(); }
    // Raises the list index error outside 0..n-1; Insert passes count+1 so appending at the end is
    // allowed.
    void Check(int i, int n) const
    {
        if (i < 0 || i >= n) RaiseListIndexError(i);
    }
    std::string Strings(int i) const override
    {
        Check(i, c->count());
        return c->itemText(i).toStdString();
    }
    void Put(int i, const std::string& s) override
    {
        Check(i, c->count());
        c->setItemText(i, Q(s));
    }
    void Insert(int i, const std::string& s) override
    {
        Check(i, c->count() + 1);
        *programmatic = true;
        const bool none = c->currentIndex() < 0;
        c->insertItem(i, Q(s));
        // Adding items to a list with no chosen item leaves none chosen.
        if (none) c->setCurrentIndex(-1);
        *programmatic = false;
    }
    void Delete(int i) override
    {
        Check(i, c->count());
        *programmatic = true;
        c->removeItem(i);
        *programmatic = false;
    }
    void Clear() override
    {
        *programmatic = true;
        c->clear();
        *programmatic = false;
    }
};

// The box's list opens as wide as DroppedWidth and, with DropLeftwards,
// with its right edge on the box's.
struct TComboBox::QtCombo : QComboBox {
    QtCombo(TComboBox* c, QWidget* parent) : QComboBox(parent), control(c) {}
    TComboBox* control;

    // The list opens in its own top-level container; before Qt has built that, the view shares the
    // box's window and the answer is null.
    QWidget* Popup() const { return view()->window() != window() ? view()->window() : nullptr; }

    void showPopup() override
    {
        // Qt places and shows the popup first; the geometry is then replaced.
        QComboBox::showPopup();
        QWidget* popup = Popup();
        if (!popup) return;
        // Below the box (above it when the screen ends first), as wide as
        // asked, from the box's left edge or towards the left from its right.
        QRect g = popup->geometry();
        // Never narrower than the box; DroppedWidth 0 gives the box's width.
        g.setWidth(std::max(control->droppedWidth_, width()));
        const QPoint topLeft = mapToGlobal(QPoint(0, 0));
        const QPoint below = mapToGlobal(QPoint(0, height()));
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        // Opens above the box when the list would pass the screen's bottom, otherwise right below
        // it.
        g.moveTop(screen.isValid() && below.y() + g.height() > screen.bottom() + 1 ? topLeft.y() - g.height()
                                                                                   : below.y());
        // A box at x 300 and 145 wide with a 250-wide list: leftwards puts the right edge at 444
        // and the left at 195; otherwise the left edge is 300.
        if (control->dropLeftwards_)
            g.moveRight(topLeft.x() + width() - 1);
        else
            g.moveLeft(topLeft.x());
        popup->setGeometry(g);
    }
};

TComboBox::TComboBox(TWinControl* parent) : TComboBox(parent, TComboBoxStyle::csDropDown) {}

TComboBox::TComboBox(TWinControl* parent, TComboBoxStyle style) : TControl(parent, nullptr), style_(style)
{
    // A box given a parent later builds its drop-down list at once for the
    // parent's font, which a box made there does only when it first opens.
    AttachWidget(new QtCombo(this, WidgetParent(parent)));
    // Set after AttachWidget, which leaves the focus policy to the widget.
    tabStop_ = true;
    auto* c = static_cast<QComboBox*>(widget_);
    items_ = std::make_unique<ComboItems>(c, &programmatic_);
    if (style == TComboBoxStyle::csDropDown) {
        // Only the drop-down style gets an edit field, and Qt's length limit is raised at once.
        c->setEditable(true);
        c->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    }
    // NoInsert keeps Return from adding the typed text as a new item.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(8);
    widget_->resize(145, 21);
    // A new box shows no item.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [this](int) {
        // activated comes from user choices only, so setCurrentIndex from the program fires
        // nothing; choosing the item already shown fires OnChange again.
        FromQt([&] {
            if (OnChange) OnChange(this);
        });
    });
    QObject::connect(c, &QComboBox::editTextChanged, c, [this](const QString&) {
        FromQt([&] {
            // Typing fires OnChange only in drop-down style, outside program changes, and while
            // the field has the focus, so texts Qt puts in the field for other reasons do not.
            if (!programmatic_ && style_ == TComboBoxStyle::csDropDown && OnChange &&
                static_cast<QComboBox*>(widget_)->lineEdit() &&
                static_cast<QComboBox*>(widget_)->lineEdit()->hasFocus())
                OnChange(this);
        });
    });
}

TComboBox::~TComboBox() = default;
TStrings& TComboBox::Items() { return *items_; }
int TComboBox::ItemIndex() const { return static_cast<QComboBox*>(widget_)->currentIndex(); }

void TComboBox::SetItemIndex(int i)
{
    auto* c = static_cast<QComboBox*>(widget_);
    // Accepts -1..Count-1; anything else raises the list index error.
    if (i < -1 || i >= c->count()) RaiseListIndexError(i);
    programmatic_ = true;
    c->setCurrentIndex(i);
    // In drop-down style choosing none also empties the edit field.
    if (i == -1 && c->isEditable()) c->setEditText(QString());
    programmatic_ = false;
}

std::string TComboBox::Text() const { return static_cast<QComboBox*>(widget_)->currentText().toStdString(); }

void TComboBox::SetText(const std::string& s)
{
    auto* c = static_cast<QComboBox*>(widget_);
    programmatic_ = true;
    if (c->isEditable()) {
        // MatchFixedString finds the item equal to s ignoring case: with an item "Apple", "apple"
        // chooses it, but the field shows "apple" as given.
        const int i = c->findText(Q(s), Qt::MatchFixedString);
        c->setCurrentIndex(i);
        c->setEditText(Q(s));
    } else {
        // No match gives -1 and the box shows no item.
        c->setCurrentIndex(c->findText(Q(s), Qt::MatchFixedString));
    }
    programmatic_ = false;
}

void TComboBox::SetStyle(TComboBoxStyle s)
{
    style_ = s;
    auto* c = static_cast<QComboBox*>(widget_);
    programmatic_ = true;
    // The chosen index is kept across the switch and restored; the flag keeps texts set meanwhile
    // from firing OnChange.
    const int i = c->currentIndex();
    // Any style other than csDropDown turns the edit field off.
    c->setEditable(s == TComboBoxStyle::csDropDown);
    // The line edit Qt makes cuts texts at 32767 characters; ours has no limit.
    if (c->lineEdit()) c->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    c->setCurrentIndex(i);
    programmatic_ = false;
}

// At least 1 item is shown; DropDownCount reads the value back from the widget.
void TComboBox::SetDropDownCount(int n) { static_cast<QComboBox*>(widget_)->setMaxVisibleItems(std::max(n, 1)); }
int TComboBox::DropDownCount() const { return static_cast<QComboBox*>(widget_)->maxVisibleItems(); }

// Negative becomes 0, which showPopup widens to the box.
void TComboBox::SetDroppedWidth(int w) { droppedWidth_ = std::max(w, 0); }

bool TComboBox::DroppedDown() const
{
    QWidget* popup = static_cast<QtCombo*>(widget_)->Popup();
    // Open only while the popup container exists and is visible.
    return popup && popup->isVisible();
}

void TComboBox::SetDroppedDown(bool v)
{
    // No-op when already in the asked state; opening runs QtCombo::showPopup, so width and side
    // apply.
    if (v == DroppedDown()) return;
    if (v)
        static_cast<QComboBox*>(widget_)->showPopup();
    else
        static_cast<QComboBox*>(widget_)->hidePopup();
    EventGuard::Rethrow();
}

// The open list's rectangle in the box's coordinates, empty when closed; a list right below a
// 21-high box gives top 21.
TRect TComboBox::DroppedRect() const
{
    if (!DroppedDown()) return {};
    const QRect g = static_cast<QtCombo*>(widget_)->Popup()->geometry();
    const QPoint origin = widget_->mapFromGlobal(g.topLeft());
    return FromQRect(QRect(origin, g.size()));
}

void TComboBox::UserSelect(int i)
{
    // Simulates a user's choice: ignored when disabled, and -1 is refused with the list index
    // error.
    if (!enabled_) return;
    auto* c = static_cast<QComboBox*>(widget_);
    if (i < 0 || i >= c->count()) RaiseListIndexError(i);
    programmatic_ = true;
    c->setCurrentIndex(i);
    programmatic_ = false;
    // OnChange fires after the change, even when the same item was already chosen.
    if (OnChange) OnChange(this);
}

// --- TListBox -------------------------------------------------------------------------------------------

struct TListBox::ListItems : TStrings {
    QListWidget* l;
    bool* programmatic;
    ListItems(QListWidget* list, bool* flag) : l(list), programmatic(flag) {}
    void Check(int i, int n) const
    {
        if (i < 0 || i >= n) RaiseListIndexError(i);
    }
    int Count() const override { return l->count(); }
    std::string Strings(int i) const override
    {
        Check(i, l->count());
        return l->item(i)->text().toStdString();
    }
    void Put(int i, const std::string& s) override
    {
        Check(i, l->count());
        l->item(i)->setText(Q(s));
    }
    void Insert(int i, const std::string& s) override
    {
        // Insert allows i equal to Count, appending at the end.
        Check(i, l->count() + 1);
        *programmatic = true;
        l->insertItem(i, Q(s));
        *programmatic = false;
    }
    void Delete(int i) override
    {
        Check(i, l->count());
        *programmatic = true;
        // takeItem hands the item over, so it is deleted here.
        delete l->takeItem(i);
        *programmatic = false;
    }
    void Clear() override
    {
        *programmatic = true;
        l->clear();
        *programmatic = false;
    }
};

namespace {

// The list of a TListBox. The box's OnClick fires once the user's choice is
// made (so ItemIndex already tells the new item): after a mouse press on an
// item, and after a drag or a key that changed the selected item.
class ListWidget : public QListWidget {
public:
    explicit ListWidget(QWidget* parent) : QListWidget(parent) {}
    std::function<void()> userChoice;

protected:
    int Selected() const
    {
        const int r = currentRow();
        // The current row counts only while selected; a current row without selection answers -1.
        return r >= 0 && item(r)->isSelected() ? r : -1;
    }
    void After(int before, bool onItem)
    {
        const int now = Selected();
        // Fires only when an item ends up selected and either the press landed on an item (the
        // same one too) or the selection moved; pressing empty space fires nothing.
        if (userChoice && now >= 0 && (onItem || now != before)) FromQt([&] { userChoice(); });
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const int before = Selected();
        const bool onItem = e->button() == Qt::LeftButton && itemAt(e->position().toPoint()) != nullptr;
        QListWidget::mousePressEvent(e);
        After(before, onItem);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const int before = Selected();
        QListWidget::mouseMoveEvent(e);
        After(before, false);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const int before = Selected();
        QListWidget::keyPressEvent(e);
        After(before, false);
    }
};

} // namespace

TListBox::TListBox(TWinControl* parent) : TControl(parent, new ListWidget(WidgetParent(parent)))
{
    tabStop_ = true;
    auto* l = static_cast<ListWidget*>(widget_);
    items_ = std::make_unique<ListItems>(l, &programmatic_);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    widget_->resize(121, 97);
    l->userChoice = [this] {
        // Program changes and a disabled box never click.
        if (!programmatic_ && enabled_) Click();
    };
}

TListBox::~TListBox() = default;
TStrings& TListBox::Items() { return *items_; }

int TListBox::ItemIndex() const
{
    auto* l = static_cast<QListWidget*>(widget_);
    const int r = l->currentRow();
    // A current row that is not selected, after clearSelection for instance, counts as -1.
    return r >= 0 && l->item(r)->isSelected() ? r : -1;
}

void TListBox::SetItemIndex(int i)
{
    auto* l = static_cast<QListWidget*>(widget_);
    if (i < -1 || i >= l->count()) RaiseListIndexError(i);
    programmatic_ = true;
    // -1 clears the selection and the current row; another index makes i the only selected row.
    if (i < 0) {
        l->clearSelection();
        l->setCurrentRow(-1);
    } else {
        l->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
    }
    programmatic_ = false;
}

void TListBox::UserSelect(int i)
{
    if (!enabled_) return;
    // SetItemIndex checks the range, so -1 clears the choice and still clicks.
    SetItemIndex(i);
    Click();
}

// --- TCheckBox / TRadioButton --------------------------------------------------------------------------

TCheckBox::TCheckBox(TWinControl* parent) : TControl(parent, new QCheckBox(WidgetParent(parent)))
{
    tabStop_ = true;
    auto* c = static_cast<QCheckBox*>(widget_);
    widget_->resize(97, 17);
    // toggled comes from program and user changes alike, so SetChecked with a new value fires
    // OnClick; the same value fires nothing.
    QObject::connect(c, &QCheckBox::toggled, c, [this](bool) { FromQt([&] { TControl::Click(); }); });
}

std::string TCheckBox::Caption() const { return static_cast<QCheckBox*>(widget_)->text().toStdString(); }
void TCheckBox::SetCaption(const std::string& s) { static_cast<QCheckBox*>(widget_)->setText(Q(s)); }
bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(widget_)->isChecked(); }
void TCheckBox::SetChecked(bool v)
{
    static_cast<QCheckBox*>(widget_)->setChecked(v);
    EventGuard::Rethrow();
}

void TCheckBox::Click()
{
    // Clicking toggles, and the toggled signal fires OnClick once.
    if (enabled_) SetChecked(!Checked());
}

TRadioButton::TRadioButton(TWinControl* parent) : TControl(parent, new QRadioButton(WidgetParent(parent)))
{
    tabStop_ = true;
    auto* r = static_cast<QRadioButton*>(widget_);
    widget_->resize(113, 17);
    QObject::connect(r, &QRadioButton::toggled, r, [this](bool on) {
        // Only turning on fires OnClick; a button turned off by a sibling in its group fires
        // nothing.
        if (on) FromQt([&] { TControl::Click(); });
    });
}

std::string TRadioButton::Caption() const { return static_cast<QRadioButton*>(widget_)->text().toStdString(); }
void TRadioButton::SetCaption(const std::string& s) { static_cast<QRadioButton*>(widget_)->setText(Q(s)); }
bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(widget_)->isChecked(); }
void TRadioButton::SetChecked(bool v)
{
    static_cast<QRadioButton*>(widget_)->setChecked(v);
    EventGuard::Rethrow();
}

void TRadioButton::Click()
{
    // Clicking a button already checked changes nothing and fires nothing.
    if (enabled_) SetChecked(true);
}

// --- TPanel / TGroupBox ------------------------------------------------------------------------------------

namespace {
class PanelWidget : public QFrame {
public:
    explicit PanelWidget(QWidget* parent) : QFrame(parent) {}
    QString caption;
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        if (caption.isEmpty()) return;
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        // Drawn centred over the frame in the WindowText colour, which FontChanged sets from the
        // font.
        p.drawText(rect(), Qt::AlignCenter, caption);
    }
};
} // namespace

TPanel::TPanel(TWinControl* parent) : TWinControl(parent, new PanelWidget(WidgetParent(parent)))
{
    widget_->resize(185, 41);
    // A new panel has a raised bevel.
    SetBevelOuter(TBevelCut::bvRaised);
}

void TPanel::SetCaption(const std::string& s)
{
    caption_ = s;
    // The raw caption is kept; the panel draws it without & markers.
    static_cast<PanelWidget*>(widget_)->caption = Q(StripAccel(s));
    widget_->update();
}

void TPanel::SetBevelOuter(TBevelCut b)
{
    auto* f = static_cast<QFrame*>(widget_);
    switch (b) {
    case TBevelCut::bvNone: f->setFrameStyle(QFrame::NoFrame); break;
    case TBevelCut::bvLowered: f->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case TBevelCut::bvRaised: f->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
}

void TPanel::SetColor(TColor c)
{
    TControl::SetColor(c);
    widget_->setAutoFillBackground(true);
}

// On means no fill of its own, so the parent's background shows through; SetColor turns filling
// back on.
void TPanel::SetParentBackground(bool v) { widget_->setAutoFillBackground(!v); }

TGroupBox::TGroupBox(TWinControl* parent) : TWinControl(parent, new QGroupBox(WidgetParent(parent))) { widget_->resize(185, 105); }
std::string TGroupBox::Caption() const { return static_cast<QGroupBox*>(widget_)->title().toStdString(); }
void TGroupBox::SetCaption(const std::string& s) { static_cast<QGroupBox*>(widget_)->setTitle(Q(s)); }

// --- TShape ---------------------------------------------------------------------------------------------------

namespace {
class ShapeWidget : public QWidget {
public:
    // Made without a Qt parent; AttachWidget moves it under the control's parent.
    explicit ShapeWidget(TShape* s) : shape(s) {}
    TShape* shape;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A pen width of 0 or less is still drawn 1 pixel wide.
        const int pw = std::max(shape->PenWidth(), 1);
        QPen pen(ToQColor(shape->PenColor()), pw);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        if (shape->BrushClear()) p.setBrush(Qt::NoBrush);
        else p.setBrush(ToQColor(shape->BrushColor()));
        // The outline lies inside the control: a 1-pixel high shape is a line.
        const double half = pw / 2.0;
        // Inset by half the pen so the stroke stays inside: pen 3 on a 65x65 control gives a 62x62
        // rectangle from 1.5.
        QRectF r(half, half, width() - pw, height() - pw);
        if (shape->Shape() == TShapeType::stSquare || shape->Shape() == TShapeType::stCircle) {
            const double side = std::min(r.width(), r.height());
            // Squares and circles take the shorter side, centred: a 100x60 control with pen 1
            // gives side 59 starting at x 20.5.
            r = QRectF(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
        }
        switch (shape->Shape()) {
        case TShapeType::stRectangle:
        case TShapeType::stSquare: p.drawRect(r); break;
        case TShapeType::stRoundRect: p.drawRoundedRect(r, 4, 4); break;
        case TShapeType::stEllipse:
        case TShapeType::stCircle: p.drawEllipse(r); break;
        }
    }
};
} // namespace

TShape::TShape(TWinControl* parent) : TControl(parent, nullptr)
{
    // The widget needs the TShape pointer, so it is made here and attached afterwards.
    AttachWidget(new ShapeWidget(this));
    widget_->resize(65, 65);
}

void TShape::SetShape(TShapeType s)
{
    shape_ = s;
    Invalidate();
}
void TShape::SetPenColor(TColor c)
{
    penColor_ = c;
    Invalidate();
}
void TShape::SetPenWidth(int w)
{
    penWidth_ = w;
    Invalidate();
}
void TShape::SetBrushColor(TColor c)
{
    brushColor_ = c;
    Invalidate();
}
void TShape::SetBrushClear(bool clear)
{
    brushClear_ = clear;
    Invalidate();
}

// --- TImage ------------------------------------------------------------------------------------------------------

TImage::TImage(TWinControl* parent) : TControl(parent, new QLabel(WidgetParent(parent)))
{
    auto* l = static_cast<QLabel*>(widget_);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget_->resize(105, 105);
}

bool TImage::LoadFromFile(const std::string& path)
{
    QPixmap pm;
    // A file that cannot be read answers false and leaves the picture as it was.
    if (!pm.load(Q(path))) return false;
    static_cast<QLabel*>(widget_)->setPixmap(pm);
    return true;
}

void TImage::SetPicture(const TBitmap& picture)
{
    static_cast<QLabel*>(widget_)->setPixmap(QPixmap::fromImage(picture.Image()));
}

TBitmap TImage::Picture() const
{
    TBitmap bmp;
    const QPixmap pm = static_cast<QLabel*>(widget_)->pixmap();
    // No picture gives an empty bitmap.
    if (pm.isNull()) return bmp;
    bmp.SetSize(pm.width(), pm.height());
    // Converted to RGB32, so an alpha channel is not kept.
    bmp.Image() = pm.toImage().convertToFormat(QImage::Format_RGB32);
    return bmp;
}

void TImage::Clear() { static_cast<QLabel*>(widget_)->clear(); }
bool TImage::Empty() const { return static_cast<QLabel*>(widget_)->pixmap().isNull(); }
int TImage::PictureWidth() const { return static_cast<QLabel*>(widget_)->pixmap().width(); }
int TImage::PictureHeight() const { return static_cast<QLabel*>(widget_)->pixmap().height(); }
// Stretching scales the picture to the label's size without keeping its proportions.
void TImage::SetStretch(bool v) { static_cast<QLabel*>(widget_)->setScaledContents(v); }

void TImage::SetCenter(bool v)
{
    // Off puts the picture back at the top left.
    static_cast<QLabel*>(widget_)->setAlignment(v ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
}

std::string HtmlEscape(const std::string& text)
{
    std::string r;
    r.reserve(text.size());
    // Works byte by byte, so UTF-8 text passes through unchanged: "a<b & 'c'" becomes "a&lt;b
    // &amp; &#39;c&#39;".
    for (char c : text) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        case '\'': r += "&#39;"; break;
        default: r += c;
        }
    }
    return r;
}
