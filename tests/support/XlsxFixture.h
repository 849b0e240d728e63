#pragma once
// A workbook of one sheet ("Sheet1") written from its parts' XML through
// the office layer's own package writer: for sheets no spreadsheet program
// would write (a claimed used range, cells far apart, a sheet that unpacks
// to far more than its file).

#include "platform/office/OfficePackage.h"

#include <string>

inline void WriteXlsx(const std::string& Path, const std::string& SheetData, const std::string& Dimension = "",
                      const std::string& SharedStrings = "")
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    TOfficePackage p(Path);
    NewPackageParts(p, "xl/workbook.xml",
                    {{"xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
                     {"xl/worksheets/sheet1.xml",
                      "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"}});
    p.SetPart("xl/workbook.xml", std::string(PartDeclaration) + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                     "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    std::string rels = std::string(PartDeclaration) +
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!SharedStrings.empty()) {
        rels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        p.SetPart("xl/sharedStrings.xml",
                  std::string(PartDeclaration) + "<sst xmlns=\"" + main + "\">" + SharedStrings + "</sst>");
    }
    p.SetPart("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    p.SetPart("xl/worksheets/sheet1.xml",
              std::string(PartDeclaration) + "<worksheet xmlns=\"" + main + "\">" +
                  (Dimension.empty() ? std::string() : "<dimension ref=\"" + Dimension + "\"/>") + "<sheetData>" +
                  SheetData + "</sheetData></worksheet>");
    p.Save();
}

// n copies of a text.
inline std::string Repeat(const std::string& Text, std::size_t n)
{
    std::string s;
    s.reserve(Text.size() * n);
    for (std::size_t i = 0; i < n; ++i) s += Text;
    return s;
}
