// TExStringGrid: look presets, their names and the scroll-bar style.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"

#include "widgets/GridControlLook.h"

namespace {

struct TLookName {
    const char* Ident;
    const char* Caption;
};

// LookToIdent and LookToCaption index this table by the TGridLook value, so its entries must stay
// in the enum's order up to glCustom.
constexpr TLookName LookNames[] = {
    {"glStandard", "Standard"},    {"glSoft", "Soft"},           {"glClassic", "Classic"},
    {"glNUV", "NUV"},              {"glXP", "Windows XP"},       {"glListView", "ListView"},
    {"glVista", "Windows Vista"},  {"glWin7", "Windows 7"},      {"glOffice2007", "Office2007"},
};

} // namespace

// Text is left unchanged for glCustom and any value after it, so callers should fill it
// beforehand.
void LookToIdent(TGridLook Value, std::string& Text)
{
    if (Value < glCustom) Text = LookNames[Value].Ident;
}

void LookToCaption(TGridLook Value, std::string& Text)
{
    // Text is left unchanged for glCustom and any value after it.
    if (Value < glCustom) Text = LookNames[Value].Caption;
}

int FlatScrollBarMode(TScrollType Type)
{
    // Any scroll type not listed gives -1.
    switch (Type) {
    case ssNormal: return 0;
    case ssFlat: return 2;
    case ssEncarta: return 1;
    default: return -1;
    }
}

void TExStringGrid::SetLook(TGridLook Value)
{
    // Setting the current look again does nothing, so colours changed after a preset are not
    // reset.
    if (Value == FParts->FLook) return;
    FParts->FLook = Value;

    // The fixed-cell gradients through the control look, which passes a
    // start or end colour to the grid only when it is a colour.
    auto fixedGradient = [this](TColor from, TColor to) {
        FParts->FControlLook->SetFixedGradientFrom(from);
        FParts->FControlLook->SetFixedGradientTo(to);
        FParts->FControlLook->SetFixedGradientMirrorFrom(clNone);
        FParts->FControlLook->SetFixedGradientMirrorTo(clNone);
    };

    // Every preset clears these custom gradients, the sort header colour and the control look's
    // own colours before applying its own. glCustom keeps them.
    if (Value != glCustom) {
        FParts->FNUVGradientFrom = clNone;
        FParts->FNUVGradientTo = clNone;
        FParts->FNUVGradientMirrorFrom = clNone;
        FParts->FNUVGradientMirrorTo = clNone;
        FParts->FSortSettings->SetHeaderColor(clNone);
        FParts->FControlLook->SetFixedGradientMirrorFrom(clNone);
        FParts->FControlLook->SetFixedGradientMirrorTo(clNone);
        FParts->FControlLook->SetOwnFromTo(clNone, clNone);
    }

    switch (Value) {
    // These three looks only set a style, a component style and a selection style; none of them
    // changes a colour here.
    case glVista:
        SetStyle(gsWindowsVista);
        ComponentStyle = tsWindowsVista;
        SetSelectionStyle(ssVista);
        break;
    case glWin7:
        SetStyle(gsWindows7);
        ComponentStyle = tsWindows7;
        SetSelectionStyle(ssWin7);
        break;
    case glOffice2007:
        SetStyle(gsOffice2007Luna);
        ComponentStyle = tsOffice2007Luna;
        SetSelectionStyle(ssOffice2007);
        break;
    case glCustom: break;
    default: {
        SetSelectionStyle(ssDefault);
        // While loading, the preset's colours are skipped. The scroll type, border and border
        // colour at the end are still applied.
        if (Loading()) break;
        TColor f = clWhite, t = clBtnFace;
        // For glStandard, the fixed gradient runs from clBtnFace to clNone. glListView keeps
        // clWhite to clBtnFace and then gets the highlight selection colours below.
        if (Value == glStandard || Value == glSoft || Value == glClassic) {
            SetFixedColor(clBtnFace);
            f = clBtnFace;
            t = clNone;
        }
        fixedGradient(f, t);
        SetGridFixedLineColor(clGray);
        SetGridLineColor(clSilver);
        if (Value != glNUV && Value != glXP) {
            ActiveCellColor = clGray;
            ActiveCellColorTo = clNone;
            SelectionColor = clHighlight;
            SelectionTextColor = clHighlightText;
            FParts->FSearchFooter->SetColor(clBtnFace);
            FParts->FSearchFooter->SetColorTo(clBtnFace);
        } else {
            ActiveCellColor = 0xEACAB6;
            ActiveCellColorTo = clNone;
            SelectionColor = 0xEACAB6;
            SelectionColorTo = clNone;
            SelectionTextColor = 0;
            // The vendor-style colours the footer takes were reset above.
            FParts->FSearchFooter->SetColor(clNone);
            FParts->FSearchFooter->SetColorTo(clNone);
            // This replaces the gradient set just above. glXP ends in clBtnFace and glNUV ends in
            // clSilver.
            fixedGradient(clWhite, Value == glXP ? clBtnFace : clSilver);
            TControlLook& cl = *FParts->FControlLook;
            cl.SetFixedGradientHoverFrom(0xCFD0D1);
            cl.SetFixedGradientHoverTo(0xBEC6C8);
            cl.SetFixedGradientHoverMirrorFrom(0xBEC6C8);
            cl.SetFixedGradientHoverMirrorTo(0xABBCBF);
            cl.SetFixedGradientDownFrom(0x868788);
            cl.SetFixedGradientDownTo(0x737C7E);
            cl.SetFixedGradientDownMirrorFrom(0x737C7E);
            cl.SetFixedGradientDownMirrorTo(0x627376);
        }
        break;
    }
    }

    // Every look, glCustom included, ends with the normal scroll type, a single border and this
    // border colour, then repaints.
    SetScrollType(ssNormal);
    BorderStyle = TGridBorderStyle::bsSingle;
    FParts->FBorderColor = 0xB99D7F;
    Invalidate();
}
