// TExStringGrid: construction of the private parts, and the public face's
// accessors over the state the parts keep.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_render/FloatingFooter.h"
#include "widgets/grid_render/Editor_Controls.h"
#include "widgets/grid_render/HTMLHintWindow.h"
#include "widgets/grid_render/HeaderDragButton.h"
#include "widgets/grid_io/FilterDropView.h"
#include "widgets/GridWindows.h"

// Each part keeps the grid reference it is given, and reaches the grid's other state through it.
TGridPaintPart::TGridPaintPart(TExStringGrid& AGrid) : G(AGrid) {}
TGridPaintPart::~TGridPaintPart() = default;
TGridInputPart::TGridInputPart(TExStringGrid& AGrid) : G(AGrid) {}
TGridInputPart::~TGridInputPart() = default;
TGridEditPart::TGridEditPart(TExStringGrid& AGrid) : G(AGrid) {}
TGridEditPart::~TGridEditPart() = default;
// The three parts are members of the private holder and get the same grid as the holder itself.
TExStringGridPrivate::TExStringGridPrivate(TExStringGrid& AGrid) : G(AGrid), Paint(AGrid), Input(AGrid), Edit(AGrid) {}
// Defined out of line in this file, so member destruction is generated where the includes above
// are visible.
TExStringGridPrivate::~TExStringGridPrivate() = default;

// --- the public face's accessors ---------------------------------------------------------

TCursor TExStringGrid::Cursor() const
{ return FParts->FCursor; }

// The accessors below read state kept in the private parts. Reference getters hand out the live
// objects, so changes made through them are seen by the grid's own code.
IGridOwnerForm* TExStringGrid::OwnerForm() const
{ return FParts->FOwnerForm; }

// Each object getter dereferences its stored pointer, so the object must exist when it is called.
TSearchFooter& TExStringGrid::SearchFooter()
{ return *FParts->FSearchFooter; }

TNavigation& TExStringGrid::Navigation()
{ return *FParts->FNavigation; }

TMouseActions& TExStringGrid::MouseActions()
{ return *FParts->FMouseActions; }

TSyncGrid& TExStringGrid::SyncGrid()
{ return *FParts->FSyncGrid; }

TBands& TExStringGrid::Bands()
{ return *FParts->FBands; }

TFocusHelper& TExStringGrid::FocusHelper()
{ return *FParts->FFocusHelper; }

// Assign copies into the existing object instead of swapping pointers, so references handed out
// earlier stay valid.
void TExStringGrid::SetFocusHelper(const TFocusHelper& v)
{ FParts->FFocusHelper->Assign(&v); }

TGrouping& TExStringGrid::Grouping()
{ return *FParts->FGrouping; }

TShowModified& TExStringGrid::ShowModified()
{ return *FParts->FShowModified; }

TColumnSize& TExStringGrid::ColumnSize()
{ return *FParts->FColumnSize; }

TCellNode& TExStringGrid::CellNode()
{ return *FParts->FCellNode; }

TSizeWhileTyping& TExStringGrid::SizeWhileTyping()
{ return *FParts->FSizeWhileTyping; }

TSortSettings& TExStringGrid::SortSettings()
{ return *FParts->FSortSettings; }

const TSortSettings& TExStringGrid::SortSettings() const
{ return *FParts->FSortSettings; }

TPrintSettings& TExStringGrid::PrintSettings()
{ return *FParts->FPrintSettings; }

const TPrintSettings& TExStringGrid::PrintSettings() const
{ return *FParts->FPrintSettings; }

THTMLSettings& TExStringGrid::HTMLSettings()
{ return *FParts->FHTMLSettings; }

const THTMLSettings& TExStringGrid::HTMLSettings() const
{ return *FParts->FHTMLSettings; }

TFilter& TExStringGrid::Filter()
{ return *FParts->FFilter; }

const TFilter& TExStringGrid::Filter() const
{ return *FParts->FFilter; }

TFilterDropDown& TExStringGrid::FilterDropDown()
{ return *FParts->FFilterDropDown; }

const TFilterDropDown& TExStringGrid::FilterDropDown() const
{ return *FParts->FFilterDropDown; }

TDropList& TExStringGrid::FilterDropList()
{ return *FParts->FFilterDropList; }

TDropCheckList& TExStringGrid::FilterDropCheckList()
{ return *FParts->FFilterDropCheckList; }

TSearchPanel& TExStringGrid::SearchPanel()
{ return *FParts->FSearchPanel; }

// These string lists live by value in the parts; the grid fills FilterList in GetColumnFilter.
TStringList& TExStringGrid::ColumnHeaders()
{ return FParts->FColumnHeaders; }

TStringList& TExStringGrid::RowHeaders()
{ return FParts->FRowHeaders; }

TStringList& TExStringGrid::LookupItems()
{ return FParts->FLookupItems; }

TStringList& TExStringGrid::FilterList()
{ return FParts->FFilterList; }

TFont& TExStringGrid::FixedFont()
{ return FParts->FFixedFont; }

TFont& TExStringGrid::ActiveCellFont()
{ return FParts->FActiveCellFont; }

TControlList& TExStringGrid::ControlList()
{ return FParts->FControlList; }

// Pointer getters return the stored pointer as it is, and callers get no ownership.
TControlLook* TExStringGrid::ControlLook() const
{ return FParts->FControlLook; }

TBackGround* TExStringGrid::BackGround() const
{ return FParts->FBackGround; }

TFloatingFooter* TExStringGrid::FloatingFooter() const
{ return FParts->FFloatingFooter; }

TCustomImageList* TExStringGrid::GridImages() const
{ return FParts->FGridImages; }

// Look is returned by value, so changing the copy does not change the grid.
TGridLook TExStringGrid::Look() const
{ return FParts->FLook; }

TColor TExStringGrid::BorderColor() const
{ return FParts->FBorderColor; }

TColor TExStringGrid::NUVGradientFrom() const
{ return FParts->FNUVGradientFrom; }

TColor TExStringGrid::NUVGradientTo() const
{ return FParts->FNUVGradientTo; }

TColor TExStringGrid::NUVGradientMirrorFrom() const
{ return FParts->FNUVGradientMirrorFrom; }

TColor TExStringGrid::NUVGradientMirrorTo() const
{ return FParts->FNUVGradientMirrorTo; }

int TExStringGrid::SelectionColorMixerFactor() const
{ return FParts->FSelectionColorMixerFactor; }

TGridProgressAppearance* TExStringGrid::ProgressAppearance() const
{ return FParts->FProgressAppearance; }

bool TExStringGrid::FilterActive() const
{ return FParts->FFilterActive; }

int TExStringGrid::FilterDropColumn() const
{ return FParts->FFilterDropColumn; }

// The value is stored without a range check or repaint.
void TExStringGrid::SetFilterDropColumn(int Value)
{ FParts->FFilterDropColumn = Value; }

TPictureContainer* TExStringGrid::PictureContainer() const
{ return FParts->FPictureContainer; }

// The colour tones are held by the paint part, not the private holder.
const TColorTones& TExStringGrid::ColorTones() const
{ return FParts->Paint.FTones; }

TBitmap& TExStringGrid::RowIndicator()
{ return FParts->Paint.FRowIndicator; }

unsigned TGridPaintPart::VerticalTextFlag() const
{ return FVerticalTextFlag; }

TDragScrollOptions& TExStringGrid::DragScrollOptions()
{ return *FParts->FDragScrollOptions; }

void TExStringGrid::SetDragScrollOptions(const TDragScrollOptions& Value)
{ FParts->FDragScrollOptions->Assign(&Value); }

int TExStringGrid::FixedRowHeight() const
{ return FParts->FFixedRowHeight; }

// Only one listener is kept; registering another replaces the first.
void TExStringGrid::RegisterSelListener(ITExStringGridSelect* AListener)
{ FParts->FSelListener = AListener; }

// The stored listener is cleared whichever listener is passed.
void TExStringGrid::UnRegisterSelListener(ITExStringGridSelect* /*AListener*/)
{ FParts->FSelListener = nullptr; }

// The index is stored without checking it against ComboItems.
void TExStringGrid::SetComboSelection(int idx)
{ FParts->Edit.FComboIndex = idx; }

int TExStringGrid::ComboSelection() const
{ return FParts->Edit.FComboIndex; }

// Counts the items held by the edit part.
int TExStringGrid::GetComboCount() const
{ return FParts->Edit.FComboItems.Count(); }

const TStringList& TExStringGrid::ComboItems() const
{ return FParts->Edit.FComboItems; }

TEditorType TExStringGrid::CurrentEditor() const
{ return FParts->FCurrentEditor; }

// Writes the same field CurrentEditor reads, through the grid's parts.
void TGridEditPart::SetCurrentEditor(TEditorType Value)
{ G.FParts->FCurrentEditor = Value; }

bool TExStringGrid::UseHTMLHints() const
{ return FParts->FUseHTMLHints; }

TColor TExStringGrid::ArrowColor() const
{ return FParts->FArrowColor; }

TExStringGridCheck* TExStringGrid::CellChecker() const
{ return FParts->FCellChecker; }

// The checker is stored as a plain pointer; the grid does not take it over.
void TExStringGrid::SetCellChecker(TExStringGridCheck* Value)
{ FParts->FCellChecker = Value; }

IGridColorPicker* TExStringGrid::ColorPickerDropDown() const
{ return FParts->FColorPicker; }

void TExStringGrid::SetColorPickerDropDown(IGridColorPicker* Value)
{ FParts->FColorPicker = Value; }

IGridImagePicker* TExStringGrid::ImagePickerDropDown() const
{ return FParts->FImagePicker; }

void TExStringGrid::SetImagePickerDropDown(IGridImagePicker* Value)
{ FParts->FImagePicker = Value; }

void TExStringGrid::SetGridImages(TCustomImageList* Value)
{ FParts->FGridImages = Value; }

bool TExStringGrid::EditMode() const
{ return FParts->Edit.FEditMode; }

bool TExStringGrid::Modified() const
{ return FParts->Edit.FModified; }

// Only the flag is set; nothing is repainted or fired here.
void TExStringGrid::SetModified(bool v)
{ FParts->Edit.FModified = v; }

const std::string& TExStringGrid::CtrlID() const
{ return FParts->Edit.FCtrlID; }

const std::string& TExStringGrid::CtrlType() const
{ return FParts->Edit.FCtrlType; }
