#pragma once
// The grid's drag-and-drop settings (TDragDropSettings) and its balloon tip
// settings (TBalloonSettings), owned by the grid and published with it.
// All of it is off by default.

#include "platform/services/ClassBase.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <functional>

class TExStringGrid;

class TDragDropSettings : public TPersistent {
public:
    explicit TDragDropSettings(TExStringGrid* AGrid) : FGrid(AGrid) {}
    std::string ClassName() const override { return "TDragDropSettings"; }
    // Copies every setting (the two with setters through them).
    void Assign(const TPersistent* Source) override;

    // Rich text may be dropped and is offered when dragging (shared by all
    // grids of the program).
    bool OleDropRTF() const { return FOleDropRTF; }
    void SetOleDropRTF(bool Value);
    bool OleAcceptText = true;
    bool OleEntireRows = false;
    bool OleDropSource = false;
    bool OleRemoveRows = false;
    bool OleAcceptFiles = true;
    bool OleAcceptURLs = true;
    // On: the grid's window takes drops (from the moment it has a window).
    bool OleDropTarget() const { return FOleDropTarget; }
    void SetOleDropTarget(bool Value);
    bool OleInsertRows = false;
    bool OleAppendRows = false;
    bool OleCopyAlways = false;
    bool OleColumnDragDrop = false;
    bool OleColumnReorder = false;
    bool OleColumnsOnly = false;
    bool ShowCells = true;

private:
    TExStringGrid* FGrid;
    bool FOleDropRTF = false;
    bool FOleDropTarget = false;
};

class TBalloonSettings : public TPersistent {
public:
    std::string ClassName() const override { return "TBalloonSettings"; }
    // Copies colours, delays and Enable, not Transparency.
    void Assign(const TPersistent* Source) override;

    TColor BackgroundColor = clNone;
    TColor TextColor = clNone;
    // Milliseconds; -1: the platform's default.
    int ReshowDelay = -1;
    int InitialDelay = -1;
    int AutoHideDelay = -1;
    // 0 opaque .. 255 invisible.
    std::uint8_t Transparency = 0;
    bool Enable() const { return FEnable; }
    // Stores the value and fires OnEnableChange.
    void SetEnable(bool Value);
    std::function<void(TObject* Sender)> OnEnableChange;

private:
    bool FEnable = false;
};
