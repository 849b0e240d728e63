/*
 * TRichEdit wraps a QTextEdit and converts between TRichRun lists (text with a TRichFormat) and
 * the QTextDocument's blocks and fragments. Formats map to Qt character formats, with the vertical
 * offset stored in a user property beside Qt's super- and subscript alignment. SetRuns rebuilds
 * the document in one edit block and clears its modified flag. Runs reads it back, merging
 * neighbours of equal format and putting "\n" between blocks. Qt signals reach OnChange,
 * OnSelectionChange and OnRequestResize inside FromQt, and the changing calls end with
 * EventGuard::Rethrow. TextExtent and DrawTo lay out a clone of the document.
 */
#include "platform/RichEdit.h"

#include "platform/ControlsImpl.h"
#include "platform/EventGuard.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The vertical offset in twips, kept with the characters beside the
// platform's sub- and superscript alignment (which has no size of its own).
constexpr int kOffsetProperty = QTextFormat::UserProperty + 1;

// A size of 0 or less leaves the font size unset, and clNone leaves the colour unset; 21
// half-points become 10.5 pt.
QTextCharFormat ToCharFormat(const TRichFormat& f)
{
    QTextCharFormat q;
    q.setFontWeight(f.Bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.Italic);
    q.setFontUnderline(f.Underline);
    if (f.SizeHalfPoints > 0) q.setFontPointSize(f.SizeHalfPoints / 2.0);
    if (f.Color != clNone) q.setForeground(ToQColor(f.Color));
    q.setProperty(kOffsetProperty, f.OffsetTwips);
    // Only the sign chooses the alignment; the amount itself lives in the property.
    q.setVerticalAlignment(f.OffsetTwips > 0   ? QTextCharFormat::AlignSuperScript
                           : f.OffsetTwips < 0 ? QTextCharFormat::AlignSubScript
                                               : QTextCharFormat::AlignNormal);
    return q;
}

int OffsetOf(const QTextCharFormat& q)
{
    // The stored property wins; a format carrying only Qt's alignment answers 40 or -40.
    if (q.hasProperty(kOffsetProperty)) return q.intProperty(kOffsetProperty);
    switch (q.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: return 40;
    case QTextCharFormat::AlignSubScript: return -40;
    default: return 0;
    }
}

TRichFormat FromCharFormat(const QTextCharFormat& q)
{
    TRichFormat f;
    // Any weight above Normal counts as bold.
    f.Bold = q.fontWeight() > QFont::Normal;
    f.Italic = q.fontItalic();
    f.Underline = q.fontUnderline();
    // Rounded back to half-points: 10.5 pt gives 21; an unset size stays at the default.
    if (q.hasProperty(QTextFormat::FontPointSize) && q.fontPointSize() > 0)
        f.SizeHalfPoints = static_cast<int>(std::lround(q.fontPointSize() * 2));
    if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush)
        f.Color = FromQColor(q.foreground().color());
    f.OffsetTwips = OffsetOf(q);
    return f;
}

// Empty text is skipped; text with the same format as the last run extends it, so "ab" and then
// "cd" in bold give one run "abcd".
void Append(std::vector<TRichRun>& runs, const std::string& text, const TRichFormat& f)
{
    if (text.empty()) return;
    if (!runs.empty() && runs.back().Format == f)
        runs.back().Text += text;
    else
        runs.push_back({text, f});
}

// Makes the protected setViewportMargins callable for SetMargins.
class RichTextWidget : public QTextEdit {
public:
    using QAbstractScrollArea::setViewportMargins;
};

// Valid only on the widget this class creates in its constructor.
RichTextWidget* EditOf(QWidget* w) { return static_cast<RichTextWidget*>(w); }

} // namespace

// Pasted text comes in as plain text, and Tab is typed into the text rather than moving the focus.
TRichEdit::TRichEdit(TWinControl* parent) : TControl(parent, new RichTextWidget)
{
    tabStop_ = true;
    RichTextWidget* e = EditOf(widget_);
    e->setAcceptRichText(false);
    e->setTabChangesFocus(false);
    widget_->resize(185, 89);
    QObject::connect(e, &QTextEdit::textChanged, e, [this] {
        FromQt([&] {
            if (OnChange) OnChange(this);
        });
    });
    QObject::connect(e, &QTextEdit::selectionChanged, e, [this] {
        FromQt([&] {
            if (OnSelectionChange) OnSelectionChange(this);
        });
    });
    // Sizes are rounded up: 120.3 by 40.0 requests 121 by 40.
    QObject::connect(e->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, e,
                     [this](const QSizeF& s) {
                         FromQt([&] {
                             if (OnRequestResize)
                                 OnRequestResize(this, {static_cast<int>(std::ceil(s.width())),
                                                        static_cast<int>(std::ceil(s.height()))});
                         });
                     });
}

TRichEdit::~TRichEdit() = default;

void TRichEdit::SetRuns(const std::vector<TRichRun>& runs)
{
    RichTextWidget* e = EditOf(widget_);
    QTextDocument* d = e->document();
    // The first run's format also becomes the block's character format, so an empty first
    // paragraph keeps it.
    d->clear();
    QTextCursor c(d);
    c.beginEditBlock();
    bool first = true;
    for (const TRichRun& r : runs) {
        const QTextCharFormat f = ToCharFormat(r.Format);
        if (first) {
            c.setBlockCharFormat(f);
            c.setCharFormat(f);
            first = false;
        }
        // Text is split at '\n' into paragraphs: "a\nb" gives "a", a new block, then "b"; "\n"
        // alone only adds a block.
        const QStringList paragraphs = QString::fromStdString(r.Text).split(u'\n');
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0) c.insertBlock(QTextBlockFormat(), f);
            if (!paragraphs[i].isEmpty()) c.insertText(paragraphs[i], f);
        }
    }
    c.endEditBlock();
    // The caret starts at the top, and the loaded text does not count as edited.
    e->moveCursor(QTextCursor::Start);
    d->setModified(false);
    EventGuard::Rethrow();
}

std::vector<TRichRun> TRichEdit::Runs() const
{
    std::vector<TRichRun> out;
    const QTextDocument* d = EditOf(widget_)->document();
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        // Each block after the first starts with "\n" in the previous run's format, or the default
        // format when nothing came before, matching the split in SetRuns.
        if (b != d->begin()) {
            // The paragraph break takes the format of what ends the paragraph before.
            const TRichFormat f = out.empty() ? TRichFormat{} : out.back().Format;
            Append(out, "\n", f);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.isValid()) Append(out, frag.text().toStdString(), FromCharFormat(frag.charFormat()));
        }
    }
    return out;
}

void TRichEdit::Clear()
{
    EditOf(widget_)->clear();
    EditOf(widget_)->document()->setModified(false);
    EventGuard::Rethrow();
}

std::string TRichEdit::Text() const { return EditOf(widget_)->toPlainText().toStdString(); }

int TRichEdit::SelStart() const { return EditOf(widget_)->textCursor().selectionStart(); }

int TRichEdit::SelLength() const
{
    const QTextCursor c = EditOf(widget_)->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// characterCount counts a final paragraph separator, hence the -1. With "abc", end is 3;
// SetSelection(2, 10) selects 2 to 3, and a negative length selects nothing.
void TRichEdit::SetSelection(int start, int length)
{
    RichTextWidget* e = EditOf(widget_);
    QTextCursor c = e->textCursor();
    const int end = e->document()->characterCount() - 1;
    start = std::clamp(start, 0, std::max(end, 0));
    c.setPosition(start);
    c.setPosition(std::clamp(start + std::max(length, 0), 0, std::max(end, 0)), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    EventGuard::Rethrow();
}

void TRichEdit::SelectAll()
{
    EditOf(widget_)->selectAll();
    EventGuard::Rethrow();
}

// Applies to the selection, or with none to the format used for the next typed text.
void TRichEdit::SetSelOffset(int twips)
{
    QTextCharFormat f;
    f.setProperty(kOffsetProperty, twips);
    f.setVerticalAlignment(twips > 0   ? QTextCharFormat::AlignSuperScript
                           : twips < 0 ? QTextCharFormat::AlignSubScript
                                       : QTextCharFormat::AlignNormal);
    RichTextWidget* e = EditOf(widget_);
    e->mergeCurrentCharFormat(f);
    // A change of format is a change of the text.
    if (e->textCursor().hasSelection()) e->document()->setModified(true);
    EventGuard::Rethrow();
}

// Without a selection the caret's format is compared; with one, every selected character must
// carry exactly this offset.
bool TRichEdit::SelOffsetIs(int twips) const
{
    const RichTextWidget* e = EditOf(widget_);
    const QTextCursor sel = e->textCursor();
    if (!sel.hasSelection()) return OffsetOf(e->currentCharFormat()) == twips;
    // Every character of the selection.
    QTextCursor c(e->document());
    for (int p = sel.selectionStart(); p < sel.selectionEnd(); ++p) {
        // A cursor's charFormat is that of the character before it, so position p + 1 reads
        // character p; a selection from 2 to 4 checks characters 2 and 3.
        c.setPosition(p + 1);
        if (OffsetOf(c.charFormat()) != twips) return false;
    }
    return true;
}

bool TRichEdit::Modified() const { return EditOf(widget_)->document()->isModified(); }
void TRichEdit::SetModified(bool v) { EditOf(widget_)->document()->setModified(v); }

void TRichEdit::SetWordWrap(bool v)
{
    EditOf(widget_)->setLineWrapMode(v ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

// Any wrap mode other than NoWrap counts as wrapping.
bool TRichEdit::WordWrap() const { return EditOf(widget_)->lineWrapMode() != QTextEdit::NoWrap; }

void TRichEdit::SetBorder(bool v) { EditOf(widget_)->setFrameShape(v ? QFrame::StyledPanel : QFrame::NoFrame); }

void TRichEdit::SetMargins(int left, int top, int right, int bottom)
{
    EditOf(widget_)->setViewportMargins(left, top, right, bottom);
}

// The shown document's size including its margin, rounded up to whole pixels.
TSize TRichEdit::RequestedSize() const
{
    const QSizeF s = EditOf(widget_)->document()->size();
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

namespace {

// The control's text laid out on its own Width pixels wide (0 or less:
// unbroken).
std::unique_ptr<QTextDocument> LaidOut(const QTextEdit* e, int width)
{
    // A clone, so laying out at another width leaves the shown document untouched; it uses the
    // control's font and no margin.
    std::unique_ptr<QTextDocument> d(e->document()->clone());
    d->setDefaultFont(e->font());
    d->setDocumentMargin(0);
    // -1 leaves the lines unbroken.
    d->setTextWidth(width > 0 ? width : -1);
    return d;
}

} // namespace

TSize TRichEdit::TextExtent(int Width) const
{
    const auto d = LaidOut(EditOf(widget_), Width);
    const QSizeF s = d->size();
    // When wrapping, the width is the widest laid-out line, which may be narrower than Width.
    return {static_cast<int>(std::ceil(Width > 0 ? d->idealWidth() : s.width())),
            static_cast<int>(std::ceil(s.height()))};
}

void TRichEdit::DrawTo(TCanvas& Canvas, const TRect& R, bool Wrap, TColor TextColor) const
{
    QPainter* p = Canvas.BeginPaint();
    // Nothing is drawn without a painter or into an empty or inverted rectangle.
    if (!p || R.Right <= R.Left || R.Bottom <= R.Top) return;
    const auto d = LaidOut(EditOf(widget_), Wrap ? R.Right - R.Left : 0);
    p->save();
    p->translate(R.Left, R.Top);
    const QRectF clip(0, 0, R.Right - R.Left, R.Bottom - R.Top);
    // Intersects with any clip the canvas already has.
    p->setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    // The colour comes through the palette, so characters with their own colour keep it.
    ctx.palette.setColor(QPalette::Text, ToQColor(TextColor));
    d->documentLayout()->draw(p, ctx);
    p->restore();
}
