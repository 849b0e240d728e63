// The package writer: parts given whole, made in pieces while the package
// is written, or copied from the file read, in the plain zip form and in
// the ZIP64 form a part past 4 GiB needs; read back by Python's zipfile
// and by the package's own reader; a failing part leaves the file as it
// was.

#include "platform/office/Office.h"
#include "platform/office/OfficePackage.h"


#include "support/RunTool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Bytes that deflate poorly and well by turns, of that length.
std::string Pattern(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    unsigned x = seed;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = (i / 4096) % 2 ? static_cast<char>(x >> 24) : static_cast<char>('a' + i % 7);
    }
    return s;
}

// Every entry of the zip file as Python's zipfile reads it, after
// testzip() found every CRC right: its name (UTF-8), its size, whether its
// bytes equal those of the file given for it, and whether its directory
// entry carries a ZIP64 field.
const char* const ZipListing = R"(import sys, zipfile, struct
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    if bad is not None:
        print('bad CRC', bad)
    for i, expected in zip(z.infolist(), sys.argv[2:]):
        zip64 = False
        e = i.extra
        while len(e) >= 4:
            tag, size = struct.unpack('<HH', e[:4])
            zip64 = zip64 or tag == 1
            e = e[4 + size:]
        same = z.read(i) == open(expected, 'rb').read()
        print(i.filename, i.file_size, 'same' if same else 'differs', 'zip64' if zip64 else 'plain')
)";

// The listing of the zip file whose parts should hold those bytes.
std::string ListZip(const TempDir& dir, const std::string& path, const std::vector<std::string>& parts)
{
    const std::string script = dir.file("list.py");
    WriteFile(script, ZipListing);
    std::string cmd = "/usr/bin/python3 '" + script + "' '" + path + "'";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string expected = dir.file("expected" + std::to_string(i));
        WriteFile(expected, parts[i]);
        cmd += " '" + expected + "'";
    }
    return RunTool(cmd);
}

} // namespace

// Parts whole, made in pieces of every size (a piece larger than the
// writer's buffer among them), an empty part and a name beyond ASCII; with
// the ZIP64 threshold lowered, the made part passes it and the package is
// written again with that part in the ZIP64 form. Then a part of the file
// is replaced and the others are copied from it unchanged.
TEST(OfficePackageWrite, PartsComeBackFromPythonAndFromOurReaderInBothZipForms)
{
    TempDir dir;
    const std::string whole = "<?xml version=\"1.0\"?><a>first</a>";
    const std::string made = Pattern(3 << 20, 7);
    const std::vector<std::size_t> pieces = {1, 4095, 70000, 2 << 20, 0, 1000};
    const std::string name = "xl/f\xC3\xBC" "r.xml";
    for (const std::uint64_t threshold : {std::uint64_t(0xFFFFFFFFu), std::uint64_t(100000)}) {
        SCOPED_TRACE(threshold);
        const std::string path = dir.file("p.zip");
        int makes = 0;
        {
            TOfficePackage p(path);
            p.SetZip64Threshold(threshold);
            p.SetPart("a.xml", whole);
            p.SetPartMaker(name, [&](const std::function<void(std::string_view)>& Put) {
                ++makes;
                std::size_t at = 0;
                for (std::size_t k = 0; at < made.size(); k = (k + 1) % pieces.size()) {
                    const std::size_t n = std::min(pieces[k], made.size() - at);
                    Put(std::string_view(made).substr(at, n));
                    at += n;
                }
            });
            p.SetPart("empty", "");
            p.Save();
        }
        // Made once; once more when it proved too large for the plain form.
        // The part after it then lies past the threshold: its place is
        // given in the ZIP64 form.
        const bool large = threshold < made.size();
        EXPECT_EQ(makes, large ? 2 : 1);
        const std::string form = large ? " zip64\n" : " plain\n";
        EXPECT_EQ(ListZip(dir, path, {whole, made, ""}), "a.xml " + std::to_string(whole.size()) + " same plain\n" + name +
                                                              " " + std::to_string(made.size()) + " same" + form +
                                                              "empty 0 same" + form);

        TOfficePackage q(path);
        q.Load();
        for (const std::string& part : {std::string("a.xml"), name, std::string("empty")}) EXPECT_TRUE(q.Has(part)) << part;
        EXPECT_EQ(q.Part("a.xml"), whole);
        EXPECT_TRUE(q.Part(name) == made);
        EXPECT_EQ(q.Part("empty"), "");

        // Replacing one part copies the others out of the file.
        TOfficePackage r(path);
        r.SetZip64Threshold(threshold);
        r.Load();
        r.SetPart("a.xml", "<a>second</a>");
        r.Save();
        TOfficePackage s(path);
        s.Load();
        EXPECT_EQ(s.Part("a.xml"), "<a>second</a>");
        EXPECT_TRUE(s.Part(name) == made);
        EXPECT_EQ(s.Part("empty"), "");
    }
}

// An error while a part is made (or a part of the file read that proves
// damaged) leaves the file as it was, with no temporary file beside it.
TEST(OfficePackageWrite, AFailingPartLeavesTheFileAsItWas)
{
    TempDir dir;
    const std::string path = dir.file("keep.zip");
    {
        TOfficePackage p(path);
        p.SetPart("a.xml", "<a/>");
        p.Save();
    }
    const std::string before = ReadFile(path);
    TOfficePackage p(path);
    p.SetPart("a.xml", "<b/>");
    p.SetPartMaker("big.xml", [](const std::function<void(std::string_view)>& Put) {
        const std::string piece(1 << 20, 'x');
        for (int i = 0; i < 3; ++i) Put(piece);
        throw std::runtime_error("no more rows");
    });
    EXPECT_EQ(ThrownMessage([&] { p.Save(); }), "no more rows");
    EXPECT_EQ(ReadFile(path), before);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"keep.zip"});
}
