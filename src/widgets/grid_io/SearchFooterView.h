#pragma once
// The search bar of a grid that has a window (placed on a form, or given one
// by its caller): the bar's edit, buttons and match-case box as real controls along
// the bottom of the grid's cell area, placed, labelled, enabled, pressed and
// coloured as the bar (TSearchPanel) says. What a person types into the
// edit or clicks goes to the bar, which raises its events as before; the
// buttons' accelerators work while the bar shows.

#include "platform/Controls.h"

class TEdit;
class TExCheckBox;
class TExGridButton;
class TExStringGrid;
class TSearchPanelControl;

class TSearchFooterView : public TCustomControl {
public:
    // A control of the grid's window (which must exist).
    explicit TSearchFooterView(TExStringGrid& AGrid);
    const char* ClassName() const override { return "TSearchFooterView"; }

    TEdit& Edit() const { return *FEdit; }
    TExGridButton& ExitButton() const { return *FExit; }
    TExGridButton& ForwardButton() const { return *FForward; }
    TExGridButton& BackwardButton() const { return *FBackward; }
    TExGridButton& HighlightButton() const { return *FHighlight; }
    TExCheckBox& MatchCase() const { return *FMatchCase; }

    // Takes the bar's place (the bottom of the cell area, the bar's height),
    // visibility and its controls' state.
    void Follow();

protected:
    void Paint() override;

private:
    TExGridButton* MakeButton(TSearchPanelControl* (*Model)(TExStringGrid&));
    void FollowButton(TExGridButton& B, const TSearchPanelControl* M);

    TExStringGrid& FGrid;
    TEdit* FEdit = nullptr;
    TExGridButton* FExit = nullptr;
    TExGridButton* FForward = nullptr;
    TExGridButton* FBackward = nullptr;
    TExGridButton* FHighlight = nullptr;
    TExCheckBox* FMatchCase = nullptr;
    // Set while Follow writes into the controls (their events are not the
    // user's then).
    bool FFollowing = false;
};

// The bar's window of the grid (nullptr while it has none).
TSearchFooterView* SearchFooterWindow(const TExStringGrid& G);
// Makes the bar's window when the grid has a window and the bar shows, and
// brings an existing one up to date.
void FollowSearchFooterWindow(TExStringGrid& G);
