// The grid's drop-down editors: the hand-shake they share with the grid,
// what each adds, and their opening over a cell and closing into it.

#include "widgets/grid_render/Editor_DropDowns.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/ExStringGrid.h"
#include "widgets/GridControlLook.h"

#include "platform/ControlMessages.h"
#include "platform/GridView.h"
#include "platform/KeyCodes.h"

#include <algorithm>

using namespace EditorProtocol;

// --- the hand-shake ----------------------------------------------------------------------

template <class TPicker>
TGridDropDownEditor<TPicker>::TGridDropDownEditor(TExStringGrid* grid, TWinControl* parent)
    : TPicker(parent), TGridDropDownLink(grid, this)
{
}

// Home is not a commit key here; the colour editor adds it.
template <class TPicker>
bool TGridDropDownEditor<TPicker>::CommitKey(int Key) const
{
    switch (Key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
    }
}

template <class TPicker>
void TGridDropDownEditor<TPicker>::KeyDown(int& Key, TShiftState Shift)
{
    TExStringGrid* g = FGrid;
    // Alt+Up and Alt+Down open and close the pop-up.
    const bool toggle = Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN);
    // With no grid, an Alt toggle or a key that does not end the edit, the picker handles the key
    // as usual.
    if (!g || toggle || !CommitKey(Key)) {
        TPicker::KeyDown(Key, Shift);
        return;
    }
    TGridEditPart& edit = g->Parts().Edit;
    if (Key == VK_ESCAPE) {
        // The cell keeps the text it had when the edit began.
        FRestore = true;
        this->SetText(edit.FCellCache);
        g->HideInplaceEdit();
        FRestore = false;
        FocusGrid(g);
        Key = 0;
        return;
    }
    const bool rowKey = Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN;
    // Enter always validates; Up and Down validate only when ValidatesUpDown allows it, which the
    // colour editor does not.
    if (rowKey && (Key == VK_RETURN || ValidatesUpDown())) {
        if (Key == VK_RETURN) BeforeEnterCommit();
        const std::string text = EditorText();
        g->SetCurrentCell(text);
        // On rejection the editor shows FNewCellText with all of it selected, and the zeroed key
        // keeps the edit open.
        if (!g->ValidateCell(text)) {
            this->SetText(edit.FNewCellText);
            this->SelectAll();
            this->Invalidate();
            Key = 0;
            return;
        }
        // The editor shows the cell as the grid holds it after SetCurrentCell.
        this->SetText(g->CurrentCell());
    }
    if (Key == VK_TAB && edit.TabCommitsEdit()) {
        const std::string text = EditorText();
        g->SetCurrentCell(text);
        if (!g->ValidateCell(text)) {
            this->SetText(edit.FNewCellText);
            // On a rejected Tab the caret goes to the end of the text instead of selecting all of
            // it.
            this->SetSelStart(Length16(this->EditTextAll()));
            this->Invalidate();
            Key = 0;
            return;
        }
        this->SetText(g->CurrentCell());
        // With goTabs the grid itself moves to the next cell, or to the previous one with Shift.
        // Otherwise VK_TAB is posted to the grid's view.
        if (g->Options().Contains(goTabs)) {
            g->HideInplaceEdit();
            g->SetFocus();
            g->Parts().Input.AdvanceOnTab(Shift.Contains(ssShift));
            Key = 0;
            return;
        }
        if (g->View()) PostKeyDown(*g->View(), VK_TAB, Shift);
    }
    // While the pop-up is open, Left and Right are passed to the grid. The paging and arrow keys
    // reach EndEdit as 0.
    if (this->DroppedDown()) {
        g->HideInplaceEdit();
        if (Key == VK_LEFT || Key == VK_RIGHT) GridKeyDown(g, Key, Shift);
        if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN)
            Key = 0;
    } else if (Key == VK_END) {
        TPicker::KeyDown(Key, Shift);
        return;
    }
    // After EndEdit the picker still gets KeyDown, but only with Key 0.
    EndEdit(g, Key, Shift);
    Key = 0;
    TPicker::KeyDown(Key, Shift);
}

template <class TPicker>
bool TGridDropDownEditor<TPicker>::DoKeyDown(int& Key, TShiftState Shift)
{
    // With no grid the editor behaves as the plain picker.
    if (!FGrid) return TPicker::DoKeyDown(Key, Shift);
    if (Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
        // The pop-up opens or closes; the grid does not move.
        TPicker::DoKeyDown(Key, Shift);
        return true;
    }
    // The keys that end the edit do so before the picker's own use of them
    // (its list steps) and reach no dialog button (Enter, Escape) and no
    // focus movement (Tab). End with the pop-up closed is the edit's.
    if (CommitKey(Key) && !(Key == VK_END && !this->DroppedDown())) {
        KeyDown(Key, Shift);
        return true;
    }
    return TPicker::DoKeyDown(Key, Shift);
}

template <class TPicker>
void TGridDropDownEditor<TPicker>::KeyPress(char32_t& Key)
{
    // The grid's key-press handling sees each character first. Escape (27), Enter (13) and Tab (9)
    // are then cleared so the picker does not take them as input.
    GridKeyPress(FGrid, Sender(), Key);
    if (Key == 27 || Key == 13 || Key == 9) Key = 0;
    TPicker::KeyPress(Key);
}

template <class TPicker>
void TGridDropDownEditor<TPicker>::Change()
{
    TPicker::Change();
    // Fires after the picker's own change handling, with the grid's current column and row.
    if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), EditorText());
}

template <class TPicker>
void TGridDropDownEditor<TPicker>::DoEnter()
{
    TPicker::DoEnter();
    // Only editors with CaretFromClick, opened by a left click (LButFlg), place the caret.
    if (!FGrid || !CaretFromClick() || !FGrid->Parts().Edit.LButFlg) return;
    const TPoint p = CursorClientPos(*this);
    // A cursor outside the editor leaves the caret where the picker put it.
    if (p.X < 0 || p.X > this->Width() || p.Y < 0 || p.Y > this->Height()) return;
    const int i = this->CharFromPos(p.X, p.Y);
    if (i < 0) return;
    // Only the low 16 bits of CharFromPos's result are used as the caret position.
    this->SetSelStart(i & 0xFFFF);
    this->SetSelLength(0);
    // Clearing the flag keeps a later entry by keyboard from moving the caret.
    FGrid->Parts().Edit.LButFlg = false;
}

template <class TPicker>
void TGridDropDownEditor<TPicker>::DoExit()
{
    // The focus going to the editor's own pop-up leaves the edit open.
    if (FGrid && !this->DroppedDown()) FGrid->HideInplaceEdit();
    TPicker::DoExit();
}

// The members are defined in this file, so each picker used by the editor classes is instantiated
// here.
template class TGridDropDownEditor<TExTrackBarDropDown>;
template class TGridDropDownEditor<TExMemoDropDown>;
template class TGridDropDownEditor<TExCalculatorDropdown>;
template class TGridDropDownEditor<TExTimePickerDropDown>;
template class TGridDropDownEditor<TExDetailDropDown>;
template class TGridDropDownEditor<TExMultiColumnDropDown>;
template class TGridDropDownEditor<TExColorPickerDropDown>;
template class TGridDropDownEditor<TExImagePickerDropDown>;
template class TGridDropDownEditor<TCustomExGridDropDown>;

// --- what the editors add ----------------------------------------------------------------

TGridTimepickerDropDown::TGridTimepickerDropDown(TExStringGrid* grid, TWinControl* parent)
    : TGridDropDownEditor(grid, parent)
{
    SetFocusDraw(false);
}

bool TGridColorDropDown::CommitKey(int Key) const
{
    // While the pop-up is open, arrows, paging and Home go to the colour list, and only Tab, Enter
    // and Escape end the edit.
    if (DroppedDown()) return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
    return Key == VK_HOME || TGridDropDownEditor::CommitKey(Key);
}

// --- the set -----------------------------------------------------------------------------

bool IsDropDownEditorKind(TEditorType Kind)
{
    // The same nine kinds that IfMade and Editor map to editors.
    switch (Kind) {
    case edTrackbarDropDown:
    case edMemoDropDown:
    case edCalculatorDropDown:
    case edTimePickerDropDown:
    case edDetailDropDown:
    case edGridDropDown:
    case edColorPickerDropDown:
    case edImagePickerDropDown:
    case edExGridDropDown: return true;
    default: return false;
    }
}

std::vector<TGridEditorLink*> TGridDropDownEditors::Links() const
{
    // Slots of editors not yet made are nullptr and are returned too.
    return {FTrackbar, FMemo, FCalculator, FTimePicker, FDetail, FGridDropDown, FColor, FImage, FExGrid};
}

TGridDropDownEditors::~TGridDropDownEditors()
{
    // Detaches every made editor from this set and the grid so it cannot call back into them. The
    // editors are not deleted here.
    for (TGridEditorLink* l : Links())
        if (l) {
            l->FSet = nullptr;
            l->FGrid = nullptr;
        }
    if (FGrid) {
        // The grid is unregistered only while it still points to this set's picker.
        if (FColor && FGrid->ColorPickerDropDown() == FColor) FGrid->SetColorPickerDropDown(nullptr);
        if (FImage && FGrid->ImagePickerDropDown() == FImage) FGrid->SetImagePickerDropDown(nullptr);
    }
}

void TGridDropDownEditors::Forget(TGridEditorLink* l)
{
    // Clears only the matching slot, so the next accessor makes a fresh editor.
    if (l == FTrackbar) FTrackbar = nullptr;
    if (l == FMemo) FMemo = nullptr;
    if (l == FCalculator) FCalculator = nullptr;
    if (l == FTimePicker) FTimePicker = nullptr;
    if (l == FDetail) FDetail = nullptr;
    if (l == FGridDropDown) FGridDropDown = nullptr;
    if (l == FColor) {
        if (FGrid && FGrid->ColorPickerDropDown() == FColor) FGrid->SetColorPickerDropDown(nullptr);
        FColor = nullptr;
    }
    if (l == FImage) {
        if (FGrid && FGrid->ImagePickerDropDown() == FImage) FGrid->SetImagePickerDropDown(nullptr);
        FImage = nullptr;
    }
    if (l == FExGrid) FExGrid = nullptr;
}

template <class T> T* TGridDropDownEditors::Made(T*& slot)
{
    // Repeated calls return the same editor.
    if (slot) return slot;
    TWinControl* w = FGrid->View();
    // Editors need the grid's view as their parent window.
    if (!w) throw EInvalidOperation("The grid's editors need the grid's window");
    slot = new T(FGrid, w);
    slot->FSet = FSet;
    // A new editor stays hidden and disabled until Open shows it.
    slot->SetVisible(false);
    slot->SetEnabled(false);
    slot->SetComponentStyle(FGrid->ComponentStyle);
    slot->SetColorTones(FGrid->ColorTones());
    TExStringGrid* g = FGrid;
    // The lambdas capture the grid pointer, not this set, and pass on the grid's current column
    // and row with the button index.
    slot->OnDropDownHeaderButtonClick = [g](TControl*, int Index) {
        if (g->OnDropDownHeaderButtonClick) g->OnDropDownHeaderButtonClick(g, g->Col(), g->Row(), Index);
    };
    slot->OnDropDownFooterButtonClick = [g](TControl*, int Index) {
        if (g->OnDropDownFooterButtonClick) g->OnDropDownFooterButtonClick(g, g->Col(), g->Row(), Index);
    };
    return slot;
}

TGridTrackbarDropDown* TGridDropDownEditors::Trackbar()
{
    // Records whether the editor existed before Made, so one-time setup runs only on creation; the
    // other accessors below follow the same pattern.
    const bool made = FTrackbar;
    Made(FTrackbar);
    if (!made) FTrackbar->SetEditorEnabled(true);
    return FTrackbar;
}

TGridMemoDropDown* TGridDropDownEditors::Memo()
{
    const bool made = FMemo;
    Made(FMemo);
    if (!made) {
        // The memo's text goes into the cell as it is typed.
        TExStringGrid* g = FGrid;
        FMemo->OnMemoChange = [this, g](TControl*) {
            // Checks FMemo because Forget may have cleared it; text is written only in edit mode.
            if (FMemo && g->EditMode()) g->SetEditText(g->Col(), g->Row(), FMemo->EditorText());
        };
    }
    return FMemo;
}

TGridCalculatorDropDown* TGridDropDownEditors::Calculator()
{
    const bool made = FCalculator;
    Made(FCalculator);
    if (!made) FCalculator->SetEditorEnabled(true);
    return FCalculator;
}

TGridTimepickerDropDown* TGridDropDownEditors::TimePicker() { return Made(FTimePicker); }
TGridDetailPickerDropDown* TGridDropDownEditors::DetailPicker() { return Made(FDetail); }
TGridGridDropDown* TGridDropDownEditors::Grid() { return Made(FGridDropDown); }
TGridExGridDropDown* TGridDropDownEditors::ExGrid() { return Made(FExGrid); }

TGridColorDropDown* TGridDropDownEditors::ColorPicker()
{
    const bool made = FColor;
    Made(FColor);
    if (!made) {
        FColor->AddDefaultColors();
        // Registers the picker with the grid, and the selection callback fires the grid's
        // colour-select event.
        FGrid->SetColorPickerDropDown(FColor);
        TExStringGrid* g = FGrid;
        FColor->OnSelect = [g](TControl*) { g->FireColorSelect(); };
    }
    return FColor;
}

TGridImageDropDown* TGridDropDownEditors::ImagePicker()
{
    const bool made = FImage;
    Made(FImage);
    if (!made) {
        FGrid->SetImagePickerDropDown(FImage);
        TExStringGrid* g = FGrid;
        FImage->OnSelect = [g](TControl*) { g->FireImageSelect(); };
    }
    return FImage;
}

TExCustomDropDown* TGridDropDownEditors::IfMade(TEditorType Kind) const
{
    switch (Kind) {
    case edTrackbarDropDown: return FTrackbar;
    case edMemoDropDown: return FMemo;
    case edCalculatorDropDown: return FCalculator;
    case edTimePickerDropDown: return FTimePicker;
    case edDetailDropDown: return FDetail;
    case edGridDropDown: return FGridDropDown;
    case edColorPickerDropDown: return FColor;
    case edImagePickerDropDown: return FImage;
    case edExGridDropDown: return FExGrid;
    default: return nullptr;
    }
}

TExCustomDropDown* TGridDropDownEditors::Editor(TEditorType Kind)
{
    switch (Kind) {
    case edTrackbarDropDown: return Trackbar();
    case edMemoDropDown: return Memo();
    case edCalculatorDropDown: return Calculator();
    case edTimePickerDropDown: return TimePicker();
    case edDetailDropDown: return DetailPicker();
    case edGridDropDown: return Grid();
    case edColorPickerDropDown: return ColorPicker();
    case edImagePickerDropDown: return ImagePicker();
    case edExGridDropDown: return ExGrid();
    default: return nullptr;
    }
}

// --- opening and closing -----------------------------------------------------------------

namespace {

// The memo's lines as one text (no line break after the last).
std::string MemoValue(const TStringList& Lines)
{
    std::string r;
    for (int i = 0; i < Lines.Count(); ++i) {
        // For example, the lines "a" and "b" give "a\r\nb", and an empty list gives "".
        if (i > 0) r += "\r\n";
        r += Lines[i];
    }
    return r;
}

} // namespace

void TGridDropDownEditors::Open(TEditorType Kind, int ACol, int ARow, const TRect& R, TColor Color, const TFont& Font,
                                const std::string& T, TKeyChar Typed)
{
    TExStringGrid& g = *FGrid;
    TExCustomDropDown* d = Editor(Kind);
    if (!d) return;
    // ACol is a displayed column; the cell data is read through the real column RC.
    const int RC = g.Model().RealCol(ACol);
    TGridEditPart& edit = g.Parts().Edit;
    // Edit mode is set before any setup that can raise events.
    edit.FEditMode = true;
    if (TControlLook* look = g.ControlLook()) {
        d->SetDropDownFooter(look->DropDownFooter());
        d->SetDropDownHeader(look->DropDownHeader());
    }
    d->SetComponentStyle(g.ComponentStyle);
    if (Kind == edGridDropDown || Kind == edExGridDropDown) {
        d->SetColor(Color);
        d->SetEditorEnabled(true);
    }
    g.FireGetEditorProp(RC, ARow, nullptr);
    // Placed at zero size first, then sized one pixel smaller than R each way. For example,
    // R={10,20,110,40} gives width 99 and height 19.
    d->SetBounds(R.Left, R.Top, 0, 0);
    d->SetEnabled(true);
    d->SetBorderStyle(TBorderStyle::bsNone);
    d->SetBounds(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1);

    switch (Kind) {
    // The trackbar takes the integer at the start of the cell text.
    case edTrackbarDropDown: FTrackbar->SetPosition(LeadingInteger(T)); break;
    case edTimePickerDropDown:
        FTimePicker->SetEditorEnabled(true);
        FTimePicker->SetText(T);
        break;
    case edDetailDropDown:
        FDetail->SetEditorEnabled(true);
        FDetail->SetText(T);
        break;
    case edGridDropDown: {
        TGridGridDropDown& p = *FGridDropDown;
        p.BeginUpdate();
        p.EndUpdate();
        // Empty text selects item 0; otherwise the item matching the text is selected.
        p.SetItemIndex(T.empty() ? 0 : p.GetItemIndex(T));
        p.SetText(T);
        break;
    }
    case edExGridDropDown: {
        TGridExGridDropDown& p = *FExGrid;
        if (TExStringGrid* list = p.GetGrid()) list->FixedRowAlways = true;
        p.BeginUpdate();
        p.EndUpdate();
        if (p.UseItems()) {
            std::string found;
            int index = 0;
            // index starts at 0, and FindLookup sets it only for non-empty text.
            if (!T.empty()) p.FindLookup(T, found, index);
            p.SetItemIndex(index);
        }
        p.SetText(T);
        break;
    }
    case edColorPickerDropDown: {
        const bool shape = g.GetCellType(RC, ARow) == ctShape;
        // Shape cells edit their shape colour; other cells edit their cell colour.
        FColor->SetSelectedColor(shape ? g.GetShapeColor(RC, ARow) : g.Colors(RC, ARow));
        break;
    }
    case edImagePickerDropDown: {
        TGridImageDropDown& p = *FImage;
        const TCellType type = g.GetCellType(RC, ARow);
        // Only image-list and data-image cells set an index; other types keep the picker's current
        // item.
        if (type == ctImageList || type == ctDataImage) {
            p.SetImages(g.GridImages());
            if (p.Items().Count() == 0) p.AddImagesFromImageList();
            int index = -1;
            if (type == ctImageList) {
                if (!g.GetImageIdx(RC, ARow, index)) index = -1;
            } else {
                index = g.Ints(RC, ARow);
            }
            p.SetImageIndex(index);
        }
        const int i = p.ItemIndex();
        // The caption of the selected item, or empty when no valid item is selected.
        p.SetText(i >= 0 && i < p.Items().Count() ? p.Items().Items(i)->Caption() : std::string());
        break;
    }
    default: d->SetText(T); break;
    }
    // The colour and image pickers keep their own background colour.
    if (Kind != edColorPickerDropDown && Kind != edImagePickerDropDown) d->SetColor(Color);
    d->SetFont(Font);
    d->SetVisible(true);
    d->SetFocus();
    if (Kind == edDetailDropDown) {
        // The item is matched only after focus, against the text set above.
        const int i = FDetail->Items().IndexOf(FDetail->Text());
        if (i >= 0) FDetail->SetItemIndex(i);
    }
    // The keystroke that started the edit is passed on, so it lands in the editor.
    if (Typed) SendCharTo(*d, Typed);
    // With DirectComboDrop the pop-up opens right away.
    if (g.MouseActions().DirectComboDrop) d->ShowDropDown();
    if (Kind == edMemoDropDown) {
        FMemo->SetSelStart(0);
        FMemo->SetSelLength(0);
    }
    auto* link = dynamic_cast<TGridEditorLink*>(d);
    // EditCtrl stays null for an editor that is not a grid link.
    edit.EditCtrl = link ? link->Sender() : nullptr;
}

void TGridDropDownEditors::Close(TEditorType Kind, int ACol, int ARow)
{
    TExStringGrid& g = *FGrid;
    TGridEditPart& edit = g.Parts().Edit;
    // IfMade keeps Close from creating an editor just to close it.
    TExCustomDropDown* d = IfMade(Kind);
    if (!d || !edit.FEditMode) return;
    // Closed once: the pop-up's closing (which may move the focus and end
    // the edit again) finds the edit over.
    edit.FEditMode = false;
    // The pop-up goes with its editor.
    if (d->DroppedDown()) d->HideDropDown(false);
    const auto* link = dynamic_cast<const TGridDropDownLink*>(d);
    const bool restoring = link && link->Restoring();
    if (restoring) {
        // Escape writes the cached original text back into the cell.
        g.SetCellEx(ACol, ARow, edit.FCellCache);
    } else {
        switch (Kind) {
        case edMemoDropDown: g.StoreEditValue(ACol, ARow, MemoValue(FMemo->MemoText())); break;
        case edColorPickerDropDown: {
            TColor color = FColor->SelectedColor();
            std::string value = FColor->SelectedColorDisplayText();
            // The grid's handler is called before the value is stored and the colour is applied.
            if (g.OnColorSelected) g.OnColorSelected(&g, ACol, ARow, color, value);
            g.StoreEditValue(ACol, ARow, value);
            // Shape cells take the colour as their shape colour; others as their cell colour.
            if (g.GetCellType(ACol, ARow) == ctShape)
                g.SetShapeColor(ACol, ARow, color);
            else
                g.SetColors(ACol, ARow, color);
            break;
        }
        case edImagePickerDropDown: {
            int index = FImage->GetImageIndex();
            if (g.OnImageSelected) g.OnImageSelected(&g, ACol, ARow, index);
            const TCellType type = g.GetCellType(ACol, ARow);
            // Cell types other than image-list and data-image store nothing.
            if (type == ctImageList)
                g.SetImageIdx(ACol, ARow, index);
            else if (type == ctDataImage)
                g.SetCellEx(ACol, ARow, IntToStr(index));
            break;
        }
        default: g.StoreEditValue(ACol, ARow, d->Text()); break;
        }
    }
    // The editor is hidden and disabled again, as when it was made, until the next Open.
    d->SetVisible(false);
    d->SetEnabled(false);
}
