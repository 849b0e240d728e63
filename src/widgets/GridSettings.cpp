/*
 * Implements the setters and Assign methods of the grid's settings objects. Each setter stores its
 * value and then may report to the grid through the object's callbacks (OnChange, OnInvalidate,
 * OnDisableEdit). Some setters report on every write, some only when the value differs, and some
 * report nothing. The Assign methods use dynamic_cast, so a null source or one of another class
 * returns without changing anything. They write the private fields directly rather than through
 * the setters, so copying fires no setter side effects. TMouseActions asks the grid through
 * OnIsDesigning before keeping its disjunct selection modes exclusive.
 */
#include "widgets/GridSettings.h"

// --- TSearchFooter ---------------------------------------------------------------

TSearchFooter::TSearchFooter(TComponent* AOwner, bool InitDesign) : FOwner(AOwner)
{
    // Without InitDesign the eight caption and hint strings keep their default value, the empty
    // string.
    if (InitDesign) {
        FFindPrevCaption = "Find &previous";
        FFindNextCaption = "Find &next";
        FMatchCaseCaption = "Match case";
        FHighLightCaption = "Highlight";
        FHintClose = "Close";
        FHintFindNext = "Find next occurrence";
        FHintFindPrev = "Find previous occurrence";
        FHintHighlight = "Highlight occurrences";
    }
}

// The single point where the footer reports a change; it does nothing while no handler is
// connected.
void TSearchFooter::Changed()
{
    if (OnChange) OnChange(this);
}

// Assigns and notifies even when the value is equal, so SetColor(Color()) still fires OnChange
// once.
template <class T>
void TSearchFooter::SetAlways(T& field, const T& v)
{
    field = v;
    Changed();
}

// Returns before notifying when the value is unchanged, so calling SetVisible(false) on a hidden
// footer fires nothing.
void TSearchFooter::SetIfChanged(bool& field, bool v)
{
    if (field == v) return;
    field = v;
    Changed();
}

void TSearchFooter::SetColor(TColor v) { SetAlways(FColor, v); }
void TSearchFooter::SetColorTo(TColor v) { SetAlways(FColorTo, v); }
// The value is copied into the owned FFont rather than kept by reference; the caller's font can be
// discarded afterwards.
void TSearchFooter::SetFont(const TFont& v)
{
    FFont.Assign(v);
    Changed();
}
void TSearchFooter::SetFindNextCaption(const std::string& v) { SetAlways(FFindNextCaption, v); }
void TSearchFooter::SetFindPrevCaption(const std::string& v) { SetAlways(FFindPrevCaption, v); }
void TSearchFooter::SetHighLightCaption(const std::string& v) { SetAlways(FHighLightCaption, v); }
void TSearchFooter::SetHintClose(const std::string& v) { SetAlways(FHintClose, v); }
void TSearchFooter::SetHintFindNext(const std::string& v) { SetAlways(FHintFindNext, v); }
void TSearchFooter::SetHintFindPrev(const std::string& v) { SetAlways(FHintFindPrev, v); }
void TSearchFooter::SetHintHighlight(const std::string& v) { SetAlways(FHintHighlight, v); }
void TSearchFooter::SetMatchCaseCaption(const std::string& v) { SetAlways(FMatchCaseCaption, v); }
void TSearchFooter::SetShowClose(bool v) { SetAlways(FShowClose, v); }
void TSearchFooter::SetAutoThemeAdapt(bool v) { SetAlways(FAutoThemeAdapt, v); }
void TSearchFooter::SetShowFindNext(bool v) { SetIfChanged(FShowFindNext, v); }
void TSearchFooter::SetShowFindPrev(bool v) { SetIfChanged(FShowFindPrev, v); }
void TSearchFooter::SetShowHighLight(bool v) { SetIfChanged(FShowHighLight, v); }
void TSearchFooter::SetShowMatchCase(bool v) { SetIfChanged(FShowMatchCase, v); }
void TSearchFooter::SetVisible(bool v) { SetIfChanged(FVisible, v); }

void TSearchFooter::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TSearchFooter*>(Source);
    if (!s) return;
    // LastSearch, OnChange, the owner and FAutoThemeAdapt are deliberately left out of the copy.
    AlwaysHighLight = s->AlwaysHighLight;
    AutoSearch = s->AutoSearch;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FFindNextCaption = s->FFindNextCaption;
    FFindPrevCaption = s->FFindPrevCaption;
    // The owned font keeps its own change handler.
    auto fontChange = std::move(FFont.OnChange);
    // While FFont.Assign runs, any change notification from the font finds no handler; the handler
    // is put back afterwards.
    FFont.OnChange = nullptr;
    FFont.Assign(s->FFont);
    FFont.OnChange = std::move(fontChange);
    FHighLightCaption = s->FHighLightCaption;
    FHintClose = s->FHintClose;
    FHintFindNext = s->FHintFindNext;
    FHintFindPrev = s->FHintFindPrev;
    FHintHighlight = s->FHintHighlight;
    FMatchCaseCaption = s->FMatchCaseCaption;
    SearchActiveColumnOnly = s->SearchActiveColumnOnly;
    SearchColumn = s->SearchColumn;
    SearchMatchStart = s->SearchMatchStart;
    SearchFixedCells = s->SearchFixedCells;
    SearchHiddenRows = s->SearchHiddenRows;
    SearchDirection = s->SearchDirection;
    FShowClose = s->FShowClose;
    FShowFindNext = s->FShowFindNext;
    FShowFindPrev = s->FShowFindPrev;
    FShowHighLight = s->FShowHighLight;
    FShowMatchCase = s->FShowMatchCase;
    FVisible = s->FVisible;
}

// --- TNavigation --------------------------------------------------------------------

void TNavigation::SetAdvanceDirection(TAdvanceDirection v)
{
    if (FAdvanceDirection == v) return;
    FAdvanceDirection = v;
    if (OnChange) OnChange(this);
}

void TNavigation::SetAdvanceInsert(bool v)
{
    if (FAdvanceInsert == v) return;
    FAdvanceInsert = v;
    if (OnChange) OnChange(this);
}

// Unlike the other two setters, this one never fires OnChange.
void TNavigation::SetAdvanceAuto(bool v)
{
    if (FAdvanceAuto == v) return;
    FAdvanceAuto = v;
    // For example, with AdvanceOnEnter false, SetAdvanceAuto(true) makes it true, and a later
    // SetAdvanceAuto(false) leaves it true.
    if (v) AdvanceOnEnter = true;
}

void TNavigation::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TNavigation*>(Source);
    if (!s) return;
    // Everything but the change event; the fields with setters are copied
    // directly so that Assign fires nothing and AdvanceAuto does not touch
    // the copied AdvanceOnEnter.
    auto onChange = std::move(OnChange);
    *this = *s;
    // The whole-object copy above also replaced OnChange with the source's handler; restoring it
    // keeps this object reporting to its own grid.
    OnChange = std::move(onChange);
}

// --- TMouseActions ------------------------------------------------------------------

TMouseActions::TMouseActions(TComponent* /*AOwner*/) {}

void TMouseActions::SetHotmailRowSelect(bool v)
{
    // The field is written and OnInvalidate fires on every call, even when the value is unchanged.
    FHotmailRowSelect = v;
    if (v) {
        // This writes the field directly and not through SetDisjunct, so column and cell disjunct
        // selection are not cleared here.
        FDisjunctRowSelect = true;
        CheckAllCheck = true;
    }
    if (OnInvalidate) OnInvalidate(this);
}

void TMouseActions::SetEditOnDblClickOnly(bool v)
{
    FEditOnDblClickOnly = v;
    // Only switching the mode on fires OnDisableEdit; switching it off is silent.
    if (v && OnDisableEdit) OnDisableEdit(this);
}

bool TMouseActions::Designing()
{
    // With no OnIsDesigning handler connected the answer is false, so an unconnected object
    // behaves as at run time.
    bool designing = false;
    if (OnIsDesigning) OnIsDesigning(this, designing);
    return designing;
}

// The target field is always written, and the other two are only cleared when switching on while
// designing. For example, while designing with row selection on, SetDisjunctColSelect(true) leaves
// column on and row and cell off. At run time all three can be on together. Switching one off
// never touches the others.
void TMouseActions::SetDisjunct(bool& field, bool v, bool& other1, bool& other2)
{
    field = v;
    if (v && Designing()) {
        other1 = false;
        other2 = false;
    }
}

void TMouseActions::SetDisjunctRowSelect(bool v)
{
    SetDisjunct(FDisjunctRowSelect, v, FDisjunctColSelect, FDisjunctCellSelect);
}

void TMouseActions::SetDisjunctColSelect(bool v)
{
    SetDisjunct(FDisjunctColSelect, v, FDisjunctRowSelect, FDisjunctCellSelect);
}

void TMouseActions::SetDisjunctCellSelect(bool v)
{
    SetDisjunct(FDisjunctCellSelect, v, FDisjunctRowSelect, FDisjunctColSelect);
}

void TMouseActions::SetWheelAction(TWheelAction v)
{
    if (FWheelAction == v) return;
    FWheelAction = v;
    if (OnChange) OnChange(this);
}

// Copying the private fields directly means HotmailRowSelect's implied flags and the design-time
// exclusivity are not re-applied; the source's combination arrives unchanged, and no event fires.
void TMouseActions::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TMouseActions*>(Source);
    if (!s) return;
    AllColumnSize = s->AllColumnSize;
    AllRowSize = s->AllRowSize;
    AllSelect = s->AllSelect;
    AutoSizeColOnDblClick = s->AutoSizeColOnDblClick;
    CaretPositioning = s->CaretPositioning;
    CheckAllCheck = s->CheckAllCheck;
    ColSelect = s->ColSelect;
    DirectComboClose = s->DirectComboClose;
    DirectComboDrop = s->DirectComboDrop;
    DirectDateClose = s->DirectDateClose;
    DirectDateDrop = s->DirectDateDrop;
    DirectEdit = s->DirectEdit;
    FDisjunctRowSelect = s->FDisjunctRowSelect;
    DisjunctRowSelectNoCtrl = s->DisjunctRowSelectNoCtrl;
    FDisjunctColSelect = s->FDisjunctColSelect;
    FDisjunctCellSelect = s->FDisjunctCellSelect;
    FEditOnDblClickOnly = s->FEditOnDblClickOnly;
    FixedRowsEdit = s->FixedRowsEdit;
    FixedRowsEditor = s->FixedRowsEditor;
    FixedColsEdit = s->FixedColsEdit;
    FixedColsEditor = s->FixedColsEditor;
    FFixedComboValues = s->FFixedComboValues;
    FHotmailRowSelect = s->FHotmailRowSelect;
    MoveRowOnNodeClick = s->MoveRowOnNodeClick;
    NoAutoRangeScroll = s->NoAutoRangeScroll;
    NodeAllExpandContract = s->NodeAllExpandContract;
    NoScrollOnPartialRow = s->NoScrollOnPartialRow;
    PreciseCheckBoxCheck = s->PreciseCheckBoxCheck;
    PreciseNodeClick = s->PreciseNodeClick;
    RangeSelectAndEdit = s->RangeSelectAndEdit;
    RowSelect = s->RowSelect;
    RowSelectPersistent = s->RowSelectPersistent;
    SelectOnRightClick = s->SelectOnRightClick;
    SizeFixedCol = s->SizeFixedCol;
    SizeFixedRow = s->SizeFixedRow;
    WheelIncrement = s->WheelIncrement;
    FWheelAction = s->FWheelAction;
}

// --- TSyncGrid ----------------------------------------------------------------------

void TSyncGrid::SetGrid(TComponent* v)
{
    // The v test lets nullptr through even when FOwner is null, so the grid can always be cleared.
    if (v && v == FOwner) return;
    FGrid = v;
}

void TSyncGrid::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TSyncGrid*>(Source);
    if (!s) return;
    // Goes through SetGrid, so a source grid that follows this object's owner is rejected; FGrid
    // then keeps its previous value rather than becoming nullptr.
    SetGrid(s->FGrid);
    ScrollVertical = s->ScrollVertical;
    ScrollHorizontal = s->ScrollHorizontal;
    SelectionColumn = s->SelectionColumn;
    SelectionRow = s->SelectionRow;
    MoveColumn = s->MoveColumn;
    MoveRow = s->MoveRow;
}

// --- TBands -------------------------------------------------------------------------

void TBands::ChangedWhileActive()
{
    // Edits made while the bands are inactive change state silently; the next SetActive(true)
    // fires OnChange.
    if (FActive && OnChange) OnChange(this);
}

void TBands::SetActive(bool v)
{
    if (FActive == v) return;
    FActive = v;
    if (OnChange) OnChange(this);
}

void TBands::SetPrimaryColor(TColor v)
{
    if (FPrimaryColor == v) return;
    FPrimaryColor = v;
    ChangedWhileActive();
}

void TBands::SetSecondaryColor(TColor v)
{
    if (FSecondaryColor == v) return;
    FSecondaryColor = v;
    ChangedWhileActive();
}

void TBands::SetPrimaryLength(int v)
{
    if (FPrimaryLength == v) return;
    FPrimaryLength = v;
    // FTotalLength is kept equal to the sum of the two lengths. For example, primary 2 and
    // secondary 1 give 3. Both length setters and Assign recompute it, so it never falls out of
    // step.
    FTotalLength = FPrimaryLength + FSecondaryLength;
    ChangedWhileActive();
}

void TBands::SetSecondaryLength(int v)
{
    if (FSecondaryLength == v) return;
    FSecondaryLength = v;
    FTotalLength = FPrimaryLength + FSecondaryLength;
    ChangedWhileActive();
}

void TBands::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TBands*>(Source);
    if (!s) return;
    FActive = s->FActive;
    FPrimaryColor = s->FPrimaryColor;
    FPrimaryLength = s->FPrimaryLength;
    FSecondaryColor = s->FSecondaryColor;
    FSecondaryLength = s->FSecondaryLength;
    // The total is recomputed from the copied lengths rather than taken from the source. The copy
    // fires no OnChange, even when Active changes.
    FTotalLength = FPrimaryLength + FSecondaryLength;
    Print = s->Print;
}

// --- TFocusHelper -------------------------------------------------------------------

void TFocusHelper::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TFocusHelper*>(Source);
    if (!s) return;
    // The owner is not part of the copy; only Enabled is transferred.
    Enabled = s->Enabled;
}

// --- drag scrolling ---------------------------------------------------------------------

void TDragScrollDelays::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TDragScrollDelays*>(Source);
    if (!s) return;
    InitialDelay = s->InitialDelay;
    RepeatDelay = s->RepeatDelay;
}

void TDragScrollMargins::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TDragScrollMargins*>(Source);
    if (!s) return;
    TopMargin = s->TopMargin;
    BottomMargin = s->BottomMargin;
    LeftMargin = s->LeftMargin;
    RightMargin = s->RightMargin;
}

void TDragScrollOptions::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TDragScrollOptions*>(Source);
    if (!s) return;
    // The nested objects' own Assign methods do the copy; passing their addresses lets their
    // dynamic_cast succeed.
    FMargins.Assign(&s->FMargins);
    FDelays.Assign(&s->FDelays);
    Active = s->Active;
}
