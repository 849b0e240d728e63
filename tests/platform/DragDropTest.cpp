/*
 * Exercises the data-object layer. Named clipboard formats receive ids, and DataObjectFromMime
 * turns Qt drop data into blocks fetched by format id through GetData, QueryGetData and
 * EnumFormatEtc. BlockOf reads one format's bytes, and Wide builds the UTF-16 little-endian bytes
 * with a two-byte terminator that the CF_UNICODETEXT block is compared against.
 */
#include "platform/DragDrop.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BlockOf(IDataObject& d, unsigned short format)
{
    TStgMedium m;
    // An empty result stands for both a failed GetData and a missing block.
    if (d.GetData(TFormatEtc{format}, m) != S_OK || !m.hGlobal) return {};
    return *m.hGlobal;
}

Bytes Wide(const std::u16string& s)
{
    Bytes b;
    for (char16_t u : s) {
        // Low byte first, then high byte.
        b.push_back(std::uint8_t(u & 0xFF));
        b.push_back(std::uint8_t(u >> 8));
    }
    b.push_back(0);
    b.push_back(0);
    return b;
}

} // namespace

TEST(DragDrop, NamedFormatsKeepTheirIdWhateverTheLetterCase)
{
    // Registered names get ids from 0xC000 up. Lookups ignore letter case, and the name is kept as
    // it was first registered.
    const unsigned short a = RegisterClipboardFormat("Some Test Format");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(RegisterClipboardFormat("SOME TEST FORMAT"), a);
    EXPECT_NE(RegisterClipboardFormat("Another Test Format"), a);
    EXPECT_EQ(ClipboardFormatName(a), "Some Test Format");
    // A built-in format has no name.
    EXPECT_EQ(ClipboardFormatName(CF_TEXT), "");
}

TEST(DragDrop, DropFromTheWindowSystem)
{
    QMimeData mime;
    mime.setText(QString::fromUtf8("\xce\xa9 text"));
    mime.setUrls({QUrl::fromLocalFile("/tmp/a b.xml"), QUrl("https://www.example.com/x")});
    mime.setData("text/rtf", QByteArray("{\\rtf1 x}"));
    const unsigned short cells = RegisterClipboardFormat("TExStringGrid Cells");
    EXPECT_EQ(DragMimeType(cells), "application/x-zelvator-drag-texstringgrid-cells");
    // The drag channel's type for the cell format; the block's bytes come back through the data
    // object unchanged.
    mime.setData("application/x-zelvator-drag-texstringgrid-cells", QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00z", 9));
    mime.setData("application/x-unknown", QByteArray("?"));

    auto d = DataObjectFromMime(mime);
    EXPECT_EQ(BlockOf(*d, CF_UNICODETEXT), Wide(u"\u03a9 text"));
    EXPECT_EQ(BlockOf(*d, RegisterClipboardFormat("Rich Text Format")), (Bytes{'{', '\\', 'r', 't', 'f', '1', ' ', 'x', '}'}));
    EXPECT_EQ(BlockOf(*d, cells), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 'z'}));
    // The clipboard's raw cell stream has another layout: a drop of it
    // carries no cells.
    QMimeData raw;
    raw.setData("application/x-zelvator-texstringgrid-cells", QByteArray("\x09\x00\x00\x00\x00\x00\x00\x00z", 9));
    // The clipboard's layout of the same stream is rejected on a drop, so the cell format is not
    // offered.
    EXPECT_EQ(DataObjectFromMime(raw)->QueryGetData(TFormatEtc{cells}), DV_E_FORMATETC);
    const std::string url = "https://www.example.com/x";
    Bytes urlBlock(url.begin(), url.end());
    urlBlock.push_back(0);
    // The block holds the non-file URL, zero-terminated; only the local file goes into the
    // CF_HDROP list.
    EXPECT_EQ(BlockOf(*d, RegisterClipboardFormat("UniformResourceLocator")), urlBlock);

    // The CF_HDROP block starts with a 20-byte header whose first byte is the offset of the name
    // list, and byte 16 set to 1 marks the names as wide. Each name is zero-terminated, and the
    // list ends with one more zero.
    const Bytes files = BlockOf(*d, CF_HDROP);
    ASSERT_GE(files.size(), 20u);
    EXPECT_EQ(files[0], 20);
    EXPECT_EQ(files[16], 1); // wide names
    Bytes names(files.begin() + 20, files.end());
    Bytes expected = Wide(u"/tmp/a b.xml");
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(names, expected);

    // Only what the drop carries is offered.
    std::shared_ptr<IEnumFormatEtc> e;
    ASSERT_EQ(d->EnumFormatEtc(DATADIR_GET, e), S_OK);
    TFormatEtc f[8];
    unsigned got = 0;
    e->Next(8, f, &got);
    // Five formats: Unicode text, RTF, cells, the URL and the file list. The unknown MIME type and
    // 8-bit CF_TEXT are absent.
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(d->QueryGetData(TFormatEtc{CF_TEXT}), DV_E_FORMATETC);
}
