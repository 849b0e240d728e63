/*
 * Loads the DeviceNet slave list and each slave's per-byte offset table, shows them in a window
 * and saves the offsets. Load_Slave_DN builds one TSlave_DN per row, with input and output vectors
 * sized from the byte counts and filled with "None". Load_Offset_Slave_DN has to run after it,
 * since it overwrites those vectors slave by slave in file order. Edits live in List_Slaves_DN:
 * selecting a slave first stores the byte grids into the slave selected before
 * (Slave_Before_Select), then fills them from the new one. OK stores the grids, checks them with
 * Check_Offsets and writes them with Save_Offset_Slave_DN.
 */
#include "rules/can_mqtt/UDefOffset.h"

#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "core/UWholeNumber.h"
#include "platform/GridView.h"
#include "platform/services/XmlDoc.h"
#include "rules/frame/URuleFrame.h"

#include <algorithm>

using ULanguage::Text;
using URuleFiles::Data_Array_Size;

namespace {

int Clamped_Number(const std::string& text, int hi)
{
    // The text is read with a default of 0 and then clamped, so "300" with hi 255 gives 255 and
    // "-5" gives 0.
    return std::clamp<int>(UComon::Whole_Number_Def(text, 0), 0, hi);
}

void Read_Bytes(pugi::xml_node section, std::vector<std::string>& offsets, std::vector<std::string>& mnemonics)
{
    size_t i = 0;
    for (pugi::xml_node row : section.children()) {
        if (row.type() != pugi::node_element) continue;
        // The vector sizes come from the slave list's byte counts: surplus rows are ignored, and
        // missing rows leave "None" and "". An empty section node has no children and changes
        // nothing.
        if (i >= offsets.size()) break;
        // A missing Offset attribute gives "None"; Offset="" stays empty, which No_Position treats
        // the same way.
        offsets[i] = row.attribute("Offset") ? row.attribute("Offset").value() : "None";
        mnemonics[i] = row.attribute("Mnemonic").value();
        ++i;
    }
}

// A grid of n data rows under its header; with none the header row stays
// alone (a fixed row needs a row below it, so it is not fixed then).
void Set_Data_Rows(TExColumnGrid& grid, int n)
{
    if (n <= 0) {
        // Fixed rows go to 0 before the count drops to 1, and in the else branch the count is
        // raised before a fixed row is set, because a fixed row needs a row below it.
        grid.SetFixedRows(0);
        grid.SetRowCount(1);
    } else {
        grid.SetRowCount(n + 1);
        grid.SetFixedRows(1);
    }
}

// "None" (or nothing) ties the byte to no position.
bool No_Position(const std::string& text)
{
    const std::string t = Trim(text);
    // Example: " None " and "" are no position, and "12" is one.
    return t.empty() || t == "None";
}

} // namespace

TXmlLoad Load_Slave_DN(const std::string& netFile, TSlaves_DN& slaves, TExColumnGrid* grid, std::string* why)
{
    // Cleared first, so a missing or unreadable file leaves both the list and the grid empty.
    slaves.clear();
    if (grid) Set_Data_Rows(*grid, 0);
    TXmlDocument doc;
    // An empty path counts as Missing and reads nothing; LoadError is then "".
    const TXmlLoad loaded = netFile.empty() ? TXmlLoad::Missing : doc.LoadFromFile(netFile);
    // why is written on every path, and is "" unless the load was Unreadable.
    if (why) *why = doc.LoadError();
    if (loaded != TXmlLoad::Read) return loaded;
    for (pugi::xml_node row : doc.Root().children()) {
        if (row.type() != pugi::node_element) continue;
        auto s = std::make_unique<TSlave_DN>();
        const std::string id = row.attribute("ID").value(), in = row.attribute("NB_IN").value(),
                          out = row.attribute("NB_OUT").value();
        // Clamped to fit uint8_t and uint16_t, while the grid shows the texts as read.
        s->ID = static_cast<uint8_t>(Clamped_Number(id, 255));
        s->ByteIN = static_cast<uint16_t>(Clamped_Number(in, 65535));
        s->ByteOUT = static_cast<uint16_t>(Clamped_Number(out, 65535));
        // Example: NB_IN "4" gives four "None" offsets and four empty mnemonics.
        s->SL_ByteIN.assign(s->ByteIN, "None");
        s->SL_ByteIN_M.assign(s->ByteIN, "");
        s->SL_ByteOUT.assign(s->ByteOUT, "None");
        s->SL_ByteOUT_M.assign(s->ByteOUT, "");
        slaves.push_back(std::move(s));
        if (grid) {
            // r is the new slave's grid row, since row 0 is the header.
            const int r = static_cast<int>(slaves.size());
            Set_Data_Rows(*grid, r);
            grid->SetCellEx(0, r, id);
            grid->SetCellEx(1, r, in);
            grid->SetCellEx(2, r, out);
            grid->SetCellEx(3, r, row.attribute("Mnemonic").value());
        }
    }
    return loaded;
}

TXmlLoad Load_Offset_Slave_DN(const std::string& offFile, TSlaves_DN& slaves, std::string* why)
{
    TXmlDocument doc;
    const TXmlLoad loaded = offFile.empty() ? TXmlLoad::Missing : doc.LoadFromFile(offFile);
    if (why) *why = doc.LoadError();
    if (loaded != TXmlLoad::Read) return loaded;
    size_t k = 0;
    // The n-th element is paired with the n-th slave by position, not by ID. Its name is not
    // checked, extra elements are ignored, and slaves without one keep their defaults.
    for (pugi::xml_node node : doc.Root().children()) {
        if (node.type() != pugi::node_element) continue;
        if (k >= slaves.size()) break;
        TSlave_DN& s = *slaves[k++];
        Read_Bytes(ChildElement(node, "ByteIN"), s.SL_ByteIN, s.SL_ByteIN_M);
        Read_Bytes(ChildElement(node, "ByteOUT"), s.SL_ByteOUT, s.SL_ByteOUT_M);
    }
    return loaded;
}

std::optional<std::string> Check_Offsets(const TSlaves_DN& slaves)
{
    struct TTaken {
        int id = -1, byte = -1;
    };
    // One entry per data position, holding the slave ID and byte that first took it as an output;
    // -1 marks it free.
    std::vector<TTaken> check(Data_Array_Size);
    // The message ends with the highest position, for example Msg_Position_Out followed by "1439".
    auto out_of_range = [](const char* page, const TSlave_DN& s, size_t i, int limit) {
        return std::string("Error in ") + page + "! ID = " + std::to_string(s.ID) + " Byte = " + std::to_string(i) +
               TFDefOffset::Msg_Position_Out + std::to_string(limit - 1);
    };
    for (const auto& s : slaves) {
        // A position the combo list does not offer (a hand-edited file) is
        // refused on both pages.
        for (size_t i = 0; i < s->SL_ByteIN.size(); ++i)
            if (!No_Position(s->SL_ByteIN[i]) && !In_Range(UComon::Whole_Number(s->SL_ByteIN[i]), 0, Data_Array_Size - 1))
                return out_of_range("ByteIN", *s, i, Data_Array_Size);
        // Input positions are only range-checked and may repeat, but an output position may be
        // used only once across all slaves.
        for (size_t i = 0; i < s->SL_ByteOUT.size(); ++i) {
            if (No_Position(s->SL_ByteOUT[i])) continue;
            const int32_t p = UComon::Whole_Number(s->SL_ByteOUT[i]);
            if (!In_Range(p, 0, Data_Array_Size - 1)) return out_of_range("ByteOUT", *s, i, Data_Array_Size);
            // p lies in 0 .. 1439 here, so it indexes check directly.
            TTaken& t = check[static_cast<size_t>(p)];
            // Example: slave 5 byte 0 and slave 7 byte 2 both at "100" give a message naming 5, 0,
            // 7 and 2.
            if (t.id >= 0)
                return Text(2921) + "\n\r" + "( " + Text(2922) + std::to_string(t.id) + Text(2923) +
                       std::to_string(t.byte) + Text(2924) + std::to_string(s->ID) + Text(2925) + std::to_string(i) +
                       ")";
            t = {s->ID, static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

bool Save_Offset_Slave_DN(const std::string& offFile, const TSlaves_DN& slaves, std::string* why)
{
    TXmlDocument doc;
    // A fresh document. The version comment follows the root, and one Nodo_DNET per slave in list
    // order is the order Load_Offset_Slave_DN pairs by.
    pugi::xml_node root = doc.NewDocument("Define_Offset");
    doc.AddDocumentComment("SW_VERSION = 1.000");
    for (const auto& s : slaves) {
        pugi::xml_node node = root.append_child("Nodo_DNET");
        auto bytes = [&](const char* name, const std::vector<std::string>& off, const std::vector<std::string>& m) {
            pugi::xml_node section = node.append_child(name);
            for (size_t i = 0; i < off.size(); ++i) {
                pugi::xml_node row = section.append_child("row");
                // Each byte gets both attributes, so "None" is written out explicitly.
                row.append_attribute("Offset").set_value(off[i].c_str());
                row.append_attribute("Mnemonic").set_value(m[i].c_str());
            }
        };
        bytes("ByteIN", s->SL_ByteIN, s->SL_ByteIN_M);
        bytes("ByteOUT", s->SL_ByteOUT, s->SL_ByteOUT_M);
    }
    // An empty path gives false without writing and leaves why untouched.
    return !offFile.empty() && doc.SaveToFile(offFile, TFileAccess::Shared, why);
}

// --- the window ---------------------------------------------------------------

TFDefOffset::TFDefOffset()
{
    const TWindowFrame f = Build_Window_Frame(*this, 482, 610);
    P_Title = f.P_Title;
    L_SW_Code = f.L_SW_Code;
    L_SW_Desc = f.L_SW_Desc;
    P_Button = f.P_Button;
    SetBorderStyle(TFormBorderStyle::bsSizeable);

    Panel1 = new TPanel(this);
    Panel1->SetBevelOuter(TBevelCut::bvNone);
    Panel1->SetHeight(162);
    Panel1->SetAlign(TAlign::alTop);
    Label1 = new TLabel(Panel1);
    Label1->SetBounds(8, 1, 0, 0);
    ECG_DN_Slaves = new TExColumnGrid(Panel1);
    ECG_DN_Slaves->SetBounds(8, 18, 466, 140);
    ECG_DN_Slaves->View()->SetAnchors(akLeft | akTop | akRight | akBottom);
    ECG_DN_Slaves->SetColCount(4);
    ECG_DN_Slaves->SetFixedCols(0);
    Set_Data_Rows(*ECG_DN_Slaves, 0);
    const int slaveWidths[4] = {100, 100, 100, 160};
    for (int c = 0; c < 4; ++c) {
        ECG_DN_Slaves->Columns().Items(c)->SetWidth(slaveWidths[c]);
        // The slave grid cannot be edited; edits happen only in the two byte grids.
        ECG_DN_Slaves->Columns().Items(c)->ReadOnly = true;
    }
    // A click saves the shown offsets into the previous slave and then shows the clicked one.
    ECG_DN_Slaves->OnClickCell = [this](TObject*, int, int) { ECG_DN_SlavesClick(); };

    Splitter1 = new TSplitter(this);
    Splitter1->Attach(Panel1, 3);

    Panel3 = new TPanel(this);
    Panel3->SetBevelOuter(TBevelCut::bvNone);
    Panel3->SetAlign(TAlign::alClient);
    Label2 = new TLabel(Panel3);
    Label2->SetBounds(8, 8, 0, 0);
    Label3 = new TLabel(Panel3);
    Label3->SetBounds(8, 24, 0, 0);
    PageControl1 = new TExPageControl(Panel3);
    PageControl1->SetTabBorder3D(true);
    PageControl1->SetBounds(0, 40, 482, 610 - 69 - 162 - 3 - 40 - 40);
    PageControl1->SetAnchors(akLeft | akTop | akRight | akBottom);
    TabSheet1 = new TExTabSheet(PageControl1);
    TabSheet2 = new TExTabSheet(PageControl1);
    for (TExColumnGrid** g : {&ECG_ByteIN, &ECG_ByteOUT}) {
        *g = new TExColumnGrid(g == &ECG_ByteIN ? TabSheet1 : TabSheet2);
        TExColumnGrid* grid = *g;
        grid->View()->SetAlign(TAlign::alClient);
        grid->SetColCount(3);
        Set_Data_Rows(*grid, 0);
        // Column 0 is fixed and shows the byte index, column 1 is a combo list of positions filled
        // in FormShow, and column 2 holds the mnemonic.
        grid->SetFixedCols(1);
        grid->SetOptions(grid->Options() + goEditing);
        const int widths[3] = {60, 90, 300};
        for (int c = 0; c < 3; ++c) grid->Columns().Items(c)->SetWidth(widths[c]);
        grid->Columns().Items(1)->SetEditor(edComboList);
    }

    std::tie(Btn_OK, Btn_Cancel) = New_OK_Cancel(P_Button, 16);
    Btn_OK->OnClick = [this](TControl*) { bitbtn1Click(); };
    OnShow = [this](TControl*) { FormShow(); };
    // Called last, because it sets captions on the controls created above.
    Set_Lang();
}

void TFDefOffset::Set_Lang()
{
    SetCaption(Text(2900));
    L_SW_Desc->SetCaption(Text(2901));
    Btn_OK->SetCaption(Text(2902));
    Btn_Cancel->SetCaption(Text(2903));
    Btn_OK->SetHint(Text(2904));
    Btn_Cancel->SetHint(Text(2905));
    TabSheet1->SetCaption(Text(2906));
    TabSheet2->SetCaption(Text(2907));
    Label1->SetCaption(Text(2908));
    Label2->SetCaption(Text(2909));
    Label3->SetCaption(Text(2910));
    // Header texts are consecutive: 2911 .. 2914 for the slave columns, 2915 .. 2917 for the input
    // grid and 2918 .. 2920 for the output grid.
    for (int c = 0; c < 4; ++c) ECG_DN_Slaves->Columns().Items(c)->SetHeader(Text(2911 + c));
    for (int c = 0; c < 3; ++c) {
        ECG_ByteIN->Columns().Items(c)->SetHeader(Text(2915 + c));
        ECG_ByteOUT->Columns().Items(c)->SetHeader(Text(2918 + c));
    }
}

void TFDefOffset::FormShow()
{
    // Both files are reloaded on every showing, so unsaved edits from an earlier showing are
    // discarded.
    List_Slaves_DN.clear();
    for (TExColumnGrid* grid : {ECG_ByteIN, ECG_ByteOUT}) {
        TStringList& items = grid->Columns().Items(1)->ComboItems();
        items.Clear();
        for (const std::string& s : Position_Items(Data_Array_Size)) items.Add(s);
    }
    // Reset before loading, so the click in Select_First does not store the old grid content into
    // a slave of the new list.
    Slave_Before_Select = -1;
    // Files that cannot be read are named at once, as in every rule window.
    std::string why;
    Net_Unreadable = Load_Slave_DN(UComon::File_DNETM_Net, List_Slaves_DN, ECG_DN_Slaves, &why) ==
                     TXmlLoad::Unreadable;
    if (Net_Unreadable) TRuleFrame::Report_Unreadable(UComon::File_DNETM_Net, why);
    // Loaded after the slave list, whose vectors it fills; why is overwritten by this call.
    Off_Unreadable = Load_Offset_Slave_DN(UComon::File_DNETM_DefOff, List_Slaves_DN, &why) == TXmlLoad::Unreadable;
    if (Off_Unreadable) TRuleFrame::Report_Unreadable(UComon::File_DNETM_DefOff, why);
    Select_First();
    // As in the rule windows: keys go to the slaves, Return does not press OK.
    if (ECG_DN_Slaves->CanFocus()) ECG_DN_Slaves->SetFocus();
}

void TFDefOffset::Select_First()
{
    // More than one row means at least one slave; otherwise Update_Slave_DN empties the byte
    // grids.
    if (ECG_DN_Slaves->RowCount() > 1) {
        ECG_DN_Slaves->SetRow(1);
        ECG_DN_SlavesClick();
    } else {
        Update_Slave_DN();
    }
}

void TFDefOffset::ECG_DN_SlavesClick()
{
    // The grids still show the previous slave, so they are stored before the selection moves.
    if (Slave_Before_Select != -1) Save_Data_ByteIN_ByteOUT();
    const int row = ECG_DN_Slaves->Row();
    // A row outside the list is ignored, after the store above has already run.
    if (row < 1 || row > static_cast<int>(List_Slaves_DN.size())) return;
    ECG_DN_Slaves->SelectRows(row, 1);
    Slave_Before_Select = row - 1;
    Update_Slave_DN();
}

void TFDefOffset::Update_Slave_DN()
{
    const int row = ECG_DN_Slaves->Row();
    if (ECG_DN_Slaves->RowCount() <= 1 || row < 1 || row > static_cast<int>(List_Slaves_DN.size())) {
        Set_Data_Rows(*ECG_ByteIN, 0);
        Set_Data_Rows(*ECG_ByteOUT, 0);
        return;
    }
    const TSlave_DN& s = *List_Slaves_DN[static_cast<size_t>(row - 1)];
    auto fill = [](TExColumnGrid* grid, const std::vector<std::string>& off, const std::vector<std::string>& m) {
        Set_Data_Rows(*grid, static_cast<int>(off.size()));
        for (size_t i = 0; i < off.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            // The byte index shown starts at 0, one less than the grid row.
            grid->SetCellEx(0, r, std::to_string(i));
            grid->SetCellEx(1, r, off[i]);
            grid->SetCellEx(2, r, m[i]);
        }
    };
    fill(ECG_ByteIN, s.SL_ByteIN, s.SL_ByteIN_M);
    fill(ECG_ByteOUT, s.SL_ByteOUT, s.SL_ByteOUT_M);
}

bool TFDefOffset::Save_Data_ByteIN_ByteOUT()
{
    // With no valid selection nothing is stored; the result is true on every path.
    if (Slave_Before_Select < 0 || Slave_Before_Select >= static_cast<int>(List_Slaves_DN.size())) return true;
    TSlave_DN& s = *List_Slaves_DN[static_cast<size_t>(Slave_Before_Select)];
    auto store = [](TExColumnGrid* grid, std::vector<std::string>& off, std::vector<std::string>& m) {
        // Bounded by both the grid rows and the vector size, so a grid with fewer rows stores only
        // what it shows.
        for (int r = 1; r < grid->RowCount() && r <= static_cast<int>(off.size()); ++r) {
            off[static_cast<size_t>(r - 1)] = grid->GetCellEx(1, r);
            m[static_cast<size_t>(r - 1)] = grid->GetCellEx(2, r);
        }
    };
    store(ECG_ByteIN, s.SL_ByteIN, s.SL_ByteIN_M);
    store(ECG_ByteOUT, s.SL_ByteOUT, s.SL_ByteOUT_M);
    return true;
}

void TFDefOffset::bitbtn1Click()
{
    // The selected slave's edits are stored first, so Check_Offsets and the save see them.
    if (Slave_Before_Select != -1) Save_Data_ByteIN_ByteOUT();
    // Without the slave list the offsets shown belong to no slave: saving
    // them would erase every slave's offsets.
    if (Net_Unreadable) {
        ShowError(std::string(Msg_Net_Unreadable) + "\n" + UComon::File_DNETM_Net);
        return;
    }
    // Checked before any write, so nothing is saved while a fault remains.
    if (const std::optional<std::string> fault = Check_Offsets(List_Slaves_DN)) {
        MessageDlg(*fault, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return;
    }
    // An unreadable offset file is replaced only when the user agrees.
    if (Off_Unreadable && !TRuleFrame::Replace_Unreadable_Agreed(UComon::File_DNETM_DefOff)) return;
    std::string why;
    if (!Save_Offset_Slave_DN(UComon::File_DNETM_DefOff, List_Slaves_DN, &why)) {
        TRuleFrame::Report_Not_Written(UComon::File_DNETM_DefOff, why);
        return;
    }
    // The file now holds what was written, so it no longer counts as unreadable.
    Off_Unreadable = false;
    SetModalResult(mrOk);
}
