/*
 * Keeps pictures as copies drawn onto bitmaps of the list's fixed size and draws them by index,
 * leaving out one key colour.
 */
#include "platform/ImgList.h"

int TCustomImageList::Add(const TBitmap& Image)
{
    TBitmap b(FWidth, FHeight);
    // Drawn at the top-left without scaling, so a larger picture is cropped to the list size.
    b.Canvas().Draw(0, 0, Image);
    b.Canvas().Flush();
    FImages.push_back(b);
    return Count() - 1;
}

const TBitmap& TCustomImageList::Image(int Index) const
{
    if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
    return FImages[static_cast<std::size_t>(Index)];
}

void TCustomImageList::Draw(TCanvas& Canvas, int X, int Y, int Index, bool Enabled) const
{
    if (Index < 0 || Index >= Count()) return;
    const TBitmap& b = FImages[static_cast<std::size_t>(Index)];
    // For a 16×16 picture the key colour is read from Pixel(0, 15).
    const TColor transparent = b.Pixel(0, b.Height() - 1);
    if (Enabled) {
        Canvas.DrawTransparent(X, Y, b, transparent);
        return;
    }
    TBitmap grey(b.Width(), b.Height());
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const TColor c = b.Pixel(x, y);
            // Key-coloured pixels keep their value, so the grey copy leaves out the same pixels.
            grey.SetPixel(x, y, c == transparent ? c : DisabledGrey(c));
        }
    Canvas.DrawTransparent(X, Y, grey, transparent);
}
