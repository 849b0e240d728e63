// TExStringGrid: the drag-and-drop and balloon settings, the balloon window
// and the registration of the grid's window as drop target.

#include "widgets/grid_render/DnDPart.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"

#include "platform/GridView.h"

TGridDnDPart::TGridDnDPart(TExStringGrid& AGrid) : G(AGrid), Settings(&AGrid)
{
    Balloon.OnEnableChange = [this](TObject*) {
        if (G.ComponentState().Contains(csLoading)) return;
        if (Balloon.Enable())
            G.BalloonInit();
        else
            G.BalloonDone();
    };
}

TGridDnDPart::~TGridDnDPart()
{
    if (FRegistered) RevokeDragDrop(G.View());
    if (FWatched && GridViewOf(G) == FWatched) WatchDrags(FWatched, nullptr);
}

void DeleteGridDnDPart(TGridDnDPart* s) { delete s; }

TGridDnDPart& TExStringGridPrivate::DnD()
{
    if (!FDnD) FDnD.reset(new TGridDnDPart(G));
    return *FDnD;
}

TDragDropSettings& TExStringGrid::DragDropSettings() { return FParts->DnD().Settings; }
void TExStringGrid::SetDragDropSettings(const TDragDropSettings& Value) { FParts->DnD().Settings.Assign(&Value); }
TBalloonSettings& TExStringGrid::Balloon() { return FParts->DnD().Balloon; }
void TExStringGrid::SetBalloon(const TBalloonSettings& Value) { FParts->DnD().Balloon.Assign(&Value); }

// --- balloons --------------------------------------------------------------------------------

void TExStringGrid::BalloonInit()
{
    TGridDnDPart& d = FParts->DnD();
    if (d.FHToolTip || !View()) return;
    d.FHToolTip = std::make_unique<TBalloonWindow>(*View());
    d.FHToolTip->OnNeedText = [&d](TPoint P, std::string& Text) { return d.BalloonText(P, Text); };
    d.FHToolTip->SetTitle("ToolTipText", 3);
    d.FHToolTip->SetDelays(d.Balloon.InitialDelay, d.Balloon.ReshowDelay, d.Balloon.AutoHideDelay);
    if (d.Balloon.Transparency > 0) d.FHToolTip->SetOpacity(255 - d.Balloon.Transparency);
}

void TExStringGrid::BalloonDone() { FParts->DnD().FHToolTip.reset(); }

bool TExStringGrid::BalloonShowing() const
{
    const auto& d = FParts->FDnD;
    return d && d->FHToolTip && d->FHToolTip->Showing();
}

bool TGridDnDPart::BalloonText(TPoint P, std::string& Text)
{
    std::string title;
    int icon = 0;
    if (!G.BalloonTipText(P.X, P.Y, title, Text, icon)) return false;
    FHToolTip->SetMaxTipWidth(300);
    FHToolTip->SetColors(Balloon.TextColor, Balloon.BackgroundColor);
    FHToolTip->SetTitle(title, icon);
    return true;
}

void TExStringGrid::PopBalloonOffCell(int C, int R)
{
    const auto& d = FParts->FDnD;
    if (!d || !d->Balloon.Enable()) return;
    TPoint& last = FParts->Edit.FLastBalloonPos;
    if (last.X < -1 || last.Y < -1) return;
    int bc = C, br = R;
    if (C >= 0 && R >= 0) GetBaseCellPos(C, R, bc, br);
    if (bc == last.X && br == last.Y) return;
    if (d->FHToolTip) d->FHToolTip->Pop();
    last = {-1, -1};
}

// --- the window as drop target ---------------------------------------------------------------

void TGridDnDPart::UpdateRegistration()
{
    if (G.ComponentState().Contains(csDesigning)) return;
    if (Settings.OleDropTarget()) {
        if (!FDropTarget) FDropTarget = std::make_unique<TGridDropTarget>(G);
        if (!FRegistered && G.View()) FRegistered = RegisterDragDrop(G.View(), FDropTarget.get()) == S_OK;
    } else if (FRegistered) {
        RevokeDragDrop(G.View());
        FRegistered = false;
    }
}

void TExStringGrid::OleDropTargetChanged() { FParts->DnD().UpdateRegistration(); }

// Drags of the window system and of the program's own drag loop hovering
// over the cells reach DragOver, which scrolls near the edges with
// DragScrollOptions.Active; a grid that takes no drops lets them pass on
// to the window below it otherwise.
void TGridDnDPart::WatchDragsOver()
{
    TGridView* w = GridViewOf(G);
    if (!w || w == FWatched || G.ComponentState().Contains(csDesigning)) return;
    WatchDrags(w, [this](TDragWatch What, TPoint P) {
        const TDragState state = What == TDragWatch::Enter  ? dsDragEnter
                                 : What == TDragWatch::Move ? dsDragMove
                                                            : dsDragLeave;
        bool accept = true;
        // The window hands its own point; the grid's is mirrored right to left.
        G.DragOver(nullptr, G.MirrorX(P.X), P.Y, state, accept);
        return G.DragScrollOptions().Active;
    });
    FWatched = w;
}

// The grid's window is made (CreateWnd) or the grid is loaded.
void TExStringGrid::DragDropWindowReady(bool AfterLoad)
{
    TGridDnDPart& d = FParts->DnD();
    d.UpdateRegistration();
    d.WatchDragsOver();
    if (d.FRegistered && AfterLoad) {
        d.FDropTarget->AcceptText = d.Settings.OleAcceptText;
        d.FDropTarget->AcceptFiles = d.Settings.OleAcceptFiles;
        d.FDropTarget->AcceptURLs = d.Settings.OleAcceptURLs;
    }
    if (d.Balloon.Enable()) BalloonInit();
}
