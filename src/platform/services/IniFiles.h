#pragma once
// A small INI file: "[Section]" headers and "Key=Value" lines. Section and
// key names match without regard to case; lines starting with ';' or '#'
// are comments. Writing rewrites the whole file (atomically) and keeps
// every other section, key and comment as it was: TIniFile at every write,
// TMemIniFile at UpdateFile. The file is Windows-1252 with CR LF line ends
// (characters Windows-1252 lacks are written as "?"); a file with a UTF-8
// or UTF-16 byte-order mark is read as the mark says. A missing file reads
// as empty; an unreadable one too, and is then never written over (writing
// raises EInOutError).

#include "platform/services/SysUtils.h"

#include <string>
#include <utility>
#include <vector>

// A file that cannot be read or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

class TIniFile {
public:
    explicit TIniFile(std::string FileName) : TIniFile(std::move(FileName), true) {}
    const std::string& FileName() const { return FFileName; }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
    // The value as a decimal (or "$"/"0x" hexadecimal) integer; Default when
    // the key is missing or its value is not a number.
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default) const;
    bool ValueExists(const std::string& Section, const std::string& Ident) const;

    // Raise EInOutError when the file cannot be written ("Cannot write
    // "<file>": <the system's reason>"); the old file is then left unchanged.
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value);

protected:
    // WriteThrough: every write rewrites the file.
    TIniFile(std::string FileName, bool WriteThrough);
    void Save() const;

private:
    void Load();
    // Index of the value line of Section/Ident, or -1; sectionEnd receives
    // the index after the section's last non-blank line (-1: no section).
    int Find(const std::string& Section, const std::string& Ident, int* sectionEnd) const;

    std::string FFileName;
    std::vector<std::string> FLines;
    bool FWriteThrough;
    bool FReadFailed = false;
};

// Writes stay in memory until UpdateFile.
class TMemIniFile : public TIniFile {
public:
    explicit TMemIniFile(std::string FileName) : TIniFile(std::move(FileName), false) {}
    // Writes the file as it now stands, also when nothing changed (so an
    // absent file is created); EInOutError naming it and the system's
    // reason when it cannot be written, the old file then left unchanged.
    void UpdateFile() const { Save(); }
};
