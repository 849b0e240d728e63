/*
 * Draws onto Qt images and painters. Colours are packed RGB values, with a system-colour flag and
 * sentinel values, and are resolved to QColor before use. TFont, TPen and TBrush hold drawing
 * attributes and call their OnChange handler when a setter or Assign changes them. TCanvas draws
 * through either an external QPainter or a QPainter it opens lazily on a QImage. Each drawing call
 * goes through Begin, which rebuilds the painter's transform, clip and composition from the
 * canvas's origin, device-space clip and mirror setting. Fonts come from a per-thread
 * most-recently-used cache of QFont objects, metrics and measured widths, and TBitmap pairs a
 * QImage with a lazily made TCanvas whose painter is ended before each image access.
 */
#include "platform/Graphics.h"

#include "platform/GraphicsQt.h"

#include <QBitmap>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QTransform>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// --- colours -------------------------------------------------------------------

TColor GetSysColor(int index)
{
    // The platform's classic default scheme, as RGB.
    static const TColor table[] = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
        RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
        RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255), RGB(240, 240, 240),
        RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
        RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 102, 204),   RGB(185, 209, 234),
        RGB(215, 228, 242), RGB(51, 153, 255),  RGB(240, 240, 240)};
    // Indices outside the table give black rather than reading past its end.
    if (index < 0 || index >= int(sizeof table / sizeof table[0])) return clBlack;
    return table[index];
}

TColor ColorToRGB(TColor c)
{
    // A system colour carries the flag in its top byte and the table index in its low byte, so
    // clSystemColor | 5 resolves through GetSysColor(5).
    if ((c & 0xFF000000u) == clSystemColor) return GetSysColor(int(c & 0xFF));
    // The two sentinels have no colour of their own and resolve to black.
    if (c == clNone || c == clDefault) return clBlack;
    // Any other value keeps only its low three bytes, dropping whatever the high byte held.
    return c & 0x00FFFFFFu;
}

QColor ToQColor(TColor c)
{
    // Resolving first means QColor always receives concrete components, never a flag or sentinel.
    TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// The QColor's alpha is not carried over.
TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

namespace {

// A negative TFont height is a character height in pixels, and a positive one a cell height. Zero,
// or anything that clamps to no size, falls back to 11 pixels.
QFont MakeQFont(const TFont& f)
{
    QFont q(QString::fromStdString(f.Name()));
    const int h = std::clamp(f.Height(), -MaxFontPixels, MaxFontPixels);
    int px = h < 0 ? -h : h;
    if (px <= 0) px = 11;
    q.setPixelSize(px);
    if (h > 0) {
        // A positive height is the cell height: scale the character size so
        // that ascent + descent match it.
        QFontMetrics fm(q);
        if (fm.height() > 0 && fm.height() != px) {
            // Scales by the ratio of wanted to measured cell height. For example, asking for 20
            // where pixel size 20 measures 25 gives 20*20/25 = 16. The floor of 1 keeps the size
            // positive for tiny heights.
            int adj = std::max(1, px * px / fm.height());
            q.setPixelSize(adj);
        }
    }
    TFontStyles s = f.Style();
    q.setBold(s.Contains(fsBold));
    q.setItalic(s.Contains(fsItalic));
    q.setUnderline(s.Contains(fsUnderline));
    q.setStrikeOut(s.Contains(fsStrikeOut));
    if (f.Pitch() == fpFixed) q.setFixedPitch(true);
    // Non-fixed pitches get a sans-serif hint, which steers the fallback when the named family is
    // missing.
    q.setStyleHint(f.Pitch() == fpFixed ? QFont::Monospace : QFont::SansSerif);
    return q;
}

// A platform font made from a font's name, height, style and pitch (colour,
// orientation and character set do not change it), with its metrics.
// Painting asks for the same few fonts over and over: keeping the platform
// font object keeps the font engine the platform found for it, instead of
// looking it up again for every text drawn or measured.
struct TFontEntry {
    // Name, height, style bits and pitch form the lookup key that FontEntry compares.
    std::string name;
    int height;
    unsigned style;
    TFontPitch pitch;
    QFont font;
    QFontMetrics metrics;
    // Filled once when the entry is created, so metric queries never re-measure.
    TCanvas::TTextMetric textMetric;
    // Advances of texts measured with this font. Painting measures the same
    // texts at every paint (to align, wrap or shorten them), and shaping a
    // text is far dearer than finding it here; the table is emptied when it
    // grows large. Long texts are not kept (a cell may hold megabytes).
    std::unordered_map<std::string, int> widths;

    // Returns the pixel advance of text in this font. Results for texts up to 1024 bytes are kept,
    // so repeated measurements cost one hash lookup. Empty text is 0 without shaping, and longer
    // texts are shaped on every call.
    int Width(const std::string& text)
    {
        if (text.empty()) return 0;
        constexpr size_t MaxKeptText = 1024;
        if (text.size() > MaxKeptText) return metrics.horizontalAdvance(QString::fromStdString(text));
        auto it = widths.find(text);
        if (it != widths.end()) return it->second;
        constexpr size_t MaxWidths = 4096;
        // The whole table is dropped once it holds 4096 entries, instead of evicting one at a
        // time.
        if (widths.size() >= MaxWidths) widths.clear();
        const int w = metrics.horizontalAdvance(QString::fromStdString(text));
        widths.emplace(text, w);
        return w;
    }
};

// Packs the four style flags into one integer key, for example bold plus underline gives 1 | 4 =
// 5.
unsigned StyleBits(const TFont& f)
{
    TFontStyles s = f.Style();
    return (s.Contains(fsBold) ? 1u : 0u) | (s.Contains(fsItalic) ? 2u : 0u) |
           (s.Contains(fsUnderline) ? 4u : 0u) | (s.Contains(fsStrikeOut) ? 8u : 0u);
}

// Most recently used first; a handful of fonts is what a window paints
// with. Per thread: platform font objects are not shared across threads.
std::vector<std::unique_ptr<TFontEntry>>& FontEntries()
{
    // Each thread gets its own list; entries are heap objects, so reordering the vector does not
    // move them.
    thread_local std::vector<std::unique_ptr<TFontEntry>> cache;
    return cache;
}

// Searches linearly for an entry with the same height, style bits, pitch and name. A hit is moved
// to the front and returned. A miss builds the QFont, its metrics and a TTextMetric, and inserts
// the new entry at the front, dropping the last one when 16 are held.
TFontEntry& FontEntry(const TFont& f)
{
    constexpr size_t Capacity = 16;
    std::vector<std::unique_ptr<TFontEntry>>& cache = FontEntries();
    const unsigned style = StyleBits(f);
    for (size_t i = 0; i < cache.size(); ++i) {
        TFontEntry& e = *cache[i];
        if (e.height == f.Height() && e.style == style && e.pitch == f.Pitch() && e.name == f.Name()) {
            // Moves entry i to the front and shifts entries 0 to i-1 down by one; for a hit at
            // index 3, entries 0, 1, 2 become 1, 2, 3.
            if (i != 0) std::rotate(cache.begin(), cache.begin() + long(i), cache.begin() + long(i) + 1);
            return *cache.front();
        }
    }
    QFont q = MakeQFont(f);
    QFontMetrics fm(q);
    TCanvas::TTextMetric m{};
    m.Height = fm.height();
    m.Ascent = fm.ascent();
    m.Descent = fm.descent();
    int h = f.Height();
    // For a character height, internal leading is the cell height beyond it: height -12 with a
    // 15-pixel cell gives 3. Cell heights record 0.
    m.InternalLeading = h < 0 ? std::max(0, fm.height() + h) : 0;
    m.ExternalLeading = std::max(0, fm.leading());
    m.AveCharWidth = fm.averageCharWidth();
    // The back of the list is the least recently used entry.
    if (cache.size() >= Capacity) cache.pop_back();
    cache.insert(cache.begin(),
                 std::unique_ptr<TFontEntry>(new TFontEntry{f.Name(), f.Height(), style, f.Pitch(), q, fm, m, {}}));
    return *cache.front();
}

} // namespace

// Returns a copy of the cached QFont, so callers never hold a reference into the cache.
QFont ToQFont(const TFont& f) { return FontEntry(f).font; }

// Clears only the calling thread's font cache.
void FlushFontCache() { FontEntries().clear(); }

// --- TFont -----------------------------------------------------------------------

TFont::TFont(const TFont& o)
    : TPersistent(), name_(o.name_), height_(o.height_), color_(o.color_), style_(o.style_),
      pitch_(o.pitch_), orientation_(o.orientation_), charset_(o.charset_)
{
}

// Goes through Assign, so the target's OnChange fires and the target keeps its own handler.
TFont& TFont::operator=(const TFont& o)
{
    if (this != &o) Assign(&o);
    return *this;
}

// A TFont source copies every attribute, including charset, and notifies once. Any other source is
// passed to TPersistent::Assign.
void TFont::Assign(const TPersistent* Source)
{
    auto* f = dynamic_cast<const TFont*>(Source);
    if (!f) {
        TPersistent::Assign(Source);
        return;
    }
    // Self-assignment returns without notifying.
    if (f == this) return;
    name_ = f->name_;
    height_ = f->height_;
    color_ = f->color_;
    style_ = f->style_;
    pitch_ = f->pitch_;
    orientation_ = f->orientation_;
    charset_ = f->charset_;
    // Notifies even when every copied value already matched.
    Changed();
}

void TFont::Changed()
{
    if (OnChange) OnChange();
}

void TFont::SetName(const std::string& v)
{
    // Empty names are ignored, so a font always keeps a non-empty name once it has one.
    if (v.empty() || v == name_) return;
    name_ = v;
    Changed();
}

// Points from a character height: at 96 ppi, height -16 gives 16*72/96 = 12. A positive cell
// height yields a negative size.
int TFont::Size() const
{
    // Size = -Height * 72 / ppi, rounded to the nearest (as MulDiv rounds).
    int h = -height_;
    double v = double(h) * 72.0 / ScreenPixelsPerInch;
    return int(std::lround(v));
}

// At 96 ppi, 12 points gives -16, a character height. Negative points give a positive cell height.
// The clamp bounds the product before rounding.
void TFont::SetSize(int points)
{
    points = std::clamp(points, -MaxFontPoints, MaxFontPoints);
    int h = -int(std::lround(double(points) * ScreenPixelsPerInch / 72.0));
    SetHeight(h);
}

void TFont::SetHeight(int pixels)
{
    // Clamped before comparing, so an out-of-range value equal to the current bound after clamping
    // does not notify.
    pixels = std::clamp(pixels, -MaxFontPixels, MaxFontPixels);
    if (pixels == height_) return;
    height_ = pixels;
    Changed();
}

void TFont::SetColor(TColor c)
{
    if (c == color_) return;
    color_ = c;
    Changed();
}

void TFont::SetStyle(TFontStyles s)
{
    if (s == style_) return;
    style_ = s;
    Changed();
}

void TFont::SetPitch(TFontPitch p)
{
    if (p == pitch_) return;
    pitch_ = p;
    Changed();
}

void TFont::SetOrientation(int tenths)
{
    if (tenths == orientation_) return;
    orientation_ = tenths;
    Changed();
}

void TFont::SetCharset(int c)
{
    if (c == charset_) return;
    charset_ = c;
    Changed();
}

// Compares everything but the character set.
bool TFont::SameLook(const TFont& o) const
{
    return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_ &&
           pitch_ == o.pitch_ && orientation_ == o.orientation_;
}

// --- TPen ---------------------------------------------------------------------------

TPen::TPen(const TPen& o) : TPersistent(), color_(o.color_), width_(o.width_), style_(o.style_), mode_(o.mode_) {}

TPen& TPen::operator=(const TPen& o)
{
    if (this != &o) Assign(&o);
    return *this;
}

// A TPen source copies colour, width, style and mode and notifies once. Anything else goes to
// TPersistent::Assign.
void TPen::Assign(const TPersistent* Source)
{
    auto* p = dynamic_cast<const TPen*>(Source);
    if (!p) {
        TPersistent::Assign(Source);
        return;
    }
    if (p == this) return;
    color_ = p->color_;
    width_ = p->width_;
    style_ = p->style_;
    mode_ = p->mode_;
    Changed();
}

void TPen::Changed()
{
    if (OnChange) OnChange();
}

void TPen::SetColor(TColor c)
{
    if (c == color_) return;
    color_ = c;
    Changed();
}

void TPen::SetWidth(int w)
{
    // Negative widths become 0.
    if (w < 0) w = 0;
    if (w == width_) return;
    width_ = w;
    Changed();
}

void TPen::SetStyle(TPenStyle s)
{
    if (s == style_) return;
    style_ = s;
    Changed();
}

void TPen::SetMode(TPenMode m)
{
    if (m == mode_) return;
    mode_ = m;
    Changed();
}

// --- TBrush ---------------------------------------------------------------------------

TBrush::TBrush(const TBrush& o) : TPersistent(), color_(o.color_), style_(o.style_) {}

TBrush& TBrush::operator=(const TBrush& o)
{
    if (this != &o) Assign(&o);
    return *this;
}

void TBrush::Assign(const TPersistent* Source)
{
    auto* b = dynamic_cast<const TBrush*>(Source);
    if (!b) {
        TPersistent::Assign(Source);
        return;
    }
    if (b == this) return;
    color_ = b->color_;
    style_ = b->style_;
    Changed();
}

void TBrush::Changed()
{
    if (OnChange) OnChange();
}

// Setting any colour on a clear brush makes it solid and notifies even if the colour is unchanged.
// For a brush that is not clear, only a different colour notifies.
void TBrush::SetColor(TColor c)
{
    bool changed = c != color_ || style_ == bsClear;
    color_ = c;
    if (style_ == bsClear) style_ = bsSolid;
    if (changed) Changed();
}

void TBrush::SetStyle(TBrushStyle s)
{
    if (s == style_) return;
    style_ = s;
    Changed();
}

// --- TRegion ----------------------------------------------------------------------------

TRegion::TRegion() : impl_(std::make_unique<Impl>()) {}
// An empty rectangle leaves the region empty.
TRegion::TRegion(const TRect& r) : impl_(std::make_unique<Impl>())
{
    if (!IsRectEmpty(r)) impl_->rgn = QRegion(ToQRect(r));
}
TRegion::~TRegion() = default;
// Copies the wrapped region, so the two TRegion objects never share one Impl.
TRegion::TRegion(const TRegion& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
TRegion& TRegion::operator=(const TRegion& o)
{
    *impl_ = *o.impl_;
    return *this;
}

// The ellipse inscribed in r; an empty r gives an empty region.
TRegion TRegion::Ellipse(const TRect& r)
{
    TRegion g;
    if (!IsRectEmpty(r)) g.impl_->rgn = QRegion(ToQRect(r), QRegion::Ellipse);
    return g;
}

TRegion TRegion::Polygon(const std::vector<TPoint>& pts)
{
    TRegion g;
    QPolygon poly;
    for (auto p : pts) poly << QPoint(p.X, p.Y);
    // With odd-even filling, parts of a self-crossing polygon enclosed an even number of times are
    // left out.
    g.impl_->rgn = QRegion(poly, Qt::OddEvenFill);
    return g;
}

bool TRegion::IsEmpty() const { return impl_->rgn.isEmpty(); }
bool TRegion::Contains(TPoint p) const { return impl_->rgn.contains(QPoint(p.X, p.Y)); }

// United, Subtracted and Translated each return a new region and leave both operands unchanged.
TRegion TRegion::United(const TRegion& o) const
{
    TRegion g;
    g.impl_->rgn = impl_->rgn.united(o.impl_->rgn);
    return g;
}
TRegion TRegion::Subtracted(const TRegion& o) const
{
    TRegion g;
    g.impl_->rgn = impl_->rgn.subtracted(o.impl_->rgn);
    return g;
}
TRegion TRegion::Translated(int dx, int dy) const
{
    TRegion g;
    g.impl_->rgn = impl_->rgn.translated(dx, dy);
    return g;
}

// --- TCanvas ---------------------------------------------------------------------------------

struct TCanvas::State {
    // One SaveState snapshot of everything RestoreState puts back. The clip is kept in device
    // coordinates, as in Impl.
    TPen pen;
    TBrush brush;
    TFont font;
    TCopyMode copyMode;
    TPoint penPos, org;
    bool bkModeSet;
    TBkMode bkMode;
    bool bkColorSet;
    TColor bkColor;
    bool hasClip;
    QRegion clip;
};

struct TCanvas::Impl {
    // Each constructor sets exactly one of image and external.
    QImage* image = nullptr;
    QPainter* external = nullptr;
    // Painter opened on image by Painter() and ended by Flush().
    std::unique_ptr<QPainter> own;
    // While false, BkMode is derived from the brush style.
    bool bkModeSet = false;
    TBkMode bkMode = bkOpaque;
    // While false, BkColor is derived from the brush colour and style.
    bool bkColorSet = false;
    TColor bkColor = clWhite;
    bool hasClip = false;
    QRegion clip;  // device coordinates
    // Stack used by SaveState and RestoreState.
    std::vector<State> saved;
};

TCanvas::TCanvas(QImage* image) : impl_(std::make_unique<Impl>())
{
    impl_->image = image;
    // Any brush change, through a setter or Assign, drops an explicit background mode, so the mode
    // follows the brush again until SetBkMode is called.
    brush_.OnChange = [this] { impl_->bkModeSet = false; };
}

TCanvas::TCanvas(QPainter* painter) : impl_(std::make_unique<Impl>())
{
    impl_->external = painter;
    brush_.OnChange = [this] { impl_->bkModeSet = false; };
}

TCanvas::~TCanvas() = default;

// An external painter always wins. Otherwise a painter is opened on the image on first use and
// reused until Flush. A missing or null image yields nullptr, which drawing methods check before
// drawing.
QPainter* TCanvas::Painter()
{
    if (impl_->external) return impl_->external;
    if (!impl_->own) {
        if (!impl_->image || impl_->image->isNull()) return nullptr;
        impl_->own = std::make_unique<QPainter>(impl_->image);
    }
    return impl_->own.get();
}

// Ends the open painter first, so the caller gets an image that is not being painted on.
QImage* TCanvas::Image()
{
    Flush();
    return impl_->image;
}

// The next drawing call opens a new painter; an external painter is left alone.
void TCanvas::Flush() { impl_->own.reset(); }

// Image size, else the external painter's device size, else 0 by 0.
TSize TCanvas::SurfaceSize() const
{
    if (impl_->image) return {impl_->image->width(), impl_->image->height()};
    if (impl_->external && impl_->external->device())
        return {impl_->external->device()->width(), impl_->external->device()->height()};
    return {};
}

// Painter ready for drawing: no antialiasing, the canvas's origin and clip,
// plain copy composition.
QPainter* TCanvas::BeginPaint()
{
    // Begin sets the clip under the origin-only transform, so swapping the transform afterwards
    // keeps the clip on the same surface pixels. With mirroring, x maps to mirror_ - (x - org.X);
    // with mirror_ 100 and origin 0, x 10 lands at 90.
    QPainter* p = Begin();
    // The clip is set: it stays where it is on the surface.
    if (p && mirror_) p->setTransform(QTransform::fromTranslate(-org_.X, -org_.Y) * QTransform(-1, 0, 0, 1, mirror_, 0));
    return p;
}

// Swaps the ends through MirX so the result stays ordered left to right.
TRect TCanvas::Mirrored(const TRect& r) const
{
    if (!mirror_) return r;
    return {MirX(r.Right), r.Top, MirX(r.Left), r.Bottom};
}

void TCanvas::DrawPicture(const TRect& dest, const QImage& img)
{
    QPainter* p = Begin();
    if (!p) return;
    p->drawImage(ToQRect(Mirrored(dest)), img);
}

// The painter is shared by all calls, so each one rebuilds its state. The origin shift is applied,
// and the device-space clip is translated by the origin so that under that transform it lands back
// on device pixels. Composition is reset to plain copy, so modes left by an earlier call never
// leak.
QPainter* TCanvas::Begin()
{
    QPainter* p = Painter();
    if (!p) return nullptr;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setTransform(QTransform::fromTranslate(-org_.X, -org_.Y));
    if (impl_->hasClip) {
        p->setClipRegion(impl_->clip.translated(org_.X, org_.Y));
    } else {
        p->setClipping(false);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setOpacity(1.0);
    return p;
}

// Without an explicit mode, a solid brush means opaque and every other style transparent.
TBkMode TCanvas::BkMode() const
{
    if (impl_->bkModeSet) return impl_->bkMode;
    return brush_.Style() == bsSolid ? bkOpaque : bkTransparent;
}

void TCanvas::SetBkMode(TBkMode m)
{
    impl_->bkModeSet = true;
    impl_->bkMode = m;
}

TColor TCanvas::BkColor() const
{
    if (impl_->bkColorSet) return impl_->bkColor;
    // A solid brush's colour; the inverse colour for a hatched brush.
    TColor b = ColorToRGB(brush_.Color());
    // Inverting each channel, so a hatched brush of (255, 0, 0) gives (0, 255, 255).
    return brush_.Style() == bsSolid ? b : (~b & 0xFFFFFFu);
}

void TCanvas::SetBkColor(TColor c)
{
    impl_->bkColorSet = true;
    impl_->bkColor = c;
}

// Sets composition for a pen mode; callers switch back to pmCopy after drawing.
static void ApplyPenMode(QPainter* p, TPenMode m)
{
    switch (m) {
    case pmCopy: p->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    case pmXor: p->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case pmNotXor: p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case pmNot: p->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    }
}

// On/off runs of the platform's cosmetic pen styles.
static const std::vector<int>& PenPattern(TPenStyle s)
{
    // Run lengths in pixels, on first then off, repeating: dot draws 3, skips 3. The empty pattern
    // means no gaps.
    static const std::vector<int> solid;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (s) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    default: return solid;
    }
}

// Fills with a plain colour, ignoring the brush and pen, at the mirrored place.
void TCanvas::FillArea(const TRect& area, TColor color)
{
    if (IsRectEmpty(area)) return;
    QPainter* p = Begin();
    if (!p) return;
    p->fillRect(ToQRect(Mirrored(area)), ToQColor(color));
}

// A clear brush draws nothing. A solid brush fills with its colour. A hatched brush first fills
// with BkColor when the mode is opaque, then lays its lines in the brush colour.
void TCanvas::FillWithBrush(const TRect& area)
{
    if (IsRectEmpty(area) || brush_.Style() == bsClear) return;
    const TRect r = Mirrored(area);
    QPainter* p = Begin();
    if (!p) return;
    if (brush_.Style() == bsSolid) {
        p->fillRect(ToQRect(r), ToQColor(brush_.Color()));
        return;
    }
    if (BkMode() == bkOpaque) p->fillRect(ToQRect(r), ToQColor(BkColor()));
    Qt::BrushStyle qs = Qt::SolidPattern;
    switch (brush_.Style()) {
    case bsHorizontal: qs = Qt::HorPattern; break;
    case bsVertical: qs = Qt::VerPattern; break;
    case bsFDiagonal: qs = Qt::FDiagPattern; break;
    case bsBDiagonal: qs = Qt::BDiagPattern; break;
    case bsCross: qs = Qt::CrossPattern; break;
    case bsDiagCross: qs = Qt::DiagCrossPattern; break;
    // Styles without a hatch mapping fill solid.
    default: break;
    }
    p->fillRect(ToQRect(r), QBrush(ToQColor(brush_.Color()), qs));
}

// A wide pen's stroke on a mirrored canvas. The platform settles the pixels
// on the edges of an even-width stroke and on its flat ends by their side,
// so the stroke drawn at the mirrored place would lie a pixel off its mirror
// image: it is laid out as on a plain canvas and its pixels turned round.
void TCanvas::WideLineMirrored(int x0, int y0, int x1, int y1)
{
    // Draws the line into an offscreen image with a margin of w on every side. For (10, 5) to (30,
    // 5) with w = 4, that gives left 6, top 1, and a 29 by 9 image. The image's opaque pixels,
    // flipped horizontally, become a clip region at the mirrored place, and that region is filled
    // with the pen colour in the pen's mode.
    QPainter* p = Begin();
    const int w = pen_.Width();
    const int left = std::min(x0, x1) - w, top = std::min(y0, y1) - w;
    QImage shape(std::abs(x1 - x0) + 2 * w + 1, std::abs(y1 - y0) + 2 * w + 1, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter s(&shape);
        s.setRenderHint(QPainter::Antialiasing, false);
        s.setPen(QPen(Qt::black, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // The half-pixel offsets put the line through pixel centres, as on a plain canvas.
        s.drawLine(QPointF(x0 - left + 0.5, y0 - top + 0.5), QPointF(x1 - left + 0.5, y1 - top + 0.5));
    }
    // The shape's last pixel column (left + width - 1) lands at its left.
    const QRegion pixels =
        QRegion(QBitmap::fromImage(shape.mirrored(true, false).createAlphaMask()))
            .translated(MirX(left + shape.width() - 1) - 1, top);
    p->save();
    // Intersecting keeps the canvas clip in force.
    p->setClipRegion(pixels, Qt::IntersectClip);
    ApplyPenMode(p, pen_.Mode());
    p->setPen(Qt::NoPen);
    p->setBrush(ToQColor(pen_.Color()));
    p->drawRect(pixels.boundingRect());
    // Restores the clip, pen and brush changed above, along with the composition set by
    // ApplyPenMode.
    p->restore();
}

// One pen stroke from (x0, y0) to (x1, y1); the end pixel only when withEnd.
void TCanvas::DrawPenLine(int x0, int y0, int x1, int y1, bool withEnd)
{
    // Chooses one of four ways to draw. Wide pens on a mirrored canvas go through
    // WideLineMirrored. Other wide pens become a solid QPen stroke. Solid one-pixel horizontal or
    // vertical lines become filled rectangles. Anything else is stepped pixel by pixel with the
    // style's on/off pattern.
    if (pen_.Style() == psClear) return;
    QPainter* p = Begin();
    if (!p) return;
    const int w = pen_.Width();
    if (w > 1 && mirror_) {
        WideLineMirrored(x0, y0, x1, y1);
        return;
    }
    if (mirror_) {
        // The pixels of the line, mirrored.
        x0 = MirX(x0) - 1;
        x1 = MirX(x1) - 1;
    }
    ApplyPenMode(p, pen_.Mode());
    QColor col = ToQColor(pen_.Color());
    if (w > 1) {
        // Wide pens are solid, centred on the line, with flat ends.
        QPen qp(col, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        p->setPen(qp);
        p->setBrush(Qt::NoBrush);
        p->drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
        ApplyPenMode(p, pmCopy);
        return;
    }
    const std::vector<int>& pat = PenPattern(pen_.Style());
    // Gaps are painted with the background colour only for patterned pens in opaque mode.
    bool opaqueGaps = !pat.empty() && BkMode() == bkOpaque;
    QColor gap = ToQColor(BkColor());
    // Straight solid lines as rectangles (fast path for grid lines).
    if (pat.empty() && (y0 == y1 || x0 == x1)) {
        QRect r;
        if (y0 == y1) {
            int a = std::min(x0, x1), b = std::max(x0, x1);
            // Leaving out the end pixel: (2,y) to (5,y) covers 2 to 4; (5,y) to (2,y) covers 3 to
            // 5; a zero-length line draws nothing.
            if (!withEnd) {
                if (x1 > x0) b = x1 - 1;
                else if (x1 < x0) a = x1 + 1;
                else return;
            }
            r = QRect(a, y0, b - a + 1, 1);
        } else {
            int a = std::min(y0, y1), b = std::max(y0, y1);
            if (!withEnd) {
                if (y1 > y0) b = y1 - 1;
                else a = y1 + 1;
            }
            r = QRect(x0, a, 1, b - a + 1);
        }
        // Copy mode fills directly; other modes draw a brushed rectangle with the composition set
        // above.
        if (pen_.Mode() == pmCopy)
            p->fillRect(r, col);
        else {
            p->setPen(Qt::NoPen);
            p->setBrush(col);
            p->drawRect(r);
        }
        ApplyPenMode(p, pmCopy);
        return;
    }
    // Bresenham walk.
    std::vector<QPoint> on, off;
    // The error term picks whether each step moves in x, in y or in both, so the line covers one
    // pixel per step along its longer axis.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    size_t seg = 0;
    // left counts pixels remaining in the current run; even runs are drawn, odd runs are gaps. The
    // pattern restarts at every call.
    int left = pat.empty() ? 0 : pat[0];
    for (;;) {
        bool last = x == x1 && y == y1;
        // Without the end pixel the walk stops before recording it.
        if (last && !withEnd) break;
        bool draw = pat.empty() || seg % 2 == 0;
        (draw ? on : off).emplace_back(x, y);
        if (!pat.empty() && --left == 0) {
            seg = (seg + 1) % pat.size();
            left = pat[seg];
        }
        if (last) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    QPen qp(col, 1);
    qp.setCosmetic(true);
    p->setBrush(Qt::NoBrush);
    // Gaps are drawn before the drawn pixels.
    if (opaqueGaps && !off.empty()) {
        QPen gp(gap, 1);
        gp.setCosmetic(true);
        p->setPen(gp);
        p->drawPoints(off.data(), int(off.size()));
    }
    p->setPen(qp);
    if (!on.empty()) p->drawPoints(on.data(), int(on.size()));
    ApplyPenMode(p, pmCopy);
}

// Only moves the pen; nothing is drawn.
void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y)
{
    // The end pixel is left out, so a chain of LineTo calls paints each joint once, which matters
    // for the XOR modes, where a second pass would undo it.
    DrawPenLine(penPos_.X, penPos_.Y, x, y, false);
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& pts)
{
    // Each segment leaves out its end pixel, so the polyline's last point is not drawn. The pen
    // position is unchanged.
    for (size_t i = 1; i < pts.size(); ++i)
        DrawPenLine(pts[i - 1].X, pts[i - 1].Y, pts[i].X, pts[i].Y, false);
}

// Three or more points are first filled with the brush colour, with odd-even filling and no hatch.
// The outline then runs back to the first point. A single point becomes one segment to itself with
// its end pixel, which draws that one pixel.
void TCanvas::Polygon(const std::vector<TPoint>& pts)
{
    if (pts.empty()) return;
    QPainter* p = Begin();
    if (!p) return;
    if (brush_.Style() != bsClear && pts.size() > 2) {
        QPolygon poly;
        for (auto pt : pts) poly << QPoint(mirror_ ? MirX(pt.X) : pt.X, pt.Y);
        p->setPen(Qt::NoPen);
        p->setBrush(ToQColor(brush_.Color()));
        p->drawPolygon(poly, Qt::OddEvenFill);
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        const TPoint& a = pts[i];
        const TPoint& b = pts[(i + 1) % pts.size()];
        DrawPenLine(a.X, a.Y, b.X, b.Y, pts.size() == 1);
    }
}

// Right and bottom are exclusive, and swapped ends are put in order first.
void TCanvas::Rectangle(int l, int t, int r, int b)
{
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (pen_.Style() == psClear) {
        // With no pen, the brush fills {l, t, r-1, b-1}.
        FillWithBrush({l, t, r - 1, b - 1});
        return;
    }
    int w = std::max(1, pen_.Width());
    if (w == 1 || pen_.Style() == psInsideFrame) {
        // For 0,0,10,6 with w 2, the interior fill is {2,2,8,4} and the frame bands are
        // {0,0,10,2}, {0,4,10,6}, {0,2,2,4} and {8,2,10,4}; the frame always lies inside l to r.
        FillWithBrush({l + w, t + w, r - w, b - w});
        if (pen_.Style() == psSolid || pen_.Style() == psInsideFrame) {
            if (pen_.Mode() == pmCopy) {
                TColor c = pen_.Color();
                FillArea({l, t, r, std::min(b, t + w)}, c);
                FillArea({l, std::max(t, b - w), r, b}, c);
                FillArea({l, t + w, std::min(r, l + w), b - w}, c);
                FillArea({std::max(l, r - w), t + w, r, b - w}, c);
            } else {
                // Non-copy modes trace the outline with lines that each leave out their end pixel,
                // so no corner is drawn twice.
                DrawPenLine(l, t, r - 1, t, false);
                DrawPenLine(r - 1, t, r - 1, b - 1, false);
                DrawPenLine(r - 1, b - 1, l, b - 1, false);
                DrawPenLine(l, b - 1, l, t, false);
            }
        } else {
            DrawPenLine(l, t, r - 1, t, false);
            DrawPenLine(r - 1, t, r - 1, b - 1, false);
            DrawPenLine(r - 1, b - 1, l, b - 1, false);
            DrawPenLine(l, b - 1, l, t, false);
        }
        return;
    }
    // A wide pen is centred on the outline of (l, t, r-1, b-1).
    FillWithBrush({l, t, r - 1, b - 1});
    QPainter* p = Begin();
    if (!p) return;
    ApplyPenMode(p, pen_.Mode());
    p->setPen(QPen(ToQColor(pen_.Color()), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p->setBrush(Qt::NoBrush);
    // Through the centres of the outline's pixels (l .. r - 1, mirrored).
    p->drawRect(QRectF((mirror_ ? MirX(r) : l) + 0.5, t + 0.5, r - l - 1, b - t - 1));
    ApplyPenMode(p, pmCopy);
}

// Sets up the painter for shape outlines and fills. Dashed styles use the painter's own dash
// patterns rather than PenPattern, widths are at least 1, and a non-clear brush fills in its
// colour alone, with no hatch.
static void ShapeSetup(QPainter* p, const TPen& pen, const TBrush& brush)
{
    if (pen.Style() == psClear)
        p->setPen(Qt::NoPen);
    else {
        Qt::PenStyle st = Qt::SolidLine;
        switch (pen.Style()) {
        case psDash: st = Qt::DashLine; break;
        case psDot: st = Qt::DotLine; break;
        case psDashDot: st = Qt::DashDotLine; break;
        case psDashDotDot: st = Qt::DashDotDotLine; break;
        default: break;
        }
        QPen qp(ToQColor(pen.Color()), std::max(1, pen.Width()), st);
        p->setPen(qp);
    }
    if (brush.Style() == bsClear)
        p->setBrush(Qt::NoBrush);
    else
        p->setBrush(ToQColor(brush.Color()));
}

void TCanvas::RoundRect(int l, int t, int r, int b, int cx, int cy)
{
    QPainter* p = Begin();
    if (!p) return;
    ApplyPenMode(p, pen_.Mode());
    ShapeSetup(p, pen_, brush_);
    // cx and cy are full corner-ellipse sizes, and the painter takes radii, hence the halving.
    p->drawRoundedRect(QRect(mirror_ ? MirX(r) : l, t, r - l - 1, b - t - 1), cx / 2.0, cy / 2.0);
    ApplyPenMode(p, pmCopy);
}

void TCanvas::Ellipse(int l, int t, int r, int b)
{
    QPainter* p = Begin();
    if (!p) return;
    ApplyPenMode(p, pen_.Mode());
    ShapeSetup(p, pen_, brush_);
    // The ellipse fits in l to r-1 and t to b-1.
    p->drawEllipse(QRect(mirror_ ? MirX(r) : l, t, r - l - 1, b - t - 1));
    ApplyPenMode(p, pmCopy);
}

void TCanvas::FillRect(const TRect& r) { FillWithBrush(r); }

// A one-pixel frame in the brush colour just inside r. The top and bottom rows span the full
// width, and the sides leave out the corners so no pixel is painted twice.
void TCanvas::FrameRect(const TRect& r)
{
    if (IsRectEmpty(r) || brush_.Style() == bsClear) return;
    TColor c = brush_.Color();
    FillArea({r.Left, r.Top, r.Right, r.Top + 1}, c);
    FillArea({r.Left, r.Bottom - 1, r.Right, r.Bottom}, c);
    FillArea({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, c);
    FillArea({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, c);
}

// Inverts every second pixel of the frame, walking clockwise from the top-left corner. The XOR
// with white means drawing the same rectangle twice restores the surface.
void TCanvas::DrawFocusRect(const TRect& r)
{
    if (IsRectEmpty(r)) return;
    QPainter* p = Begin();
    if (!p) return;
    std::vector<QPoint> pts;
    // Every other pixel along the frame, inverted, starting at the corner.
    int i = 0;
    auto add = [&](int x, int y) {
        if ((i++ & 1) == 0) pts.emplace_back(mirror_ ? MirX(x) - 1 : x, y);
    };
    for (int x = r.Left; x < r.Right; ++x) add(x, r.Top);
    for (int y = r.Top + 1; y < r.Bottom; ++y) add(r.Right - 1, y);
    // The guards keep one-row or one-column rectangles from visiting the same pixels twice, which
    // would cancel them.
    if (r.Bottom - 1 > r.Top)
        for (int x = r.Right - 2; x >= r.Left; --x) add(x, r.Bottom - 1);
    if (r.Right - 1 > r.Left)
        for (int y = r.Bottom - 2; y > r.Top; --y) add(r.Left, y);
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen qp(QColor(255, 255, 255), 1);
    qp.setCosmetic(true);
    p->setPen(qp);
    p->drawPoints(pts.data(), int(pts.size()));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Needs the image, so a canvas on an external painter reads clNone. The const_cast is there
// because Image() ends the open painter. Coordinates are mirrored and shifted by the origin like
// drawing; points outside the image give clNone.
TColor TCanvas::Pixel(int x, int y) const
{
    auto* self = const_cast<TCanvas*>(this);
    QImage* img = self->Image();
    if (!img) return clNone;
    if (mirror_) x = MirX(x) - 1;
    x -= org_.X;
    y -= org_.Y;
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return clNone;
    return FromQColor(QColor::fromRgb(img->pixel(x, y)));
}

void TCanvas::SetPixel(int x, int y, TColor c)
{
    QImage* img = Image();
    if (!img) return;
    if (mirror_) x = MirX(x) - 1;
    int dx = x - org_.X, dy = y - org_.Y;
    if (dx < 0 || dy < 0 || dx >= img->width() || dy >= img->height()) return;
    // Honours the clip in device coordinates, but writes the colour directly, ignoring pen mode
    // and composition.
    if (impl_->hasClip && !impl_->clip.contains(QPoint(dx, dy))) return;
    img->setPixel(dx, dy, ToQColor(c).rgb());
}

// --- text

TSize TCanvas::TextExtent(const std::string& text) const
{
    // The width comes from the cached advance; the height is the font's cell height whatever the
    // text.
    TFontEntry& e = FontEntry(font_);
    return {e.Width(text), e.textMetric.Height};
}

int TCanvas::TextHeight(const std::string&) const { return FontEntry(font_).textMetric.Height; }

TCanvas::TTextMetric TCanvas::TextMetrics() const { return FontEntry(font_).textMetric; }

// TextOut moves the pen to the end of the text, TextRect also clips to r, and TextDraw moves no
// pen.
void TCanvas::TextOut(int x, int y, const std::string& text) { TextAt(x, y, text, nullptr, true); }

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text)
{
    if (IsRectEmpty(r)) return;
    TextAt(x, y, text, &r, true);
}

void TCanvas::TextDraw(int x, int y, const std::string& text, const TRect* clip)
{
    if (clip && IsRectEmpty(*clip)) return;
    TextAt(x, y, text, clip, false);
}

// (x, y) is the top-left of the text cell; the baseline sits Ascent pixels below y.
void TCanvas::TextAt(int x, int y, const std::string& text, const TRect* clip, bool movePen)
{
    TFontEntry& e = FontEntry(font_);
    const bool opaque = BkMode() == bkOpaque;
    // The advance is measured only where it is used.
    int w = movePen || opaque || mirror_ ? e.Width(text) : 0;
    if (movePen) penPos_ = {x + w, y};
    QPainter* p = Begin();
    if (!p) return;
    p->save();
    // Intersects with the canvas clip when there is one, so the rectangle can only narrow it.
    if (clip) p->setClipRect(ToQRect(Mirrored(*clip)), p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (mirror_) {
        // The text's box goes to the mirror image of its place; the text
        // itself still reads from left to right.
        const double a = font_.Orientation() * 3.14159265358979323846 / 1800.0;
        // Orientation is in tenths of a degree. At 0 with w 50 the text starts 50 left of MirX(x);
        // at 900 the horizontal span is 0 and no shift applies.
        x = MirX(x) - int(std::lround(w * std::cos(a)));
    }
    p->translate(x, y);
    // Negated because y grows downward, so a positive orientation turns the text counter-clockwise
    // on screen.
    if (font_.Orientation() != 0) p->rotate(-font_.Orientation() / 10.0);
    // The background box is filled in the rotated frame, so it turns with the text.
    if (opaque) p->fillRect(QRect(0, 0, w, e.textMetric.Height), ToQColor(BkColor()));
    p->setFont(e.font);
    p->setPen(ToQColor(font_.Color()));
    p->drawText(QPoint(0, e.textMetric.Ascent), QString::fromStdString(text));
    // Undoes the clip, translation and rotation set above.
    p->restore();
}

// --- bitmaps

static QImage WithKeyTransparent(const QImage& src, TColor key)
{
    // Pixels whose RGB matches the key become fully transparent; alpha is ignored in the
    // comparison.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    QRgb k = ToQColor(key).rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == k) line[x] = 0;
    }
    return img;
}

// Transparent bitmaps take the keyed path. Mirrored drawing places the image at the mirrored
// rectangle without flipping its content.
void TCanvas::Draw(int x, int y, const TBitmap& bmp)
{
    if (bmp.Empty()) return;
    if (bmp.Transparent()) {
        DrawTransparent(x, y, bmp, bmp.TransparentColor());
        return;
    }
    if (mirror_) {
        DrawPicture({x, y, x + bmp.Width(), y + bmp.Height()}, bmp.Image());
        return;
    }
    QPainter* p = Begin();
    if (!p) return;
    p->drawImage(QPoint(x, y), bmp.Image());
}

void TCanvas::DrawTransparent(int x, int y, const TBitmap& bmp, TColor key)
{
    if (bmp.Empty()) return;
    QImage img = WithKeyTransparent(bmp.Image(), key);
    if (mirror_) {
        DrawPicture({x, y, x + img.width(), y + img.height()}, img);
        return;
    }
    QPainter* p = Begin();
    if (!p) return;
    p->drawImage(QPoint(x, y), img);
}

void TCanvas::DrawTransparent(int x, int y, const TBitmap& bmp)
{
    if (bmp.Empty()) return;
    // Uses the top-left pixel as the key, not TransparentColor.
    DrawTransparent(x, y, bmp, bmp.Pixel(0, 0));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp)
{
    if (bmp.Empty() || IsRectEmpty(dest)) return;
    // The image is scaled to fill dest.
    QImage img = bmp.Transparent() ? WithKeyTransparent(bmp.Image(), bmp.TransparentColor()) : bmp.Image();
    DrawPicture(dest, img);
}

// srcRect is in the source canvas's coordinates and is turned into its image pixels; a source
// without an image draws nothing. src.Image() ends the source's painter first, so pending drawing
// is in the copied pixels. The part is scaled to dest, and cmMergeCopy uses the same AND operation
// as cmSrcAnd.
void TCanvas::CopyRect(const TRect& dest, TCanvas& src, const TRect& srcRect)
{
    if (IsRectEmpty(dest) || IsRectEmpty(srcRect)) return;
    QImage* si = src.Image();
    if (!si) return;
    TRect sr = src.Mirrored(srcRect);
    OffsetRect(sr, -src.org_.X, -src.org_.Y);
    QImage part = si->copy(ToQRect(sr));
    QPainter* p = Begin();
    if (!p) return;
    switch (copyMode_) {
    case cmSrcCopy: break;
    case cmSrcAnd: p->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case cmSrcPaint: p->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case cmSrcInvert: p->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case cmMergeCopy: p->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    }
    p->drawImage(ToQRect(Mirrored(dest)), part);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& bmp, const TRect& srcRect, TColor color)
{
    if (bmp.Empty() || IsRectEmpty(dest)) return;
    // srcRect is in bitmap pixels. Pixels matching color become the brush colour, and the result
    // is drawn opaque.
    QImage part = bmp.Image().copy(ToQRect(srcRect)).convertToFormat(QImage::Format_RGB32);
    QRgb k = ToQColor(color).rgb() & 0xFFFFFF;
    QRgb b = ToQColor(brush_.Color()).rgb();
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((line[x] & 0xFFFFFF) == k) line[x] = b;
    }
    DrawPicture(dest, part);
}

// --- clipping and state

TRect TCanvas::ClipRect() const
{
    // The clip's bounding box is cut to the surface, then shifted by the origin and mirrored back
    // to canvas coordinates; with no clip the whole surface is returned.
    TSize s = SurfaceSize();
    QRect whole(0, 0, s.cx, s.cy);
    QRect r = impl_->hasClip ? impl_->clip.boundingRect().intersected(whole) : whole;
    TRect t = FromQRect(r);
    OffsetRect(t, org_.X, org_.Y);
    return Mirrored(t);
}

bool TCanvas::HasClip() const { return impl_->hasClip; }

// Replaces any clip. An empty rectangle stores an empty region while hasClip stays true, so all
// drawing is clipped away.
void TCanvas::SetClipRect(const TRect& r)
{
    TRect d = Mirrored(r);
    OffsetRect(d, -org_.X, -org_.Y);
    impl_->hasClip = true;
    impl_->clip = IsRectEmpty(d) ? QRegion() : QRegion(ToQRect(d));
}

// The region is in canvas coordinates. When mirrored, each of its rectangles is mirrored on its
// own, since a whole region cannot be passed through Mirrored.
void TCanvas::SetClipRegion(const TRegion& rgn)
{
    impl_->hasClip = true;
    if (!mirror_) {
        impl_->clip = rgn.impl().rgn.translated(-org_.X, -org_.Y);
        return;
    }
    QRegion m;
    for (const QRect& q : rgn.impl().rgn) m += ToQRect(Mirrored(FromQRect(q)));
    impl_->clip = m.translated(-org_.X, -org_.Y);
}

// With no clip yet, the rectangle itself becomes the clip.
void TCanvas::IntersectClipRect(const TRect& r)
{
    TRect d = Mirrored(r);
    OffsetRect(d, -org_.X, -org_.Y);
    QRegion add = IsRectEmpty(d) ? QRegion() : QRegion(ToQRect(d));
    if (impl_->hasClip)
        impl_->clip = impl_->clip.intersected(add);
    else {
        impl_->hasClip = true;
        impl_->clip = add;
    }
}

// With no clip yet, the clip starts as the surface extended to at least 32768 in each direction,
// and the rectangle is cut from it. An empty rectangle changes nothing.
void TCanvas::ExcludeClipRect(const TRect& r)
{
    TRect d = Mirrored(r);
    OffsetRect(d, -org_.X, -org_.Y);
    if (IsRectEmpty(d)) return;
    if (!impl_->hasClip) {
        TSize s = SurfaceSize();
        impl_->hasClip = true;
        impl_->clip = QRegion(0, 0, std::max(s.cx, 1 << 15), std::max(s.cy, 1 << 15));
    }
    impl_->clip = impl_->clip.subtracted(QRegion(ToQRect(d)));
}

void TCanvas::RemoveClip()
{
    impl_->hasClip = false;
    impl_->clip = QRegion();
}

// Canvas point (x, y) maps to device pixel (0, 0) from now on. Clips already set stay on their
// device pixels.
void TCanvas::SetWindowOrg(int x, int y) { org_ = {x, y}; }

// Pushes a snapshot and returns the new stack depth. Pen, brush and font are copied without their
// OnChange handlers.
int TCanvas::SaveState()
{
    State s{pen_, brush_, font_, copyMode_, penPos_, org_, impl_->bkModeSet, impl_->bkMode,
            impl_->bkColorSet, impl_->bkColor, impl_->hasClip, impl_->clip};
    impl_->saved.push_back(std::move(s));
    return int(impl_->saved.size());
}

// Does nothing on an empty stack. Otherwise pops the snapshot and assigns pen, brush and font,
// which fires each one's OnChange.
void TCanvas::RestoreState()
{
    if (impl_->saved.empty()) return;
    State s = std::move(impl_->saved.back());
    impl_->saved.pop_back();
    pen_.Assign(s.pen);
    brush_.Assign(s.brush);
    font_.Assign(s.font);
    copyMode_ = s.copyMode;
    penPos_ = s.penPos;
    org_ = s.org;
    // Restored after brush_.Assign, whose handler clears bkModeSet; in the other order a saved
    // explicit mode would be lost.
    impl_->bkModeSet = s.bkModeSet;
    impl_->bkMode = s.bkMode;
    impl_->bkColorSet = s.bkColorSet;
    impl_->bkColor = s.bkColor;
    impl_->hasClip = s.hasClip;
    impl_->clip = s.clip;
}

// --- TBitmap ------------------------------------------------------------------------------

struct TBitmap::Impl {
    // The pixels; the canvas holds a pointer to this member, which stays valid because the image
    // is replaced in place.
    QImage img;
    std::unique_ptr<TCanvas> canvas;
    void flush()
    {
        if (canvas) canvas->Flush();
    }
};

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}

TBitmap::TBitmap(int w, int h) : impl_(std::make_unique<Impl>()) { SetSize(w, h); }

TBitmap::TBitmap(const TBitmap& o)
    : TPersistent(), impl_(std::make_unique<Impl>()), transparent_(o.transparent_),
      transparentMode_(o.transparentMode_), transparentColor_(o.transparentColor_), pixelFormat_(o.pixelFormat_)
{
    // Copies the pixels; o.Image() ends o's painter first, so its pending drawing is included.
    impl_->img = o.Image().copy();
}

TBitmap& TBitmap::operator=(const TBitmap& o)
{
    if (this != &o) Assign(&o);
    return *this;
}

TBitmap::~TBitmap()
{
    // The canvas, whose painter may be open on img, goes before the image.
    impl_->canvas.reset();
}

// Ends this bitmap's painter before its image is replaced. The canvas is kept and goes on drawing
// into the new pixels. Unlike the other Assign methods, no change is signalled.
void TBitmap::Assign(const TPersistent* Source)
{
    auto* b = dynamic_cast<const TBitmap*>(Source);
    if (!b) {
        TPersistent::Assign(Source);
        return;
    }
    if (b == this) return;
    impl_->flush();
    impl_->img = b->Image().copy();
    transparent_ = b->transparent_;
    transparentMode_ = b->transparentMode_;
    transparentColor_ = b->transparentColor_;
    pixelFormat_ = b->pixelFormat_;
}

int TBitmap::Width() const { return impl_->img.width(); }
int TBitmap::Height() const { return impl_->img.height(); }

// Keeps old pixels at the top-left and fills new area with white: 10x10 to 20x5 keeps the top 5
// rows, with columns 10 to 19 white. A zero dimension gives a null image.
void TBitmap::SetSize(int w, int h)
{
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == Width() && h == Height()) return;
    impl_->flush();
    if (w == 0 || h == 0) {
        impl_->img = QImage();
        return;
    }
    // Only pf32bit carries alpha; every other format is stored as opaque 32-bit RGB.
    QImage n(w, h, pixelFormat_ == pf32bit ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    n.fill(QColor(255, 255, 255));
    if (!impl_->img.isNull()) {
        QPainter p(&n);
        p.drawImage(0, 0, impl_->img);
    }
    impl_->img = n;
}

// Created on first use and bound to impl_->img for the bitmap's lifetime.
TCanvas& TBitmap::Canvas()
{
    if (!impl_->canvas) impl_->canvas = std::make_unique<TCanvas>(&impl_->img);
    return *impl_->canvas;
}

// Fixed mode returns the stored colour; auto mode uses the bottom-left pixel; an empty bitmap
// gives clNone.
TColor TBitmap::TransparentColor() const
{
    if (transparentMode_ == tmFixed) return transparentColor_;
    if (Empty()) return clNone;
    return Pixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor c)
{
    transparentColor_ = c;
    // clDefault switches back to auto mode.
    transparentMode_ = c == clDefault ? tmAuto : tmFixed;
}

bool TBitmap::LoadFromFile(const std::string& path)
{
    QImage img;
    // On failure the bitmap is left as it was.
    if (!img.load(QString::fromStdString(path))) return false;
    impl_->flush();
    // Loaded images lose their alpha and are marked as device format.
    impl_->img = img.convertToFormat(QImage::Format_RGB32);
    pixelFormat_ = pfDevice;
    return true;
}

bool TBitmap::SaveToFile(const std::string& path) const
{
    return Image().save(QString::fromStdString(path));
}

static std::map<std::string, std::function<void(TBitmap&)>>& Resources()
{
    // One table for the whole program, keyed by upper-cased name.
    static std::map<std::string, std::function<void(TBitmap&)>> r;
    return r;
}

void RegisterBitmapResource(const std::string& name, std::function<void(TBitmap&)> painter)
{
    // Registering a name again replaces its painter.
    Resources()[UpperCase(name)] = std::move(painter);
}

bool BitmapResourceExists(const std::string& name) { return Resources().count(UpperCase(name)) != 0; }

// Throws EResNotFound for an unknown name. The painter fills a fresh bitmap, which is copied in
// only after it returns, so a painter that throws leaves this bitmap unchanged.
void TBitmap::LoadFromResourceName(const std::string& name)
{
    auto it = Resources().find(UpperCase(name));
    if (it == Resources().end()) throw EResNotFound("Resource " + name + " not found");
    TBitmap fresh;
    it->second(fresh);
    impl_->flush();
    impl_->img = fresh.Image().copy();
    pixelFormat_ = fresh.pixelFormat_;
}

TColor TBitmap::Pixel(int x, int y) const
{
    const QImage& img = Image();
    // Out-of-range coordinates give clNone; alpha is dropped from the result.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return clNone;
    return FromQColor(QColor::fromRgb(img.pixel(x, y)));
}

void TBitmap::SetPixel(int x, int y, TColor c)
{
    QImage& img = Image();
    // Out-of-range writes are ignored.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    img.setPixel(x, y, ToQColor(c).rgb());
}

// Switching to pf32bit converts with alpha kept. Other formats force alpha to 0xFF and keep the
// colour bytes, so 0x80FF0000 becomes 0xFFFF0000, not a blended colour. For an empty image only
// the format is recorded.
void TBitmap::SetPixelFormat(TPixelFormat f)
{
    if (f == pixelFormat_) return;
    impl_->flush();
    const bool alpha = f == pf32bit;
    if (!impl_->img.isNull()) {
        if (alpha) {
            impl_->img = impl_->img.convertToFormat(QImage::Format_ARGB32);
        } else {
            // Keep the colour bytes as they are; the fourth byte is no alpha.
            QImage n(impl_->img.width(), impl_->img.height(), QImage::Format_RGB32);
            for (int y = 0; y < n.height(); ++y) {
                auto* d = reinterpret_cast<QRgb*>(n.scanLine(y));
                auto* s = reinterpret_cast<const QRgb*>(impl_->img.constScanLine(y));
                for (int x = 0; x < n.width(); ++x) d[x] = s[x] | 0xFF000000u;
            }
            impl_->img = n;
        }
    }
    pixelFormat_ = f;
}

std::uint8_t* TBitmap::ScanLine(int y)
{
    QImage& img = Image();
    // Throws for rows outside the image; going through Image() ends any open painter first.
    if (y < 0 || y >= img.height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return img.scanLine(y);
}

const std::uint8_t* TBitmap::ScanLine(int y) const
{
    const QImage& img = Image();
    if (y < 0 || y >= img.height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return img.constScanLine(y);
}

// Const, yet it ends the canvas painter so that callers see the drawn pixels.
const QImage& TBitmap::Image() const
{
    impl_->flush();
    return impl_->img;
}

QImage& TBitmap::Image()
{
    impl_->flush();
    return impl_->img;
}
