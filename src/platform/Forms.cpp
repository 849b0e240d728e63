/*
 * Bridges Qt widgets to the TForm and TCustomControl classes. FormWidget, a QDialog, turns show,
 * resize, close-box and unhandled key events into TForm calls. TForm handles border flags, client
 * size, centring, Tab order and resize listeners. It also runs the close protocol: OnCloseQuery,
 * then OnClose, then hide. It runs modal forms either through QDialog::exec or through the test
 * handler. CustomWidget passes paint, mouse, wheel, focus and key events to TCustomControl's
 * virtual methods, whose defaults take nothing. The main form and the modal handler are kept in
 * globals shared by every form.
 */
#include "platform/Forms.h"

#include "platform/Application.h"
#include "platform/ControlsImpl.h"
#include "platform/EventGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

// Cleared by that form's destructor. Closing this form also ends the program.
TForm* g_mainForm = nullptr;
// When non-empty, ShowModal calls it instead of QDialog::exec.
TModalHandler g_modalHandler;

class FormWidget : public QDialog {
public:
    explicit FormWidget(TForm* f) : form(f) {}
    TForm* form;
    // The step the Tab key takes: the focus to the next (or previous)
    // control of the window in Tab order.
    void StepFocus(bool next) { focusNextPrevChild(next); }

protected:
    // Only non-spontaneous shows fire OnShow, so the window system re-showing the window does not.
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        if (!e->spontaneous()) FromQt([&] { form->HandleShown(); });
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QDialog::resizeEvent(e);
        FromQt([&] { form->HandleResize(); });
    }
    void closeEvent(QCloseEvent* e) override
    {
        // Ignoring the event keeps Qt from hiding the window. TForm::Close decides whether it
        // closes and hides it itself.
        e->ignore();
        FromQt([&] { form->HandleCloseBox(); });
    }
    // Escape must not close the form on its own; see keyPressEvent.
    void reject() override {}
    // QDialog::keyPressEvent is not called, so QDialog's own Enter and Escape handling never runs.
    // Keys a focused CustomWidget ignores arrive here through Qt's key propagation.
    void keyPressEvent(QKeyEvent* e) override
    {
        bool taken = false;
        FromQt([&] { taken = DialogKeys(e); });
        if (!taken) e->ignore();
    }
    // Offers keys in a fixed order: Enter or Escape first, then Ctrl+Tab, then a printable
    // character. The first control that takes one ends the search.
    bool DialogKeys(QKeyEvent* e)
    {
        const TShiftState sh = ToShift(e->modifiers());
        const int vk = ToVirtualKey(e->key());
        if ((vk == VK_RETURN || vk == VK_ESCAPE) && form->DispatchDialogKey(vk, sh)) return true;
        // Ctrl+Tab goes round the pages of a page control (Ctrl+Shift+Tab
        // may come as a back-tab key).
        if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && sh.Contains(ssCtrl)) {
            TShiftState ts = sh;
            if (e->key() == Qt::Key_Backtab) ts.Include(ssShift);
            if (form->DispatchDialogKey(VK_TAB, ts)) return true;
        }
        const QString t = e->text();
        if (!t.isEmpty() && !sh.Contains(ssCtrl)) {
            const auto ucs = t.toUcs4();
            // Only the first code point is offered, and codes below 32 are left out. Tab's text,
            // for one, is a control character.
            if (!ucs.isEmpty() && ucs[0] >= 32 && form->DispatchDialogChar(ucs[0])) return true;
        }
        return false;
    }
};

} // namespace

// --- TForm ---------------------------------------------------------------------------

TForm::TForm() : TWinControl(nullptr, nullptr)
{
    // The widget is created without a parent, so it becomes a top-level window. It starts
    // non-modal, and only the exec path of ShowModal makes it modal.
    auto* w = new FormWidget(this);
    w->setModal(false);
    AttachWidget(w);
    visible_ = false;
    color_ = clBtnFace;
    w->setAutoFillBackground(true);
    // SetBorderStyle re-applies the current size. The explicit 320x240 then sets the starting
    // client size.
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetClientSize(320, 240);
}

TForm::~TForm()
{
    // Listeners still registered (controls outliving the window) forget it.
    const auto listeners = std::move(resizeListeners_);
    resizeListeners_.clear();
    for (const auto& [key, l] : listeners)
        if (l.gone) l.gone();
    if (g_mainForm == this) g_mainForm = nullptr;
}

std::string TForm::Caption() const { return widget_->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& s) { widget_->setWindowTitle(QString::fromStdString(s)); }

void TForm::SetClientSize(int width, int height)
{
    // setFixedSize pins both the minimum and maximum size, so the sizeable case first lifts those
    // bounds before resizing.
    if (borderStyle_ == TFormBorderStyle::bsSizeable) {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(width, height);
    } else {
        widget_->setFixedSize(width, height);
    }
    Realign();
}

void TForm::SetBorderStyle(TFormBorderStyle s)
{
    borderStyle_ = s;
    // bsSingle and bsDialog get the same flags here. Minimise and maximise buttons are added only
    // for bsSizeable, and bsNone replaces everything with a frameless dialog.
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint;
    if (s == TFormBorderStyle::bsSizeable) {
        if (borderIcons_ & biMinimize) f |= Qt::WindowMinimizeButtonHint;
        if (borderIcons_ & biMaximize) f |= Qt::WindowMaximizeButtonHint;
    }
    if (s == TFormBorderStyle::bsNone) f = Qt::Dialog | Qt::FramelessWindowHint;
    const bool shown = widget_->isVisible();
    // Qt hides a window when its flags change, so a shown form is shown again.
    widget_->setWindowFlags(f);
    if (shown) widget_->show();
    // Switches between fixed and free sizing to suit the new style.
    SetClientSize(Width(), Height());
}

void TForm::SetBorderIcons(unsigned icons)
{
    borderIcons_ = icons;
    // The border style is rebuilt because the icons only take effect through its window flags.
    SetBorderStyle(borderStyle_);
}

void TForm::HandleResize()
{
    if (OnResize) OnResize(this);
    // A handler may remove others (a grid destroyed meanwhile).
    std::vector<int> keys;
    // Keys are copied first and each is looked up again. A listener removed meanwhile is skipped,
    // and one added during the loop waits for the next resize. The handler is copied, so removing
    // itself while it runs does not destroy it.
    for (const auto& [key, l] : resizeListeners_) keys.push_back(key);
    for (int key : keys) {
        auto it = resizeListeners_.find(key);
        if (it == resizeListeners_.end()) continue;
        const auto handler = it->second.resized;
        if (handler) handler(nullptr);
    }
}

int TForm::AddResizeHandler(std::function<void(TObject* Sender)> handler)
{
    // Keys start at 1, only grow and are never reused. The map is ordered by key, so handlers run
    // in the order they were added.
    resizeListeners_[++lastListenerKey_].resized = std::move(handler);
    return lastListenerKey_;
}

void TForm::RemoveResizeHandler(int key) { resizeListeners_.erase(key); }

void TForm::SetFormGoneHandler(int key, std::function<void()> gone)
{
    auto it = resizeListeners_.find(key);
    // An unknown key is ignored.
    if (it != resizeListeners_.end()) it->second.gone = std::move(gone);
}

void TForm::SetColor(TColor c)
{
    TControl::SetColor(c);
    widget_->setAutoFillBackground(true);
}

void TForm::Centre()
{
    // Only poScreenCenter moves the form, and always onto the primary screen.
    if (position_ != TPosition::poScreenCenter) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = widget_->frameGeometry().size();
    // The frame geometry includes the title bar. For example, an available area of 1920x1040 at
    // (0,0) and a 340x280 frame give (790, 380).
    widget_->move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

void TForm::HandleShown()
{
    if (OnShow) OnShow(this);
}

void TForm::ShowForm()
{
    visible_ = true;
    // Tab order is rebuilt before showing, so TabOrder changes made while the form was hidden take
    // effect.
    UpdateTabOrder();
    Centre();
    widget_->show();
    widget_->activateWindow();
}

bool TForm::CloseQuery()
{
    bool can = true;
    // Without a handler the answer is yes.
    if (OnCloseQuery) OnCloseQuery(this, can);
    return can;
}

bool TForm::RunOnClose(TCloseAction def)
{
    TCloseAction a = def;
    if (OnClose) OnClose(this, a);
    // Only caNone refuses. caHide, caFree and caMinimize all count as agreement and are not acted
    // on here.
    return a != TCloseAction::caNone;
}

// Two paths. With a test handler, the form is shown without modality and the handler runs. If no
// SetModalResult closed it, the result becomes mrCancel and OnClose runs without OnCloseQuery; a
// refusal from OnClose is not checked. Without a handler, exec shows the form and blocks in a
// nested event loop until SetModalResult calls done. Escape cannot end that loop because reject
// does nothing. Both paths then fire OnHide.
int TForm::ShowModal()
{
    modalResult_ = 0;
    modal_ = true;
    closedModal_ = false;
    visible_ = true;
    UpdateTabOrder();
    auto* dlg = static_cast<QDialog*>(widget_);
    if (g_modalHandler) {
        handlerMode_ = true;
        dlg->show();
        TModalHandler h = g_modalHandler; // the handler may replace itself
        h(*this);
        // closedModal_ is set only when SetModalResult got agreement from both OnCloseQuery and
        // OnClose.
        if (!closedModal_) {
            if (modalResult_ == 0) modalResult_ = mrCancel;
            RunOnClose(TCloseAction::caHide);
        }
        handlerMode_ = false;
        dlg->hide();
    } else {
        Centre();
        dlg->setModal(true);
        dlg->exec();
        dlg->setModal(false);
        if (modalResult_ == 0) modalResult_ = mrCancel;
    }
    modal_ = false;
    visible_ = false;
    if (OnHide) OnHide(this);
    return modalResult_;
}

void TForm::SetModalResult(int r)
{
    modalResult_ = r;
    // The value is stored every time. It only tries to close a form that is modal and not yet
    // closed, and only for a non-zero value.
    if (!modal_ || r == 0 || closedModal_) return;
    if (!CloseQuery() || !RunOnClose(TCloseAction::caHide)) {
        // A refusal resets the result to 0, so ShowModal keeps waiting.
        modalResult_ = 0;
        return;
    }
    closedModal_ = true;
    // In handler mode there is no exec loop to end; the handler just returns.
    if (!handlerMode_) static_cast<QDialog*>(widget_)->done(r);
}

void TForm::Close()
{
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    const bool isMain = g_mainForm == this;
    // The main form offers caFree as the default action and other forms caHide. OnClose returning
    // caNone stops the close before anything hides.
    if (!RunOnClose(isMain ? TCloseAction::caFree : TCloseAction::caHide)) return;
    visible_ = false;
    widget_->hide();
    if (OnHide) OnHide(this);
    // Runs after OnHide, so the main form's OnHide still runs first.
    if (isMain) Application_Terminate();
}

// The close box goes through Close, so it is subject to the same OnCloseQuery and OnClose checks.
void TForm::HandleCloseBox() { Close(); }

TControl* TForm::ActiveControl() const
{
    // focusWidget keeps the last focused child even while the window is inactive, which gives the
    // "or last had" case.
    const QWidget* fw = widget_->focusWidget();
    if (!fw) return nullptr;
    // The focused control itself, not a page control or another container
    // around it: the controls holding the focus widget form one line from
    // the window down, met outermost first, so the last one met is it.
    TControl* found = nullptr;
    ForEachControl([&](TControl* c) {
        // A TPanel or TGroupBox is never returned, even when it holds the focus widget itself.
        if ((c->Widget() == fw || c->Widget()->isAncestorOf(fw)) && !dynamic_cast<TPanel*>(c) &&
            !dynamic_cast<TGroupBox*>(c))
            found = c;
    });
    return found;
}

bool TForm::DispatchDialogKey(int key, TShiftState shift)
{
    bool handled = false;
    ForEachControl([&](TControl* c) {
        // ForEachControl cannot stop early, so the flag skips the remaining controls once one has
        // taken the key.
        if (handled) return;
        if (auto* cc = dynamic_cast<TCustomControl*>(c)) handled = cc->DialogKey(key, shift);
    });
    return handled;
}

bool TForm::DispatchDialogChar(char32_t ch)
{
    bool handled = false;
    ForEachControl([&](TControl* c) {
        if (handled) return;
        if (auto* cc = dynamic_cast<TCustomControl*>(c)) handled = cc->DialogChar(ch);
    });
    return handled;
}

// QWidget::focusNextPrevChild is protected, so FormWidget exposes it through StepFocus.
void TForm::SelectNext(bool forward) { static_cast<FormWidget*>(Widget())->StepFocus(forward); }

void TForm::UpdateTabOrder()
{
    // Each parent's children are stable-sorted by TabOrder and chained pairwise; ties keep their
    // Controls order. For example, A, B and C with TabOrders 2, 0 and 1 become B, then C, then A.
    // The same is then applied inside each child that is a TWinControl.
    std::function<void(const TWinControl*)> apply = [&](const TWinControl* parent) {
        std::vector<TControl*> list;
        for (int i = 0; i < parent->ControlCount(); ++i) list.push_back(parent->Controls(i));
        std::stable_sort(list.begin(), list.end(), [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
        for (size_t i = 1; i < list.size(); ++i) QWidget::setTabOrder(list[i - 1]->Widget(), list[i]->Widget());
        for (TControl* c : list)
            if (auto* wc = dynamic_cast<TWinControl*>(c)) apply(wc);
    };
    apply(this);
}

void Application_SetMainForm(TForm* form) { g_mainForm = form; }
TForm* Application_MainForm() { return g_mainForm; }

// The old handler is returned so a test can put it back. An empty handler brings back the exec
// path.
TModalHandler SetModalHandler(TModalHandler handler)
{
    TModalHandler old = std::move(g_modalHandler);
    g_modalHandler = std::move(handler);
    return old;
}

// --- TCustomControl -----------------------------------------------------------------

class CustomWidget : public QWidget {
public:
    CustomWidget(TCustomControl* c, QWidget* parent) : QWidget(parent), control(c) {}
    TCustomControl* control;

protected:
    // A failing Paint keeps what it drew; the painter ends normally.
    void paintEvent(QPaintEvent*) override
    {
        // canvas_ points at a stack canvas only while Paint runs, so Canvas() works only inside
        // Paint.
        QPainter p(this);
        TCanvas canvas(&p);
        control->canvas_ = &canvas;
        FromQt([&] { control->Paint(); });
        control->canvas_ = nullptr;
    }
    static TMouseButton Button(Qt::MouseButton b)
    {
        // Left and every button other than right and middle map to mbLeft.
        return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        FromQt([&] { control->MouseDown(Button(e->button()), ToShift(e->modifiers()), p.x(), p.y()); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        FromQt([&] { control->MouseUp(Button(e->button()), ToShift(e->modifiers()), p.x(), p.y()); });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        FromQt([&] { control->MouseMove(ToShift(e->modifiers()), p.x(), p.y()); });
    }
    void wheelEvent(QWheelEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        // Only the vertical wheel is passed on; a standard notch is 120 units. An event not taken
        // goes on to the parent widget.
        const int delta = e->angleDelta().y();
        bool taken = false;
        FromQt([&] { taken = control->MouseWheel(ToShift(e->modifiers()), delta, p.x(), p.y()); });
        if (!taken) e->ignore();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        FromQt([&] { control->Resized(); });
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QWidget::focusInEvent(e);
        FromQt([&] { control->FocusChanged(); });
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QWidget::focusOutEvent(e);
        FromQt([&] { control->FocusChanged(); });
    }
    void hideEvent(QHideEvent* e) override
    {
        QWidget::hideEvent(e);
        FromQt([&] { control->Hidden(); });
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // taken starts as true, so only a false answer from KeyDownMsg lets the key go on to the
        // parent, and so on to FormWidget's dialog keys.
        bool taken = true;
        FromQt([&] { taken = control->KeyDownMsg(ToVirtualKey(e->key()), ToShift(e->modifiers())); });
        if (!taken) e->ignore();
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        // A held key repeats its key-down only; the key-up comes once, at the end.
        if (e->isAutoRepeat()) return;
        bool taken = true;
        FromQt([&] { taken = control->KeyUpMsg(ToVirtualKey(e->key()), ToShift(e->modifiers())); });
        if (!taken) e->ignore();
    }
};

TCustomControl::TCustomControl(TWinControl* parent) : TWinControl(parent, nullptr)
{
    auto* w = new CustomWidget(this, WidgetParent(parent));
    // Without mouse tracking, Qt sends move events only while a button is held.
    w->setMouseTracking(false);
    AttachWidget(w);
    SetTabStop(true);
}

void TCustomControl::SetMouseTracking(bool on) { widget_->setMouseTracking(on); }

void TCustomControl::SetFocusOnClick(bool on)
{
    // The four combinations of tabStop_ and click focus map to StrongFocus, ClickFocus, TabFocus
    // and NoFocus. They use tabStop_ as it is at the time of the call.
    if (on)
        widget_->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
    else
        widget_->setFocusPolicy(tabStop_ ? Qt::TabFocus : Qt::NoFocus);
}

TCanvas& TCustomControl::Canvas()
{
    if (!canvas_) throw Exception("Canvas does not allow drawing");
    return *canvas_;
}

// The defaults take nothing, so keys and wheel steps go on to the parent, and dialog keys go on to
// the next control.
bool TCustomControl::DialogKey(int, TShiftState) { return false; }
bool TCustomControl::DialogChar(char32_t) { return false; }
void TCustomControl::MouseDown(TMouseButton, TShiftState, int, int) {}
void TCustomControl::MouseUp(TMouseButton, TShiftState, int, int) {}
void TCustomControl::MouseMove(TShiftState, int, int) {}
bool TCustomControl::MouseWheel(TShiftState, int, int, int) { return false; }
bool TCustomControl::KeyDownMsg(int, TShiftState) { return false; }
bool TCustomControl::KeyUpMsg(int, TShiftState) { return false; }
