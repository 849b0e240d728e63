// The analogue clock's twelve faces and its colour preset per component
// style (colours 0x00BBGGRR).

#include "widgets/dropdown/ExWatch.h"

#include "widgets/GridDraw.h"

#include <algorithm>
#include <string>

namespace {

// Name and style are always set. A Size of 0 or less keeps the font's current size, and clNone
// keeps its current colour, so a face can change just the name and style.
void SetFont(TFont& F, const std::string& Name, int Size, TFontStyles Style, TColor Color)
{
    F.SetName(Name);
    if (Size > 0) F.SetSize(Size);
    F.SetStyle(Style);
    if (Color != clNone) F.SetColor(Color);
}

// The empty style set, so passing it clears bold and any other style the font had.
const TFontStyles Regular{};
const TFontStyles Bold{fsBold};
const char* const MSSansSerif = "MS Sans Serif";

// Hands k/c: the hour hand in c with a button-shadow shadow, k wide.
void Hands(TWatchAppearance& A, int Size, TColor Color)
{
    // Sets only the hour hand; each face that needs minute-hand settings sets them itself after
    // this call.
    A.SetHourPointer(Color);
    A.SetHourPointerShadow(clBtnShadow);
    A.SetHourPointerSize(Size);
}

void DialSetA(TWatchAppearance& A, TColor Color, TWatchShape Shape)
{
    // Gives the hour marks, both hands and both shadows the one Color, along with shape, centre
    // size and outer border. It leaves the centre point's own colour and border colour alone,
    // which is why Fuchsia's border colour set before the call survives it.
    A.SetCenterPointSize(20);
    SetFont(A.HourFont(), MSSansSerif, 8, Regular, clWindowText);
    A.SetHourColor(Color);
    A.SetHourMarkLength(10);
    A.SetHourMarkWidth(2);
    A.SetHourMarkStyle(hmsQuartDblLine);
    A.SetHourPointer(Color);
    A.SetHourPointerShadow(clBtnShadow);
    A.SetHourPointerSize(2);
    A.SetMinuteColor(Color);
    A.SetMinutePointer(Color);
    A.SetMinutePointerShadow(clBtnShadow);
    A.SetMinutePointerSize(2);
    A.SetShape(Shape);
    A.SetCenterPointOuterBorderColor(0x000000);
}

void HandSetB(TWatchAppearance& A, TColor HourPointer, TColor Shadows, TColor MinutePointer, TColor SecondPointer)
{
    // Shadows goes to both hands' shadows, and tick marks fall every quarter hour.
    A.SetHourColor(0xABB0B1);
    // The hour font keeps its current style because its own style is passed back in.
    SetFont(A.HourFont(), "Times New Roman", 9, A.HourFont().Style(), 0x797979);
    A.SetHourPointerSize(2);
    A.SetMinuteColor(0x808080);
    A.SetMinutePointerSize(2);
    A.SetMinuteMarkLength(1);
    A.SetTickMarks(tmQuartHours);
    A.SetHourPointer(HourPointer);
    A.SetHourPointerShadow(Shadows);
    A.SetMinutePointer(MinutePointer);
    A.SetMinutePointerShadow(Shadows);
    A.SetSecondPointer(SecondPointer);
}

void Background(TWatchAppearance& A, TColor From, TColor To)
{
    // Sets the start and end colours; Black, BlackWhite and Sports pass clNone as the end colour.
    A.SetBackgroundColor(From);
    A.SetBackgroundColorTo(To);
}

void CenterPoint(TWatchAppearance& A, TColor Border, TColor Outer, TColor Color)
{
    A.SetCenterPointBorderColor(Border);
    A.SetCenterPointOuterBorderColor(Outer);
    A.SetCenterPointColor(Color);
}

} // namespace

void ApplyWatchFace(TExWatch& W, TWatchStyle Style)
{
    // Each face sets only some properties, and everything else keeps the value the appearance
    // already held. The result of a face can therefore depend on the face or colour preset applied
    // before it.
    TWatchAppearance& A = W.Appearance();
    // The shorter side scales SuperNova's marks and Sports' centre point to the control; for
    // example, a 120 x 100 control gives 100.
    const int side = std::min(W.Width(), W.Height());
    TFont& ampm = A.AMPMFont();
    switch (Style) {
    case wsClassic:
        // Size 0 and clNone keep the AM/PM font's size and colour, changing only its name and
        // setting a regular style.
        SetFont(ampm, MSSansSerif, 0, Regular, clNone);
        SetFont(A.HourFont(), "Comic Sans MS", 10, Bold, clNone);
        A.SetHourMarkLength(8);
        Hands(A, 5, 0x000000);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetMinuteMarkLength(4);
        // Only Classic turns animation on here; the other faces leave the animation settings as
        // they were.
        W.SetAnimation(true);
        W.SetAnimationFactor(10);
        W.SetShowAMPM(true);
        W.SetShowNumbers(true);
        break;
    case wsTower:
        SetFont(ampm, MSSansSerif, 0, Regular, clNone);
        A.SetAMPMFrame(apRect);
        A.SetBorderWidth(1);
        Background(A, 0xB1F0FE, 0x5BCCE8);
        A.SetBackgroundGradient(wgDiagonalForward);
        A.SetCenterPointColor(0x002BD5);
        A.SetCenterPointSize(6);
        // Size 0 keeps the hour font's size while switching it to a bold face.
        SetFont(A.HourFont(), "Century", 0, Bold, clWindowText);
        Hands(A, 5, 0x000000);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetSecondPointer(0x002BD5);
        A.SetShape(wsRect);
        A.SetPointerStyle(psPointer);
        // Copies the background colour, so this line must follow the Background call.
        A.SetAMPMColor(A.BackgroundColor());
        A.SetTickMarks(tmHours);
        W.SetShowNumbers(false);
        break;
    case wsFluorescent:
        SetFont(ampm, MSSansSerif, 10, Regular, clWindowText);
        A.SetAMPMFrame(apRoundRect);
        A.SetBorderColor(0xFF3E3E);
        Background(A, 0x000000, 0x000000);
        A.SetCenterPointColor(0xFF3E3E);
        // DialSetA below sets the centre size and outer border again and overwrites the hour and
        // minute colours and hands with the same single colour.
        A.SetCenterPointSize(20);
        A.SetCenterPointBorderColor(0x000000);
        A.SetCenterPointOuterBorderColor(0x000000);
        DialSetA(A, 0xFF3E3E, wsRoundRect);
        A.SetTickMarks(tmHours);
        W.SetShowAMPM(false);
        W.SetShowNumbers(false);
        break;
    case wsEmerald:
        SetFont(ampm, MSSansSerif, 0, Regular, 0xA00000);
        A.SetAMPMFrame(apRoundRect);
        A.SetBorderColor(0x3AE800);
        Background(A, 0x3AE800, 0x000000);
        A.SetBackgroundGradient(wgDiagonalForward);
        CenterPoint(A, 0x40FF00, 0x000000, 0x38E100);
        A.SetCenterPointSize(16);
        // The hour font's colour copies the background set just above, so the order of these calls
        // matters.
        SetFont(A.HourFont(), MSSansSerif, 0, Regular, A.BackgroundColor());
        Hands(A, 5, 0x40FF00);
        // Hands set only the hour hand, so the minute hand is given the same colour here.
        A.SetMinutePointer(0x40FF00);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetShape(wsRect);
        A.SetPointerStyle(psPointer);
        A.SetAMPMColor(clNone);
        A.SetHourMarkStyle(hmsQuartDblLine);
        // Like the font above, the hour colour follows the background colour set earlier in this
        // case.
        A.SetHourColor(A.BackgroundColor());
        A.SetSecondPointer(0x00FFFF);
        A.SetTickMarks(tmHours);
        W.SetShowAMPM(false);
        W.SetShowNumbers(false);
        break;
    case wsBlueStar:
        SetFont(ampm, MSSansSerif, 10, Regular, 0xA00000);
        A.SetAMPMBorderColor(clNone);
        A.SetAMPMFrame(apRoundRect);
        A.SetBorderColor(0xFFD5D5);
        Background(A, 0xFFD5D5, 0xA00000);
        A.SetBackgroundGradient(wgRadial);
        // The hour numbers take the background's start colour, which was set two lines earlier.
        SetFont(A.HourFont(), MSSansSerif, 8, Regular, A.BackgroundColor());
        Hands(A, 5, 0xA00000);
        A.SetMinutePointer(0xA00000);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetShape(wsRoundRect);
        A.SetPointerStyle(psPointer);
        A.SetAMPMColor(clNone);
        W.SetShowAMPM(true);
        W.SetShowNumbers(true);
        break;
    case wsFuchsia:
        SetFont(ampm, MSSansSerif, 10, Regular, clWindowText);
        A.SetAMPMFrame(apRoundRect);
        A.SetBorderColor(0xFFD0FF);
        Background(A, 0x000000, 0x000000);
        A.SetCenterPointBorderColor(0xDD68DD);
        // The centre border colour set just above is not touched by DialSetA, while the second
        // hand is set after it.
        DialSetA(A, 0xFFD0FF, wsRect);
        A.SetSecondPointer(0xDD68DD);
        A.SetTickMarks(tmQuartHours);
        W.SetShowAMPM(false);
        W.SetShowNumbers(false);
        break;
    case wsBlack:
        SetFont(ampm, MSSansSerif, 0, Regular, clNone);
        // A clNone end colour is passed for this face, which sets no gradient style.
        Background(A, 0x202020, clNone);
        A.SetBorderColor(0x000000);
        CenterPoint(A, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
        A.SetHourColor(0x585858);
        // Keeps the hour font's current style while changing its name, size and colour.
        SetFont(A.HourFont(), "Century Gothic", 11, A.HourFont().Style(), 0xFFFFFF);
        Hands(A, 5, 0xFFFFFF);
        A.SetMinuteColor(0x585858);
        A.SetMinutePointer(0xFFFFFF);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetMinuteMarkLength(4);
        W.SetShowAMPM(false);
        W.SetShowNumbers(true);
        break;
    case wsBlackWhite:
        // The AM/PM font is not touched, since this face hides AM/PM.
        Background(A, 0xFFFFFF, clNone);
        A.SetBorderColor(0x000000);
        A.SetBorderWidth(8);
        CenterPoint(A, 0x000000, 0x000000, 0x000000);
        // BlackWhite overrides the centre size; the Black face above leaves it at its previous
        // value.
        A.SetCenterPointSize(8);
        A.SetHourColor(0x585858);
        SetFont(A.HourFont(), "Century Gothic", 14, Bold, 0x000000);
        Hands(A, 5, 0x000000);
        A.SetMinutePointer(0x000000);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetMinuteMarkLength(4);
        A.SetSecondPointer(0x000080);
        A.SetPointerStyle(psPointer);
        A.SetTickMarks(tmQuartHours);
        W.SetShowAMPM(false);
        W.SetShowNumbers(true);
        break;
    case wsGray:
        SetFont(ampm, MSSansSerif, 10, Regular, clNone);
        Background(A, 0xD1D1D1, 0x6C6C6C);
        A.SetBackgroundGradient(wgRadial);
        A.SetBorderColor(0x454545);
        CenterPoint(A, 0x454545, clNone, 0x000000);
        A.SetHourColor(0x000000);
        SetFont(A.HourFont(), "Comic Sans MS", 8, Regular, clNone);
        // Gray does not use Hands: both hands get size 1 and clNone shadows individually.
        A.SetHourPointer(0x4E4E4E);
        A.SetHourPointerShadow(clNone);
        A.SetHourPointerSize(1);
        A.SetMinuteColor(0x808080);
        A.SetMinutePointer(0x4E4E4E);
        A.SetMinutePointerShadow(clNone);
        A.SetMinutePointerSize(1);
        A.SetSecondPointer(0x0000FF);
        W.SetShowAMPM(true);
        W.SetShowNumbers(true);
        break;
    case wsSuperNova:
        // Only the background's end colour is set; its start colour and the fonts stay as they
        // were.
        A.SetBackgroundColorTo(0xD1D3D3);
        A.SetBorderColor(clNone);
        A.SetCenterPointOuterBorderColor(0x000000);
        A.SetCenterPointSize(10);
        // For a side of 100, 100 / 4.5 = 22.2, which RoundEven turns into the mark length; the
        // minute marks use integer division, so 100 / 3 = 33.
        A.SetHourMarkLength(RoundEven(side / 4.5));
        A.SetHourPointer(0x000000);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetMinuteColor(0x808080);
        A.SetMinuteMarkLength(side / 3);
        A.SetMinutePointer(0x000000);
        W.SetShowAMPM(false);
        W.SetShowNumbers(false);
        break;
    case wsSports:
        Background(A, 0x000000, clNone);
        A.SetBorderColor(0x000000);
        A.SetBorderWidth(1);
        CenterPoint(A, 0xFF0000, 0x000000, 0x191919);
        // For a side of 100, 100 / 3.6 = 27.8 before RoundEven.
        A.SetCenterPointSize(RoundEven(side / 3.6));
        // Both hand shadows get clNone for this face.
        HandSetB(A, 0x0000FF, clNone, 0x00FFFF, 0x188BFE);
        W.SetShowAMPM(false);
        W.SetShowNumbers(true);
        break;
    case wsSmooth:
        Background(A, 0xFFFFFF, 0xABB0B1);
        A.SetBorderColor(0x585858);
        A.SetBorderWidth(1);
        CenterPoint(A, 0x000000, 0x4A4A4A, 0xFFFFFF);
        A.SetCenterPointSize(6);
        // Both hands share one shadow colour here, through HandSetB's Shadows.
        HandSetB(A, 0x4A4A4A, 0xB2B2B2, 0x4A4A4A, 0x4A4A4A);
        W.SetShowAMPM(false);
        W.SetShowNumbers(true);
        break;
    }
}

namespace {

// One row of the colour presets.
struct WatchColors {
    // Hands feeds the hour and minute colours and both pointers; Shadows feeds both pointer
    // shadows.
    TColor AMPMBorder, AMPM, Background, BackgroundTo, Border, CenterPointBorder, CenterPoint, Hands, Shadows, Second;
};

// Rows are indexed by the TNUVStyle value, so their order must follow the enum; the tsCustom row
// keeps the rows after it at their positions.
constexpr WatchColors Presets[] = {
    /* tsOffice2003Blue */ {0x962D00, 0xD68759, 0xFFD2AF, 0xFFD2AF, 0xD68759, 0xD68759, 0xD68759, 0xD68759, 0xFFFFFF,
                            0xFFFFFF},
    /* tsOffice2003Silver */
    {0x962D00, 0xBDA4A5, 0xE6D8D8, 0xE6D8D8, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xFFFFFF, 0xFFFFFF},
    /* tsOffice2003Olive */
    {0x962D00, 0x82C0AF, 0xB9EAE1, 0xB9EAE1, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0xFFFFFF, 0xFFFFFF},
    /* tsOffice2003Classic */
    {0x962D00, 0x808080, 0xF2F2F2, 0xF2F2F2, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
    /* tsOffice2007Luna */
    {0xF0DED0, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0x723708, 0xFFFFFF, 0x723708},
    /* tsOffice2007Obsidian */
    {0xF2F1F0, 0x5C534C, 0x5C534C, 0x5C534C, 0xF2F1F0, 0xFFEFE3, 0xFFEFE3, 0xF2F1F0, 0xFFFFFF, 0xF2F1F0},
    /* tsWindowsXP */
    {0x000000, clBtnFace, clBtnFace, clBtnFace, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x000000},
    /* tsWhidbey */
    {0x7E9898, 0xF5F9FA, 0xF5F9FA, 0xF5F9FA, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, 0xFFFFFF, 0x7E9898},
    /* tsCustom: nothing beyond the common part */
    {clNone, clNone, clNone, clNone, clNone, clNone, clNone, clNone, clNone, clNone},
    /* tsOffice2007Silver */
    {0xE8E0DB, 0xF8F4F1, 0xF8F4F1, 0xF8F4F1, 0xE8E0DB, 0xE8E0DB, 0x74706F, 0x74706F, 0xFFFFFF, 0x74706F},
    /* tsWindowsVista */
    {0xFEDF9A, 0xFFFDF9, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFFFFFF, 0xFEDF9A},
    /* tsWindows7 */
    {0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFFFFFF, 0xFBD6B8},
    /* tsTerminal */
    {0x808080, clBtnFace, clBtnFace, clBtnFace, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
    /* tsOffice2010Blue */
    {0xC7B29F, 0xF0DAC7, 0xFDF6EF, 0xFDF6EF, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xFFFFFF, 0xC7B29F},
    /* tsOffice2010Silver */
    {0xD2CDC8, 0xEDE5E0, 0xFFFFFF, 0xFFFFFF, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xC0C0C0, 0xD2CDC8},
    /* tsOffice2010Black */
    {0x6D6D6D, 0x919191, 0xBFBFBF, 0xBFBFBF, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0xFFFFFF, 0x6D6D6D},
};
// Checks only the row count, not whether the rows are in enum order.
static_assert(sizeof(Presets) / sizeof(Presets[0]) == tsOffice2010Black + 1, "one preset per component style");

} // namespace

void ApplyWatchColorPreset(TWatchAppearance& A, TNUVStyle Style)
{
    // These three are reset for every style, including tsCustom, before the early return.
    A.SetCenterPointOuterBorderColor(0x000000);
    A.HourFont().SetColor(0x000000);
    A.AMPMFont().SetColor(0x000000);
    // The upper bound keeps an index past the table from being read.
    if (Style == tsCustom || Style > tsOffice2010Black) return;
    const WatchColors& p = Presets[Style];
    A.SetAMPMBorderColor(p.AMPMBorder);
    A.SetAMPMColor(p.AMPM);
    A.SetBackgroundColor(p.Background);
    A.SetBackgroundColorTo(p.BackgroundTo);
    A.SetBorderColor(p.Border);
    A.SetCenterPointBorderColor(p.CenterPointBorder);
    A.SetCenterPointColor(p.CenterPoint);
    A.SetHourColor(p.Hands);
    A.SetMinuteColor(p.Hands);
    A.SetHourPointer(p.Hands);
    A.SetMinutePointer(p.Hands);
    A.SetHourPointerShadow(p.Shadows);
    A.SetMinutePointerShadow(p.Shadows);
    A.SetSecondPointer(p.Second);
    // Obsidian's fonts take the same value as its Hands column, replacing the reset done at the
    // top of the function.
    if (Style == tsOffice2007Obsidian) {
        A.AMPMFont().SetColor(0xF2F1F0);
        A.HourFont().SetColor(0xF2F1F0);
    }
}
