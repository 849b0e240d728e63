/*
 * Finds a web colour name by scanning Qt's colour-name list for the first opaque entry whose RGB
 * equals the resolved colour.
 */
#include "platform/ColorNames.h"

#include "platform/GraphicsQt.h"

#include <QColor>
#include <QStringList>

std::string ColorToWebName(TColor c)
{
    if (c == clNone) return {};
    const QRgb wanted = ToQColor(ColorToRGB(c)).rgb() & 0xFFFFFF;
    for (const QString& name : QColor::colorNames()) {
        const QColor named(name);
        if (named.alpha() == 255 && (named.rgb() & 0xFFFFFF) == wanted) return name.toStdString();
    }
    return {};
}
