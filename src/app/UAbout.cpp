/*
 * Builds the About dialog. The constructor lays out a logo drawn in code, caption labels paired
 * with bold value labels, a link label and an OK button, and hooks FormShow to the form's show
 * event. FormShow fills in the product text and the code and version values and sets the client
 * size again. Clicking the logo or the link label opens the home page through the shell.
 */
#include "app/UAbout.h"

#include "core/windows/UFrame.h"
#include "app/UZelvatoreFirmWare.h"
#include "platform/Graphics.h"
#include "platform/Shell.h"

#include <cmath>

namespace {

// The program's logo, drawn here: a rounded tile shading from deep to light
// blue with a white Z, its ends two orange ports (the two sides a gateway
// joins).
TBitmap Zelvator_Logo(int size)
{
    TBitmap b(size, size);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(Window_Color);
    c.FillRect({0, 0, size, size});
    // Corner radius is a sixth of the side, 13.5 for the 81-pixel logo.
    const double radius = size / 6.0;
    for (int y = 0; y < size; ++y) {
        // How far the rounded corners cut into this line.
        const double dy = y < radius ? radius - y - 0.5 : y >= size - radius ? y + 0.5 - (size - radius) : 0.0;
        // Each line is inset where it meets the corner circle, e.g. size 81, row 0: dy=13.0,
        // sqrt(182.25-169)=3.64, so inset lround(9.86)=10; rows away from the corners get 0.
        const int inset = dy > 0 ? static_cast<int>(std::lround(radius - std::sqrt(radius * radius - dy * dy))) : 0;
        // t runs from 0 at the top row to 1 at the bottom, so the fill shades from RGB(20,70,150)
        // to RGB(80,170,240).
        const double t = static_cast<double>(y) / (size - 1);
        c.Brush().SetColor(RGB(static_cast<int>(20 + 60 * t), static_cast<int>(70 + 100 * t),
                               static_cast<int>(150 + 90 * t)));
        c.FillRect({inset, y, size - inset, y + 1});
    }
    // For size 81 the margin is 16 and the strokes are 9 thick.
    const int m = size / 5;           // margin of the Z
    const int w = size / 9;           // thickness of its strokes
    const int l = m, r = size - m, t = m, bt = size - m;
    c.Pen().SetColor(clWhite);
    c.Brush().SetColor(clWhite);
    // The points trace the top bar, the diagonal down to the bottom left, the bottom bar and the
    // diagonal back up.
    c.Polygon({{l, t}, {r, t}, {r, t + w}, {l + w + 2, bt - w}, {r, bt - w}, {r, bt}, {l, bt}, {l, bt - w},
               {r - w - 2, t + w}, {l, t + w}});
    const int p = w + 3;              // the ports
    c.Pen().SetColor(RGB(255, 128, 0));
    c.Brush().SetColor(RGB(255, 160, 40));
    // Circles of diameter w+3 sit at the left end of the top bar and the right end of the bottom
    // bar.
    c.Ellipse(l - p / 2, t + w / 2 - p / 2, l - p / 2 + p, t + w / 2 - p / 2 + p);
    c.Ellipse(r - p / 2, bt - w / 2 - p / 2, r - p / 2 + p, bt - w / 2 - p / 2 + p);
    c.Flush();
    return b;
}

} // namespace

TFAbout::TFAbout()
{
    Font().SetName("Verdana");
    Font().SetSize(8);
    SetColor(Window_Color);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(425, 148);
    SetCaption("About");

    Image2 = new TImage(this);
    Image2->SetBounds(12, 12, 81, 81);
    Image2->SetStretch(true);
    Image2->SetPicture(Zelvator_Logo(81));
    Image2->SetCursor(crHandPoint);
    Image2->OnClick = [this](TControl*) { Label4Click(); };

    // Labels start with zero width and height; the flag sets a bold font.
    auto label = [this](int left, int top, const std::string& text, bool bold = false) {
        auto* l = new TLabel(this);
        l->SetBounds(left, top, 0, 0);
        if (bold) l->Font().SetStyle({fsBold});
        l->SetCaption(text);
        return l;
    };
    // Captions sit at x 108 and their values at x 230, on the same rows.
    Label1 = label(108, 12, "Software Zelvator ", true);
    Label2 = label(108, 30, "");
    Label6 = label(108, 52, "Software Code : ");
    Label9 = label(230, 52, "", true);
    Label3 = label(108, 68, "Version :");
    Label10 = label(230, 68, "", true);
    Label8 = label(108, 84, "Document Code :");
    Label12 = label(230, 84, "", true);
    Label4 = label(108, 116, Maker_Web_Host);
    Label4->Font().SetColor(clBlue);
    Label4->Font().SetStyle({fsUnderline});
    Label4->SetCursor(crHandPoint);
    Label4->OnClick = [this](TControl*) { Label4Click(); };

    // The button's right edge is 10 pixels inside the 425-pixel client width.
    LbButton1 = New_Button(this, 425 - 90, 110, 80, 28);
    LbButton1->SetCaption("OK");
    LbButton1->SetModalResult(mrOk);
    LbButton1->SetShowHint(false);

    OnShow = [this](TControl*) { FormShow(); };
}

void TFAbout::FormShow()
{
    Label2->SetCaption("CAN / MQTT - Converter");
    Label9->SetCaption("QS41010");
    Label10->SetCaption("1.002");
    Label12->SetCaption("QM41010");
    SetClientSize(425, 148);
}

// The logo and the link label share this handler.
void TFAbout::Label4Click() { ShellOpen(Home_Page_URL()); }
