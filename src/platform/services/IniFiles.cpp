/*
 * Keeps an INI file as a vector of its lines, so every read and write finds its entry by scanning
 * them, and comments and layout survive a write. The file is read once, at construction.
 * WriteString edits the lines in memory; in write-through mode it then rewrites the whole file,
 * and it restores the old lines if that write throws. A read failure sets FReadFailed, which makes
 * every later Save throw.
 */
#include "platform/services/IniFiles.h"

#include "platform/services/Paths.h"
#include "platform/services/TextFile.h"

#include <utility>

namespace {

// Callers pass trimmed text, so an indented ';' or '#' line also counts as a comment.
bool IsComment(const std::string& t) { return !t.empty() && (t[0] == ';' || t[0] == '#'); }

// "[Name]" -> Name (trimmed); false for any other line.
bool SectionName(const std::string& line, std::string& name)
{
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    // "  [ Main ] " gives "Main"; "[]" gives an empty name.
    name = Trim(std::string_view(t).substr(1, t.size() - 2));
    return true;
}

// "Key=Value" -> Key, Value (both trimmed); false for any other line.
bool KeyValue(const std::string& line, std::string& key, std::string& value)
{
    const std::string t = Trim(line);
    if (t.empty() || IsComment(t)) return false;
    // The split is at the first '=', so "Url=a=b" gives key "Url" and value "a=b".
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(std::string_view(t).substr(0, eq));
    value = Trim(std::string_view(t).substr(eq + 1));
    return !key.empty();
}

} // namespace

TIniFile::TIniFile(std::string FileName, bool WriteThrough)
    : FFileName(std::move(FileName)), FWriteThrough(WriteThrough)
{
    Load();
}

void TIniFile::Load()
{
    FLines.clear();
    std::string bytes;
    // A missing file leaves no lines and FReadFailed false, so the first Save creates the file.
    if (!FileExists(FFileName)) return;
    // A file that is there but cannot be read is never written over.
    FReadFailed = !ReadFileBytes(FFileName, bytes);
    if (!FReadFailed) FLines = SplitLines(DecodeAnsiOrMarkedText(bytes));
}

int TIniFile::Find(const std::string& Section, const std::string& Ident, int* sectionEnd) const
{
    if (sectionEnd) *sectionEnd = -1;
    bool inSection = false;
    // One pass over the lines. A non-blank line inside the section, comments included, moves
    // sectionEnd past itself. For "[A]", "x=1", "", "[B]" and key y in A, sectionEnd becomes 2 and
    // "[B]" returns -1. A new y line would then go before the blank line.
    for (int i = 0; i < static_cast<int>(FLines.size()); ++i) {
        const std::string& line = FLines[static_cast<std::size_t>(i)];
        std::string name;
        if (SectionName(line, name)) {
            // The first section of that name is the one read and written.
            if (inSection) return -1;
            inSection = SameText(name, Section);
            if (inSection && sectionEnd) *sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (!Trim(line).empty() && sectionEnd) *sectionEnd = i + 1;
        std::string key, value;
        if (KeyValue(line, key, value) && SameText(key, Ident)) return i;
    }
    return -1;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const
{
    return Find(Section, Ident, nullptr) >= 0;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const
{
    const int i = Find(Section, Ident, nullptr);
    if (i < 0) return Default;
    std::string key, value;
    // KeyValue is run again to take the value, so surrounding spaces in the value are lost.
    KeyValue(FLines[static_cast<std::size_t>(i)], key, value);
    return value;
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const
{
    int v = 0;
    return TryStrToInt(ReadString(Section, Ident, ""), v) ? v : Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    // A name or value holding a line break or '=' in the name would break
    // the file's structure.
    const auto bad = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    // ']' in Section would close the header early. Ident is written trimmed, so a name that is all
    // blanks is refused.
    if (bad(Section) || bad(Ident) || bad(Value) || Trim(Ident).empty() || Ident.find('=') != std::string::npos ||
        Section.find(']') != std::string::npos)
        throw EInOutError("Invalid INI entry");
    std::vector<std::string> old;
    // The copy is needed only when the file is rewritten, to undo the edit if Save throws.
    if (FWriteThrough) old = FLines;
    const std::string line = Trim(Ident) + "=" + Value;
    int sectionEnd = -1;
    const int i = Find(Section, Ident, &sectionEnd);
    if (i >= 0) {
        FLines[static_cast<std::size_t>(i)] = line;
    } else if (sectionEnd >= 0) {
        FLines.insert(FLines.begin() + sectionEnd, line);
    } else {
        // A blank line separates a new section from the previous text, unless the file is empty or
        // already ends in a blank line.
        if (!FLines.empty() && !Trim(FLines.back()).empty()) FLines.emplace_back();
        FLines.push_back("[" + Section + "]");
        FLines.push_back(line);
    }
    if (!FWriteThrough) return;
    try {
        Save();
    } catch (...) {
        // The old lines come back so that memory matches the unchanged file and a later write does
        // not carry the failed edit.
        FLines = std::move(old);
        throw;
    }
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value)
{
    WriteString(Section, Ident, std::to_string(Value));
}

void TIniFile::Save() const
{
    if (FReadFailed) throw EInOutError("Cannot read \"" + FFileName + "\"");
    std::string text;
    // Every line, the last one too, ends in CR LF: "[A]" and "x=1" become "[A]\r\nx=1\r\n".
    for (const std::string& l : FLines) text += l + "\r\n";
    std::string why;
    // WriteFileAtomic writes a temporary file beside the target and renames it over the target; a
    // replaced file keeps its mode.
    if (!WriteFileAtomic(FFileName, EncodeWindows1252(text), TFileAccess::Shared, &why))
        throw EInOutError("Cannot write \"" + FFileName + "\"" + ReasonSuffix(why));
}
