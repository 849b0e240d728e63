#pragma once
// The grid's nine drop-down editors: drop-down edits over a cell whose
// pop-up holds a picker. Each derives from its picker and adds the grid's
// hand-shake (Editor_Controls.h): the keys that end the edit through the
// grid's validation, Tab and Escape handed back to the grid, the grid's
// OnKeyPress and OnEditChange, leaving the cell when the focus goes.
//
//   TGridTrackbarDropDown      edTrackbarDropDown     (TExTrackBarDropDown)
//   TGridMemoDropDown          edMemoDropDown         (TExMemoDropDown)
//   TGridCalculatorDropDown    edCalculatorDropDown   (TExCalculatorDropdown)
//   TGridTimepickerDropDown    edTimePickerDropDown   (TExTimePickerDropDown)
//   TGridDetailPickerDropDown  edDetailDropDown       (TExDetailDropDown)
//   TGridGridDropDown          edGridDropDown         (TExMultiColumnDropDown)
//   TGridColorDropDown         edColorPickerDropDown  (TExColorPickerDropDown)
//   TGridImageDropDown         edImagePickerDropDown  (TExImagePickerDropDown)
//   TGridExGridDropDown        edExGridDropDown       (TCustomExGridDropDown)
//
// Tab, Enter, Escape, PageUp, PageDown, End, Up and Down end the edit
// (Alt+Up and Alt+Down open and close the pop-up instead). While the
// pop-up is open the grid hides the editor and the navigation keys are
// swallowed. Enter and Escape go to the grid, never to the dialog's
// default and cancel buttons. Escape leaves the cell as it was before the
// edit.

#include "widgets/grid_render/Editor_Controls.h"

#include "widgets/dropdown/ColorPicker.h"
#include "widgets/dropdown/ExCalculatorDropdown.h"
#include "widgets/dropdown/ExCustomGridDropDown.h"
#include "widgets/dropdown/ExDetailDropDown.h"
#include "widgets/dropdown/ExImagePickerDropDown.h"
#include "widgets/dropdown/ExMemoDropDown.h"
#include "widgets/dropdown/ExMultiColumnDropDown.h"
#include "widgets/dropdown/ExTimePickerDropDown.h"
#include "widgets/dropdown/ExTrackBarDropDown.h"

#include <functional>
#include <string>
#include <vector>

// What the grid reads of any drop-down editor.
class TGridDropDownLink : public TGridEditorLink {
public:
    using TGridEditorLink::TGridEditorLink;
    // True while Escape closes the editor: the cell keeps its text.
    bool Restoring() const { return FRestore; }

protected:
    bool FRestore = false;
};

template <class TPicker>
class TGridDropDownEditor : public TPicker, public TGridDropDownLink {
public:
    TGridDropDownEditor(TExStringGrid* grid, TWinControl* parent);
    // The editor's value as text.
    std::string EditorText() const { return TExCustomDropDown::Text(); }
    // Set and kept, of no effect.
    bool Forced = false;
    bool WorkMode = false;

    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;

protected:
    // The keys that end the edit (Alt+Up and Alt+Down never do).
    virtual bool CommitKey(int Key) const;
    // Whether Up and Down validate the value before the grid moves on.
    virtual bool ValidatesUpDown() const { return true; }
    // The caret goes where the click that opened the editor was.
    virtual bool CaretFromClick() const { return false; }
    // Before Enter commits the value.
    virtual void BeforeEnterCommit() {}

    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    bool DoKeyDown(int& Key, TShiftState Shift) override;
};

class TGridTrackbarDropDown : public TGridDropDownEditor<TExTrackBarDropDown> {
public:
    using TGridDropDownEditor::TGridDropDownEditor;
    const char* ClassName() const override { return "TGridTrackbarDropDown"; }
    // Published, of no effect.
    void DoChange() {}

protected:
    bool CaretFromClick() const override { return true; }
};

class TGridMemoDropDown : public TGridDropDownEditor<TExMemoDropDown> {
public:
    using TGridDropDownEditor::TGridDropDownEditor;
    const char* ClassName() const override { return "TGridMemoDropDown"; }

protected:
    bool CaretFromClick() const override { return true; }
};

class TGridCalculatorDropDown : public TGridDropDownEditor<TExCalculatorDropdown> {
public:
    using TGridDropDownEditor::TGridDropDownEditor;
    const char* ClassName() const override { return "TGridCalculatorDropDown"; }

protected:
    bool CaretFromClick() const override { return true; }
    // Enter commits the result of the pending calculation.
    void BeforeEnterCommit() override { CalcResult(); }
};

class TGridTimepickerDropDown : public TGridDropDownEditor<TExTimePickerDropDown> {
public:
    TGridTimepickerDropDown(TExStringGrid* grid, TWinControl* parent);
    const char* ClassName() const override { return "TGridTimepickerDropDown"; }
};

class TGridDetailPickerDropDown : public TGridDropDownEditor<TExDetailDropDown> {
public:
    using TGridDropDownEditor::TGridDropDownEditor;
    const char* ClassName() const override { return "TGridDetailPickerDropDown"; }
};

class TGridGridDropDown : public TGridDropDownEditor<TExMultiColumnDropDown> {
public:
    using TGridDropDownEditor::TGridDropDownEditor;
    const char* ClassName() const override { return "TGridGridDropDown"; }
};

class TGridColorDropDown : public TGridDropDownEditor<TExColorPickerDropDown>, public IGridColorPicker {
public:
    using TGridDropDownEditor::TGridDropDownEditor;
    const char* ClassName() const override { return "TGridColorDropDown"; }
    TColor SelectedColor() const override { return TExColorPickerDropDown::SelectedColor(); }
    std::string SelectedColorText() const override { return SelectedColorDisplayText(); }

protected:
    // Adds Home; only Tab, Enter and Escape while the pop-up is open.
    bool CommitKey(int Key) const override;
    // Only Enter validates.
    bool ValidatesUpDown() const override { return false; }
};

class TGridImageDropDown : public TGridDropDownEditor<TExImagePickerDropDown>, public IGridImagePicker {
public:
    using TGridDropDownEditor::TGridDropDownEditor;
    const char* ClassName() const override { return "TGridImageDropDown"; }
    int ItemIndex() const override { return TExImagePickerDropDown::ItemIndex(); }
};

class TGridExGridDropDown : public TGridDropDownEditor<TCustomExGridDropDown> {
public:
    using TGridDropDownEditor::TGridDropDownEditor;
    const char* ClassName() const override { return "TGridExGridDropDown"; }
};

// The nine drop-down editors of a grid, made when first needed (the grid
// must have a window by then), with the grid's component style and tones.
class TGridDropDownEditors {
public:
    TGridDropDownEditors(TExStringGrid* grid, TGridEditorSet* set) : FGrid(grid), FSet(set) {}
    ~TGridDropDownEditors();
    TGridDropDownEditors(const TGridDropDownEditors&) = delete;
    TGridDropDownEditors& operator=(const TGridDropDownEditors&) = delete;

    TGridTrackbarDropDown* Trackbar();
    TGridMemoDropDown* Memo();
    TGridCalculatorDropDown* Calculator();
    TGridTimepickerDropDown* TimePicker();
    TGridDetailPickerDropDown* DetailPicker();
    TGridGridDropDown* Grid();
    TGridColorDropDown* ColorPicker();
    TGridImageDropDown* ImagePicker();
    TGridExGridDropDown* ExGrid();
    // The editor of a drop-down kind once made (nullptr otherwise, and for
    // other kinds).
    TExCustomDropDown* IfMade(TEditorType Kind) const;
    // The editor of a drop-down kind, made when needed (nullptr for other
    // kinds).
    TExCustomDropDown* Editor(TEditorType Kind);
    // A control went (with the grid's window).
    void Forget(TGridEditorLink* link);

    // Opens the editor of a drop-down kind over the cell (ACol displayed)
    // with the cell's text T, colour and font; Typed: the character that
    // started the edit (0: none).
    void Open(TEditorType Kind, int ACol, int ARow, const TRect& R, TColor Color, const TFont& Font,
              const std::string& T, TKeyChar Typed);
    // Takes the open editor's value into the cell (ACol real) and hides it.
    void Close(TEditorType Kind, int ACol, int ARow);


private:
    template <class T> T* Made(T*& slot);
    // The links of the editors made so far.
    std::vector<TGridEditorLink*> Links() const;
    TExStringGrid* FGrid;
    TGridEditorSet* FSet;
    TGridTrackbarDropDown* FTrackbar = nullptr;
    TGridMemoDropDown* FMemo = nullptr;
    TGridCalculatorDropDown* FCalculator = nullptr;
    TGridTimepickerDropDown* FTimePicker = nullptr;
    TGridDetailPickerDropDown* FDetail = nullptr;
    TGridGridDropDown* FGridDropDown = nullptr;
    TGridColorDropDown* FColor = nullptr;
    TGridImageDropDown* FImage = nullptr;
    TGridExGridDropDown* FExGrid = nullptr;
};

bool IsDropDownEditorKind(TEditorType Kind);
