// The office layer's face: column letters, number texts, the limits of a
// read, and the choice of the backend by the file's first bytes.

#include "platform/office/OfficeBackends.h"

#include "platform/FileReader.h"
#include "platform/services/Paths.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// The kinds a workbook is told apart by, judged from the file's leading bytes and not from its
// name.
enum class TSpreadsheetKind { Xlsx, Xls, Unknown };

// Reads exactly the first eight bytes of the file; a file shorter than that is Unknown, which the
// callers turn into "Incorrect XLS file".
TSpreadsheetKind KindOf(const std::string& FileName)
{
    TFileReader f;
    std::string why;
    if (!f.Open(FileName, &why)) {
        // Only a path where neither a file nor some other kind of entry stands is reported as not
        // found; any other failure to open carries the reader's own reason.
        if (!FileExists(FileName) && NonFileKind(FileName).empty()) OfficeFail("File not found", FileName);
        OfficeFail("Cannot read the file (" + why + ")", FileName);
    }
    char head[8] = {};
    std::size_t got = 0;
    // A read may give fewer bytes than asked, so this loops until all eight are in; a negative
    // count is a read error, and zero means the file ended early.
    while (got < sizeof head) {
        const std::ptrdiff_t n = f.Read(head + got, sizeof head - got, &why);
        if (n < 0) OfficeFail("Cannot read the file (" + why + ")", FileName);
        if (n == 0) return TSpreadsheetKind::Unknown;
        got += static_cast<std::size_t>(n);
    }
    // The ZIP local file header signature, with which an .xlsx package starts.
    if (head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) return TSpreadsheetKind::Xlsx;
    static const unsigned char Ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // All eight bytes must equal Ole for the .xls kind; Ole is read as char so that both sides of
    // the comparison have one type.
    if (std::equal(head, head + 8, reinterpret_cast<const char*>(Ole))) return TSpreadsheetKind::Xls;
    return TSpreadsheetKind::Unknown;
}

std::string LowerExt(const std::string& FileName)
{
    std::string e = ExtractFileExt(FileName);
    // The cast to unsigned char keeps tolower defined for bytes above 127, so ".XLS" and ".xls"
    // compare equal.
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

} // namespace

void OfficeFail(const std::string& What, const std::string& FileName) { throw EOfficeError(What + ": " + FileName); }

std::string SpreadsheetColumnLetters(int Column)
{
    std::string r;
    // Bijective base 26: for 28, (27 % 26) gives 'B' and n becomes 27 / 26 = 1, which gives 'A',
    // so the result is "AB". A column below 1 skips the loop and gives "".
    for (int n = Column; n > 0; n = (n - 1) / 26) r.insert(r.begin(), static_cast<char>('A' + (n - 1) % 26));
    return r;
}

int SpreadsheetColumnNumber(const std::string& Letters)
{
    // At most three letters are taken, so n stays at most "ZZZ" = 18278 and cannot overflow before
    // the 16384 cut.
    if (Letters.empty() || Letters.size() > 3) return -1;
    int n = 0;
    for (char ch : Letters) {
        const int c = std::toupper(static_cast<unsigned char>(ch));
        if (c < 'A' || c > 'Z') return -1;
        // For "AB": n is 1 after 'A', then 1 * 26 + 2 = 28.
        n = n * 26 + (c - 'A' + 1);
    }
    return n <= 16384 ? n : -1;
}

std::string OfficeNumberText(double Value)
{
    if (!std::isfinite(Value)) return std::isnan(Value) ? "NaN" : Value > 0 ? "INF" : "-INF";
    char buf[40];
    // %.15G keeps 15 significant digits, drops trailing zeros and writes an exponent as "E+20", so
    // 0.1 + 0.2 gives "0.3".
    std::snprintf(buf, sizeof buf, "%.15G", Value);
    std::string s = buf;
    return s;
}

void CheckSheetLimits(const TSheetData& Sheet, const TSheetLimits& Limits, const std::string& SheetName,
                      const std::string& FileName)
{
    // The product is taken in long long, because 1048576 rows times 16384 columns overflows int.
    // An empty sheet counts 0 rows and 0 columns and always passes.
    if (Sheet.RowCount() <= Limits.MaxRows && Sheet.ColCount() <= Limits.MaxCols &&
        static_cast<long long>(Sheet.RowCount()) * Sheet.ColCount() <= Limits.MaxCells)
        return;
    // For example, columns 1 to 28 over rows 1 to 5 read "A1:AB5".
    const std::string range = SpreadsheetColumnLetters(Sheet.FirstCol) + std::to_string(Sheet.FirstRow) + ":" +
                              SpreadsheetColumnLetters(Sheet.LastCol) + std::to_string(Sheet.LastRow);
    OfficeFail("The used range " + range + " of sheet \"" + SheetName + "\" is larger than a grid takes (" +
                   std::to_string(Limits.MaxRows) + " rows, " + std::to_string(Limits.MaxCols) + " columns, " +
                   std::to_string(Limits.MaxCells) + " cells)",
               FileName);
}

std::vector<std::string> SpreadsheetSheetNames(const std::string& FileName)
{
    switch (KindOf(FileName)) {
    case TSpreadsheetKind::Xlsx: return XlsxSheetNames(FileName);
    case TSpreadsheetKind::Xls: return XlsSheetNames(FileName);
    case TSpreadsheetKind::Unknown: break;
    }
    // Reached only for Unknown; OfficeFail never returns, so no value is needed after it.
    OfficeFail("Incorrect XLS file", FileName);
}

TSheetData ReadSpreadsheet(const std::string& FileName, const std::string& SheetName, const TSheetLimits& Limits,
                           bool& Found)
{
    switch (KindOf(FileName)) {
    case TSpreadsheetKind::Xlsx: return XlsxReadSheet(FileName, SheetName, Limits, Found);
    case TSpreadsheetKind::Xls: return XlsReadSheet(FileName, SheetName, Limits, Found);
    case TSpreadsheetKind::Unknown: break;
    }
    OfficeFail("Incorrect XLS file", FileName);
}

void WriteSpreadsheet(const std::string& FileName, const TSheetWrite& Write)
{
    // Only the name is checked; every other name goes to the .xlsx writer.
    if (LowerExt(FileName) == ".xls")
        OfficeFail("Legacy .xls workbooks are not written here (.xlsx workbooks are); nothing was written", FileName);
    XlsxWriteSheet(FileName, Write);
}
