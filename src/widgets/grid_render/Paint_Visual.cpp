// TExStringGrid: the looks of a cell (colours, font, alignments, word wrap),
// the appearance setters, colour tones and the Office-theme adaptation.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/GridControlLook.h"
#include "widgets/GridDraw.h"
#include "widgets/GridParsers.h"
#include "widgets/GridUtil.h"
#include "widgets/grid_render/Paint.h"

#include "platform/DrawText.h"

#include "platform/services/SysUtils.h"

#include <algorithm>
#include <tuple>

namespace {

bool IsNumberText(const std::string& s)
{
    const int k = NumberTextKind(Trim(s));
    return k == nkInteger || k == nkDecimal || k == nkScientific;
}

} // namespace

// --- the looks of a cell ----------------------------------------------------------------

void TExStringGrid::GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                        bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                        TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                        bool& WW, TCellGradientDirection& GD)
{
    // 1. the font of normal and of fixed cells
    const bool normal = ACol >= FixedCols() && ARow >= FixedRows();
    // When printing without UseDisplayFont, normal cells start from the print settings' Font and
    // fixed cells from its FixedFont; otherwise they start from the grid font and the fixed font.
    const bool printFonts = Print && !FParts->FPrintSettings->UseDisplayFont;
    if (normal)
        AFont->Assign(printFonts ? FParts->FPrintSettings->Font() : Font());
    else
        AFont->Assign(printFonts ? FParts->FPrintSettings->FixedFont() : FParts->FFixedFont);
    // Besides the fixed rows and columns, this also covers cells that IsFixed reports inside the
    // normal area, so step 7 treats both alike.
    const bool fixed = !normal || IsFixed(ACol, ARow);

    // 2. the real column and the row of the row flags
    const int RCol = Remap ? Model().RealCol(ACol) : ACol;
    // Row flags are kept by real row, so the displayed row is mapped to its real row while row
    // enabling is in use or while disjoint row selection is persistent; otherwise the displayed
    // row is used as it stands.
    const bool enabledRows = FModel->FRowFlags.EnablingInUse();
    const int selRow =
        ((FParts->FMouseActions->DisjunctRowSelect() && FParts->FMouseActions->RowSelectPersistent) || enabledRows)
            ? Model().RealRow(ARow)
            : ARow;

    // 3. no colours yet
    TColor brush = clNone;
    // Each gradient output starts as clNone; a brush of clNone means no colour has been chosen
    // yet, and step 6 tests for that.
    AColorTo = clNone;
    AMirrorColor = clNone;
    AMirrorColorTo = clNone;

    // 4. the cell's own looks
    bool ownColor = false;
    // The cell's properties are looked up by real column. Each font field overrides only when set
    // (clNone, an empty style, size 0 and an empty name mean unset). ownColor marks a brush colour
    // that step 7 must not replace, and it counts only for ctNone, ctRotated and ctEmpty cells.
    if (const TCellProperties* p = FindCellProperties(RCol, ARow)) {
        const TCellType t = GetCellType(RCol, ARow);
        brush = p->BrushColor();
        if ((t == ctNone || t == ctRotated || t == ctEmpty) && brush != clNone) ownColor = true;
        if (p->FontColor != clNone) AFont->SetColor(p->FontColor);
        if (!p->FontStyle.Empty()) AFont->SetStyle(p->FontStyle);
        if (p->FontSize != 0) AFont->SetSize(p->FontSize);
        if (!p->FontName.empty()) AFont->SetName(p->FontName);
        WW = p->WordWrap();
        AColorTo = p->BrushColorTo();
        GD = p->GradientDirection;
    }
    // 5. a selected cell's gradient runs vertically
    if (AState.Contains(gdSelected)) GD = GradientVertical;

    // 6. grid colour, bands, fixed colour
    if (brush == clNone) {
        // Bands colour only normal cells left of the right fixed columns and above the footers.
        // With FixedRows 1, PrimaryLength 2 and TotalLength 3, rows 1 and 2 give 0 and 1
        // (primary), row 3 gives 2 (secondary), and row 4 gives 0 again.
        brush = Color();
        if (FParts->FBands->Active() && (!Print || FParts->FBands->Print) && normal &&
            ACol < ColCount() + NumHiddenColumns() - FixedRightCols && ARow < RowCount() - FixedFooters &&
            FParts->FBands->TotalLength() > 0)
            brush = (ARow - FixedRows()) % FParts->FBands->TotalLength() < FParts->FBands->PrimaryLength() ? FParts->FBands->PrimaryColor()
                                                                                           : FParts->FBands->SecondaryColor();
        // Fixed rows, fixed columns, right fixed columns (tested through the displayed position of
        // the real column) and footer rows take FixedColor, even after a band colour was chosen.
        if (ACol < FixedCols() || ARow < FixedRows() || Model().DisplCol(RCol) >= ColCount() - FixedRightCols ||
            ARow >= RowCount() - FixedFooters)
            brush = FixedColor();
    }

    // 7. fixed cells without a colour of their own
    if (fixed && !ownColor) {
        // On screen, fixed cells also take the fixed font and gdFixed. When printing, they keep
        // the colour from step 6 and the print font.
        if (!Print) {
            brush = FixedColor();
            AFont->Assign(FParts->FFixedFont);
            AState += gdFixed;
        }
        // Looks past glClassic replace the colours with the NUV gradient colours, for printing as
        // well.
        if (FParts->FLook > glClassic) {
            brush = FParts->FNUVGradientFrom;
            AColorTo = FParts->FNUVGradientTo;
            AMirrorColor = FParts->FNUVGradientMirrorFrom;
            AMirrorColorTo = FParts->FNUVGradientMirrorTo;
        }
    }

    // 8. the colour hook
    ABrush->SetColor(brush);
    // The hooks receive the real column and may change both the brush and the font; printing has
    // its own hook.
    if (Print)
        GetCellPrintColor(RCol, ARow, AState, ABrush, AFont);
    else
        GetCellColor(RCol, ARow, AState, ABrush, AFont);

    // 9. the gradient hook
    if (OnGetCellGradient) {
        // The brush colour is copied out and written back because the gradient hook takes it by
        // reference. Note that the hook receives the row before the column.
        TColor c = ABrush->Color();
        OnGetCellGradient(this, ARow, RCol, c, AColorTo, AMirrorColor, AMirrorColorTo, GD);
        ABrush->SetColor(c);
    }

    // 10. the colours the events gave
    const TColor eventBrush = ABrush->Color();
    const TColor eventFont = AFont->Color();

    // Applies the full selection look; the text colour changes only when SelectionTextColor is
    // set.
    auto selectionColors = [&](TColor selBrush) {
        ABrush->SetColor(selBrush);
        AColorTo = SelectionColorTo;
        AMirrorColor = SelectionMirrorColor;
        AMirrorColorTo = SelectionMirrorColorTo;
        if (SelectionTextColor != clNone) AFont->SetColor(SelectionTextColor);
    };
    const bool disRow = FParts->FMouseActions->DisjunctRowSelect();
    const bool disCol = FParts->FMouseActions->DisjunctColSelect();

    // 11. disjoint row selection
    if (normal && disRow && !Print && Select && ShowSelection && !fixed) {
        // Trace: with the mouse up, a selected row shows selected and an unselected one does not.
        // With the mouse down on the current row, an unselected row stays selected only while the
        // base grid already marks the cell gdSelected.
        const bool rowSelected = FModel->FRowFlags.Selected(selRow);
        if (((FParts->Input.FMouseDown && ARow == Row()) || !rowSelected) &&
            (!FParts->Input.FMouseDown || rowSelected || !AState.Contains(gdSelected))) {
            AState -= gdSelected;
        } else {
            // Replacing the whole state leaves gdSelected as the only flag, so gdFocused and the
            // others are dropped.
            AState = TGridDrawState{gdSelected};
            selectionColors(SelectionColor);
        }
    }
    // 12. disjoint column selection
    if (ARow >= FixedRows() && ACol >= FixedCols() && disCol && !Print && Select && ShowSelection && !fixed) {
        // Column flags are read by the displayed column, unlike the row flags. A selected column
        // shows selected unless the mouse is down on the current column; during a press, an
        // unselected column shows selected while the base grid marks the cell.
        const bool colSelected = FModel->FColFlags.Selected(ACol);
        if (((!FParts->Input.FMouseDown || Col() != ACol) && colSelected) ||
            (FParts->Input.FMouseDown && !colSelected && AState.Contains(gdSelected))) {
            AState = TGridDrawState{gdSelected};
            selectionColors(SelectionColor);
        }
    }
    // 13. the plain selection
    if ((Select && !Print && ShowSelection && !fixed && IsSelected(ACol, ARow) && !disRow && !disCol) ||
        (AState.Contains(gdSelected) && FParts->Input.FMouseDown && ShowSelection)) {
        // A cell painted in the grid colour takes SelectionColor as it is. A cell with its own or
        // a band colour mixes SelectionColor with that colour, using FSelectionColorMixerFactor
        // (50 unless changed).
        const TColor b = ABrush->Color();
        selectionColors(b == Color()
                            ? SelectionColor
                            : MixSelectionColor(SelectionColor, b, SelectionColorMixer, FParts->FSelectionColorMixerFactor));
        AState += gdSelected;
    }
    // 14. disjoint cell selection
    if (FParts->FMouseActions->DisjunctCellSelect() && ShowSelection) {
        // The key packs the row into the upper 16 bits and the low 16 bits of the column into the
        // lower ones; for example, row 3 and column 5 give 0x00030005.
        const int key = static_cast<int>((static_cast<unsigned>(ARow) << 16) | (static_cast<unsigned>(ACol) & 0xFFFFu));
        if (FModel->FSelectedCells.HasValue(key)) {
            selectionColors(SelectionColor);
            AState += gdSelected;
        } else if (ACol == Col() && ARow == Row()) {
            AState -= gdSelected;
            ABrush->SetColor(eventBrush);
            AFont->SetColor(eventFont);
        }
    }
    // 15. disabled rows
    if (UseDisabledFont && enabledRows && !FModel->FRowFlags.Enabled(selRow)) AFont->SetColor(DisabledFontColor);
    // 16. selected rows other than the current one, a little lighter
    if (AState.Contains(gdSelected) && ARow != Row() && disRow && SelectionColorTo == clNone)
        ABrush->SetColor(ChangeColorPercent(ABrush->Color(), 7));
    // 17. word wrap and alignment
    GetCellWordWrap(RCol, ARow, WW);
    // Alignment is asked for by real column, so GetCellAlign and the cell properties see the
    // stored cell.
    std::tie(HA, VA) = GetCellAlignment(RCol, ARow);
}

// Remap is ignored. Unlike GetVisualProperties, this applies no bands, selection or gradient: only
// the base font, the cell's own font fields and the GetCellColor hook.
void TGridPaintPart::GetFontProperties(int ACol, int RCol, int ARow, TGridDrawState& AState, TFont* AFont,
                                      TBrush* ABrush, bool /*Remap*/)
{
    const bool fixed = G.IsFixed(ACol, ARow) || ACol < G.FixedCols() || ARow < G.FixedRows();
    AFont->Assign(fixed ? G.FParts->FFixedFont : G.Font());
    if (const TCellProperties* p = G.FindCellProperties(RCol, ARow)) {
        if (p->FontColor != clNone) AFont->SetColor(p->FontColor);
        if (!p->FontStyle.Empty()) AFont->SetStyle(p->FontStyle);
        if (p->FontSize != 0) AFont->SetSize(p->FontSize);
        if (!p->FontName.empty()) AFont->SetName(p->FontName);
    }
    G.GetCellColor(RCol, ARow, AState, ABrush, AFont);
}

std::pair<TAlignment, TVAlignment> TExStringGrid::GetCellAlignment(int ACol, int ARow)
{
    // Defaults are DefaultAlignment and VAlignment. With AutoNumAlign, a formula is judged by its
    // value. Formulas are texts that start with '=', or texts that start with '|' and a backslash
    // and have '=' as their fourth character. A value that reads as a number is right-justified.
    TAlignment ha = DefaultAlignment;
    TVAlignment va = VAlignment;
    bool formula = false;
    if (AutoNumAlign) {
        std::string text = Cells(ACol, ARow);
        formula = text.size() >= 1 && text[0] == '=';
        if (formula || (text.size() > 3 && text.compare(0, 2, "|\\") == 0 && text[3] == '='))
            FormulaValue(ACol, ARow, text);
        if (IsNumberText(text)) ha = TAlignment::taRightJustify;
    }
    // Only a leading '=' keeps the automatic alignment over the cell's Alignment property; the
    // other formula form does not. GetCellAlign then has the last word on both alignments.
    if (const TCellProperties* p = FindCellProperties(ACol, ARow); p && !formula) ha = p->Alignment;
    GetCellAlign(ACol, ARow, ha, va);
    return {ha, va};
}

// A formula's value is the text GetCellEx returns for the cell.
void TExStringGrid::FormulaValue(int ACol, int ARow, std::string& Text) { Text = GetCellEx(ACol, ARow); }

// --- appearance setters ---------------------------------------------------------------------

namespace {

// Returns whether the field changed, so each setter repaints only on a real change; T needs
// operator==.
template <class T>
bool Store(T& field, T v)
{
    if (field == v) return false;
    field = v;
    return true;
}

} // namespace

void TExStringGrid::SetSelectionColor(TColor Value)
{
    if (Store(SelectionColor, Value)) Invalidate();
}
void TExStringGrid::SetSelectionColorTo(TColor Value)
{
    if (Store(SelectionColorTo, Value)) Invalidate();
}
void TExStringGrid::SetSelectionMirrorColor(TColor Value)
{
    if (Store(SelectionMirrorColor, Value)) Invalidate();
}
void TExStringGrid::SetSelectionMirrorColorTo(TColor Value)
{
    if (Store(SelectionMirrorColorTo, Value)) Invalidate();
}
void TExStringGrid::SetSelectionTextColor(TColor Value)
{
    if (Store(SelectionTextColor, Value)) Invalidate();
}
void TExStringGrid::SetSelectionColorMixer(bool Value)
{
    if (Store(SelectionColorMixer, Value)) Invalidate();
}
void TExStringGrid::SetSelectionRectangle(bool Value)
{
    if (Store(SelectionRectangle, Value)) Invalidate();
}
void TExStringGrid::SetSelectionResizer(bool Value)
{
    if (Store(SelectionResizer, Value)) Invalidate();
}

// ShowSel follows ShowSelection only when the value changes.
void TExStringGrid::SetShowSelection(bool Value)
{
    if (!Store(ShowSelection, Value)) return;
    ShowSel = Value;
    Invalidate();
}

void TExStringGrid::SetMaxEditLength(int Value)
{
    MaxEditLength = Value;
    // The in-place editor takes its limit from GetEditLimit when it opens.
}

void TExStringGrid::SetSortSettings(const TSortSettings& Value) { FParts->FSortSettings->Assign(&Value); }

void TExStringGrid::SetSyncGrid(const TSyncGrid& Value) { FParts->FSyncGrid->Assign(&Value); }

// Switches on the spreadsheet behaviour as a bundle: the selection rectangle and resizer, the
// smart clipboard, the range-select and editing options, and range-select-and-edit for the mouse.
void TExStringGrid::SetSpreadSheet(bool Value)
{
    SpreadSheet = Value;
    SetSelectionRectangle(true);
    SetSelectionResizer(true);
    FParts->FNavigation->AllowSmartClipboard = true;
    SetOptions(Options() + goRangeSelect + goEditing);
    FParts->FMouseActions->RangeSelectAndEdit = true;
}

void TExStringGrid::SetVAlignment(TVAlignment Value)
{
    VAlignment = Value;
    // Any value other than vtaTop or vtaCenter maps to DT_BOTTOM. Repainting is skipped while an
    // update is open (UpdateCount above 0).
    FParts->Paint.FVerticalTextFlag = Value == vtaTop ? DT_TOP : Value == vtaCenter ? DT_VCENTER : DT_BOTTOM;
    if (UpdateCount() == 0) Invalidate();
}

void TExStringGrid::SetAutoSize(bool Value)
{
    AutoSize = Value;
    // During loading only the flag is stored; otherwise switching it on sizes the columns at once.
    if (Value && !Loading()) AutoSizeColumns(false, 10);
}

void TExStringGrid::SetFlat(bool Value)
{
    Flat = Value;
    if (!Loading()) Invalidate();
}

// --- colour schemes ---------------------------------------------------------------------------

void TExStringGrid::SetColorTones(const TColorTones& ATones)
{
    // 1. the tones, with the flat look and Metro scroll bars
    FParts->Paint.FTones = ATones;
    // The tones are stored first, then the classic look, the flat style and Metro scroll bars are
    // set.
    SetLook(glClassic);
    SetFlat(true);
    SetScrollType(ssMetro);
    // 2. the colours of fixed and normal cells, in the desktop's font
    const std::string ui = DefaultUIFontName();
    // Fixed cells take the foreground tone and normal cells the background tone; both fonts get
    // the desktop UI font name.
    SetFixedColor(ATones.Foreground.BrushColor);
    FParts->FFixedFont.SetColor(ATones.Foreground.TextColor);
    FParts->FFixedFont.SetName(ui);
    SetColor(ATones.Background.BrushColor);
    Font().SetName(ui);
    Font().SetColor(ATones.Background.TextColor);
    // 3. the selection
    SetSelectionColor(ATones.Selected.BrushColor);
    SetSelectionTextColor(ATones.Selected.TextColor);
    // With no SelectionColorTo, selected cells get no gradient, and step 16 of GetVisualProperties
    // lightens selected non-current rows.
    SetSelectionColorTo(clNone);
    // 4. the grid lines; no border
    SetGridLineColor(0xE6E6E6);
    // The fixed grid lines are the foreground brush shifted by -20 percent, the opposite way from
    // the 7 that lightens selected rows.
    SetGridFixedLineColor(ChangeColorPercent(ATones.Foreground.BrushColor, -20));
    BorderStyle = TGridBorderStyle::bsNone;
    // 5. the check box and radio glyphs
    FParts->FControlLook->SetControlStyle(csGlyph);
    // Each glyph is loaded by resource name into a temporary bitmap that is handed to the control
    // look.
    EnsureGridBitmaps();
    auto glyph = [](const char* name) {
        TBitmap b;
        b.LoadFromResourceName(name);
        return b;
    };
    FParts->FControlLook->SetCheckedGlyph(glyph("metrocheckon"));
    FParts->FControlLook->SetUnCheckedGlyph(glyph("metrocheckoff"));
    FParts->FControlLook->SetRadioOffGlyph(glyph("metroradiooff"));
    FParts->FControlLook->SetRadioOnGlyph(glyph("metroradioon"));
    // The grid holds no editor or drop-down editor objects of its own yet;
    // they take the tones when they are created.
    // 6. flat buttons, the search footer, flat nodes
    FParts->FControlLook->SetFlatButton(true);
    // Equal From and To colours give the search footer a plain fill.
    FParts->FSearchFooter->SetColor(ATones.Foreground.BrushColor);
    FParts->FSearchFooter->SetColorTo(ATones.Foreground.BrushColor);
    FParts->FCellNode->SetNodeType(cnFlat);
    Invalidate();
}

// The style argument is ignored; nothing is applied.
void TExStringGrid::SetEditorsComponentStyle(TNUVStyle /*AStyle*/)
{
    // The colour, image, grid, detail, time, calculator and memo drop-down
    // editors each take the style when they exist; the grid holds none yet.
}

void TExStringGrid::ApplyOfficeTheme()
{
    // Nothing happens in design mode or when no Office theme can be detected. FOldOfficeTheme
    // starts at -1, so the first detected theme is always applied and a repeat of the same theme
    // is skipped. A theme outside the list is recorded without a style change.
    if (Designing() || !OfficeThemeDetectable()) return;
    const TOfficeTheme theme = CurrentOfficeTheme();
    if (static_cast<int>(theme) == FParts->Paint.FOldOfficeTheme) return;
    switch (theme) {
    case ot2003Blue: SetComponentStyle(tsOffice2003Blue); break;
    case ot2003Silver: SetComponentStyle(tsOffice2003Silver); break;
    case ot2003Olive: SetComponentStyle(tsOffice2003Olive); break;
    case ot2003Classic: SetComponentStyle(tsOffice2003Classic); break;
    case ot2007Blue: SetComponentStyle(tsOffice2007Luna); break;
    case ot2007Silver: SetComponentStyle(tsOffice2007Silver); break;
    case ot2007Black: SetComponentStyle(tsOffice2007Obsidian); break;
    case ot2010Blue: SetComponentStyle(tsOffice2010Blue); break;
    case ot2010Silver: SetComponentStyle(tsOffice2010Silver); break;
    case ot2010Black: SetComponentStyle(tsOffice2010Black); break;
    default: break;
    }
    FParts->Paint.FOldOfficeTheme = static_cast<int>(theme);
}
