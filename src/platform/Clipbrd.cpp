/*
 * Moves text and blocks of bytes under named formats between the program and the Qt clipboard,
 * turning each format name into a MIME type through MimeOfName.
 */
#include "platform/Clipbrd.h"

#include "platform/DragDrop.h"
#include "platform/services/SysUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

QString MimeOfName(const std::string& format)
{
    // HTML Format, compared by SameText, maps to text/html; any other name takes the MIME type of
    // its registered format, and an empty result means the format cannot be carried.
    if (SameText(format, "HTML Format")) return QStringLiteral("text/html");
    return QString::fromStdString(FormatMimeType(RegisterClipboardFormat(format)));
}

} // namespace

bool ClipboardHasText()
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasText();
}

std::string ClipboardText()
{
    return ClipboardHasText() ? QGuiApplication::clipboard()->text().toStdString() : std::string();
}

void SetClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void SetClipboardContent(const std::string& text, const std::vector<TClipboardBlock>& blocks)
{
    auto* m = new QMimeData;
    // Text is set when given or when there are no blocks, so empty text with no blocks still
    // clears the clipboard to empty text.
    if (!text.empty() || blocks.empty()) m->setText(QString::fromStdString(text));
    for (const TClipboardBlock& b : blocks) {
        const QString type = MimeOfName(b.Format);
        // A block whose format has no MIME type is dropped.
        if (type.isEmpty()) continue;
        m->setData(type, QByteArray(b.Bytes.data(), qsizetype(b.Bytes.size())));
    }
    QGuiApplication::clipboard()->setMimeData(m); // the clipboard owns it
}

bool ClipboardHasFormat(const std::string& format)
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    const QString type = MimeOfName(format);
    return m && !type.isEmpty() && m->hasFormat(type);
}

std::string ClipboardFormatData(const std::string& format)
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    const QString type = MimeOfName(format);
    // No data, an unmappable name and an absent format all give the same empty string as an empty
    // block.
    if (!m || type.isEmpty() || !m->hasFormat(type)) return {};
    const QByteArray a = m->data(type);
    return std::string(a.constData(), std::size_t(a.size()));
}
