/*
 * Keeps the program's own cursors in one process-wide list, where a cursor's number is its
 * position in the list plus one. RegisterNamedCursor converts the picture to ARGB, clears the
 * transparent colour and appends the cursor under its upper-cased name. NamedCursor looks an entry
 * up by name and EntryOf by number. ApplyNamedCursor turns an entry into a Qt cursor on a widget.
 */
#include "platform/Cursors.h"

#include "platform/GraphicsQt.h"
#include "platform/services/SysUtils.h"

#include <QBitmap>
#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace {

// One registered cursor: the upper-cased name used for lookup, the picture with transparency
// already applied, and the hot spot in the picture's pixels.
struct NamedCursorEntry {
    std::string Name;
    QImage Picture;
    TPoint HotSpot;
};

// Index + 1 is the cursor's number.
std::vector<NamedCursorEntry>& Registered()
{
    // A function-local static, so the list exists at the first registration whatever the order of
    // static initialisation.
    static std::vector<NamedCursorEntry> r;
    return r;
}

const NamedCursorEntry* EntryOf(TCursor c)
{
    const auto& r = Registered();
    // Numbers outside 1..size, including 0 and negatives, have no entry. Example: with two
    // cursors, 2 gives index 1 and 3 gives null.
    if (c < 1 || c > static_cast<int>(r.size())) return nullptr;
    return &r[static_cast<std::size_t>(c - 1)];
}

} // namespace

TCursor RegisterNamedCursor(const std::string& name, const TBitmap& picture, TColor transparent, TPoint hotSpot)
{
    // A name already known returns its number at once, so the new picture and hot spot are not
    // used.
    if (TCursor known = NamedCursor(name); known != crDefault) return known;
    QImage img = picture.Image().convertToFormat(QImage::Format_ARGB32);
    if (transparent != clNone) {
        // Only RGB is compared and alpha is ignored; matching pixels become 0, which is fully
        // transparent.
        const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFF;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == key) img.setPixel(x, y, 0);
    }
    Registered().push_back({UpperCase(name), std::move(img), hotSpot});
    // The new entry is last, so its number is the list's new size.
    return static_cast<TCursor>(Registered().size());
}

TCursor NamedCursor(const std::string& name)
{
    // Names compare upper-cased, so lookup ignores case.
    const std::string key = UpperCase(name);
    const auto& r = Registered();
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].Name == key) return static_cast<TCursor>(i + 1);
    return crDefault;
}

TPoint NamedCursorHotSpot(TCursor c)
{
    const NamedCursorEntry* e = EntryOf(c);
    return e ? e->HotSpot : TPoint{-1, -1};
}

bool ApplyNamedCursor(QWidget* widget, TCursor c)
{
    const NamedCursorEntry* e = EntryOf(c);
    if (!e || !widget) return false;
    widget->setCursor(QCursor(QPixmap::fromImage(e->Picture), e->HotSpot.X, e->HotSpot.Y));
    return true;
}
