/*
 * Translates DT_ format flags into Qt alignment and text flags, then measures the text with font
 * metrics or paints it with the canvas's painter. QtFlags builds the flags for both paths.
 * DrawText measures when DT_CALCRECT is given and otherwise draws with the canvas's origin, clip
 * and mirroring.
 */
#include "platform/TextDraw.h"

#include "platform/GraphicsQt.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// Horizontal alignment is chosen in the order centre, right, left. Vertical alignment counts only
// with DT_SINGLELINE; multi-line text always starts at the top. For example, DT_CENTER |
// DT_VCENTER | DT_SINGLELINE gives AlignHCenter | AlignVCenter | TextSingleLine |
// TextShowMnemonic.
int QtFlags(unsigned f)
{
    int q = 0;
    q |= (f & DT_CENTER) ? Qt::AlignHCenter : (f & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (f & DT_SINGLELINE) {
        q |= (f & DT_VCENTER) ? Qt::AlignVCenter : (f & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
        q |= Qt::TextSingleLine;
    } else {
        q |= Qt::AlignTop;
    }
    if (f & DT_WORDBREAK) q |= Qt::TextWordWrap;
    if (!(f & DT_NOPREFIX)) q |= Qt::TextShowMnemonic;
    return q;
}
} // namespace

int DrawText(TCanvas& canvas, const std::string& text, TRect& r, unsigned format)
{
    const QString s = QString::fromStdString(text);
    const QFont qf = ToQFont(canvas.Font());
    const QFontMetrics fm(qf);
    const int flags = QtFlags(format);
    if (format & DT_CALCRECT) {
        // Without DT_WORDBREAK the measuring width is so large that nothing wraps; with it, the
        // width is r's width, at least 1.
        const int width = (format & DT_WORDBREAK) ? std::max(r.Width(), 1) : 1000000;
        // Empty text still measures as one line of the font's height. The horizontal alignment
        // bits are masked off so the measured box starts at x = 0.
        const QRect b = s.isEmpty() ? QRect(0, 0, 0, fm.height())
                                    : fm.boundingRect(QRect(0, 0, width, 1000000), flags & ~Qt::AlignHCenter & ~Qt::AlignRight, s);
        r.Right = r.Left + b.width();
        r.Bottom = r.Top + b.height();
        return b.height();
    }
    QPainter* p = canvas.Painter();
    // With no painter nothing is drawn and the result is 0.
    if (!p) return 0;
    p->save();
    const TPoint org = canvas.WindowOrg();
    p->setTransform(QTransform::fromTranslate(-org.X, -org.Y));
    // On a mirrored canvas the rectangle goes to its mirror image and the
    // lines keep to its mirrored side; the text still reads left to right.
    const QRect qr = ToQRect(canvas.Mirrored(r));
    int drawFlags = flags;
    // When mirrored, left and right alignment swap unless the text is centred, so DT_RIGHT draws
    // with AlignLeft.
    if (canvas.MirrorWidth() > 0 && !(format & DT_CENTER))
        drawFlags = (flags & ~(Qt::AlignLeft | Qt::AlignRight)) | ((format & DT_RIGHT) ? Qt::AlignLeft : Qt::AlignRight);
    if (!(format & DT_NOCLIP)) p->setClipRect(qr, Qt::IntersectClip);
    p->setFont(qf);
    p->setPen(ToQColor(canvas.Font().Color()));
    QRect used;
    p->drawText(qr, drawFlags, s, &used);
    p->restore();
    return used.height();
}
