#pragma once
// The grid's drag and drop with other windows and programs, and its balloon
// tips: the settings objects, the grid's drop target and drop source, the
// floating picture of dragged cells and the balloon window. Held by the
// grid's private parts (Parts.h: FDnD).

#include "widgets/ExStringGrid_DragDrop.h"
#include "widgets/GridDragDropSettings.h"
#include "widgets/GridModule.h"

#include "platform/BalloonWindow.h"

#include <memory>

class TExStringGrid;
class TListBox;

// The grid as drop target: where a drag may land, the arrows and hover
// scrolling while it hovers, and what each kind of data does when dropped.
class TGridDropTarget : public TESGDropTarget {
public:
    explicit TGridDropTarget(TExStringGrid& AGrid) : FGrid(AGrid) {}

    // Columns are taken while the grid drags or reorders columns.
    HRESULT DragEnter(const std::shared_ptr<IDataObject>& DataObject, TShiftState KeyState, TPoint pt,
                      int& Effect) override;

protected:
    void DropText(TPoint pt, const std::string& Text) override;
    void DropStream(TPoint pt, const TCellStream& Stream) override;
    void DropCol(TPoint pt, int DropCol) override;
    void DropRTF(TPoint pt, const std::string& Text) override;
    void DropFiles(TPoint pt, TStringList& Files) override;
    void DropURL(TPoint pt, const std::string& Text) override;
    void DragMouseMove(TPoint pt, bool& Allow, TDropFormats Formats) override;
    void DragMouseLeave() override;

private:
    using TOleDropEvent = std::function<void(TObject*, int, int, const std::string&, bool&)>;
    // Rich text and links: the text goes into the cell under the point when
    // the event allows.
    void DropIntoCell(TPoint pt, const std::string& Text, const TOleDropEvent& Event);
    // The cell under a screen point, with the append place below the last
    // row (OleEntireRows with OleAppendRows); Appending tells which.
    void DropCell(TPoint pt, bool IsCol, int& C, int& R, bool& Appending);
    void HideArrows();
    TExStringGrid& FGrid;
};

// The grid as drag source: remembers the last effect and moves the floating
// picture (or the header drag button) with the pointer.
class TGridDropSource : public TESGDropSource {
public:
    explicit TGridDropSource(TExStringGrid& AGrid) : FGrid(AGrid) {}
    int LastEffect() const { return FLastEffect; }

protected:
    void DragStopped() override;
    void CurrentEffect(int Effect) override;
    void QueryDrag() override;

private:
    TExStringGrid& FGrid;
    int FLastEffect = 0;
};

class TGridDnDPart {
public:
    explicit TGridDnDPart(TExStringGrid& AGrid);
    ~TGridDnDPart();
    TExStringGrid& G;

    TDragDropSettings Settings;
    TBalloonSettings Balloon;
    // The balloon window (FInit: it exists).
    std::unique_ptr<TBalloonWindow> FHToolTip;
    bool BalloonInitDone() const { return FHToolTip != nullptr; }
    // Asked by the balloon window for the text at a point of the cells.
    bool BalloonText(TPoint P, std::string& Text);

    // The drop target while the grid's window takes drops.
    std::unique_ptr<TGridDropTarget> FDropTarget;
    bool FRegistered = false;
    // Registers the window when OleDropTarget is on and the grid has one;
    // revokes it when off.
    void UpdateRegistration();
    // The window whose hovering drags reach the grid's DragOver (every
    // drag, whether the grid takes drops or not); nullptr before it has one.
    TWinControl* FWatched = nullptr;
    void WatchDragsOver();

    // The grid-timer tick at which a hovering drag last scrolled a column.
    int FLastColScrollTick = -1;
    // A grid that has a column drag under way (a column dropped on the same
    // grid may be moved there).
    static TExStringGrid* ColumnDragSource;

    // A hidden column dragged in from a column list.
    int FOleDragCol = -1;
    int FOleDragIndex = -1;
    TListBox* FOleDragList = nullptr;

    // The floating picture of the dragged cells.
    std::unique_ptr<TNoActiveForm> MoveForm;

    // Starts the drag of a deferred press when the pointer moves on from it
    // (MouseMove's "drag out of the grid" step): cells or, from a header
    // cell, a column. C is the displayed column.
    // False when refused (OleColumnsOnly below the header, OnOleDrag).
    bool StartDrag(int C, int R, int X, int Y);
};
