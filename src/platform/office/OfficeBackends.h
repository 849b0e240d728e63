#pragma once
// The backends of the office layer, one per file kind, and what they share.
// Only the office layer includes this header.

#include "platform/office/Office.h"
#include "platform/services/SharedLibrary.h"

#include <string>
#include <vector>

// A number as a cell text: the shortest text that gives the value back to
// 15 significant digits ("3", "0.3", "1.5E+20"), "." as decimal separator.
std::string OfficeNumberText(double Value);
// Refuses a used range larger than the limits (EOfficeError naming the
// sheet and the file).
void CheckSheetLimits(const TSheetData& Sheet, const TSheetLimits& Limits, const std::string& SheetName,
                      const std::string& FileName);
// EOfficeError "<What>: <file>".
[[noreturn]] void OfficeFail(const std::string& What, const std::string& FileName);

// The functions of a library the layer loads at their first use
// (SharedFunctions); EOfficeError "The <Kind> library <what failed>" when
// it cannot be loaded.
template <class Api>
const Api& OfficeLibrary(const char* Library, const char* Kind)
{
    std::string error;
    const Api* api = SharedFunctions<Api>(Library, &error);
    if (!api) throw EOfficeError(std::string("The ") + Kind + " library " + error);
    return *api;
}

// .xlsx (OfficeXlsx.cpp)
std::vector<std::string> XlsxSheetNames(const std::string& FileName);
TSheetData XlsxReadSheet(const std::string& FileName, const std::string& SheetName, const TSheetLimits& Limits,
                         bool& Found);
void XlsxWriteSheet(const std::string& FileName, const TSheetWrite& Write);

// .xls (OfficeXls.cpp)
std::vector<std::string> XlsSheetNames(const std::string& FileName);
TSheetData XlsReadSheet(const std::string& FileName, const std::string& SheetName, const TSheetLimits& Limits,
                        bool& Found);
