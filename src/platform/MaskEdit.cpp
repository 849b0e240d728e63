/*
 * Backs the masked edit with a QLineEdit subclass (QtField), which passes painting, resizing,
 * focus, mouse, wheel and key events on to the control's virtual steps. An edit mask of the form
 * "mask;save literals;blank" is split by SplitMask and rewritten by MapMask into the platform's
 * input mask. Text later reads that input mask through LiteralPositions to drop literals and turn
 * blanks back into spaces. An event filter (EditWatch) records the keypad modifier and the focus
 * reason into the control's fields, where KeyFromKeypad and DoEnter read them. DoKeyDown and
 * DoKeyPress decide which keys reach the field's own handling, and route the clipboard keys to
 * WMPaste, WMCut and WMCopy.
 */
#include "platform/MaskEdit.h"

#include "platform/Clipbrd.h"
#include "platform/ControlsImpl.h"
#include "platform/EventGuard.h"
#include "platform/services/SysUtils.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Puts the caret at character p with nothing selected, exactly there: the
// field's own caret moves step over the mask's literals, so a caret before
// a separator (at the end of a field) would land one place off.
void PlaceCaret(QLineEdit* e, int p)
{
    e->setSelection(std::clamp(p, 0, static_cast<int>(e->text().size())), 0);
}

// The three fields of an edit mask; saveLiterals and blank keep these defaults when the string has
// no such field.
struct MaskParts {
    QString mask;        // the mask part, as EditMask writes it
    bool saveLiterals = true;
    QChar blank = '_';
};

// Splits at the first ';' that no backslash escapes; an escaped pair is copied whole, so an
// escaped ';' stays in the mask. Example: "000;0; " gives mask "000", saveLiterals false and a
// space as blank; "000;0;" keeps blank '_', since nothing follows the last ';'.
MaskParts SplitMask(const QString& m)
{
    MaskParts p;
    qsizetype i = 0;
    for (; i < m.size(); ++i) {
        if (m[i] == '\\' && i + 1 < m.size()) {
            p.mask += m[i];
            p.mask += m[++i];
            continue;
        }
        if (m[i] == ';') break;
        p.mask += m[i];
    }
    // Skips the separator and reads the flag only if the next character isn't another ';', then
    // scans on to the blank's separator. Example: "000;;x" keeps saveLiterals true and takes 'x'
    // as blank.
    if (i < m.size()) {
        ++i; // the save-literals field
        if (i < m.size() && m[i] != ';') p.saveLiterals = m[i] != '0';
        while (i < m.size() && m[i] != ';') ++i;
        if (i + 1 < m.size()) p.blank = m[i + 1];
    }
    return p;
}

// Escapes c so the platform's input mask shows it as a fixed character.
QString Literal(QChar c) { return QString('\\') + c; }

// Rewrites the mask part one character at a time into the platform's syntax, then appends ';' and
// the blank. Example, with '.' as date separator: "!99/99/00" becomes "00\.00\.99;_". The '!' is
// dropped, each optional digit '9' becomes '0', each required digit '0' becomes '9', and '/'
// becomes the escaped separator.
QString MapMask(const MaskParts& p)
{
    const TFormatSettings& fs = FormatSettings();
    QString out;
    const QString& m = p.mask;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        switch (c.unicode()) {
        case '\\':
            // A lone backslash at the very end adds nothing.
            if (i + 1 < m.size()) out += Literal(m[++i]);
            break;
        case '!': break; // keep leading blanks: no counterpart
        case '>':
            // A '>' directly followed by '<' becomes '!', which ends case conversion; a lone '>'
            // stays the upper-case directive.
            if (i + 1 < m.size() && m[i + 1] == '<') {
                out += '!';
                ++i;
            } else {
                out += '>';
            }
            break;
        case '<': out += '<'; break;
        case 'L': out += 'A'; break;
        case 'l': out += 'a'; break;
        case 'A': out += 'N'; break;
        case 'a': out += 'n'; break;
        case 'C': out += 'X'; break;
        case 'c': out += 'x'; break;
        case '0': out += '9'; break;
        case '9': out += '0'; break;
        case '#': out += '#'; break;
        case ':': out += Literal(QChar(fs.TimeSeparator)); break;
        case '/': out += Literal(QChar(fs.DateSeparator)); break;
        case '_': out += Literal(' '); break;
        default: out += Literal(c); break;
        }
    }
    // A mask made only of '!' maps to an empty string, which clears the input mask instead of
    // leaving just ";_".
    if (out.isEmpty()) return {};
    return out + ';' + p.blank;
}

// For each shown position of a platform mask: whether it is a literal.
std::vector<bool> LiteralPositions(const QString& qtMask)
{
    std::vector<bool> lit;
    // Only the part before the last ';' describes shown positions; the blank after it is no
    // position.
    const qsizetype end = qtMask.lastIndexOf(';');
    const qsizetype n = end < 0 ? qtMask.size() : end;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = qtMask[i];
        // An escaped character is one literal position, while the case directives occupy none.
        if (c == '\\') {
            ++i;
            lit.push_back(true);
        } else if (c == '>' || c == '<' || c == '!') {
            continue;
        } else {
            // Any other character is a literal unless it is one of the platform's placeholder
            // characters.
            lit.push_back(!QString("AaNnXx90Dd#HhBb").contains(c));
        }
    }
    return lit;
}

// Watches the field before the control's own key handling: which key came
// from the numeric keypad, why the focus arrived.
class EditWatch : public QObject {
public:
    EditWatch(bool* keypad, int* reason) : keypad_(keypad), reason_(reason) {}
    // Returning false lets every event go on. The filter only records the keypad modifier of each
    // key event and the reason of each focus arrival through the two pointers.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            *keypad_ = (static_cast<QKeyEvent*>(e)->modifiers() & Qt::KeypadModifier) != 0;
        else if (e->type() == QEvent::FocusIn)
            *reason_ = static_cast<QFocusEvent*>(e)->reason();
        return false;
    }

private:
    bool* keypad_;
    int* reason_;
};

// Any button other than right or middle is reported as the left one.
TMouseButton ButtonOf(Qt::MouseButton b) { return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft; }

} // namespace

struct TCustomMaskEdit::QtField : QLineEdit {
    explicit QtField(TCustomMaskEdit* c) : control(c) {}
    TCustomMaskEdit* control;

    // Turns the edit rectangle into text margins measured from each edge, none negative. Example:
    // a 121 x 21 field with rectangle (2, 1, 100, 20) gets margins 2 left, 1 top, 21 right and 1
    // bottom. The right and bottom margins depend on the size, so resizeEvent applies them again.
    void ApplyRect()
    {
        if (!control->editRectSet_) {
            setTextMargins(0, 0, 0, 0);
            return;
        }
        const TRect& r = control->editRect_;
        setTextMargins(std::max(r.Left, 0), std::max(r.Top, 0), std::max(width() - r.Right, 0),
                       std::max(height() - r.Bottom, 0));
    }

protected:
    // Paints the field first, then gives PaintAfter a canvas on the same widget with the control's
    // font, so a descendant draws on top of the text.
    void paintEvent(QPaintEvent* e) override
    {
        QLineEdit::paintEvent(e);
        QPainter p(this);
        TCanvas canvas(&p);
        canvas.Font().Assign(static_cast<const TControl*>(control)->Font());
        control->PaintAfter(canvas);
    }
    // Saves the selection and caret before the base handler, which may change them, and restores
    // them afterwards. When the focus only returns with the window or from a popup, the base
    // handler's result stands.
    void focusInEvent(QFocusEvent* e) override
    {
        // The selection is the control's (its entering step made it).
        const int start = selectionStart(), len = static_cast<int>(selectedText().size()), pos = cursorPosition();
        QLineEdit::focusInEvent(e);
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
        if (start >= 0 && len > 0) setSelection(start, len);
        else {
            // Without a selection the caret goes back through PlaceCaret, so it lands exactly on
            // pos.
            deselect();
            PlaceCaret(this, pos);
        }
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QLineEdit::resizeEvent(e);
        ApplyRect();
        control->Resized();
    }
    // The flag is cleared before MouseDown, so only a HoldBackPress made during this press keeps
    // the press from the field; caret and selection then stay untouched.
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        control->pressHeld_ = false;
        control->MouseDown(ButtonOf(e->button()), ToShift(e->modifiers()), p.x(), p.y());
        if (control->pressHeld_) {
            e->accept();
            return;
        }
        QLineEdit::mousePressEvent(e);
    }
    // MouseMove runs on every move; the field sees moves only while no press is held back.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        control->MouseMove(ToShift(e->modifiers()), p.x(), p.y());
        if (control->pressHeld_) {
            e->accept();
            return;
        }
        QLineEdit::mouseMoveEvent(e);
    }
    // The field gets the release only if it got the press. The flag is cleared before MouseUp so
    // the next press starts afresh.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!control->pressHeld_) QLineEdit::mouseReleaseEvent(e);
        control->pressHeld_ = false;
        const QPoint p = e->position().toPoint();
        control->MouseUp(ButtonOf(e->button()), ToShift(e->modifiers()), p.x(), p.y());
    }
    // Passes angleDelta().y() as the delta; when MouseWheel returns false the field scrolls by
    // itself.
    void wheelEvent(QWheelEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        bool taken = false;
        FromQt([&] { taken = control->MouseWheel(ToShift(e->modifiers()), e->angleDelta().y(), p.x(), p.y()); });
        if (!taken) QLineEdit::wheelEvent(e);
    }
    // The field's own double-click handling runs before DblClick, so DblClick sees its selection.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QLineEdit::mouseDoubleClickEvent(e);
        control->DblClick();
    }
    // AfterKey runs once the field has applied the key, so it sees the caret and text the key left
    // behind.
    void keyPressEvent(QKeyEvent* e) override
    {
        QLineEdit::keyPressEvent(e);
        FromQt([&] { control->AfterKey(); });
    }
};

// Example: "99:99;0;*" sets saveLiterals to false and, with ':' as time separator, returns
// "00\:00;*".
std::string PlatformInputMask(const std::string& editMask, bool& saveLiterals)
{
    const MaskParts p = SplitMask(Q(editMask));
    saveLiterals = p.saveLiterals;
    return MapMask(p).toStdString();
}

TCustomMaskEdit::TCustomMaskEdit(TWinControl* parent) : TWinControl(parent, nullptr)
{
    auto* w = new QtField(this);
    AttachWidget(w);
    tabStop_ = true;
    w->setFocusPolicy(Qt::StrongFocus);
    w->setContextMenuPolicy(Qt::NoContextMenu);
    // Installed after the control's own hook, so it sees events first.
    auto* watch = new EditWatch(&keypad_, &focusReason_);
    // Parented to the widget, the filter is deleted with it.
    watch->setParent(w);
    w->installEventFilter(watch);
    w->resize(121, 21);
    // textChanged fires for text set by the program as well as typed text, so Change and OnChange
    // follow both.
    QObject::connect(w, &QLineEdit::textChanged, w, [this](const QString&) { Change(); });
}

TCustomMaskEdit::~TCustomMaskEdit() = default;

namespace {
QLineEdit* LE(QWidget* w) { return static_cast<QLineEdit*>(w); }
} // namespace

std::string TCustomMaskEdit::Text() const
{
    QLineEdit* e = LE(widget_);
    // Without a mask, or when the mask mapped to nothing, the raw text is returned.
    if (editMask_.empty() || e->inputMask().isEmpty()) return e->text().toStdString();
    const QString mask = e->inputMask();
    // The blank is the last character when the mask ends in ";c", and MapMask always writes it
    // that way.
    const QChar blank = mask.size() >= 2 && mask[mask.size() - 2] == ';' ? mask.back() : QChar(' ');
    const std::vector<bool> lit = LiteralPositions(mask);
    const QString shown = e->displayText();
    QString r;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Positions past the end of the map count as typed characters.
        const bool isLit = static_cast<size_t>(i) < lit.size() && lit[static_cast<size_t>(i)];
        if (isLit) {
            if (saveLiterals_) r += shown[i];
        } else {
            r += shown[i] == blank ? QChar(' ') : shown[i];
        }
    }
    return r.toStdString();
}

void TCustomMaskEdit::SetText(const std::string& s) { LE(widget_)->setText(Q(s)); }
std::string TCustomMaskEdit::EditText() const { return LE(widget_)->displayText().toStdString(); }

void TCustomMaskEdit::SetEditMask(const std::string& mask)
{
    editMask_ = mask;
    // saveLiterals_ is updated through the out parameter, and an empty mapped mask removes the
    // platform mask.
    LE(widget_)->setInputMask(Q(PlatformInputMask(mask, saveLiterals_)));
}

// Negative values become 0 (no limit). The limit is not handed to the field: InsertChar, WMPaste
// and DoKeyPress keep it.
void TCustomMaskEdit::SetMaxLength(int n) { maxLength_ = std::max(n, 0); }
bool TCustomMaskEdit::ReadOnly() const { return LE(widget_)->isReadOnly(); }
void TCustomMaskEdit::SetReadOnly(bool v) { LE(widget_)->setReadOnly(v); }
bool TCustomMaskEdit::Modified() const { return LE(widget_)->isModified(); }
void TCustomMaskEdit::SetModified(bool v) { LE(widget_)->setModified(v); }

void TCustomMaskEdit::SetPasswordChar(char c)
{
    // Only whether c is zero matters: any non-zero character switches the field to the platform's
    // password echo.
    LE(widget_)->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

int TCustomMaskEdit::SelStart() const
{
    QLineEdit* e = LE(widget_);
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TCustomMaskEdit::SetSelStart(int p)
{
    QLineEdit* e = LE(widget_);
    e->deselect();
    PlaceCaret(e, p);
}

int TCustomMaskEdit::SelLength() const { return static_cast<int>(LE(widget_)->selectedText().size()); }

// The length is clamped to the characters after SelStart. Example: in "abcdef" with SelStart 4, n
// = 10 selects 2. A length of 0 or less drops the selection and leaves the caret at the start.
void TCustomMaskEdit::SetSelLength(int n)
{
    QLineEdit* e = LE(widget_);
    const int start = SelStart();
    const int len = std::clamp(n, 0, static_cast<int>(e->text().size()) - start);
    if (len > 0) e->setSelection(start, len);
    else {
        e->deselect();
        PlaceCaret(e, start);
    }
}

std::string TCustomMaskEdit::SelText() const { return LE(widget_)->selectedText().toStdString(); }

// Read-only is lifted for the insert and then put back, so the program can replace the selection
// even in a read-only field.
void TCustomMaskEdit::SetSelText(const std::string& s)
{
    QLineEdit* e = LE(widget_);
    const bool ro = e->isReadOnly();
    e->setReadOnly(false);
    e->insert(Q(s));
    e->setReadOnly(ro);
}

void TCustomMaskEdit::SelectAll() { LE(widget_)->selectAll(); }

void TCustomMaskEdit::SetAlignment(TAlignment a)
{
    alignment_ = a;
    const Qt::Alignment h =
        a == TAlignment::taCenter ? Qt::AlignHCenter : a == TAlignment::taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical centring is always added to the chosen horizontal alignment.
    LE(widget_)->setAlignment(h | Qt::AlignVCenter);
}

void TCustomMaskEdit::SetBorderStyle(TBorderStyle b)
{
    borderStyle_ = b;
    LE(widget_)->setFrame(b == TBorderStyle::bsSingle);
}

void TCustomMaskEdit::SetEditRect(const TRect& r)
{
    editRect_ = r;
    // Once set, the rectangle stays in force, and later resizes recompute the margins from it.
    editRectSet_ = true;
    static_cast<QtField*>(widget_)->ApplyRect();
}

int TCustomMaskEdit::CharFromPos(int x, int y) const
{
    // Points on the right or bottom edge still count as inside.
    if (x < 0 || y < 0 || x > Width() || y > Height()) return -1;
    return LE(widget_)->cursorPositionAt(QPoint(x, y));
}

TPoint TCustomMaskEdit::ClientToScreen(const TPoint& p) const
{
    const QPoint g = widget_->mapToGlobal(QPoint(p.X, p.Y));
    return {g.x(), g.y()};
}

void TCustomMaskEdit::WMCopy()
{
    QLineEdit* e = LE(widget_);
    // Copies only from a field that shows its text, so a password's characters never reach the
    // clipboard.
    if (e->hasSelectedText() && e->echoMode() == QLineEdit::Normal) SetClipboardText(e->selectedText().toStdString());
}

void TCustomMaskEdit::KeyDown(int& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TCustomMaskEdit::KeyPress(char32_t& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TCustomMaskEdit::KeyUp(int& Key, TShiftState Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TCustomMaskEdit::Change()
{
    if (OnChange) OnChange(this);
}

// Without a mask, the pasted text is cut to the room the limit leaves once the selection is
// replaced. Example: with a limit of 10 and 8 characters of which 3 are selected, the room is 5,
// so "abcdefg" pastes "abcde". No cut is made while a mask is set.
void TCustomMaskEdit::WMPaste()
{
    QLineEdit* e = LE(widget_);
    if (e->isReadOnly() || !ClipboardHasText()) return;
    QString t = Q(ClipboardText());
    if (maxLength_ > 0 && editMask_.empty()) {
        const qsizetype room = maxLength_ - (e->text().size() - e->selectedText().size());
        // A text already over the limit gives negative room, which is clamped to nothing.
        t = t.left(std::max<qsizetype>(room, 0));
    }
    e->insert(t);
}

// Copies through CopyToClipboard, and so through WMCopy, which means an override of WMCopy also
// sees cuts. In a password field the selection is deleted without being copied.
void TCustomMaskEdit::WMCut()
{
    QLineEdit* e = LE(widget_);
    if (e->isReadOnly() || !e->hasSelectedText()) return;
    CopyToClipboard();
    e->del();
}

void TCustomMaskEdit::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

void TCustomMaskEdit::SetCaretVisible(bool v)
{
    // A proxy style that reports a zero text-cursor width hides the caret. One static instance
    // serves every field, and setStyle(nullptr) returns a field to the application's style.
    if (v == caretVisible_) return;
    caretVisible_ = v;
    // The field draws its caret as wide as its style says.
    struct NoCaretStyle : QProxyStyle {
        int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override
        {
            return m == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(m, o, w);
        }
    };
    static NoCaretStyle* const noCaret = new NoCaretStyle;  // kept to the end
    widget_->setStyle(v ? nullptr : noCaret);
    widget_->update();
}

void TCustomMaskEdit::MouseDown(TMouseButton, TShiftState, int, int) {}
void TCustomMaskEdit::MouseUp(TMouseButton, TShiftState, int, int) {}
void TCustomMaskEdit::MouseMove(TShiftState, int, int) {}
void TCustomMaskEdit::PaintAfter(TCanvas&) {}
bool TCustomMaskEdit::MouseWheel(TShiftState, int, int, int) { return false; }

// A click into the field keeps the caret where the click put it; focus by keyboard or program
// selects all when AutoSelect is on.
bool TCustomMaskEdit::SelectAllOnEnter(bool byMouse) const { return autoSelect_ && !byMouse; }

void TCustomMaskEdit::DoEnter()
{
    // focusReason_ was stored by EditWatch when the focus arrived. Window reactivation and popup
    // closing are returns, not entries, and never select all.
    const bool returning = focusReason_ == Qt::ActiveWindowFocusReason || focusReason_ == Qt::PopupFocusReason;
    if (!returning && SelectAllOnEnter(focusReason_ == Qt::MouseFocusReason)) SelectAll();
    TWinControl::DoEnter();
}

void TCustomMaskEdit::InsertChar(char32_t ch)
{
    QLineEdit* e = LE(widget_);
    // Control characters below 32 insert nothing, and nor does a read-only field.
    if (e->isReadOnly() || ch < 32) return;
    // Without a mask, the character is dropped once the text, minus the selection it would
    // replace, already has maxLength_ characters.
    if (maxLength_ > 0 && editMask_.empty() && e->text().size() - e->selectedText().size() >= maxLength_) return;
    // fromUcs4 turns a character above U+FFFF into a surrogate pair.
    e->insert(QString::fromUcs4(&ch, 1));
}

// Returns true when the key was swallowed or acted on here, and false to leave it to the field.
bool TCustomMaskEdit::DoKeyDown(int& key, TShiftState shift)
{
    KeyDown(key, shift);
    if (key == 0) return true;
    const bool ctrl = shift.Contains(ssCtrl), alt = shift.Contains(ssAlt), sh = shift.Contains(ssShift);
    if (ctrl && !alt && key >= 'A' && key <= 'Z') {
        // Ctrl+letter types its control character; the clipboard keys act
        // only when the character passes.
        char32_t ch = static_cast<char32_t>(key - 'A' + 1);
        // Letter key codes are their capitals, so Ctrl+V gives 'V' - 'A' + 1 = 22. KeyPress may
        // replace the character, and the switch acts on the replacement.
        KeyPress(ch);
        if (ch == 0) return true;
        switch (ch) {
        case 22: WMPaste(); return true;
        case 24: WMCut(); return true;
        case 3: CopyToClipboard(); return true;
        case 1: SelectAll(); return true;
        // Other control characters go on to the field.
        default: return false;
        }
    }
    // Shift+Insert, Shift+Delete and Ctrl+Insert act without asking KeyPress.
    if (sh && !ctrl && !alt && key == VK_INSERT) {
        WMPaste();
        return true;
    }
    if (sh && !ctrl && !alt && key == VK_DELETE) {
        WMCut();
        return true;
    }
    if (ctrl && !alt && key == VK_INSERT) {
        CopyToClipboard();
        return true;
    }
    return false;
}

// Returns true when the character was dropped or inserted here. Example: an OnKeyPress that turns
// 'a' into 'A' makes InsertChar('A') run, and the typed 'a' never reaches the field. While a limit
// is set, unchanged printable characters also take this route.
bool TCustomMaskEdit::DoKeyPress(char32_t& key)
{
    const char32_t typed = key;
    KeyPress(key);
    if (key == 0) return true;
    if (key != typed || (key >= 32 && maxLength_ > 0)) {
        // Our own insertion: a replaced character, or one that must respect the limit.
        InsertChar(key);
        return true;
    }
    return false;
}

bool TCustomMaskEdit::DoKeyUp(int& key, TShiftState shift)
{
    KeyUp(key, shift);
    // The key is taken here only when KeyUp zeroed it.
    return key == 0;
}
