// The DALI window.
#include "rules/field/UDALI_Access.h"

#include "core/UComon.h"
#include "core/windows/UComon_Rows.h"
#include "core/windows/ULanguage.h"
#include "platform/Dialogs.h"
#include "platform/GridView.h"
#include "platform/Menus.h"
#include "platform/services/Paths.h"
#include "rules/field/USideFile.h"

using ULanguage::Text;

namespace {

// Window client size. Init_Form_Type applies the width and the constructor's last sizing step
// applies the height, so the window opens at 1200 by 496.
constexpr int Client_Width = 1200, Client_Height = 496;

// The Recall Level combo items, in the same order as PM_Recall_Level's items. RecallLevelClick
// uses the menu index as an index into this list, so the two orders must stay aligned.
const std::vector<std::string>& Recall_Levels()
{
    static const std::vector<std::string> items = {"None", "Recall Min-Max Level for Switch",
                                                   "Recall Old Value Level for Switch"};
    return items;
}

// Every grid of the window is made here, filling its parent, so the device grid fills its page and
// the group grid fills its bottom panel.
TExColumnGrid* New_Grid(TWinControl* parent)
{
    auto* grid = new TExColumnGrid(parent);
    grid->Font().SetName("Verdana");
    grid->Font().SetHeight(-11);
    grid->View()->SetAlign(TAlign::alClient);
    return grid;
}

// One column of Setup_Table: its width, editor, combo items (empty for non-combo columns) and
// whether the user may edit it.
struct TDALI_Column {
    int width;
    TEditorType editor;
    std::vector<std::string> items;
    bool readOnly;
};

// A device or group grid: a header row 22 high over dataRows rows, no
// fixed column, editable, and its columns in order (check boxes "Y" / "N"
// centred, the other columns left-aligned).
void Setup_Table(TExColumnGrid& grid, int dataRows, const std::vector<TDALI_Column>& columns)
{
    // One extra row holds the header, so the device grid has 65 rows for 64 devices and the group
    // grid has 18 for 17.
    grid.SetColCount(static_cast<int>(columns.size()));
    grid.SetRowCount(dataRows + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetRowHeights(0, 22);
    grid.SetOptions(grid.Options() + goEditing);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const TDALI_Column& col = columns[static_cast<size_t>(c)];
        TGridColumnItem* item = grid.Columns().Items(c);
        item->SetWidth(col.width);
        item->SetEditor(col.editor);
        item->ReadOnly = col.readOnly;
        for (const std::string& s : col.items) item->ComboItems().Add(s);
        item->SetAlignment(col.editor == edDataCheckBox ? TAlignment::taCenter : TAlignment::taLeftJustify);
        item->CheckTrue = "Y";
        item->CheckFalse = "N";
    }
}

// Repaints only what can be on screen after rows shift. It starts at the changed row, or at the
// top visible row if the change lies above it, and runs to TopRow + VisibleRowCount, capped at
// RowCount. For example, row 3 with TopRow 10 and 20 visible rows repaints rows 10 to 30.
void Repaint_From(TExStringGrid& grid, int row)
{
    for (int r = std::max(row, grid.TopRow()); r < grid.RowCount() && r <= grid.TopRow() + grid.VisibleRowCount(); ++r)
        grid.RepaintRow(r);
}

} // namespace

TFDALI_Access::TFDALI_Access()
{
    // The shared window frame supplies the title strip with its code and description labels, and
    // the bottom button panel that the buttons below are placed in.
    const TWindowFrame f = Build_Window_Frame(*this, Client_Width, Client_Height);
    P_Title = f.P_Title;
    L_SW_Code = f.L_SW_Code;
    L_SW_Desc = f.L_SW_Desc;
    P_Button = f.P_Button;
    SetBorderIcons(biSystemMenu | biMaximize);

    std::tie(Btn_OK, Btn_Cancel) = New_OK_Cancel(P_Button, 16);
    // Two sets of buttons share positions 252, 370 and 488. PC_DALIChange shows Select All and
    // Clear All only on the device page, and the four row buttons only on the other pages, so the
    // two sets never show together.
    Btn_SelectAll = New_Button(P_Button, 252, 6, 110, 28);
    Btn_ClearAll = New_Button(P_Button, 370, 6, 110, 28);
    Btn_DALI_Maps = New_Button(P_Button, 488, 6, 110, 28);
    Btn_DelRow = New_Button(P_Button, 252, 6, 110, 28);
    Btn_InsRow = New_Button(P_Button, 370, 6, 110, 28);
    Btn_CopyRow = New_Button(P_Button, 488, 6, 110, 28);
    Btn_PasteRow = New_Button(P_Button, 606, 6, 110, 28);
    // Fixed captions, which a language change leaves.
    Btn_DelRow->SetCaption("Delete Row");
    Btn_InsRow->SetCaption("Insert Row");
    Btn_CopyRow->SetCaption("Copy Row");
    Btn_PasteRow->SetCaption("Paste Row");
    Btn_OK->OnClick = [this](TControl*) { Btn_OKClick(); };
    Btn_SelectAll->OnClick = [this](TControl*) { Btn_SelectAllClick(); };
    Btn_ClearAll->OnClick = [this](TControl*) { Btn_ClearAllClick(); };
    Btn_DALI_Maps->OnClick = [this](TControl*) { Btn_DALI_MapsClick(); };
    Btn_DelRow->OnClick = [this](TControl*) { Btn_DelRowClick(); };
    Btn_InsRow->OnClick = [this](TControl*) { Btn_InsRowClick(); };
    Btn_CopyRow->OnClick = [this](TControl*) { Btn_CopyRowClick(); };
    Btn_PasteRow->OnClick = [this](TControl*) { Btn_PasteRowClick(); };

    // Three pages: Select Device holds the device grid, Set Access holds ESG and Functions holds
    // ECG.
    PC_DALI = new TExPageControl(this);
    PC_DALI->SetTabBorder3D(true);
    PC_DALI->SetAlign(TAlign::alClient);
    TS_Select_Device = new TExTabSheet(PC_DALI);
    TS_Set_Access = new TExTabSheet(PC_DALI);
    TS_Functions = new TExTabSheet(PC_DALI);
    PC_DALI->OnChange = [this](TControl*) { PC_DALIChange(); };

    // The device grid: no fixed column, two columns hidden for good.
    using namespace DALI_Dev_Col;
    ECG_DALI_Device = New_Grid(TS_Select_Device);
    TExColumnGrid& d = *ECG_DALI_Device;
    // Columns follow DALI_Dev_Col: Label (read-only), Enable, Address (read-only), Dimming Mode,
    // Min-Max Value and Recall Level. Init_Form_Type later hides Address and Dimming Mode.
    Setup_Table(d, DALI_Devices, {{200, edNormal, {}, true},
                      {90, edDataCheckBox, {}, false},
                      {64, edNormal, {}, true},
                      {64, edComboList, {"Normal", "Start Break"}, false},
                      {90, edDataCheckBox, {}, false},
                      {190, edComboList, Recall_Levels(), false}});
    d.SetOptions(d.Options() + goRangeSelect + goColSizing);
    d.HintShowCells = false;
    // Item order matters here. MinMaxValueClick maps item 0 to "Y" and item 1 to "N", and
    // PM_Recall_Level's item i sets Recall_Levels()[i].
    PM_MinMax_Value = new TDALI_PopupMenu(&d, {"Select All", "Clear All"});
    PM_MinMax_Value->SetName("PM_MinMax_Value");
    PM_Recall_Level = new TDALI_PopupMenu(&d, {"Select All None", "Select All Recall Min-Max Level for Switch",
                                               "Select All Recall Old Value Level for Switch"});
    PM_Recall_Level->SetName("PM_Recall_Level");
    d.Columns().Items(Min_Max)->SetColumnPopup(PM_MinMax_Value);
    d.Columns().Items(Recall_Level)->SetColumnPopup(PM_Recall_Level);
    // Only a click on the header row opens a menu. The menu's answer is used as 1-based: a result
    // below 1 does nothing, and any other is passed on as a 0-based item index.
    d.OnColumnPopup = [this](TObject*, int, int row, TComponent* popup) {
        auto* menu = dynamic_cast<TDALI_PopupMenu*>(popup);
        if (row != 0 || !menu) return;
        const int choice = TrackPopupMenu(menu->Items, ECG_DALI_Device->CursorScreenPos(), this);
        if (choice < 1) return;
        if (menu == PM_MinMax_Value) MinMaxValueClick(choice - 1);
        if (menu == PM_Recall_Level) RecallLevelClick(choice - 1);
    };

    // Below the device grid, hidden for good: the group and broadcast grid
    // and its splitter.
    PDaliGroupBroad = new TPanel(TS_Select_Device);
    // The panel is 150 high and docked at the bottom. Its top is set before docking so that it
    // lands below the device grid.
    PDaliGroupBroad->SetBevelOuter(TBevelCut::bvNone);
    PDaliGroupBroad->SetHeight(150);
    PDaliGroupBroad->SetTop(TS_Select_Device->Height() - 150);
    PDaliGroupBroad->SetAlign(TAlign::alBottom);
    ECG_DALI_GroupBroad = New_Grid(PDaliGroupBroad);
    // Four columns (label, mode, check box, recall level) over 17 rows: groups 1 to 16 and the
    // broadcast.
    Setup_Table(*ECG_DALI_GroupBroad, DALI_Group_Rows,
                {{200, edNormal, {}, true},
                 {120, edComboList, {"Normal", "Start Break"}, false},
                 {90, edDataCheckBox, {}, false},
                 {190, edComboList, Recall_Levels(), false}});
    Splitter1 = new TSplitter(TS_Select_Device);
    Splitter1->Attach(PDaliGroupBroad, 3);

    // The byte-count labels of the title strip, hidden for good.
    auto titleLabel = [this](int x, int y) {
        auto* l = new TLabel(P_Title);
        l->SetBounds(x, y, 0, 0);
        return l;
    };
    L_NBI_Title = titleLabel(900, 8);
    L_NBI_Value = titleLabel(1010, 8);
    L_NBO_Title = titleLabel(900, 28);
    L_NBO_Value = titleLabel(1010, 28);

    // The DALI-2 grids on the frame (Functions first: the file's order).
    ESG = New_Grid(TS_Set_Access);
    ECG = New_Grid(TS_Functions);
    // The Enable value written to the file comes from ESG's check box: no box, or an unchecked
    // one, counts as not enabled. The path is a function, so every Path() call reads
    // UComon::File_DALI2_Access as it is at that moment.
    frame_ = std::make_unique<TRuleFrame>(
        DALI2_Desc([this](int row) {
            bool checked = false;
            return ESG->GetCheckBoxState(DALI_SA_Col::Enable, row, checked) && checked;
        }),
        std::vector<TExColumnGrid*>{ECG, ESG}, [] { return UComon::File_DALI2_Access; });
    // Setup runs before the events are wired, and each event is passed to the frame with its
    // grid's index g. Double clicks pass the real column index, which accounts for hidden columns;
    // the other events pass the column as given.
    frame_->Setup();
    for (int g = 0; g < frame_->GridCount(); ++g) {
        TExColumnGrid& grid = frame_->Grid(g);
        grid.OnKeyPress = [this, g](TObject*, TKeyChar& key) { frame_->Key_Press(g, key); };
        grid.OnDblClickCell = [this, g](TObject*, int row, int col) {
            frame_->Dbl_Click(g, row, frame_->Grid(g).RealColIndex(col));
        };
        grid.OnGridHint = [this, g](TObject*, int row, int col, std::string& hint) {
            frame_->Grid_Hint(g, row, col, hint);
        };
        grid.OnClickCell = [this, g](TObject*, int row, int col) { frame_->Click_Cell(g, row, col); };
    }
    // Init_Table: the plain Enable boxes, centred.
    ESG->AddCheckBoxColumn(DALI_SA_Col::Enable, false, false);
    ESG->Columns().Items(DALI_SA_Col::Enable)->SetAlignment(TAlignment::taCenter);
    // Combo lists for DevSen, Type, Function and Num_Bytes are chosen per cell each time an editor
    // opens, because Type depends on its row and Function depends on the Functions page.
    ESG->OnGetEditorType = [this](TObject*, int col, int, TEditorType& editor) { ESGGetEditorType(col, editor); };
    // Choosing an input event in the Value column fills in the Condition that event needs.
    // DALI2_Fault rejects any other condition for it.
    ECG->OnComboChange = [this](TObject*, int col, int row, int, const std::string& item) {
        if (col == DALI_Fun_Col::Value) SetConditionOnEvent(item, row);
    };

    SD_DALI_Maps.Filter = "Comma-separated value (CSV file)|*.csv";
    OnShow = [this](TControl*) { FormShow(); };
    // However the window closes, an edit still open ends without its value.
    OnClose = [this](TControl*, TCloseAction&) {
        ECG_DALI_Device->CancelEdit();
        frame_->Cancel_Edits();
    };
    // Init_Form_Type needs every control created first, since it hides some of them and sets the
    // width. The next line then sets the height while keeping that width.
    Init_Form_Type();
    SetClientSize(ClientWidth(), Client_Height);
    // Set_Lang must come after frame_ exists, because it calls frame_->Set_Lang.
    Set_Lang();
    PC_DALI->SetActivePage(TS_Select_Device);
}

void TFDALI_Access::Init_Form_Type()
{
    using namespace DALI_Dev_Col;
    ECG_DALI_Device->HideColumn(Address);
    SetClientSize(Client_Width, ClientHeight());
    for (TLabel* l : {L_NBI_Title, L_NBI_Value, L_NBO_Title, L_NBO_Value}) l->Hide();
    ECG_DALI_Device->HideColumn(Dimming_Mode);
    // A column is shown again only if it is hidden, so this step is harmless when the column is
    // already visible.
    for (const int c : {Min_Max, Recall_Level})
        if (ECG_DALI_Device->IsHiddenColumn(c)) ECG_DALI_Device->UnHideColumn(c);
    Splitter1->Hide();
    PDaliGroupBroad->Hide();
}

void TFDALI_Access::Set_Lang()
{
    SetCaption(Text(4500));
    L_SW_Desc->SetCaption(Text(4501));
    // Caption ids 4502 to 4505 and hint ids 4506 to 4509, in the order OK, Cancel, Select All,
    // Clear All.
    TLbButton* buttons[4] = {Btn_OK, Btn_Cancel, Btn_SelectAll, Btn_ClearAll};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->SetCaption(Text(4502 + i));
        buttons[i]->SetHint(Text(4506 + i));
    }
    // Device row r takes text 4509 + r: row 1 takes 4510 and row 64 takes 4573.
    for (int r = 1; r <= DALI_Devices; ++r) ECG_DALI_Device->SetCellEx(DALI_Dev_Col::Label, r, Text(4509 + r));
    L_NBI_Title->SetCaption(Text(4651));
    L_NBO_Title->SetCaption(Text(4652));
    Btn_DALI_Maps->SetCaption(Text(4653));
    Btn_DALI_Maps->SetHint(Text(4654));
    for (int c = 0; c < 6; ++c) ECG_DALI_Device->Columns().Items(c)->SetHeader(Text(4658 + c));
    for (int c = 0; c < 4; ++c) ECG_DALI_GroupBroad->Columns().Items(c)->SetHeader(Text(4664 + c));
    // Group row r takes text 4667 + r, i.e. 4668 to 4684. The four group headers above it take
    // 4664 to 4667.
    for (int r = 1; r <= DALI_Group_Rows; ++r) ECG_DALI_GroupBroad->SetCellEx(0, r, Text(4667 + r));
    frame_->Set_Lang();
    // These two headers are set after frame_->Set_Lang, so they end with DALI_Text's wording,
    // which has a fallback when the UI text is blank.
    ECG->Columns().Items(DALI_Fun_Col::Channel)->SetHeader(DALI_Text(4960));
    ECG->Columns().Items(DALI_Fun_Col::Val)->SetHeader(DALI_Text(4961));
    TS_Select_Device->SetCaption(Text(4955));
    TS_Set_Access->SetCaption(Text(4956));
    TS_Functions->SetCaption(Text(4957));
}

void TFDALI_Access::Reset_Set_Access()
{
    // Every Set Access row starts checked. DALI2_Load then unchecks only rows whose Enable
    // attribute is "N", so rows past the file's end stay checked.
    for (int r = 1; r < ESG->RowCount(); ++r) ESG->SetCheckBoxState(DALI_SA_Col::Enable, r, true);
}

// Each showing rebuilds everything from the files. The device grid is reset and then loaded, the
// rule grids are reset and then loaded, and each grid is scrolled to its first editable cell.
void TFDALI_Access::FormShow()
{
    SD_DALI_Maps.InitialDir = UComon::Project_Folder;
    ECG_DALI_Device->CancelEdit();
    DALI_Reset_Devices(*ECG_DALI_Device);
    devicesUnreadable_ = false;
    const std::string devicesPath = UComon::File_DALI_Access;
    TXmlDocument doc;
    // An empty path counts as a missing file: nothing is loaded and the reset values stay. An
    // unreadable file is remembered so that OK asks before replacing it.
    const TXmlLoad devices = devicesPath.empty() ? TXmlLoad::Missing : doc.LoadFromFile(devicesPath);
    if (devices == TXmlLoad::Read) DALI_Load_Devices(*ECG_DALI_Device, doc.Root());
    if (devices == TXmlLoad::Unreadable) {
        devicesUnreadable_ = true;
        TRuleFrame::Report_Unreadable(devicesPath, doc.LoadError());
    }

    frame_->Reset();
    Reset_Set_Access();
    std::string why;
    rulesUnreadable_ = DALI2_Load(*frame_, *ESG, why) == TXmlLoad::Unreadable;
    if (rulesUnreadable_) TRuleFrame::Report_Unreadable(frame_->Path(), why);
    for (TExColumnGrid* grid : {ECG_DALI_Device, ESG, ECG}) {
        grid->FocusCell(grid->FixedCols(), grid->FixedRows(), true);
        grid->SetLeftCol(grid->FixedCols());
        grid->SetTopRow(grid->FixedRows());
    }
    Do_Copy = false;
    if (ECG_DALI_Device->CanFocus()) ECG_DALI_Device->SetFocus();
    // The page kept from the last showing gets its buttons, and the Function choices are rebuilt
    // from the Mnemonic values just loaded.
    PC_DALIChange();
    Compile_Function();
}

// The row buttons act on ESG on the Set Access page and on ECG on any other page. They are hidden
// on the device page.
bool TFDALI_Access::Set_Access_Active() const { return PC_DALI->ActivePage() == TS_Set_Access; }

void TFDALI_Access::PC_DALIChange()
{
    const bool devices = PC_DALI->ActivePage() == TS_Select_Device;
    Btn_SelectAll->SetVisible(devices);
    Btn_ClearAll->SetVisible(devices);
    Btn_DALI_Maps->SetVisible(false);
    for (TLbButton* b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow}) b->SetVisible(!devices);
    // Rebuilt on every page change so that the Set Access Function list reflects Mnemonic edits
    // made on the Functions page.
    Compile_Function();
}

void TFDALI_Access::Compile_Function()
{
    // Holds "0 - None" and then "r - Mnemonic" for each Functions row. ESGGetEditorType copies it
    // into the Function combo.
    SelFunct.Clear();
    for (const std::string& s : DALI_Function_Items(*ECG)) SelFunct.Add(s);
}

// Shows the first fault of the DALI-2 tables in an error box and answers false. The device page is
// not checked.
bool TFDALI_Access::Controllo_dati()
{
    if (const std::optional<std::string> fault = DALI2_Fault(*ECG, *ESG)) {
        MessageDlg(*fault, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    }
    return true;
}

void TFDALI_Access::Btn_OKClick()
{
    // Nothing is written while a fault remains. A file found unreadable at the last showing is
    // replaced only if the user agrees.
    if (!Controllo_dati()) return;
    const std::string devicesPath = UComon::File_DALI_Access, rulesPath = frame_->Path();
    if (devicesUnreadable_ && !TRuleFrame::Replace_Unreadable_Agreed(devicesPath)) return;
    if (rulesUnreadable_ && !TRuleFrame::Replace_Unreadable_Agreed(rulesPath)) return;
    // Both documents are built in memory before anything touches the disk.
    TXmlDocument devices, rules;
    DALI_Build_Devices(devices, *ECG_DALI_Device);
    frame_->Build(rules);
    // Both files or neither: each is written beside its target first.
    TStagedFiles files;
    std::string failed;
    if (devicesPath.empty() || !files.Stage(devicesPath, devices.SaveToString()))
        failed = devicesPath;
    else if (rulesPath.empty() || !files.Stage(rulesPath, rules.SaveToString()))
        failed = rulesPath;
    else
        failed = files.Commit();
    // Commit's answer is treated as the name of the file that failed; empty means both files were
    // written.
    if (!failed.empty()) {
        TRuleFrame::Report_Not_Written(failed, files.Error());
        return;
    }
    // Cleared so that a second OK in the same showing does not ask again about files already
    // replaced.
    devicesUnreadable_ = rulesUnreadable_ = false;
    SetModalResult(mrOk);
}

void TFDALI_Access::Set_All(int col, const std::string& text)
{
    // Fills rows 1 to 64 of the column; the grid is then invalidated so every changed cell is
    // redrawn.
    for (int r = 1; r <= DALI_Devices; ++r) ECG_DALI_Device->SetCellEx(col, r, text);
    ECG_DALI_Device->Invalidate();
}

void TFDALI_Access::MinMaxValueClick(int item)
{
    // Item 0 ("Select All") sets "Y" and item 1 ("Clear All") sets "N"; any other index is
    // ignored.
    if (item == 0 || item == 1) Set_All(DALI_Dev_Col::Min_Max, item == 0 ? "Y" : "N");
}

void TFDALI_Access::RecallLevelClick(int item)
{
    if (item >= 0 && item < static_cast<int>(Recall_Levels().size()))
        Set_All(DALI_Dev_Col::Recall_Level, Recall_Levels()[static_cast<size_t>(item)]);
}

void TFDALI_Access::Btn_DALI_MapsClick()
{
    if (!SD_DALI_Maps.Execute()) return;
    const std::string name = DALI_Map_File_Name(SD_DALI_Maps.FileName);
    // An existing file is overwritten only on Yes; No and Cancel both leave it alone.
    if (FileExists(name) && MessageDlg(Text(4655), TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNoCancel) != mrYes)
        return;
    Write_DALI_Map(name);
}

bool TFDALI_Access::Write_DALI_Map(const std::string& fileName)
{
    return USideFile::Write_Side_File(fileName, DALI_Map_Lines(*ECG_DALI_Device), USideFile::TSideEncoding::Ansi);
}

void TFDALI_Access::Btn_DelRowClick()
{
    TExColumnGrid& grid = Set_Access_Active() ? *ESG : *ECG;
    const int row = grid.Row();
    // A row outside 1 to RowCount - 1 (the header, or no selection) does nothing. Confirmation
    // uses text 4954 with the row number put in.
    if (row < 1 || row >= grid.RowCount()) return;
    if (MessageDlg(DALI_Format(Text(4954), row), TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo) != mrYes)
        return;
    if (Set_Access_Active())
        UComon::Grid_Delete_Row_Chk(row, grid, true);
    else
        UComon::Grid_Delete_Row(row, grid);
    // The rows below the deleted one have moved up, so all visible rows from it on are repainted.
    Repaint_From(grid, row);
}

void TFDALI_Access::Btn_InsRowClick()
{
    TExColumnGrid& grid = Set_Access_Active() ? *ESG : *ECG;
    const int row = grid.Row();
    // The Set Access grid uses the _Chk helpers and the Functions grid the plain ones. No bounds
    // check is made before inserting.
    if (Set_Access_Active())
        UComon::Grid_Insert_Row_Chk(row, grid, true);
    else
        UComon::Grid_Insert_Row(row, grid, false);
    Repaint_From(grid, row);
}

void TFDALI_Access::Btn_CopyRowClick()
{
    // Each grid has its own copy flag, which is passed to its paste, so Paste on one page sees
    // only whether something was copied on that page.
    if (Set_Access_Active()) {
        UComon::Grid_Copy_Row_Chk(*ESG, ESG->Row());
        Do_Copy = true;
    } else {
        UComon::Grid_Copy_Row(*ECG, ECG->Row());
        Do_Copy_Fun = true;
    }
}

void TFDALI_Access::Btn_PasteRowClick()
{
    TExColumnGrid& grid = Set_Access_Active() ? *ESG : *ECG;
    if (Set_Access_Active())
        UComon::Grid_Paste_Row_Chk(grid, grid.Row(), Do_Copy);
    else
        UComon::Grid_Paste_Row(grid, grid.Row(), Do_Copy_Fun);
    grid.RepaintRow(grid.Row());
}

void TFDALI_Access::ESGGetEditorType(int col, TEditorType& editor)
{
    using namespace DALI_SA_Col;
    const std::vector<std::string>* items = nullptr;
    std::vector<std::string> functions;
    const std::vector<std::string> none;
    // Columns outside these four return early and keep the editor as given.
    switch (col) {
    case DevSen: items = &DALI_DevSen(); break;
    case Type: {
        const std::string devSen = ESG->GetCellEx(DevSen, ESG->Row());
        // The list depends on the current row's DevSen: "Device" gives the device types, "Sensor"
        // the sensor types, and anything else an empty list.
        items = devSen == "Device" ? &DALI_DevType() : devSen == "Sensor" ? &DALI_SenType() : &none;
        break;
    }
    case Function:
        for (const std::string& s : SelFunct) functions.push_back(s);
        items = &functions;
        break;
    case Num_Bytes: items = &DALI_NumBytes(); break;
    default: return;
    }
    editor = edComboList;
    ESG->ClearComboString();
    for (const std::string& s : *items) ESG->AddComboString(s);
}

void TFDALI_Access::SetConditionOnEvent(const std::string& event, int row)
{
    const std::string condition = DALI_Event_Condition(event);
    // An event such as "Long Press Start" writes "When Equal to Value" into Condition. A number or
    // any unknown text leaves Condition as it is.
    if (!condition.empty() && row >= 1 && row < ECG->RowCount())
        ECG->SetCellEx(DALI_Fun_Col::Condition, row, condition);
}
