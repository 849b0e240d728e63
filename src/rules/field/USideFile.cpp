/*
 * Turns a list of lines into a side file's bytes, each line plus CR LF, then Windows-1252 encoded
 * or prefixed with the UTF-8 byte-order mark, and writes them with WriteFileAtomic; an empty path
 * or failed write goes to the frame's error report.
 */
#include "rules/field/USideFile.h"

#include "platform/services/Paths.h"
#include "rules/frame/URuleFrame.h"
#include "platform/services/TextFile.h"

namespace USideFile {

std::string Side_File_Bytes(const std::vector<std::string>& lines, TSideEncoding encoding)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    if (encoding == TSideEncoding::Ansi) return EncodeWindows1252(text);
    return "\xEF\xBB\xBF" + text;
}

bool Write_Side_File(const std::string& path, const std::vector<std::string>& lines, TSideEncoding encoding)
{
    std::string why;
    if (!path.empty() && WriteFileAtomic(path, Side_File_Bytes(lines, encoding), TFileAccess::Shared, &why))
        return true;
    TRuleFrame::Report_Not_Written(path, why);
    return false;
}

} // namespace USideFile
