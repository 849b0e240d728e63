/*
 * Tests for TIniFile, which writes each change to its file straight away, and TMemIniFile, which
 * keeps changes in memory until UpdateFile writes them. They check that a write keeps every other
 * line, comment and blank line of the file, and that missing files, missing keys and bad numbers
 * give the caller's default. They also check that entries which would break the file's layout are
 * refused, and that a failed write names the file and the system's reason and leaves the old file
 * as it was. Text is checked as Windows-1252 unless a byte order mark says otherwise.
 */
#include "platform/services/IniFiles.h"
#include "platform/services/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

TEST(IniFile, WritesKeepEverythingElseAndReadBack)
{
    TempDir dir;
    const std::string path = dir.file("grid.ini");
    // CRLF endings, a leading comment, a blank line and sections before and after [Grid] all have
    // to come back unchanged in the expected text below.
    WriteFile(path, "; columns of the topic table\r\n[Other]\r\nA=1\r\n\r\n[Grid]\r\ncp0 = 4\r\n[Last]\r\nB=x\r\n");

    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("GRID", "CP0", -1), 4); // names match without case, blanks trimmed
    ini.WriteInteger("Grid", "CP0", 2);                // replaced in place
    ini.WriteInteger("Grid", "CP1", 0);                // added to its section
    ini.WriteString("New", "Key", "a b");              // new section at the end

    // The replaced key is written in the form the call gave, "CP0=2" without blanks. The new key
    // goes after the last key of [Grid], before [Last], and the new section follows a blank line
    // at the end.
    EXPECT_EQ(ReadFile(path), "; columns of the topic table\r\n[Other]\r\nA=1\r\n\r\n[Grid]\r\nCP0=2\r\nCP1=0\r\n"
                              "[Last]\r\nB=x\r\n\r\n[New]\r\nKey=a b\r\n");
    const TIniFile again(path);
    EXPECT_EQ(again.ReadInteger("Grid", "CP1", -1), 0);
    EXPECT_EQ(again.ReadString("Last", "B", ""), "x");
    EXPECT_EQ(again.ReadString("New", "Key", ""), "a b");
}

TEST(IniFile, MissingFileKeysAndBadNumbersGiveTheDefault)
{
    TempDir dir;
    const TIniFile none(dir.file("none.ini"));
    EXPECT_EQ(none.ReadInteger("S", "K", -1), -1);
    EXPECT_FALSE(none.ValueExists("S", "K"));

    // A UTF-8 byte order mark before the first section must not hide [S].
    WriteFile(dir.file("a.ini"), "\xEF\xBB\xBF[S]\nN=12x\nH=$1F\nE=\n;K=5\n");
    const TIniFile a(dir.file("a.ini"));
    // "12x" has text after the digits, so the whole value is refused and the default comes back;
    // no prefix is read.
    EXPECT_EQ(a.ReadInteger("S", "N", -1), -1);
    EXPECT_EQ(a.ReadInteger("S", "H", -1), 31);
    // An empty value is no number, so the default comes back even though the key exists.
    EXPECT_EQ(a.ReadInteger("S", "E", -1), -1);
    EXPECT_TRUE(a.ValueExists("S", "E"));
    EXPECT_FALSE(a.ValueExists("S", "K")); // a comment, not a key
}

TEST(IniFile, EntriesThatWouldBreakTheFileAndFailedWritesRaise)
{
    TempDir dir;
    const std::string path = dir.file("a.ini");
    WriteFile(path, "[S]\nK=1\n");
    TIniFile ini(path);
    // A line break in a value would start a new section, an "=" in a key would split it, and a "]"
    // in a section name would close it early; each of these is refused.
    EXPECT_THROW(ini.WriteString("S", "K", "1\n[T]"), EInOutError);
    EXPECT_THROW(ini.WriteString("S", "A=B", "1"), EInOutError);
    EXPECT_THROW(ini.WriteString("S]", "K", "1"), EInOutError);
    EXPECT_EQ(ReadFile(path), "[S]\nK=1\n"); // untouched

    // The folder does not exist, so the write fails. The next line shows the failed value is not
    // kept in memory either.
    TIniFile lost(dir.file("no/such/folder/a.ini"));
    EXPECT_THROW(lost.WriteInteger("S", "K", 1), EInOutError);
    EXPECT_FALSE(lost.ValueExists("S", "K")); // nothing kept that the file does not hold
}

// A write that fails names the file and the system's reason, for the file
// written at every change and for the one written at UpdateFile; the old
// file stays as it was.
TEST(IniFile, AFailedWriteGivesTheFileAndTheSystemsReason)
{
    TempDir dir;
    const std::string path = dir.file("grid.ini");
    const std::string missing = dir.file("no such folder/grid.ini");
    // make sets up the failure and mend undoes it, so the next case and the TempDir's removal
    // start from a clean state; reason is the system's text for the error.
    struct Case {
        const char* what;
        std::string path;
        std::function<void()> make, mend;
        std::string reason;
    } cases[] = {
        {"its folder missing", missing, [] {}, [] {}, "No such file or directory"},
        {"a folder in its place", path, [&] { ForceDirectories(PathJoin(path, "x")); },
         [&] { std::filesystem::remove_all(path); }, "Is a directory"},
        {"a full disk", path, [&] { WriteFile(path, "[S]\r\nK=1\r\n"); SimulateWriteFailure(ENOSPC); },
         [&] { SimulateWriteFailure(0); }, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // "(no file)" lets before and after be compared even when no regular file is at the path.
        const auto contents = [&] {
            return std::filesystem::is_regular_file(c.path) ? ReadFile(c.path) : std::string("(no file)");
        };
        const std::string before = contents();
        TIniFile ini(c.path);
        const std::string now = ThrownMessage([&] { ini.WriteInteger("S", "K", 2); });
        TMemIniFile mem(c.path);
        mem.WriteInteger("S", "K", 2);
        const std::string later = ThrownMessage([&] { mem.UpdateFile(); });
        const std::string kept = contents();
        c.mend();
        EXPECT_EQ(now, "Cannot write \"" + c.path + "\": " + c.reason);
        EXPECT_EQ(later, "Cannot write \"" + c.path + "\": " + c.reason);
        // Even on the full disk, where a file existed first, its old contents must survive both
        // failed writes.
        EXPECT_EQ(kept, before);
    }
}

TEST(IniFile, TextIsWindows1252UnlessAByteOrderMarkSaysOtherwise)
{
    TempDir dir;
    const std::string path = dir.file("a.ini");
    TIniFile ini(path);
    ini.WriteString("Fonts", "Name", "Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"); // "Café € 中"
    // é and € take their single Windows-1252 bytes; 中 has no form there and becomes "?", which
    // reads back as "?".
    EXPECT_EQ(ReadFile(path), "[Fonts]\r\nName=Caf\xE9 \x80 ?\r\n");
    EXPECT_EQ(TIniFile(path).ReadString("Fonts", "Name", ""), "Caf\xC3\xA9 \xE2\x82\xAC ?");

    // Windows-1252 bytes that also read as UTF-8 are still Windows-1252.
    WriteFile(path, "[S]\r\nK=\xC3\xA9\r\n");
    // Without a mark, the two bytes are two Windows-1252 characters, each of which becomes two
    // UTF-8 bytes, so four come back.
    EXPECT_EQ(TIniFile(path).ReadString("S", "K", ""), "\xC3\x83\xC2\xA9");
    WriteFile(path, "\xEF\xBB\xBF[S]\r\nK=\xC3\xA9\r\n");
    EXPECT_EQ(TIniFile(path).ReadString("S", "K", ""), "\xC3\xA9");
}

TEST(MemIniFile, WritesWaitForUpdateFileWhichAlsoCreatesAnAbsentFile)
{
    TempDir dir;
    const std::string path = dir.file("a.ini");
    TMemIniFile ini(path);
    ini.WriteInteger("S", "A", 1);
    ini.WriteInteger("S", "B", 2);
    // No file exists until UpdateFile, yet the next read already sees the pending value.
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ini.ReadInteger("S", "B", -1), 2);
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(path), "[S]\r\nA=1\r\nB=2\r\n");

    const std::string empty = dir.file("empty.ini");
    // UpdateFile with nothing written still creates the file, and it is empty.
    TMemIniFile(empty).UpdateFile();
    EXPECT_EQ(ReadFile(empty), "");
    EXPECT_THROW(TMemIniFile(dir.file("no/such/folder/a.ini")).UpdateFile(), EInOutError);
}

TEST(IniFile, AFileThatCannotBeReadIsNeverWrittenOver)
{
    TempDir dir;
    // Larger than any file the program reads: read as empty, kept whole.
    const std::string path = dir.file("big.ini");
    WriteFile(path, "[S]\r\nK=1\r\n");
    // truncate pads the file with zero bytes up to one byte past the read limit.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(Max_Read_File_Size + 1)), 0);
    TMemIniFile ini(path);
    // The oversized file reads as empty, so the default comes back. Both ways of writing then
    // refuse rather than replace it, and its size is checked unchanged.
    EXPECT_EQ(ini.ReadInteger("S", "K", -1), -1);
    ini.WriteInteger("S", "K", 2);
    EXPECT_THROW(ini.UpdateFile(), EInOutError);
    EXPECT_THROW(TIniFile(path).WriteInteger("S", "K", 2), EInOutError);
    struct stat st = {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), Max_Read_File_Size + 1);
}
