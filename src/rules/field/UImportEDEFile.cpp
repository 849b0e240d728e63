// The EDE import: reading another device's EDE file and the selection dialog.
#include "rules/field/UImportEDEFile.h"

#include "core/windows/ULanguage.h"
#include "core/UParsers.h"
#include "core/UWholeNumber.h"
#include "platform/Dialogs.h"
#include "platform/GridView.h"
#include "platform/services/Paths.h"
#include "platform/services/SysUtils.h"
#include "platform/services/TextFile.h"
#include "widgets/LbButton.h"

#include <algorithm>
#include <cstdint>

using ULanguage::Text;

namespace {

// One supported object type: its number as found in the EDE object-type field, the object type
// text and data type text handed out for it, and the byte count of its value.
struct TEdeType {
    int32_t number;
    const char* objectType;
    const char* dataType;
    int bytes;
};

// Lookup table for Ede_Type. The numbers are not contiguous, so the table is searched linearly
// rather than indexed. Any number missing here is rejected by EDE_Type_Accepted, and its line is
// skipped on import.
const TEdeType Ede_Types[] = {
    {0, "Analog Input", "Real", 4},          {1, "Analog Output", "Real", 4},
    {2, "Analog Value", "Real", 4},          {3, "Binary Input", "Enumerated", 1},
    {4, "Binary Output", "Enumerated", 1},   {5, "Binary Value", "Enumerated", 1},
    {13, "Multi-State Input", "Unsigned Int", 4}, {14, "Multi-State Output", "Unsigned Int", 4},
    {19, "Multi-State Value", "Unsigned Int", 4}, {21, "Life Safety Point", "Enumerated", 2},
    {22, "Life Safety Zone", "Enumerated", 2}, {23, "Accumulator", "Unsigned Int", 4},
    {45, "Integer Value", "Signed Int", 4},  {46, "Large Analog Value", "Double", 8},
    {48, "Positive Integer Value", "Unsigned Int", 4},
};

// Returns a pointer into the static table, so it stays valid for the whole program. Returns
// nullptr for a number not listed.
const TEdeType* Ede_Type(int32_t number)
{
    for (const TEdeType& t : Ede_Types)
        if (t.number == number) return &t;
    return nullptr;
}

// "# mandatory...": a "#" and, after it, the word (case counts).
bool Marker_Line(std::string_view line)
{
    // Trims twice so that both "#mandatory" and "  #  mandatory ..." match. rfind(..., 0) == 0 is
    // a prefix test, so text after the word is ignored.
    const std::string t = Trim(line);
    return !t.empty() && t[0] == '#' && Trim(t.substr(1)).rfind("mandatory", 0) == 0;
}

// Case-insensitive and blank-tolerant: " y " counts as yes, while "Yes" or "1" do not.
bool Yes(const std::string& field) { return UpperCase(Trim(field)) == "Y"; }

// Columns of the dialog's grid.
namespace Col {
// Column 0 holds the row number. These indices must match the widths array and the header text
// order used in the constructor and Set_Lang.
constexpr int Import = 1, Read = 2, Write = 3, Name = 4, Type = 5, Instance = 6, Description = 7, Commandable = 8;
}

} // namespace

bool EDE_Type_Accepted(int32_t type) { return Ede_Type(type) != nullptr; }

std::string Get_ObjType_EDE(int32_t val)
{
    const TEdeType* t = Ede_Type(val);
    return t ? t->objectType : "";
}

std::string Get_DataType_EDE(int32_t val)
{
    const TEdeType* t = Ede_Type(val);
    return t ? t->dataType : "Null";
}

int Get_NumByte_EDE(int32_t val)
{
    const TEdeType* t = Ede_Type(val);
    return t ? t->bytes : 4;
}

std::array<std::string, 16> EDE_Line_Fields(const std::string& line)
{
    std::array<std::string, 16> f;
    std::string rest = Trim(line);
    // Only 15 separators are consumed. For example, "a; b;c" gives f[0]="a", f[1]="b", and the
    // remaining "c" lands in f[15], leaving f[2] to f[14] empty.
    for (size_t k = 0; k < 15; ++k) {
        const size_t semi = rest.find(';');
        if (semi == std::string::npos) break;
        f[k] = Trim(rest.substr(0, semi));
        rest = Trim(rest.substr(semi + 1));
    }
    // Removes one trailing ";" so that a line ending in a separator does not carry it into the
    // 16th field.
    if (!rest.empty() && rest.back() == ';') rest = Trim(rest.substr(0, rest.size() - 1));
    f[15] = rest;
    return f;
}

size_t EDE_Data_Begin(std::string_view text)
{
    // last starts at SIZE_MAX so that, with no marker, the final min yields count and no line
    // counts as data.
    size_t count = 0, last = SIZE_MAX;
    bool seventh = false;
    ForEachLine(text, [&](size_t i, std::string_view line) {
        count = i + 1;
        if (Marker_Line(line)) {
            // A marker on the seventh line (index 6) takes precedence over any later one.
            // Otherwise each marker overwrites last, so the last marker wins.
            seventh = seventh || i == 6;
            last = i + 2;
        }
        return true;
    });
    // Example: markers at indexes 3 and 9 of a 20-line text give 11. A marker at index 6 gives 8
    // even if another marker follows. A 5-line text gives 5.
    if (count < 7) return count;
    if (seventh) return std::min<size_t>(8, count);
    return std::min(last, count);
}

std::vector<TBACnet_Var> Parse_EDE_Text(const std::string& text, bool* more)
{
    // The lines are walked twice (the marker may be the last line), none of
    // them kept; the objects stop at the limit.
    const size_t begin = EDE_Data_Begin(text);
    std::vector<TBACnet_Var> list;
    if (more) *more = false;
    ForEachLine(text, [&](size_t i, std::string_view line) {
        // Skips header lines and blank lines. Returning true keeps the walk going.
        if (i < begin || Trim(line).empty()) return true;
        const std::array<std::string, 16> f = EDE_Line_Fields(std::string(line));
        TBACnet_Var v;
        v.keyname = f[0];
        v.device_obj_instance = UComon::Whole_Number(f[1]);
        v.object_name = f[2];
        v.object_type = UComon::Whole_Number(f[3]);
        v.object_instance = UComon::Whole_Number(f[4]);
        v.description = f[5];
        v.present_value_default = f[6];
        v.min_present_value = f[7];
        v.max_present_value = f[8];
        v.commandable = Yes(f[9]);
        v.support_COV = Yes(f[10]);
        v.hi_limit = f[11];
        v.low_limit = f[12];
        v.stete_text_reference = f[13];
        v.unit_code = f[14];
        v.vendor_specific_address = f[15];
        // The type test comes after parsing but before the limit test, so rejected lines never
        // count toward Max_EDE_Objects.
        if (!EDE_Type_Accepted(v.object_type)) return true;
        // Only the first accepted object beyond the limit is seen. It sets more and returning
        // false ends the walk, so later lines are not parsed.
        if (list.size() == Max_EDE_Objects) {
            if (more) *more = true;
            return false;
        }
        v.import = true;
        v.read = true;
        // Writing is preselected only for objects whose commandable field was "Y".
        // ECGCheckBoxClick enforces the same rule later.
        v.write = v.commandable;
        list.push_back(std::move(v));
        return true;
    });
    return list;
}

bool Load_EDE_File(const std::string& path, std::vector<TBACnet_Var>& list, std::string& why, bool* more)
{
    // Cleared first, so a failed read leaves the list empty rather than holding the previous
    // file's objects.
    list.clear();
    std::string text;
    {
        // The raw bytes live only inside this block and are released before parsing begins.
        std::string bytes;
        if (!ReadFileBytes(path, bytes, &why)) return false;
        text = DecodeText(bytes);
    }
    list = Parse_EDE_Text(text, more);
    return true;
}

// --- the dialog ----------------------------------------------------------------------

TFImportEDEFile::TFImportEDEFile()
{
    Name = "FImportEDEFile";
    const TWindowFrame frame = Build_Window_Frame(*this, 863, 337);
    P_Title = frame.P_Title;
    L_SW_Code = frame.L_SW_Code;
    L_SW_Desc = frame.L_SW_Desc;
    P_Button = frame.P_Button;

    P_ID_IP = new TPanel(this);
    P_ID_IP->SetBevelOuter(TBevelCut::bvNone);
    P_ID_IP->SetHeight(22);
    P_ID_IP->SetAlign(TAlign::alTop);
    LID_IP = new TLabel(P_ID_IP);
    LID_IP->SetBounds(16, 3, 0, 0);
    E_ID_IP = new TEdit(P_ID_IP);
    E_ID_IP->SetBounds(250, 0, 135, 21);

    ECG = new TExColumnGrid(this);
    ECG->Font().SetName("Verdana");
    ECG->Font().SetHeight(-11);
    ECG->View()->SetAlign(TAlign::alClient);
    // Nine columns: the row number plus the eight Col indices. Two rows are needed so that one
    // data row exists below the fixed header row.
    ECG->SetColCount(9);
    ECG->SetRowCount(2);
    ECG->SetFixedRows(1);
    ECG->SetFixedCols(1);
    ECG->SetOptions(ECG->Options() + goEditing);
    const int widths[9] = {32, 50, 40, 40, 150, 85, 60, 150, 90};
    for (int c = 0; c < 9; ++c) {
        TGridColumnItem* item = ECG->Columns().Items(c);
        item->SetWidth(widths[c]);
        // Only Import, Read and Write are editable check boxes. Commandable is also drawn as a
        // check box but is read-only, so the user can see it but not change it.
        const bool check = c >= Col::Import && c <= Col::Write;
        item->SetEditor(check || c == Col::Commandable ? edDataCheckBox : edNormal);
        item->CheckTrue = "Y";
        item->CheckFalse = "N";
        item->ReadOnly = !check;
        item->SetAlignment(check || c == Col::Commandable || c == 0 ? TAlignment::taCenter
                                                                     : TAlignment::taLeftJustify);
    }
    // Clicks are routed to ECGCheckBoxClick, which keeps List_EDE_Var in step with the grid.
    ECG->OnCheckBoxClick = [this](TObject*, int col, int row, bool state) { ECGCheckBoxClick(col, row, state); };

    std::tie(Btn_OK, Btn_Cancel) = New_OK_Cancel(P_Button, 16);
    Btn_OK->OnClick = [this](TControl*) { Btn_OKClick(); };
    Btn_Select_All = New_Button(P_Button, 252, 6, 110, 28);
    Btn_Select_All->SetCaption("Select All");
    Btn_Select_All->OnClick = [this](TControl*) { Btn_Select_AllClick(); };
    Btn_Unselect_All = New_Button(P_Button, 370, 6, 110, 28);
    Btn_Unselect_All->SetCaption("Unselect All");
    Btn_Unselect_All->OnClick = [this](TControl*) { Btn_Unselect_AllClick(); };
    OnShow = [this](TControl*) { FormShow(); };
    Set_Lang();
}

void TFImportEDEFile::Set_Lang()
{
    SetCaption(Text(4800));
    L_SW_Desc->SetCaption(Text(4801));
    Btn_OK->SetCaption(Text(4802));
    Btn_Cancel->SetCaption(Text(4803));
    LID_IP->SetCaption(Text(4815));
    // Headers take consecutive text numbers from 4804, one per column including column 0, so the
    // texts must follow the column order.
    for (int c = 0; c < 9; ++c) ECG->Columns().Items(c)->SetHeader(Text(4804 + c));
}

void TFImportEDEFile::FormShow()
{
    // Clears at most the first 512 existing rows before reading, so stale values from the previous
    // showing are not seen while the file loads.
    for (int r = 1; r < ECG->RowCount() && r <= 512; ++r) {
        ECG->SetCellEx(0, r, std::to_string(r));
        for (int c = 1; c < 9; ++c) ECG->SetCellEx(c, r, "");
    }
    if (E_ID_IP->CanFocus()) E_ID_IP->SetFocus();
    // The list is emptied before each load, so choices made in an earlier showing do not carry
    // over.
    Cancel_EDE_List_Vars();
    std::string why;
    bool more = false;
    // On failure the error is shown but the grid is still filled, leaving only the empty
    // placeholder row.
    if (!Load_EDE_File(EDE_File, List_EDE_Var, why, &more))
        ShowError("The EDE file cannot be read:\n" + EDE_File + (why.empty() ? "" : "\n(" + why + ")"));
    Show_Data_in_Grid();
    // The warning comes after the grid is filled, so the listed objects are visible behind it.
    if (more)
        MessageDlg("The EDE file holds more than " + std::to_string(Max_EDE_Objects) + " objects; the first " +
                       std::to_string(Max_EDE_Objects) + " are listed:\n" + EDE_File,
                   TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
}

void TFImportEDEFile::Show_Data_in_Grid()
{
    const int n = static_cast<int>(List_EDE_Var.size());
    // At least one data row is kept even with no objects. For example, n=0 gives 2 rows (header
    // plus an empty row 1), and n=3 gives 4 rows.
    ECG->SetRowCount(std::max(n, 1) + 1);
    auto yn = [](bool b) { return std::string(b ? "Y" : "N"); };
    for (int r = 1; r <= std::max(n, 1); ++r) {
        ECG->SetCellEx(0, r, std::to_string(r));
        if (r > n) {
            for (int c = 1; c < 9; ++c) ECG->SetCellEx(c, r, "");
            continue;
        }
        const TBACnet_Var& v = List_EDE_Var[static_cast<size_t>(r - 1)];
        ECG->SetCellEx(Col::Import, r, yn(v.import));
        ECG->SetCellEx(Col::Read, r, yn(v.read));
        ECG->SetCellEx(Col::Write, r, yn(v.write));
        ECG->SetCellEx(Col::Name, r, v.object_name);
        ECG->SetCellEx(Col::Type, r, std::to_string(v.object_type));
        ECG->SetCellEx(Col::Instance, r, std::to_string(v.object_instance));
        ECG->SetCellEx(Col::Description, r, v.description);
        ECG->SetCellEx(Col::Commandable, r, yn(v.commandable));
    }
}

void TFImportEDEFile::ECGCheckBoxClick(int col, int row, bool state)
{
    // Ignores clicks outside the three choice columns and on the header row.
    if (col < Col::Import || col > Col::Write || row < 1) return;
    // The placeholder row of a file without objects takes no choice.
    if (row > static_cast<int>(List_EDE_Var.size())) {
        ECG->SetCellEx(col, row, "");
        return;
    }
    TBACnet_Var& v = List_EDE_Var[static_cast<size_t>(row - 1)];
    if (col == Col::Import) v.import = state;
    if (col == Col::Read) v.read = state;
    if (col == Col::Write) {
        // Writing may be switched on only for commandable objects. The cell is set back to "N" and
        // the stored choice stays unchanged.
        if (state && !v.commandable) {
            ShowError(Text(4813) + std::to_string(row) + Text(4814));
            ECG->SetCellEx(col, row, "N");
            return;
        }
        v.write = state;
    }
}

void TFImportEDEFile::Btn_Select_AllClick()
{
    // Changes only the import choice. Read and write choices keep their current values.
    for (size_t i = 0; i < List_EDE_Var.size(); ++i) {
        List_EDE_Var[i].import = true;
        ECG->SetCellEx(Col::Import, static_cast<int>(i) + 1, "Y");
    }
}

void TFImportEDEFile::Btn_Unselect_AllClick()
{
    for (size_t i = 0; i < List_EDE_Var.size(); ++i) {
        List_EDE_Var[i].import = false;
        ECG->SetCellEx(Col::Import, static_cast<int>(i) + 1, "N");
    }
}

void TFImportEDEFile::Btn_OKClick()
{
    const std::string id = E_ID_IP->Text();
    // Type 0 validates the text through IP_To_Bytes, and type 1 validates it as a whole number
    // from 0 to 254. Any other type closes the dialog without checking the text.
    if (App_BACnet_Type == 0) {
        uint8_t b1, b2, b3, b4;
        if (UComon::IP_To_Bytes(id, b1, b2, b3, b4)) {
            ShowError(Text(4816));
            return;
        }
    } else if (App_BACnet_Type == 1) {
        const int32_t n = UComon::Whole_Number(id);
        if (n < 0 || n > 254) {
            ShowError(Text(4817));
            return;
        }
    }
    // Reached only when the check for the current type passes. An error leaves the dialog open.
    SetModalResult(mrOk);
}
