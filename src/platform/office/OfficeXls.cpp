// Legacy .xls workbooks, read through FreeXL.

#include "platform/office/OfficeBackends.h"

#include <freexl.h>

#include <algorithm>

namespace {

// The FreeXL functions the reader uses. The library is loaded at the first
// .xls file read (SharedLibrary.h) rather than with every start of the
// program.
#define ZEL_FREEXL_FUNCTIONS(X) \
    X(freexl_open) X(freexl_close) X(freexl_get_info) X(freexl_get_worksheet_name) \
    X(freexl_select_active_worksheet) X(freexl_worksheet_dimensions) X(freexl_get_cell_value)

// One member per function of the list above; Bind's body is the same list expanded again, so the
// members and their binding cannot drift apart.
struct TFreeXlApi {
    ZEL_FREEXL_FUNCTIONS(ZEL_SHARED_FUNCTION)
    void Bind(TSharedFunctions& Lib) { ZEL_FREEXL_FUNCTIONS(ZEL_SHARED_BIND) }
};

// FreeXL; an office error naming it when it cannot be loaded.
const TFreeXlApi& FreeXl() { return OfficeLibrary<TFreeXlApi>("libfreexl.so.1", "XLS"); }

// Owns one open FreeXL handle from construction to destruction and cannot be copied, so the handle
// is closed exactly once; Names lists the sheets and Read walks one of them.
class TXlsFile {
public:
    explicit TXlsFile(const std::string& FileName) : FFileName(FileName)
    {
        // A constructor that throws never reaches the destructor, so a handle left by a failed
        // open, or by a refused protected workbook below, is closed here before failing.
        if (FLib.freexl_open(FileName.c_str(), &FHandle) != FREEXL_OK) {
            if (FHandle) FLib.freexl_close(FHandle);
            FHandle = nullptr;
            OfficeFail("Incorrect XLS file", FileName);
        }
        unsigned int pw = 0;
        if (FLib.freexl_get_info(FHandle, FREEXL_BIFF_PASSWORD, &pw) == FREEXL_OK && pw == FREEXL_BIFF_OBFUSCATED) {
            FLib.freexl_close(FHandle);
            FHandle = nullptr;
            OfficeFail("The workbook is protected by a password", FileName);
        }
    }
    ~TXlsFile()
    {
        if (FHandle) FLib.freexl_close(FHandle);
    }
    TXlsFile(const TXlsFile&) = delete;
    TXlsFile& operator=(const TXlsFile&) = delete;

    std::vector<std::string> Names() const
    {
        unsigned int count = 0;
        if (FLib.freexl_get_info(FHandle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            OfficeFail("Incorrect XLS file", FFileName);
        std::vector<std::string> names;
        // The loop stops at 0xFFFF because the sheet index FreeXL takes here is an unsigned short.
        for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
            const char* name = nullptr;
            if (FLib.freexl_get_worksheet_name(FHandle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
                OfficeFail("Incorrect XLS file", FFileName);
            names.emplace_back(name ? name : "");
        }
        return names;
    }

    TSheetData Read(unsigned short Index, const std::string& Name, const TSheetLimits& Limits) const
    {
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (FLib.freexl_select_active_worksheet(FHandle, Index) != FREEXL_OK ||
            FLib.freexl_worksheet_dimensions(FHandle, &rows, &cols) != FREEXL_OK)
            OfficeFail("Incorrect XLS file", FFileName);
        // The sheet's extent bounds the walk; the used range is that of the
        // cells holding a value.
        TSheetData all;
        // The row count is capped at 65536 (a reported 70000 becomes 65536) before the limits are
        // checked.
        all.LastRow = static_cast<int>(std::min<unsigned int>(rows, 65536));
        all.LastCol = cols;
        // The limits are checked against the whole extent before any cell is fetched, so a sheet
        // that is too large is refused without walking it.
        CheckSheetLimits(all, Limits, Name, FFileName);
        TSheetData d;
        // The bounds start out inverted, so the first cell holding a value sets all four; a value
        // at r=2, c=1 alone gives rows 3..3 and columns 2..2.
        int r1 = all.LastRow + 1, c1 = all.LastCol + 1, r2 = 0, c2 = 0;
        for (unsigned int r = 0; r < static_cast<unsigned int>(all.LastRow); ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (FLib.freexl_get_cell_value(FHandle, r, c, &v) != FREEXL_OK) OfficeFail("Incorrect XLS file", FFileName);
                std::string text;
                switch (v.type) {
                case FREEXL_CELL_INT: text = std::to_string(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = OfficeNumberText(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: text = v.value.text_value ? v.value.text_value : ""; break;
                // Cells of any other type are skipped and do not widen the used range.
                default: continue;
                }
                const int row = static_cast<int>(r) + 1, col = c + 1;
                r1 = std::min(r1, row), r2 = std::max(r2, row), c1 = std::min(c1, col), c2 = std::max(c2, col);
                // A cell whose text is empty still widens the used range but is not stored.
                if (!text.empty()) d.AddCell(row, col, text);
            }
        if (r2 == 0) r1 = c1 = r2 = c2 = 1;  // an empty sheet uses cell A1
        d.FirstRow = r1, d.FirstCol = c1, d.LastRow = r2, d.LastCol = c2;
        return d;
    }

private:
    // Declared first, so FreeXL is loaded while the members are built; a missing library fails
    // before the constructor's body opens the file.
    const TFreeXlApi& FLib = FreeXl();
    std::string FFileName;
    const void* FHandle = nullptr;
};

} // namespace

std::vector<std::string> XlsSheetNames(const std::string& FileName) { return TXlsFile(FileName).Names(); }

TSheetData XlsReadSheet(const std::string& FileName, const std::string& SheetName, const TSheetLimits& Limits,
                        bool& Found)
{
    TXlsFile f(FileName);
    const std::vector<std::string> names = f.Names();
    int index = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SheetName.empty() ? index < 0 : names[i] == SheetName) index = static_cast<int>(i);
    Found = index >= 0;
    if (!Found) {
        if (SheetName.empty()) OfficeFail("The workbook holds no worksheet", FileName);
        // A named sheet that is missing is no error: the data is empty and Found is false.
        return {};
    }
    // The index fits an unsigned short because Names never returns more than 0x10000 names.
    return f.Read(static_cast<unsigned short>(index), names[static_cast<std::size_t>(index)], Limits);
}
