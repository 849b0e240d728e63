// TExStringGrid: the cell graphics besides check boxes and radio controls
// (images, pictures, progress bars, comments, shapes, ratings, scroll bars,
// markers, buttons, balloons, expand buttons, rotated text, objects that
// draw themselves): attaching, reading, changing and removing them. The
// painter draws them from the fields written here.

#include "widgets/ExStringGrid.h"
#include "widgets/HeldCells.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/GridControlLook.h"

#include "platform/ImgList.h"

#include <cmath>
#include <memory>

namespace {

// The cell types that can carry a balloon attached to them rather than holding one of their own:
// check box, data check box and radio button. For these, AddBalloon, IsBalloon and RemoveBalloon
// treat CellAngle == 1 as meaning a balloon is attached, with its title and text list held in
// CellBitmap.
bool IsBalloonCarrier(TCellType t) { return t == ctCheckBox || t == ctDataCheckBox || t == ctRadioButton; }

} // namespace

// --- bitmaps, icons, pictures ------------------------------------------------------------------

void TExStringGrid::AddBitmap(int ACol, int ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val)
{
    // Attaches the caller's bitmap and leaves CellCreated as CreateCellGraphic set it. Only the
    // Create variants set that flag.
    CreateCellGraphic(ACol, ARow)->SetBitmap(ABmp, Transparent, hal, val);
}

TBitmap* TExStringGrid::CreateBitmap(int ACol, int ARow, bool Transparent, TCellHAlign hal, TCellVAlign val)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    // The grid allocates this bitmap itself and marks CellCreated on the graphic. The caller then
    // draws into the returned pointer, which the graphic already holds.
    auto* bmp = new TBitmap;
    g->SetBitmap(bmp, Transparent, hal, val);
    g->CellCreated = true;
    return bmp;
}

TBitmap* TExStringGrid::GetBitmap(int ACol, int ARow)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    // Null when the cell has no graphic, holds another type, or its CellBitmap is not a TBitmap;
    // the dynamic_cast yields null in that last case.
    return g && g->CellType == ctBitmap ? dynamic_cast<TBitmap*>(g->CellBitmap) : nullptr;
}

void TExStringGrid::RemoveBitmap(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctBitmap); }

void TExStringGrid::AddIcon(int ACol, int ARow, TBitmap* AIcon, TCellHAlign hal, TCellVAlign val)
{
    CreateCellGraphic(ACol, ARow)->SetIcon(AIcon, hal, val);
}

TBitmap* TExStringGrid::CreateIcon(int ACol, int ARow, TCellHAlign hal, TCellVAlign val)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    // Same pattern as CreateBitmap: a new bitmap set as the icon, flagged through CellCreated and
    // handed back to fill.
    auto* icon = new TBitmap;
    g->SetIcon(icon, hal, val);
    g->CellCreated = true;
    return icon;
}

void TExStringGrid::RemoveIcon(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctIcon); }

void TExStringGrid::AddPicture(int ACol, int ARow, TBitmap* APicture, bool Transparent, TStretchMode StretchMode,
                               int Padding, TCellHAlign hal, TCellVAlign val)
{
    CreateCellGraphic(ACol, ARow)->SetPicture(APicture, Transparent, StretchMode, Padding, hal, val);
}

TBitmap* TExStringGrid::CreatePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Padding,
                                      TCellHAlign hal, TCellVAlign val)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    // A new bitmap becomes the picture, with stretch mode and padding stored by SetPicture;
    // CellCreated marks it as allocated here.
    auto* pic = new TBitmap;
    g->SetPicture(pic, Transparent, StretchMode, Padding, hal, val);
    g->CellCreated = true;
    return pic;
}

TBitmap* TExStringGrid::GetPicture(int ACol, int ARow)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    // The picture shares the CellBitmap slot with bitmaps, so the type check is what tells them
    // apart.
    return g && g->CellType == ctPicture ? dynamic_cast<TBitmap*>(g->CellBitmap) : nullptr;
}

void TExStringGrid::RemovePicture(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctPicture); }

void TExStringGrid::AddFilePicture(int ACol, int ARow, TFilePicture* AFilePicture, bool Transparent,
                                   TStretchMode StretchMode, int Padding, TCellHAlign hal, TCellVAlign val)
{
    CreateCellGraphic(ACol, ARow)->SetFilePicture(AFilePicture, Transparent, StretchMode, Padding, hal, val);
}

TFilePicture* TExStringGrid::CreateFilePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode,
                                               int Padding, TCellHAlign hal, TCellVAlign val)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    // Like CreatePicture, but a TFilePicture is allocated, so GetFilePicture's dynamic_cast to
    // that class succeeds.
    auto* pic = new TFilePicture;
    g->SetFilePicture(pic, Transparent, StretchMode, Padding, hal, val);
    g->CellCreated = true;
    return pic;
}

TFilePicture* TExStringGrid::GetFilePicture(int ACol, int ARow)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    return g && g->CellType == ctFilePicture ? dynamic_cast<TFilePicture*>(g->CellBitmap) : nullptr;
}

void TExStringGrid::RemoveFilePicture(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctFilePicture); }

// --- image lists ----------------------------------------------------------------------------------

void TExStringGrid::AddImageIdx(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val)
{
    // An index means nothing without the grid's image list, so with no list the call attaches
    // nothing.
    if (!FParts->FGridImages) return;
    CreateCellGraphic(ACol, ARow)->SetImageIdx(Aidx, hal, val);
}

bool TExStringGrid::GetImageIdx(int ACol, int ARow, int& idx)
{
    // Returns false, leaving idx untouched, when there is no image list or the cell's graphic is
    // not ctImageList.
    if (!FParts->FGridImages || GetCellType(ACol, ARow) != ctImageList) return false;
    idx = GetCellGraphic(ACol, ARow)->CellIndex;
    return true;
}

void TExStringGrid::SetImageIdx(int ACol, int ARow, int Idx)
{
    if (!FParts->FGridImages || GetCellType(ACol, ARow) != ctImageList) return;
    // ACol is a real column here; RepaintCell wants the displayed one, hence DisplCol. The same
    // mapping appears in every setter below that takes a real column.
    GetCellGraphic(ACol, ARow)->CellIndex = Idx;
    RepaintCell(Model().DisplCol(ACol), ARow);
}

void TExStringGrid::RemoveImageIdx(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctImageList); }

void TExStringGrid::AddDataImage(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val)
{
    if (!FParts->FGridImages) return;
    CreateCellGraphic(ACol, ARow)->SetDataImage(Aidx, hal, val);
    // An empty cell takes the index as its integer value, so text and image agree. For example,
    // AddDataImage(2, 3, 5) on an empty cell leaves the cell holding 5. A cell that already has
    // text keeps it.
    if (Cells(ACol, ARow).empty()) SetInts(ACol, ARow, Aidx);
}

bool TExStringGrid::HasDataImage(int ACol, int ARow) { return FParts->HasCellGraphicType(ACol, ARow, {ctDataImage}); }

void TExStringGrid::RemoveDataImage(int ACol, int ARow)
{
    // The text is cleared only when a data image was actually removed, so other graphics and their
    // text survive.
    if (RemoveCellGraphicOfType(ACol, ARow, ctDataImage)) SetCells(ACol, ARow, "");
}

void TExStringGrid::AddMultiImage(int ACol, int ARow, int Dir, TCellHAlign hal, TCellVAlign val)
{
    if (!FParts->FGridImages) return;
    // A change of the index list repaints the cell (wherever its column is
    // shown by then).
    auto repaint = [this](TObject*, int c, int r) { RepaintCell(Model().DisplCol(c), r); };
    // The multi-image graphic is given its own cell coordinates and this callback. The callback
    // maps the real column to the display column at call time, so the right cell repaints even
    // after columns move.
    CreateCellGraphic(ACol, ARow)->SetMultiImage(ACol, ARow, Dir, hal, val, repaint);
}

void TExStringGrid::RemoveMultiImage(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctImages); }

// --- progress, pies, range indicators ------------------------------------------------------------

void TExStringGrid::AddProgressFormatted(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                         TColor BKTextColor, const std::string& Fmt, int Min, int Max)
{
    // A progress bar reuses generic graphic fields. CellBitmapColor holds the bar colour and
    // CellIconColor the background. CellIndex and CellAngle hold the two text colours, CellBoolean
    // says text colours are given, CellErrFrom and CellErrLen hold Min and Max, and CellText holds
    // the format.
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    g->CellType = ctProgress;
    g->CellBitmapColor = FGColor;
    g->CellIconColor = BKColor;
    g->CellIndex = static_cast<int>(FGTextColor);
    g->CellAngle = static_cast<int>(BKTextColor);
    g->CellBoolean = true;
    g->CellErrFrom = Min;
    g->CellErrLen = Max;
    g->CellText = Fmt;
    g->CellHAlign = haLeft;
    g->CellVAlign = vaTop;
    // With AutoNumAlign the cell text is right-justified, as for a numeric cell.
    if (AutoNumAlign) SetAlignments(ACol, ARow, TAlignment::taRightJustify);
}

void TExStringGrid::AddProgressEx(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                  TColor BKTextColor)
{
    // Plain defaults: an empty format and the range 0 to 100.
    AddProgressFormatted(ACol, ARow, FGColor, FGTextColor, BKColor, BKTextColor, "", 0, 100);
}

void TExStringGrid::AddProgress(int ACol, int ARow, TColor FGColor, TColor BKColor)
{
    AddProgressFormatted(ACol, ARow, FGColor, 0, BKColor, 0, "", 0, 100);
    // The text colours were passed as 0. Clearing CellBoolean afterwards records that this bar has
    // no text colours of its own.
    GetCellGraphic(ACol, ARow)->CellBoolean = false; // no text colours of its own
}

bool TExStringGrid::HasProgress(int ACol, int ARow) { return FParts->HasCellGraphicType(ACol, ARow, {ctProgress}); }

void TExStringGrid::RemoveProgress(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctProgress); }

void TExStringGrid::AddExProgress(int ACol, int ARow, int Min, int Max)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    // Min and Max go into CellErrFrom and CellErrLen, as for the formatted bar; no colours or
    // format text are kept.
    g->CellType = ctXPProgress;
    g->CellErrFrom = Min;
    g->CellErrLen = Max;
    g->CellBoolean = false;
    g->CellText.clear();
}

void TExStringGrid::RemoveExProgress(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctXPProgress); }

void TExStringGrid::AddProgressPie(int ACol, int ARow, TColor Color, int Value)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    g->CellType = ctProgressPie;
    g->CellBitmapColor = Color;
    // The pie's value lives in CellAngle, the field SetProgressPie writes.
    g->CellAngle = Value;
    g->CellHAlign = haBeforeText;
    g->CellVAlign = vaTop;
}

void TExStringGrid::SetProgressPie(int ACol, int ARow, int Value)
{
    // Only a cell that already holds a pie changes; any other cell is left alone and not
    // repainted.
    if (GetCellType(ACol, ARow) != ctProgressPie) return;
    GetCellGraphic(ACol, ARow)->CellAngle = Value;
    RepaintCell(Model().DisplCol(ACol), ARow);
}

void TExStringGrid::RemoveProgressPie(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctProgressPie); }

void TExStringGrid::AddRangeIndicator(int ACol, int ARow, int Range, TColor NegColor, TColor PosColor,
                                      bool ShowValue)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    g->CellType = ctRangeIndicator;
    // Range goes in CellIndex, the negative and positive colours in CellBitmapColor and
    // CellIconColor, and CellBoolean says whether the value is drawn.
    g->CellIndex = Range;
    g->CellBitmapColor = NegColor;
    g->CellIconColor = PosColor;
    g->CellBoolean = ShowValue;
    g->CellHAlign = haLeft;
    g->CellVAlign = vaTop;
}

void TExStringGrid::RemoveRangeIndicator(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctRangeIndicator);
}

// --- comments ---------------------------------------------------------------------------------------

void TExStringGrid::AddColorComment(int ACol, int ARow, const std::string& Comment, TColor Color)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    g->CellType = ctComment;
    g->CellText = Comment;
    // The colour is stored as an int in CellIndex; the comment text itself is in CellText.
    g->CellIndex = static_cast<int>(Color);
    g->CellHAlign = haLeft;
    g->CellVAlign = vaTop;
}

void TExStringGrid::AddComment(int ACol, int ARow, const std::string& Comment)
{
    // Without a control look, a fixed colour is used instead of the look's comment colour.
    AddColorComment(ACol, ARow, Comment, FParts->FControlLook ? FParts->FControlLook->CommentColor() : 0x0000FF);
}

bool TExStringGrid::IsComment(int ACol, int ARow, std::string& comment)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g || g->CellType != ctComment) return false;
    comment = g->CellText;
    return true;
}

std::string TExStringGrid::GetComment(int ACol, int ARow)
{
    std::string s;
    // Yields the comment text only when the cell's graphic is a comment; otherwise the result is
    // empty.
    return IsComment(ACol, ARow, s) ? s : std::string();
}

void TExStringGrid::SetComment(int ACol, int ARow, const std::string& Value)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    // With no graphic, a new comment is added. With a comment, only its text changes. A cell
    // holding any other graphic is left as it is.
    if (!g)
        AddComment(ACol, ARow, Value);
    else if (g->CellType == ctComment)
        g->CellText = Value;
}

void TExStringGrid::RemoveComment(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctComment); }

// ColumnsToVisit yields displayed columns, so each is mapped to its real column before
// RemoveComment, which takes real coordinates.
void TExStringGrid::RemoveAllComments()
{
    // A comment is the graphic of a cell's property object.
    for (int r = 0; r < RowCount(); ++r)
        for (const int c : ColumnsToVisit(*this, r, 0, ColCount() - 1, true)) RemoveComment(Model().RealCol(c), r);
}

// --- shapes and ratings ----------------------------------------------------------------------------

void TExStringGrid::AddShape(int ACol, int ARow, TCellShape Shape, TColor FillColor, TColor LineColor,
                             TCellHAlign hal, TCellVAlign val)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    g->CellType = ctShape;
    g->CellAngle = Shape;
    // Shape kind in CellAngle, fill in CellIndex, line colour in CellBitmapColor. SetShapeColor
    // and GetShapeColor read and write the same CellIndex slot.
    g->CellIndex = static_cast<int>(FillColor);
    g->CellBitmapColor = LineColor;
    g->CellHAlign = hal;
    g->CellVAlign = val;
}

void TExStringGrid::SetShapeColor(int ACol, int ARow, TColor FillColor)
{
    // Changes only a shape's fill and does not repaint, unlike SetProgressPie.
    if (GetCellType(ACol, ARow) == ctShape) GetCellGraphic(ACol, ARow)->CellIndex = static_cast<int>(FillColor);
}

TColor TExStringGrid::GetShapeColor(int ACol, int ARow)
{
    // clNone signals that the cell holds no shape.
    if (GetCellType(ACol, ARow) != ctShape) return clNone;
    return static_cast<TColor>(GetCellGraphic(ACol, ARow)->CellIndex);
}

void TExStringGrid::RemoveShape(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctShape); }

void TExStringGrid::AddRating(int ACol, int ARow, int Scale, TColor FillColor, TColor EmptyColor)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    g->CellType = ctRating;
    // Scale in CellAngle, filled and empty colours in CellIndex and CellBitmapColor. haFull makes
    // GraphicRectInCell span the whole cell width.
    g->CellAngle = Scale;
    g->CellIndex = static_cast<int>(FillColor);
    g->CellBitmapColor = EmptyColor;
    g->CellHAlign = haFull;
}

bool TExStringGrid::HasRating(int ACol, int ARow) { return FParts->HasCellGraphicType(ACol, ARow, {ctRating}); }

void TExStringGrid::RemoveRating(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctRating); }

bool TExStringGrid::FireRatingChange(int ACol, int ARow, double& NewRate)
{
    bool allow = true;
    // allow starts true, so with no handler the change goes through. The handler may veto it or
    // alter NewRate, which is passed by reference.
    if (OnRatingChange) OnRatingChange(this, ACol, ARow, NewRate, allow);
    return allow;
}

// --- in-cell scroll bars ----------------------------------------------------------------------------

void TExStringGrid::AddScrollBar(int ACol, int ARow, bool AutoRange)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    // Scroll bar fields: CellIndex is the position, CellAngle the page size, CellErrFrom the range
    // (100 by default) and CellBoolean the auto-range flag.
    g->CellType = ctScrollbar;
    g->CellIndex = 0;
    g->CellAngle = 0;
    g->CellErrFrom = 100;
    g->CellBoolean = AutoRange;
    // With auto range, page and range are computed from the cell's current text at once, instead
    // of waiting for the next write.
    if (AutoRange) CellWritten(ACol, ARow);
}

bool TExStringGrid::HasScrollBar(int ACol, int ARow) { return FParts->HasCellGraphicType(ACol, ARow, {ctScrollbar}); }

bool TExStringGrid::HasAutoRangeScrollBar(int ACol, int ARow)
{
    if (!HasScrollBar(ACol, ARow)) return false;
    // The auto-range flag is read from the base cell of a merged area, where ScrollBarOf also
    // looks.
    const TPoint b = BaseCell(ACol, ARow);
    return GetCellGraphic(b.X, b.Y)->CellBoolean;
}

namespace {

// The scroll bar of the base cell of (ACol, ARow), or nullptr.
TCellGraphic* ScrollBarOf(TExStringGrid& g, int ACol, int ARow)
{
    // Negative coordinates give null before BaseCell is asked.
    if (ACol < 0 || ARow < 0) return nullptr;
    const TPoint b = g.BaseCell(ACol, ARow);
    TCellGraphic* s = g.GetCellGraphic(b.X, b.Y);
    return s && s->CellType == ctScrollbar ? s : nullptr;
}

} // namespace

void TExStringGrid::SetScrollPosition(int ACol, int ARow, int Pos)
{
    TCellGraphic* s = ScrollBarOf(*this, ACol, ARow);
    if (!s) return;
    // The position is stored as given; nothing here limits it to the range.
    s->CellIndex = Pos;
    RepaintCell(Model().DisplCol(ACol), ARow);
}

int TExStringGrid::GetScrollPosition(int ACol, int ARow)
{
    const TCellGraphic* s = ScrollBarOf(*this, ACol, ARow);
    // -1 means the cell has no scroll bar.
    return s ? s->CellIndex : -1;
}

void TExStringGrid::SetScrollProp(int ACol, int ARow, TScrollProp Prop)
{
    TCellGraphic* s = ScrollBarOf(*this, ACol, ARow);
    if (!s) return;
    // PageSize and Range map onto the same CellAngle and CellErrFrom fields that CellWritten fills
    // for auto range.
    s->CellAngle = Prop.PageSize;
    s->CellErrFrom = Prop.Range;
}

TScrollProp TExStringGrid::GetScrollProp(int ACol, int ARow)
{
    const TCellGraphic* s = ScrollBarOf(*this, ACol, ARow);
    // {-1, -1} marks a cell without a scroll bar.
    if (!s) return {-1, -1};
    return {s->CellAngle, s->CellErrFrom};
}

void TExStringGrid::RemoveScrollBar(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctScrollbar); }

// After a cell was written: a scroll bar with automatic range follows its
// cell's text (its page is the row's height, its range the height of the
// text broken into the cell's width).
void TExStringGrid::CellWritten(int ACol, int ARow)
{
    // Any cell outside the grid's rows, at a negative position, or without a scroll bar is
    // ignored. So is a scroll bar without auto range, just below.
    if (ACol < 0 || ARow < 0 || ARow >= RowCount() || GetCellType(ACol, ARow) != ctScrollbar) return;
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g->CellBoolean) return;
    const int d = Model().DisplCol(ACol);
    // The measuring font replaces the canvas font only for the extent call; restoring it keeps
    // later drawing in the font it had.
    const TFont saved = Canvas()->Font();
    FParts->SetMeasureFont(ACol, d, ARow, true);
    const int h = AutoSizeTextExtent(ACol, d, ARow, true).cy;
    Canvas()->Font().Assign(saved);
    // For example, a row 20 high whose text wraps to a block 48 high gives page 20 and range 48.
    g->CellAngle = RowHeights(ARow);
    g->CellErrFrom = h;
}

// --- markers ---------------------------------------------------------------------------------------

void TExStringGrid::AddMarker(int ACol, int ARow, int ErrPos, int ErrLen)
{
    // A marker on a cell with no graphic needs a carrier, so a ctEmpty graphic is created only to
    // hold it.
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) {
        g = CreateCellGraphic(ACol, ARow);
        g->CellType = ctEmpty;
    }
    g->CellErrFrom = ErrPos;
    g->CellErrLen = ErrLen;
    RepaintCell(Model().DisplCol(ACol), ARow);
}

void TExStringGrid::GetMarker(int ACol, int ARow, int& ErrPos, int& ErrLen)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    // Zeros mean the cell has no marker, or no graphic at all.
    ErrPos = g ? g->CellErrFrom : 0;
    ErrLen = g ? g->CellErrLen : 0;
}

void TExStringGrid::RemoveMarker(int ACol, int ARow)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return;
    // A ctEmpty graphic exists only for a marker, so it is removed whole. Any other graphic keeps
    // its kind and only loses the marker fields.
    if (g->CellType == ctEmpty) {
        RemoveCellGraphic(ACol, ARow);
        return;
    }
    g->CellErrFrom = 0;
    g->CellErrLen = 0;
    RepaintCell(Model().DisplCol(ACol), ARow);
}

void TExStringGrid::RemoveAllMarkers()
{
    // A marker lies in a cell's graphic, which a cell holding nothing has
    // only where the grid shares one among such cells: the row check box
    // of column 0 (whichever cell shows it), or one a derived grid gives.
    const bool heldOnly = !EmptyCellsShareGraphic();
    // Row check boxes live in real column 0 when row selection of that kind is on and column 0 is
    // not hidden, so that column is cleared directly in each row as well.
    const bool rowCheckBoxes = FParts->FMouseActions->HotmailRowSelect() && !Model().IsHiddenCol(0);
    for (int r = 0; r < RowCount(); ++r) {
        if (rowCheckBoxes && ColCount() > 0) RemoveMarker(0, r);
        // heldOnly limits the visit to cells holding something, unless empty cells share a
        // graphic.
        for (const int c : ColumnsToVisit(*this, r, 0, ColCount() - 1, true, heldOnly)) RemoveMarker(Model().RealCol(c), r);
    }
}

// --- buttons ----------------------------------------------------------------------------------------

void TExStringGrid::AddButton(int ACol, int ARow, int bw, int bh, const std::string& Caption, TCellHAlign hal,
                              TCellVAlign val)
{
    // The button's size, caption and alignment are all stored by SetButton.
    CreateCellGraphic(ACol, ARow)->SetButton(bw, bh, Caption, hal, val);
}

void TExStringGrid::AddBitButton(int ACol, int ARow, int bw, int bh, const std::string& Caption, TBitmap* Glyph,
                                 TCellHAlign hal, TCellVAlign val)
{
    CreateCellGraphic(ACol, ARow)->SetBitButton(bw, bh, Caption, Glyph, hal, val);
}

TBitmap* TExStringGrid::CreateBitButton(int ACol, int ARow, int bw, int bh, const std::string& Caption,
                                        TCellHAlign hal, TCellVAlign val)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    // The glyph is allocated here and flagged via CellCreated; the caller draws it through the
    // returned pointer.
    auto* glyph = new TBitmap;
    g->SetBitButton(bw, bh, Caption, glyph, hal, val);
    g->CellCreated = true;
    return glyph;
}

void TExStringGrid::SetButtonText(int ACol, int ARow, const std::string& Value)
{
    // Unlike most methods here, the button text methods and PushButton take a displayed column.
    // They map it to the real one to find the graphic and repaint the displayed cell.
    TCellGraphic* g = GetCellGraphic(Model().RealCol(ACol), ARow);
    if (!g) return;
    g->CellText = Value;
    RepaintCell(ACol, ARow);
}

std::string TExStringGrid::GetButtonText(int ACol, int ARow)
{
    const TCellGraphic* g = GetCellGraphic(Model().RealCol(ACol), ARow);
    // An empty string when the cell has no graphic.
    return g ? g->CellText : std::string();
}

void TExStringGrid::PushButton(int ACol, int ARow, bool push)
{
    TCellGraphic* g = GetCellGraphic(Model().RealCol(ACol), ARow);
    // Node graphics are skipped; for buttons CellBoolean holds the pressed state drawn by the
    // painter.
    if (!g || g->CellType == ctNode) return;
    g->CellBoolean = push;
    RepaintCell(ACol, ARow);
}

bool TExStringGrid::HasButton(int ACol, int ARow)
{
    // Both plain and bit buttons count as a button.
    return FParts->HasCellGraphicType(ACol, ARow, {ctButton, ctBitButton});
}

void TExStringGrid::RemoveButton(int ACol, int ARow)
{
    // Removes either button kind, whichever the cell holds.
    RemoveCellGraphicOfType(ACol, ARow, ctButton);
    RemoveCellGraphicOfType(ACol, ARow, ctBitButton);
}

void TExStringGrid::RemoveBitButton(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctBitButton); }

void TExStringGrid::RemoveAllButtons()
{
    // A button is the graphic of a cell's property object.
    for (int r = 0; r < RowCount(); ++r)
        for (const int c : ColumnsToVisit(*this, r, 0, ColCount() - 1, true)) {
            // The whole graphic goes when it is a button of either kind; other graphics stay.
            const int rc = Model().RealCol(c);
            if (HasButton(rc, r)) RemoveCellGraphic(rc, r);
        }
}

// --- balloons ---------------------------------------------------------------------------------------

void TExStringGrid::AddBalloon(int ACol, int ARow, const std::string& Title, const std::string& Text,
                               TBalloonIcon Icon)
{
    // The list is built first. If the cell turns out unable to carry a balloon, unique_ptr frees
    // it on the early return.
    auto list = std::make_unique<TCellStrings>();
    list->Add(Title);
    list->Add(Text);
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (g) {
        // Only a box of the cell's own carries a balloon (a shared one
        // never does).
        if (!IsBalloonCarrier(g->CellType)) return;
        // CellAngle == 1 means a balloon was already attached, so its old list is freed before the
        // new one replaces it.
        if (g->CellAngle == 1) delete g->CellBitmap; // a balloon attached before
        g->CellAngle = 1;
        g->CellBitmap = list.release();
        g->CellIndex = Icon;
        return;
    }
    // A cell without a graphic gets a ctBalloon graphic of its own holding the list and icon.
    g = CreateCellGraphic(ACol, ARow);
    g->CellType = ctBalloon;
    g->CellBitmap = list.release();
    g->CellIndex = Icon;
}

bool TExStringGrid::IsBalloon(int ACol, int ARow, std::string& Title, std::string& Text, TBalloonIcon& Icon)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return false;
    const bool own = g->CellType == ctBalloon;
    const bool attached = IsBalloonCarrier(g->CellType) && g->CellAngle == 1;
    if (!own && !attached) return false;
    // Title and text fall back to empty strings when the list is missing or shorter than two
    // entries.
    const auto* list = dynamic_cast<const TCellStrings*>(g->CellBitmap);
    Title = list && list->Count() > 0 ? list->Strings(0) : std::string();
    Text = list && list->Count() > 1 ? list->Strings(1) : std::string();
    Icon = static_cast<TBalloonIcon>(g->CellIndex);
    return true;
}

bool TExStringGrid::HasBalloon(int ACol, int ARow)
{
    std::string title, text;
    TBalloonIcon icon = biNone;
    return IsBalloon(ACol, ARow, title, text, icon);
}

void TExStringGrid::RemoveBalloon(int ACol, int ARow)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return;
    if (IsBalloonCarrier(g->CellType)) {
        // The balloon is detached but the check box or radio button stays.
        if (g->CellAngle == 1) {
            delete g->CellBitmap;
            g->CellBitmap = nullptr;
            g->CellAngle = 0;
        }
        return;
    }
    // Otherwise only a balloon graphic of the cell's own is removed.
    RemoveCellGraphicOfType(ACol, ARow, ctBalloon);
}

// --- expand cells -----------------------------------------------------------------------------------

namespace {

TCellGraphic* ExpandOf(TExStringGrid& g, int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0) return nullptr;
    const TPoint b = g.BaseCell(ACol, ARow);
    TCellGraphic* e = g.GetCellGraphic(b.X, b.Y);
    return e && e->CellType == ctExpand ? e : nullptr;
}

bool ExpandFlag(const TCellGraphic& g)
{
    // The expanded state is a bool kept in the CellVar variant; any other content counts as
    // collapsed.
    const bool* b = std::get_if<bool>(&g.CellVar);
    return b && *b;
}

} // namespace

void TExStringGrid::AddExpand(int ACol, int ARow, int ExpandedHeight)
{
    // The collapsed height is the row's height when the expand cell is added, and it goes into
    // CellIndex. The expanded height goes into CellAngle. For example, a 20-high row with
    // ExpandedHeight 80 gives GetExpandHeight 80 when expanded and 20 when not.
    const int collapsed = RowHeights(ARow);
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    g->CellType = ctExpand;
    g->CellAngle = ExpandedHeight;
    g->CellIndex = collapsed;
    g->CellVar = false;
}

bool TExStringGrid::HasExpand(int ACol, int ARow) { return ExpandOf(*this, ACol, ARow) != nullptr; }

bool TExStringGrid::ToggleExpand(int ACol, int ARow)
{
    TCellGraphic* g = ExpandOf(*this, ACol, ARow);
    if (!g) return false;
    // Flips the state and returns the new one; false when there is no expand graphic.
    g->CellVar = !ExpandFlag(*g);
    return ExpandFlag(*g);
}

bool TExStringGrid::GetExpandState(int ACol, int ARow)
{
    const TCellGraphic* g = ExpandOf(*this, ACol, ARow);
    return g && ExpandFlag(*g);
}

int TExStringGrid::GetExpandHeight(int ACol, int ARow, bool Expanded)
{
    const TCellGraphic* g = ExpandOf(*this, ACol, ARow);
    // Without an expand graphic, both heights are the default row height.
    if (!g) return DefaultRowHeight();
    return Expanded ? g->CellAngle : g->CellIndex;
}

void TExStringGrid::RemoveExpand(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctExpand); }

TRect TExStringGrid::ExpandButtonRect(int ACol, int ARow)
{
    if (!ExpandOf(*this, ACol, ARow)) return {};
    // An 11 by 11 button at the cell's top right, inset 2 from the right and top edges. For
    // example, a cell with Right 100 and Top 40 gives (87, 42, 98, 53).
    const TRect r = CellRect(Model().DisplCol(ACol), ARow);
    return {r.Right - 13, r.Top + 2, r.Right - 2, r.Top + 13};
}

// --- rotated text -------------------------------------------------------------------------------------

void TExStringGrid::AddRotated(int ACol, int ARow, std::int16_t AAngle, const std::string& s)
{
    // Text goes into the cell after the graphic is set, so the rotated graphic is in place when
    // the text is written.
    CreateCellGraphic(ACol, ARow)->SetAngle(AAngle);
    SetCells(ACol, ARow, s);
}

void TExStringGrid::SetRotated(int ACol, int ARow, std::int16_t AAngle)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    // A graphic of the cell's own turns into rotated text. One shared with
    // other cells is never changed, and one holding objects is replaced, so
    // that they are freed with it rather than lost.
    if (!g || IsSharedCellGraphic(g) || g->CellBitmap || g->CellIcon) g = CreateCellGraphic(ACol, ARow);
    g->SetAngle(AAngle);
    RepaintCell(Model().DisplCol(ACol), ARow);
}

bool TExStringGrid::IsRotated(int ACol, int ARow, int& aAngle)
{
    // aAngle is left untouched when the cell is not rotated.
    if (GetCellType(ACol, ARow) != ctRotated) return false;
    aAngle = GetCellGraphic(ACol, ARow)->CellAngle;
    return true;
}

void TExStringGrid::RemoveRotated(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctRotated); }

// --- objects that draw themselves ---------------------------------------------------------------------

void TExStringGrid::AddInterfacedCell(int ACol, int ARow, TPersistent* AObject)
{
    CreateCellGraphic(ACol, ARow)->SetInterfacedCell(AObject);
}

TPersistent* TExStringGrid::GetInterfacedCell(int ACol, int ARow)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    // Null unless the graphic is ctInterface and CellBitmap really holds a TPersistent.
    return g && g->CellType == ctInterface ? dynamic_cast<TPersistent*>(g->CellBitmap) : nullptr;
}

void TExStringGrid::RemoveInterfacedCell(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctInterface); }

// --- where the painter placed a graphic ----------------------------------------------------------------

TRect TExStringGrid::GraphicRectInCell(int ACol, int ARow)
{
    // ACol is a displayed column here: it is mapped to real for the graphic and used as is for
    // CellRect.
    const TCellGraphic* g = GetCellGraphic(Model().RealCol(ACol), ARow);
    if (!g) return {};
    const TRect cell = CellRect(ACol, ARow);
    // The painter packs the graphic's offset into CellValue and its size into CellIndex: x or
    // width in the low 16 bits, y or height in the high 16. For example, CellValue 196618 gives x
    // 10 and y 3.
    const auto offset = static_cast<std::uint32_t>(static_cast<long long>(std::lround(g->CellValue)));
    const auto size = static_cast<std::uint32_t>(g->CellIndex);
    TRect r;
    r.Left = cell.Left + static_cast<int>(offset & 0xFFFF);
    r.Top = cell.Top + static_cast<int>(offset >> 16);
    r.Right = r.Left + static_cast<int>(size & 0xFFFF);
    r.Bottom = r.Top + static_cast<int>(size >> 16);
    // Fully aligned graphics ignore the packed values along that axis and span the cell, as
    // ratings do horizontally.
    if (g->CellVAlign == vaFull) {
        r.Top = cell.Top;
        r.Bottom = cell.Bottom;
    }
    if (g->CellHAlign == haFull) {
        r.Left = cell.Left;
        r.Right = cell.Right;
    }
    return r;
}
