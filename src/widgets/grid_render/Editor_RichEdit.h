#pragma once
// TExRichEdit: the grid's rich-text edit, in two roles: the in-place editor
// of edRichEdit cells (TExStringGrid::InplaceRichEdit) and the hidden
// formatter that converts and measures rich-text cells
// (TExStringGrid::RichEdit). Sub- and superscript are vertical offsets of
// 40 twips (2 points) down or up.
//
// In place: Tab (with goTabs) and, in a grid whose cells neither wrap nor
// hold several lines, Up and Down go to the grid; losing the focus to the
// grid closes the edit. A size request while typing, with
// SizeWhileTyping.Height, grows the row to the text (OnEndRowSize).
//
// Both are made by the grid on first use on its window and hidden; the
// window owns them.

#include "platform/RichEdit.h"

class TExStringGrid;

class TExRichEdit : public TRichEdit {
public:
    // AGrid: the grid it serves (it must have a window).
    TExRichEdit(TExStringGrid* AGrid, TWinControl* AParent);
    ~TExRichEdit() override;
    const char* ClassName() const override { return "TExRichEdit"; }

    void ReCreate() {}
    void SelNormal() { SetSelOffset(0); }
    void SelSubscript() { SetSelOffset(-40); }
    void SelSuperscript() { SetSelOffset(40); }
    bool IsSelNormal() const { return SelOffsetIs(0); }
    bool IsSelSubscript() const { return SelOffsetIs(-40); }
    bool IsSelSuperscript() const { return SelOffsetIs(40); }
    // The size the control last asked for.
    int ReqWidth() const { return FReqWidth; }
    int ReqHeight() const { return FReqHeight; }
    // Size requests do not resize the row while locked.
    bool Locked() const { return FLocked; }
    void SetLocked(bool v) { FLocked = v; }

protected:
    bool DoKeyDown(int& key, TShiftState shift) override;
    void DoExit() override;

private:
    friend class TGridRichEditors;
    void SizeRequested(TSize Size);
    TExStringGrid* FGrid;
    int FReqHeight = 0;
    int FReqWidth = 0;
    bool FLocked = false;
};

// The grid's two rich edits (made on first use); the grid owns this record,
// the grid's window the controls.
class TGridRichEditors {
public:
    explicit TGridRichEditors(TExStringGrid* grid) : FGrid(grid) {}
    ~TGridRichEditors();
    TGridRichEditors(const TGridRichEditors&) = delete;
    TGridRichEditors& operator=(const TGridRichEditors&) = delete;

    TExRichEdit* Inplace();
    TExRichEdit* Formatter();
    TExRichEdit* InplaceIfMade() const { return FInplace; }
    TExRichEdit* FormatterIfMade() const { return FFormatter; }
    void Forget(const TControl* c);

private:
    TExStringGrid* FGrid;
    TExRichEdit* FInplace = nullptr;
    TExRichEdit* FFormatter = nullptr;
};

// The grid's steps of a rich-text edit (Edit_EditorControls.cpp calls them).
struct TRichEditAccess {
    // Opens the in-place editor on cell (ACol displayed, ARow).
    static void Open(TExStringGrid& G, int ACol, int ARow, const TRect& R, TColor C, const TFont& F);
    // Takes the editor's content into cell (RC real, ARow): a cell the user
    // did not change keeps its text byte for byte.
    static void Close(TExStringGrid& G, int RC, int ARow);
};
