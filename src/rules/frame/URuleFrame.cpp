/*
 * Drives a rule window from its TRuleWindowDesc: each grid description maps onto one
 * TExColumnGrid, where grid column i + 1 shows description column i and column 0 holds row
 * numbers. Show resets every grid, runs the beforeLoad hook, fills cells from the XML file's
 * attributes and numbers enabled rows. OK validates, asks before replacing a file that could not
 * be read, builds a new document from the listed rows and saves it. Validation walks each grid
 * until its first unlisted row, checks enabled rows column by column, then the unique key and the
 * final check. Load's unreadable_ flag and Reset's per-grid row counts carry state between these
 * steps.
 */
#include "rules/frame/URuleFrame.h"

#include "core/windows/ULanguage.h"
#include "core/UWholeNumber.h"
#include "platform/Dialogs.h"
#include "platform/services/Paths.h"

#include <algorithm>

using ULanguage::Text;

namespace {

// Negative ids stand for no text; Set_Lang and Message use this for optional headers, hints and
// prefixes.
std::string Text_Or_Empty(int id) { return id >= 0 ? Text(id) : std::string(); }

} // namespace

// Position_Items(3) gives "None", "0", "1", "2"; zero or negative n gives only "None".
std::vector<std::string> Position_Items(int n)
{
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(n > 0 ? n : 0) + 1);
    items.push_back("None");
    for (int i = 0; i < n; ++i) items.push_back(std::to_string(i));
    return items;
}

// Number_Items(8) gives "0" to "7"; zero or negative n gives an empty list.
std::vector<std::string> Number_Items(int n)
{
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) items.push_back(std::to_string(i));
    return items;
}

TRuleColumn Rule_Text(int header, int hint, const char* attr, int width, TColor color, bool hidden)
{
    TRuleColumn c;
    c.header = header;
    c.hint = hint;
    c.attr = attr;
    c.width = width;
    c.color = color;
    c.hidden = hidden;
    return c;
}

// Builds on Rule_Text; Setup hands the items to the grid and then empties them in the description.
TRuleColumn Rule_Combo(int header, int hint, const char* attr, std::vector<std::string> items, int width,
                       TColor color, bool hidden, TEditorType editor)
{
    TRuleColumn c = Rule_Text(header, hint, attr, width, color, hidden);
    c.editor = editor;
    c.items = std::move(items);
    return c;
}

// missing is the text Load puts in the cell when a file row lacks the attribute.
TRuleColumn Rule_Check(int header, int hint, const char* attr, int width, TColor color, bool hidden,
                       const char* missing)
{
    TRuleColumn c = Rule_Text(header, hint, attr, width, color, hidden);
    c.editor = edDataCheckBox;
    c.missing = missing;
    return c;
}

// Each Checked form replaces any earlier check, so a column has at most one own check.
TRuleColumn& TRuleColumn::Checked(URuleFiles::TRange range, int text)
{
    check = TRuleColumnCheck{range, nullptr, text, false};
    return *this;
}

// Like Checked, but the fault message also gets the range's upper bound appended.
TRuleColumn& TRuleColumn::Checked_With_Limit(URuleFiles::TRange range, int text)
{
    check = TRuleColumnCheck{range, nullptr, text, true};
    return *this;
}

// The range {0, 0} is not consulted, since Column_Fault uses the test when one is present.
TRuleColumn& TRuleColumn::Checked(std::function<bool(const std::string& cell)> test, int text)
{
    check = TRuleColumnCheck{{0, 0}, std::move(test), text, false};
    return *this;
}

bool Cell_Not_Empty(const std::string& cell) { return !cell.empty(); }
// A cell of spaces passes Cell_Not_Empty but fails Cell_Not_Blank.
bool Cell_Not_Blank(const std::string& cell) { return !Trim(cell).empty(); }

// --- the row being checked ------------------------------------------------------

std::string TRuleRow::Cell(int col) const { return frame_.Grid(grid_).GetCellEx(col, row_); }
std::string TRuleRow::Trimmed(int col) const { return Trim(Cell(col)); }
std::string TRuleRow::Upper(int col) const { return UpperCase(Trimmed(col)); }
// A 32-bit reading, unlike the 64-bit one Column_Fault uses for ranges.
int32_t TRuleRow::Number(int col) const { return UComon::Whole_Number(Cell(col)); }
bool TRuleRow::Shown(int col) const { return !frame_.Grid(grid_).IsHiddenColumn(col); }
// Validate zeroes this before each grid's rows, so row checks can sum across one grid's checked
// rows.
long long& TRuleRow::Total() { return frame_.total_; }

// --- the frame ----------------------------------------------------------------------

TRuleFrame::TRuleFrame(TRuleWindowDesc desc, std::vector<TExColumnGrid*> grids,
                       std::function<std::string()> path)
    : desc_(std::move(desc)), grids_(std::move(grids)), path_(std::move(path)), hints_(grids_.size()),
      copied_(grids_.size(), false)
{
    // Fails at construction rather than in Check_Row: grid counts must match and every row check
    // needs a function and a column from 1 to the column count.
    if (grids_.size() != desc_.grids.size()) throw EListError("Rule window: one grid per grid description");
    for (const TRuleGridDesc& d : desc_.grids)
        for (const TRuleRowCheck& c : d.checks)
            if (c.at < 1 || c.at > static_cast<int>(d.columns.size()) || !c.check)
                throw EListError("Rule window: every row check has its function and stands at a data column");
    // Starting counts; Reset may replace one with the window's rowsAtShow result.
    for (const TRuleGridDesc& d : desc_.grids) rows_.push_back(d.rows);
}

// An index outside the grids raises a list index error; Rows, Hint_List and Copied check the same
// way.
TExColumnGrid& TRuleFrame::Grid(int g) const
{
    if (g < 0 || g >= GridCount()) RaiseListIndexError(g);
    return *grids_[static_cast<size_t>(g)];
}

int TRuleFrame::Rows(int g) const
{
    if (g < 0 || g >= GridCount()) RaiseListIndexError(g);
    return rows_[static_cast<size_t>(g)];
}

TStringList& TRuleFrame::Hint_List(int g)
{
    if (g < 0 || g >= GridCount()) RaiseListIndexError(g);
    return hints_[static_cast<size_t>(g)];
}

void TRuleFrame::Setup()
{
    for (int g = 0; g < GridCount(); ++g) {
        const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
        TExColumnGrid& grid = Grid(g);
        grid.UnHideColumnsAll();
        // One extra column and row for the number column and the header row.
        grid.SetColCount(static_cast<int>(d.columns.size()) + 1);
        grid.SetRowCount(d.rows + 1);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        grid.SetRowHeights(0, 22);
        if (d.rowHeight > 0)
            for (int r = 1; r <= d.rows; ++r) grid.SetRowHeights(r, d.rowHeight);
        TGridOptions options = grid.Options() + goRangeSelect + goEditing;
        options = d.colSizing ? options + goColSizing : options - goColSizing;
        grid.SetOptions(options);
        grid.HintShowCells = d.showHints;
        grid.HoverRow = true;
        TGridColumnItem* number = grid.Columns().Items(0);
        number->SetWidth(d.numberWidth);
        number->SetAlignment(TAlignment::taCenter);
        number->SetColor(d.numberColor);
        for (size_t i = 0; i < d.columns.size(); ++i) {
            const TRuleColumn& c = d.columns[i];
            TGridColumnItem* item = grid.Columns().Items(static_cast<int>(i) + 1);
            item->SetWidth(c.width);
            item->SetEditor(c.editor);
            // The grid's list takes the items at their exact size; the
            // description lets go of its own (byte-position lists hold
            // over a thousand items per column).
            TStringList items;
            for (const std::string& s : c.items) items.Add(s);
            item->SetComboItems(items);
            // c refers to this same element, so from here on the description holds no items for
            // the column; a later Setup would give the grid empty lists.
            std::vector<std::string>().swap(desc_.grids[static_cast<size_t>(g)].columns[i].items);
            item->SetColor(c.color);
            item->SetAlignment(c.editor == edDataCheckBox ? TAlignment::taCenter : TAlignment::taLeftJustify);
            item->CheckTrue = "Y";
            item->CheckFalse = "N";
            item->EditLength = c.maxLength;
            // MaxComboLength belongs to the grid, so it ends as the largest maxLength among its
            // edit-combo columns.
            if (c.editor == edComboEdit) grid.MaxComboLength = std::max(grid.MaxComboLength, c.maxLength);
        }
    }
}

// Hint_List entry i goes with grid column i + 1, which Grid_Hint relies on.
void TRuleFrame::Set_Lang()
{
    for (int g = 0; g < GridCount(); ++g) {
        const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
        TExColumnGrid& grid = Grid(g);
        grid.Columns().Items(0)->SetHeader(Text_Or_Empty(d.numberHeader));
        TStringList& hints = Hint_List(g);
        hints.Clear();
        for (size_t i = 0; i < d.columns.size(); ++i) {
            grid.Columns().Items(static_cast<int>(i) + 1)->SetHeader(Text_Or_Empty(d.columns[i].header));
            hints.Add(Text_Or_Empty(d.columns[i].hint));
        }
    }
}

void TRuleFrame::Cancel_Edits()
{
    for (TExColumnGrid* grid : grids_) grid->CancelEdit();
}

// Brings each grid to its empty state: columns hidden as described, the row count for this
// showing, row numbers in column 0 and each column's reset text.
void TRuleFrame::Reset()
{
    Cancel_Edits();
    for (int g = 0; g < GridCount(); ++g) {
        const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
        TExColumnGrid& grid = Grid(g);
        for (size_t i = 0; i < d.columns.size(); ++i) {
            const int col = static_cast<int>(i) + 1;
            if (d.columns[i].hidden && !grid.IsHiddenColumn(col)) grid.HideColumn(col);
            if (!d.columns[i].hidden && grid.IsHiddenColumn(col)) grid.UnHideColumn(col);
        }
        // A count decided at the showing is taken as it comes; the window's
        // own function keeps it sensible.
        int& rows = rows_[static_cast<size_t>(g)];
        // A rowsAtShow result below 1 becomes 1, so the grid keeps at least one data row.
        if (d.rowsAtShow) rows = std::max(1, d.rowsAtShow());
        grid.SetRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            grid.SetCellEx(0, r, std::to_string(r));
            for (size_t i = 0; i < d.columns.size(); ++i)
                grid.SetCellEx(static_cast<int>(i) + 1, r, d.columns[i].reset);
        }
    }
    std::fill(copied_.begin(), copied_.end(), false);
}

void TRuleFrame::Report_Unreadable(const std::string& path, const std::string& why)
{
    ShowError(std::string(Msg_File_Unreadable) + "\n" + path + (why.empty() ? std::string() : "\n(" + why + ")"));
}

bool TRuleFrame::Replace_Unreadable_Agreed(const std::string& path)
{
    return MessageDlg(std::string(Msg_Replace_Unreadable) + "\n" + path, TMsgDlgType::mtConfirmation,
                      TMsgDlgButtons::mbYesNo, mrNo) == mrYes;
}

void TRuleFrame::Report_Not_Written(const std::string& path, const std::string& why)
{
    ShowError(std::string(Msg_File_Not_Written) + "\n" + path + ReasonSuffix(why));
}

// Writes cells only for rows the file supplies; called from Show, the other rows keep what Reset
// put there.
TXmlLoad TRuleFrame::Load()
{
    unreadable_ = false;
    const std::string path = Path();
    TXmlDocument doc;
    // An empty path counts as a missing file and nothing is read.
    const TXmlLoad result = path.empty() ? TXmlLoad::Missing : doc.LoadFromFile(path);
    if (result == TXmlLoad::Unreadable) {
        unreadable_ = true;
        Report_Unreadable(path, doc.LoadError());
    }
    // Missing and unreadable files still reach loadOptions, with a null node, so the window can
    // set its defaults.
    if (result != TXmlLoad::Read) {
        if (desc_.loadOptions) desc_.loadOptions(pugi::xml_node(), result);
        return result;
    }
    const pugi::xml_node root = doc.Root();
    for (int g = 0; g < GridCount(); ++g) {
        const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
        TExColumnGrid& grid = Grid(g);
        // An empty section name takes the rows straight from the root.
        const pugi::xml_node section = d.section.empty() ? root : ChildElement(root, d.section.c_str());
        int r = 1;
        for (pugi::xml_node row : section.children()) {
            // File rows beyond the grid's row count are dropped; non-element children such as
            // comments take no row.
            if (r > Rows(g)) break;
            if (row.type() != pugi::node_element) continue;
            for (size_t i = 0; i < d.columns.size(); ++i) {
                const TRuleColumn& c = d.columns[i];
                // A column without an attribute name, or a row lacking the attribute, gets the
                // column's missing text; fromFile converts a present value.
                std::string text = c.missing;
                if (!c.attr.empty()) {
                    const pugi::xml_attribute a = row.attribute(c.attr.c_str());
                    if (a) text = c.fromFile ? c.fromFile(a.value()) : std::string(a.value());
                }
                grid.SetCellEx(static_cast<int>(i) + 1, r, text);
            }
            // afterLoadRow sees each filled row with its grid index and file node, so a window can
            // read extra attributes.
            if (desc_.afterLoadRow) desc_.afterLoadRow(grid, g, r, row);
            ++r;
        }
    }
    if (desc_.loadOptions) desc_.loadOptions(root, result);
    return result;
}

// Reset first so beforeLoad works on empty grids, then Load, then numbering over the loaded cells.
TXmlLoad TRuleFrame::Show()
{
    Reset();
    if (desc_.beforeLoad) desc_.beforeLoad(*this);
    const TXmlLoad result = Load();
    for (int g = 0; g < GridCount(); ++g)
        if (desc_.grids[static_cast<size_t>(g)].numberEnabled) Number_Enabled(g);
    return result;
}

bool TRuleFrame::Enabled(int g, int row) const
{
    const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
    const std::string cell = d.enable == TEnableTest::None ? std::string() : Grid(g).GetCellEx(d.enableCol, row);
    switch (d.enable) {
    case TEnableTest::None: return true;
    case TEnableTest::Trimmed: return UpperCase(Trim(cell)) == "Y";
    case TEnableTest::Exact: return Trim(cell) == "Y";
    // "y" is enabled under Trimmed and Upper, not Exact; " Y" under Trimmed and Exact, not Upper.
    // UpperFirst tests like Upper and differs only in Validate's order of tests.
    case TEnableTest::UpperFirst:
    case TEnableTest::Upper: return UpperCase(cell) == "Y";
    }
    return true;
}

void TRuleFrame::Number_Enabled(int g)
{
    TExColumnGrid& grid = Grid(g);
    // Enabled rows get 1, 2, ... and disabled rows a blank: rows enabled, disabled, enabled read
    // 1, blank, 2.
    const int last = std::min(Rows(g), grid.RowCount() - 1);
    int n = 0;
    for (int r = 1; r <= last; ++r) grid.SetCellEx(0, r, Enabled(g, r) ? std::to_string(++n) : std::string());
}

bool TRuleFrame::Row_Listed(int g, int row, int keyCol, bool trimmed) const
{
    // With No_Key_Col every row counts as listed.
    if (keyCol == No_Key_Col) return true;
    const std::string key = Grid(g).GetCellEx(keyCol, row);
    return trimmed ? !Trim(key).empty() : !key.empty();
}

// Returns the first fault found: grid by grid, row by row, then the unique key, then finalCheck.
std::optional<TRuleFault> TRuleFrame::Validate()
{
    std::vector<std::pair<int, int>> walked;  // (grid, row) of every row checked
    for (int g = 0; g < GridCount(); ++g) {
        const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
        TExColumnGrid& grid = Grid(g);
        total_ = 0;
        const int last = std::min(Rows(g), grid.RowCount() - 1);
        for (int r = 1; r <= last; ++r) {
            const bool listed = Row_Listed(g, r, Key_Col(g), d.keyTrimmed) ||
                                (d.altKeyCol >= 0 && Row_Listed(g, r, d.altKeyCol, d.keyTrimmed));
            // UpperFirst skips disabled rows before looking at the key, so a disabled keyless row
            // does not end the walk; otherwise any keyless row ends it. Rows enabled keyed,
            // disabled keyless, enabled keyed: UpperFirst checks rows 1 and 3, the other tests
            // only row 1.
            if (d.enable == TEnableTest::UpperFirst) {
                if (!Enabled(g, r)) continue;
                if (!listed) break;
            } else {
                if (!listed) break;
                if (!Enabled(g, r)) continue;
            }
            // Only rows actually checked take part in Unique_Fault.
            walked.emplace_back(g, r);
            if (std::optional<TRuleFault> f = Check_Row(g, r)) return f;
        }
    }
    if (std::optional<TRuleFault> f = Unique_Fault(walked)) return f;
    if (desc_.finalCheck) return desc_.finalCheck(*this);
    return std::nullopt;
}

std::optional<TRuleFault> TRuleFrame::Check_Row(int g, int r)
{
    const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
    TRuleRow row(*this, g, r);
    const int columns = static_cast<int>(d.columns.size());
    // The row checks at a column's place, before or after its own check.
    const auto rowChecks = [&](int col, bool afterOwn) -> std::optional<TRuleFault> {
        for (const TRuleRowCheck& c : d.checks)
            if (c.at == col && c.afterOwn == afterOwn)
                if (std::optional<TRuleFault> f = c.check(row)) return f;
        return std::nullopt;
    };
    // Columns run left to right, so a fault in an earlier column is reported before any in a later
    // one.
    for (int col = 1; col <= columns; ++col) {
        if (std::optional<TRuleFault> f = rowChecks(col, false)) return f;
        if (std::optional<TRuleFault> f = Column_Fault(row, d.columns[static_cast<size_t>(col - 1)], col)) return f;
        if (std::optional<TRuleFault> f = rowChecks(col, true)) return f;
    }
    return std::nullopt;
}

std::optional<TRuleFault> TRuleFrame::Column_Fault(TRuleRow& row, const TRuleColumn& column, int col) const
{
    const std::optional<TRuleColumnCheck>& own = column.check;
    // No own check, or a hidden column: nothing to report.
    if (!own || !row.Shown(col)) return std::nullopt;
    const std::string cell = row.Cell(col);
    // Read in 64 bits, so that a range beyond the 32-bit one (BACnet
    // instances) holds its upper numbers; a range within 0 .. 2^31 - 1
    // answers as with the 32-bit reading, where a number beyond 32 bits is
    // -1 like any other text that is no number.
    if (own->test ? own->test(cell) : own->range.Holds(UComon::Whole_Number64(cell))) return std::nullopt;
    return row.Fault(own->text, own->showLimit ? std::to_string(own->range.hi) : std::string());
}

std::optional<TRuleFault> TRuleFrame::Unique_Fault(const std::vector<std::pair<int, int>>& walked) const
{
    if (!desc_.unique) return std::nullopt;
    const TRuleUnique& u = *desc_.unique;
    // The compared cells of each row taking part, joined with a separator
    // no cell holds.
    std::vector<std::pair<int, std::string>> keys;  // (row, key)
    for (const auto& [g, r] : walked) {
        // A grid with no column list in u.cols takes no part.
        if (static_cast<size_t>(g) >= u.cols.size() || u.cols[static_cast<size_t>(g)].empty()) continue;
        std::string key;
        for (int col : u.cols[static_cast<size_t>(g)]) {
            const std::string cell = Grid(g).GetCellEx(col, r);
            // The '\0' ends each cell, so cells "ab","c" and "a","bc" give different keys.
            key += (u.trimmed ? Trim(cell) : cell) + '\0';
        }
        keys.emplace_back(r, std::move(key));
    }
    // Compares every pair in walked order and reports the first match at its earlier row; rows of
    // different grids are compared alike, and the fault carries only row numbers.
    for (size_t b = 0; b < keys.size(); ++b)
        for (size_t e = b + 1; e < keys.size(); ++e) {
            if (keys[b].second != keys[e].second) continue;
            TRuleFault f{keys[b].first, u.text, {}, false, {}};
            // With both text ids set, the lead names the two matching rows.
            if (u.rowsLead >= 0 && u.rowsBetween >= 0)
                f.lead = Text(u.rowsLead) + std::to_string(keys[b].first) + Text(u.rowsBetween) +
                         std::to_string(keys[e].first);
            return f;
        }
    return std::nullopt;
}

std::string TRuleFrame::Message(const TRuleFault& f) const
{
    std::string m = f.lead;
    // A row prefix replaces the lead with the prefix text of the fault's grid, or the window's
    // when the grid has none, followed by the row number.
    if (f.rowPrefix) {
        const int own = f.grid >= 0 && f.grid < GridCount() ? desc_.grids[static_cast<size_t>(f.grid)].rowPrefix : -1;
        m = Text_Or_Empty(own >= 0 ? own : desc_.rowPrefix) + std::to_string(f.row);
    }
    return m + Text_Or_Empty(f.text) + f.appended;
}

bool TRuleFrame::Controllo_dati()
{
    if (const std::optional<TRuleFault> f = Validate()) {
        // A fault marked shown gets no second message box.
        if (!f->shown) MessageDlg(Message(*f), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    }
    return true;
}

int TRuleFrame::Key_Col(int g) const
{
    const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
    // keyColFn, when set, decides the key column at each call.
    return d.keyColFn ? d.keyColFn() : d.keyCol;
}

int TRuleFrame::Save_Key(int g) const
{
    const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
    // Saving may use its own key column; otherwise the checking key.
    return d.saveKeyCol >= 0 ? d.saveKeyCol : Key_Col(g);
}

// Counts rows from row 1 up to the first without a save key; enabled or not, each is saved. Keys
// in rows 1, 2 and 4 save rows 1 and 2.
int TRuleFrame::Saved_Rows(int g)
{
    const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
    const bool trimmed = d.saveKeyCol >= 0 ? d.saveKeyTrimmed : d.keyTrimmed;
    const int last = std::min(Rows(g), Grid(g).RowCount() - 1);
    int n = 0;
    while (n < last && Row_Listed(g, n + 1, Save_Key(g), trimmed)) ++n;
    return n;
}

// A fresh document: the root, an optional version comment, then per grid its section (or the root)
// with one element per saved row.
void TRuleFrame::Build(TXmlDocument& doc)
{
    pugi::xml_node root = doc.NewDocument(desc_.root);
    if (!desc_.version.empty()) doc.AddDocumentComment("SW_VERSION = " + desc_.version);
    for (int g = 0; g < GridCount(); ++g) {
        const TRuleGridDesc& d = desc_.grids[static_cast<size_t>(g)];
        TExColumnGrid& grid = Grid(g);
        pugi::xml_node section = d.section.empty() ? root : root.append_child(d.section.c_str());
        const int n = Saved_Rows(g);
        for (int r = 1; r <= n; ++r) {
            pugi::xml_node row = section.append_child(desc_.rowElement.c_str());
            for (size_t i = 0; i < d.columns.size(); ++i) {
                const TRuleColumn& c = d.columns[i];
                if (c.attr.empty()) continue;
                const std::string cell = grid.GetCellEx(static_cast<int>(i) + 1, r);
                // toFileAt, which also gets the row number, wins over toFile; with neither the
                // cell is written as it is.
                const std::string text = c.toFileAt ? c.toFileAt(cell, r) : c.toFile ? c.toFile(cell) : cell;
                row.append_attribute(c.attr.c_str()).set_value(text.c_str());
            }
        }
    }
    if (desc_.saveOptions) desc_.saveOptions(root);
}

// Checks, consent to replace an unreadable file, the window's beforeSave, then build and save; any
// refusal returns false with nothing written.
bool TRuleFrame::OK(const std::function<bool()>& beforeSave)
{
    if (!Controllo_dati()) return false;
    const std::string path = Path();
    if (unreadable_ && !Replace_Unreadable_Agreed(path)) return false;
    if (beforeSave && !beforeSave()) return false;
    TXmlDocument doc;
    Build(doc);
    std::string why;
    if (path.empty() || !doc.SaveToFile(path, TFileAccess::Shared, &why)) {
        Report_Not_Written(path, why);
        return false;
    }
    // After a good save the file counts as readable, so the next OK does not ask again.
    unreadable_ = false;
    return true;
}

bool TRuleFrame::Copied(int g) const
{
    if (g < 0 || g >= GridCount()) RaiseListIndexError(g);
    return copied_[static_cast<size_t>(g)];
}

void TRuleFrame::Grid_Hint(int g, int row, int col, std::string& hint)
{
    TExColumnGrid& grid = Grid(g);
    if (!desc_.grids[static_cast<size_t>(g)].showHints) {
        hint.clear();
        return;
    }
    // The hint is looked up by real column, not by displayed position.
    const int real = grid.RealColIndex(col);
    // Only header cells show a column hint; other cells' hints are cleared unless keepOtherHints.
    if (row == 0 && real >= 1) {
        const TStringList& hints = Hint_List(g);
        hint = real - 1 < hints.Count() ? hints[real - 1] : std::string();
        return;
    }
    if (!desc_.keepOtherHints) hint.clear();
}

void TRuleFrame::Click_Cell(int g, int row, int col)
{
    if (!desc_.clickSelectsRow || col != 0) return;
    TExColumnGrid& grid = Grid(g);
    // Only data rows, below the fixed header row, are selected.
    if (row >= grid.FixedRows() && row < grid.RowCount()) grid.SelectRows(row, 1);
}
