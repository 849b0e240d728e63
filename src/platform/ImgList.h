#pragma once
// An image list: pictures of one size, drawn by index.
// A component: those who keep a pointer to a list ask it for
// FreeNotification and let go of it when it is destroyed.

#include "platform/Graphics.h"

#include <vector>

class TCustomImageList : public TComponent {
public:
    TCustomImageList(int AWidth = 16, int AHeight = 16, TComponent* AOwner = nullptr)
        : TComponent(AOwner), FWidth(AWidth), FHeight(AHeight)
    {
    }
    std::string ClassName() const override { return "TCustomImageList"; }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }
    // Adds a copy of the picture (sized to the list) and returns its index.
    int Add(const TBitmap& Image);
    void Clear() { FImages.clear(); }
    // The picture at Index; EListError outside 0..Count-1.
    const TBitmap& Image(int Index) const;
    // Draws picture Index with its top-left at (X, Y); pixels of the colour
    // of its bottom-left pixel are left out. An index outside the list draws
    // nothing. Not Enabled: the disabled look, every pixel drawn in its
    // DisabledGrey.
    void Draw(TCanvas& Canvas, int X, int Y, int Index, bool Enabled = true) const;

private:
    int FWidth;
    int FHeight;
    std::vector<TBitmap> FImages;
};
