/*
 * Copies settings between objects of the same class and hands any other source to
 * TPersistent::Assign. Values with setters are copied through those setters so their effects run:
 * the drop-RTF switch reaches SetDropRTFEnabled, the drop-target switch reaches the grid when
 * there is one, and Enable fires OnEnableChange.
 */
#include "widgets/GridDragDropSettings.h"

#include "widgets/ExStringGrid.h"
#include "widgets/ExStringGrid_DragDrop.h"

void TDragDropSettings::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TDragDropSettings*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    SetOleDropRTF(s->FOleDropRTF);
    OleAcceptText = s->OleAcceptText;
    OleEntireRows = s->OleEntireRows;
    OleDropSource = s->OleDropSource;
    OleRemoveRows = s->OleRemoveRows;
    OleAcceptFiles = s->OleAcceptFiles;
    OleAcceptURLs = s->OleAcceptURLs;
    SetOleDropTarget(s->FOleDropTarget);
    OleInsertRows = s->OleInsertRows;
    OleAppendRows = s->OleAppendRows;
    OleCopyAlways = s->OleCopyAlways;
    OleColumnDragDrop = s->OleColumnDragDrop;
    OleColumnReorder = s->OleColumnReorder;
    OleColumnsOnly = s->OleColumnsOnly;
    ShowCells = s->ShowCells;
}

void TDragDropSettings::SetOleDropRTF(bool Value)
{
    FOleDropRTF = Value;
    SetDropRTFEnabled(Value);
}

void TDragDropSettings::SetOleDropTarget(bool Value)
{
    FOleDropTarget = Value;
    // Without a grid the value is only stored.
    if (FGrid) FGrid->OleDropTargetChanged();
}

void TBalloonSettings::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TBalloonSettings*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    TextColor = s->TextColor;
    BackgroundColor = s->BackgroundColor;
    InitialDelay = s->InitialDelay;
    AutoHideDelay = s->AutoHideDelay;
    ReshowDelay = s->ReshowDelay;
    SetEnable(s->FEnable);
}

void TBalloonSettings::SetEnable(bool Value)
{
    FEnable = Value;
    // Fires on every call, even when the value is unchanged, so Assign always notifies.
    if (OnEnableChange) OnEnableChange(this);
}
