/*
 * Adds to TMemo's QPlainTextEdit a character limit, a frame switch, a custom pop-up menu and
 * access to the selection. The limit is kept at the keyboard. DoKeyPress refuses characters that
 * do not fit into Room, and DoKeyDown turns the paste keys into PasteLimited, which cuts the
 * clipboard text to that room. Text the program writes is not checked.
 */
#include "platform/MemoBox.h"

#include "platform/Clipbrd.h"
#include "platform/EventGuard.h"
#include "platform/Input.h"
#include "platform/services/SysUtils.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace {
QPlainTextEdit* Editor(QWidget* w) { return static_cast<QPlainTextEdit*>(w); }
} // namespace

TMemoBox::TMemoBox(TWinControl* parent) : TMemo(parent)
{
    QPlainTextEdit* e = Editor(widget_);
    // Under the custom policy the editor emits customContextMenuRequested instead of showing its
    // own menu. The position comes in viewport coordinates and is mapped from there. Nothing is
    // shown while no pop-up menu is set.
    QObject::connect(e, &QWidget::customContextMenuRequested, e, [this, e](const QPoint& pos) {
        FromQt([&] {
            if (!FPopupMenu) return;
            const QPoint g = e->viewport()->mapToGlobal(pos);
            FPopupMenu->Popup(TPoint{g.x(), g.y()}, this);
        });
    });
    e->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TMemoBox::SetBorder(bool Value) { Editor(widget_)->setFrameShape(Value ? QFrame::StyledPanel : QFrame::NoFrame); }

void TMemoBox::SelectAll() { Editor(widget_)->selectAll(); }

int TMemoBox::SelStart() const { return Editor(widget_)->textCursor().selectionStart(); }

int TMemoBox::SelLength() const
{
    const QTextCursor c = Editor(widget_)->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TMemoBox::SetSelection(int Start, int Length)
{
    QPlainTextEdit* e = Editor(widget_);
    // The document counts one character past the text, so the last caret position is
    // characterCount() - 1. Example: for "hello" (count 6), SetSelection(3, 10) selects from 3 to
    // 5, and a negative length selects nothing.
    const int end = e->document()->characterCount() - 1;
    const int from = std::clamp(Start, 0, end);
    const int to = std::clamp(from + std::max(Length, 0), from, end);
    QTextCursor c = e->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

std::string TMemoBox::SelText() const
{
    // The document writes line breaks inside a selection as U+2029.
    return Editor(widget_)->textCursor().selectedText().replace(QChar(0x2029), QChar('\n')).toStdString();
}

int TMemoBox::Room() const
{
    QPlainTextEdit* e = Editor(widget_);
    // The room is negative when the program wrote more than the limit.
    return FMaxLength - static_cast<int>(e->toPlainText().size()) + SelLength();
}

bool TMemoBox::DoKeyDown(int& key, TShiftState shift)
{
    if (TMemo::DoKeyDown(key, shift)) return true;
    const bool paste = (key == 'V' && shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) ||
                       (key == VK_INSERT && shift.Contains(ssShift) && !shift.Contains(ssCtrl));
    // Only Ctrl+V and Shift+Insert are taken, and only while a limit is set. A read-only memo
    // swallows them without pasting.
    if (!paste || FMaxLength <= 0) return false;
    if (!ReadOnly()) PasteLimited();
    return true;
}

bool TMemoBox::DoKeyPress(char32_t& key)
{
    if (TMemo::DoKeyPress(key)) return true;
    if (FMaxLength <= 0 || ReadOnly()) return false;
    const bool inserts = key >= 32 || key == '\r' || key == '\n' || key == '\t';
    // A character above U+FFFF needs two units of room. Example: with a limit of 10, 10 characters
    // and 3 of them selected, the room is 3, so the key is typed.
    return inserts && Room() < (key > 0xFFFF ? 2 : 1);
}

// The clipboard text cut to the room left (never inside a character).
void TMemoBox::PasteLimited()
{
    QString s = QString::fromStdString(ClipboardText());
    // Line breaks become single '\n' characters first, so each counts as one unit of room.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    const int room = std::max(Room(), 0);
    if (s.size() > room) {
        int n = room;
        // The cut backs off one unit rather than split a surrogate pair. Example: with a room of
        // 3, "ab" followed by a pair keeps just "ab".
        if (n > 0 && s[n - 1].isHighSurrogate()) --n;
        s.truncate(n);
    }
    QPlainTextEdit* e = Editor(widget_);
    // The cursor's insert replaces the selection, and setTextCursor puts the caret after the
    // pasted text.
    QTextCursor c = e->textCursor();
    c.insertText(s);
    e->setTextCursor(c);
    EventGuard::Rethrow();
}
