// The binary cell stream between grids and files: the byte form (also as
// an independent decoder reads it), the graphics and properties it carries,
// pasting at a point, and hostile streams.

#include "GridIoTest.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/ComponentRecords.h"

#include "platform/services/Streams.h"

#include "support/RunTool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Wraps hand-built bytes in a memory stream so the grid's loaders and the record reader can read
// them.
TMemoryStream StreamOf(const std::string& b) { return TMemoryStream(std::vector<std::uint8_t>(b.begin(), b.end())); }

// The record of cell (col, row) holding text, without properties.
std::string CellRecord(int col, int row, const std::string& text)
{
    // Col and row are each stored as one char, so this helper only builds correct records for
    // indexes below 256.
    std::string r = "TPF0\x0BTGridCellIO\x00\x03"s + "Col\x02"s + static_cast<char>(col) + "\x03Row\x02"s +
                    static_cast<char>(row);
    // An empty text leaves out the Cell property altogether instead of writing an empty one.
    if (!text.empty()) r += "\x04" "Cell\x06"s + static_cast<char>(text.size()) + text;
    // HasProp is always the last property, so no record built here carries properties.
    return r + "\x07HasProp\x08\x00\x00"s;
}

// A header record as a foreign writer may make it.
std::string Header(long long cols, long long rows, const std::string& widths, const std::string& heights, bool full)
{
    // The counts are long long and go through the library's own writer, so a header can claim
    // sizes no real grid has, such as 10^9 rows. Empty width or height lists leave that property
    // out.
    TMemoryStream s;
    TRecordWriter w(s);
    w.BeginRecord("TGridPropIO");
    w.Int("ColCount", cols);
    w.Int("RowCount", rows);
    if (!widths.empty()) w.Text("ColWidths", widths);
    if (!heights.empty()) w.Text("RowHeights", heights);
    w.Bool("FullGrid", full);
    w.Int("ID", 12345);
    w.EndRecord();
    return Bytes(s);
}

// A grid with the cells "x y" in every normal cell.
void Fill(TExStringGrid& g, int cols, int rows)
{
    g.SetColCount(cols);
    g.SetRowCount(rows);
    // Cell (c, r) holds "c r". For example, (2, 3) holds "2 3", which tells a test where a pasted
    // cell came from.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.SetCells(c, r, IntToStr(c) + " " + IntToStr(r));
}

// Colours depend on the position and the seed, and & 0xFFFFFF keeps them to 24 bits. The seeds
// give each test image different pixels.
TBitmap Picture(int w, int h, int seed)
{
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, static_cast<TColor>((x * 31 + y * 17 + seed) * 0x010305 & 0xFFFFFF));
    return b;
}

void ExpectSamePixels(const TBitmap& a, const TBitmap& b)
{
    // Sizes are asserted first so that the pixel loop never reads outside the smaller bitmap. The
    // first pixel that differs ends the test with its coordinates.
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
}

} // namespace

TEST(GridBinStream, OneCellWithoutPropertiesIsAHeaderAndTheKnown49Bytes)
{
    TExStringGrid g;
    g.SetCells(1, 2, "ab");
    g.SetColWidths(1, 70);
    TMemoryStream s;
    // The rect {1, 2, 1, 2} is the single cell (1, 2). The stream is a header record followed by
    // that cell's record.
    g.SaveRectToBinStream(TRect{1, 2, 1, 2}, s);
    const std::string all = Bytes(s);
    // The cell record is 29 bytes up to the row, 9 for the Cell text "ab" and 11 for HasProp,
    // which makes 49. The check guards the substr below.
    ASSERT_GE(all.size(), 49u);
    EXPECT_EQ(Hex(all.substr(all.size() - 49)), Hex(CellRecord(1, 2, "ab")));

    // The header before it.
    TMemoryStream h = StreamOf(all.substr(0, all.size() - 49));
    TRecordReader r(h);
    EXPECT_EQ(r.BeginRecord(), "TGridPropIO");
    std::vector<std::string> seen;
    std::string name;
    while (r.NextProperty(name)) {
        seen.push_back(name);
        if (name == "ColCount" || name == "RowCount") {
            // A one-cell rect gives a header of one column and one row.
            EXPECT_EQ(r.ReadInt(), 1) << name;
        } else if (name == "ColWidths") {
            // The width list holds the rect's columns only, here column 1, set to 70 above.
            EXPECT_EQ(r.ReadText(), "70");
        } else if (name == "RowHeights") {
            // Row 2 was never resized, so 22 is the height it has by default.
            EXPECT_EQ(r.ReadText(), "22");
        } else if (name == "FullGrid") {
            EXPECT_FALSE(r.ReadBool());
        } else if (name == "ID") {
            // Only a nonzero ID is required. Its exact value is not part of this check.
            EXPECT_NE(r.ReadInt(), 0);
        }
    }
    // The comparison takes order into account, so the header's property order is fixed.
    EXPECT_EQ(seen, (std::vector<std::string>{"ColCount", "RowCount", "ColWidths", "RowHeights", "FullGrid", "ID"}));
    // The header record uses up exactly the bytes before the cell record.
    EXPECT_EQ(r.Remaining(), 0);
}

TEST(GridBinStream, AnIndependentDecoderReadsOurRecords)
{
    // Free Pascal's reader of the binary object format
    // (Debian fp-compiler, installed by scripts/install-deps).
    TempDir dir;
    // The decoder is built and its units are put into the temporary directory, so no build files
    // are left behind after the test.
    RunTool("fpc -v0 -FE'" + dir.path() + "' -FU'" + dir.path() + "' '" + TestDataPath("grid_stream/objtext.pas") +
            "'");
    TExStringGrid g;
    g.SetCells(1, 2, "ab");
    g.SetCells(2, 2, "caf\xC3\xA9");
    g.SetColors(2, 2, 0x00123456);
    g.SetFontStyles(2, 2, TFontStyles{fsBold});
    g.SetAlignments(2, 2, TAlignment::taCenter);
    g.AddCheckBox(2, 2, true, false);
    // A non-integer CellValue checks how the extended number appears in the decoder's text, "
    // 1.5000".
    g.GetCellGraphic(2, 2)->CellValue = 1.5;
    TMemoryStream s;
    // The rect covers (1, 2) and (2, 2), which is why the decoder output expects ColCount 2 and
    // RowCount 1.
    g.SaveRectToBinStream(TRect{1, 2, 2, 2}, s);
    const std::string file = dir.file("cells.bin");
    WriteFile(file, Bytes(s));
    const std::string text = RunTool("'" + dir.file("objtext") + "' '" + file + "'");
    // No widths were set, so both are 64. 1193046 is 0x123456 in decimal. Only "caf" is matched
    // for the second cell, which leaves out how the decoder prints the accented character.
    for (const char* expected :
         {"object TGridPropIO", "  ColCount = 2", "  RowCount = 1", "  ColWidths = '64,64'", "  FullGrid = False",
          "object TGridCellIO\n  Col = 1\n  Row = 2\n  Cell = 'ab'\n  HasProp = False\nend",
          "  Col = 2\n  Row = 2\n  Cell = 'caf", "  HasProp = True", "object TGridCellPropIO",
          "  CellProperties.Alignment = taCenter", "  CellProperties.BrushColor = 1193046",
          "  CellProperties.BrushColorTo = clNone", "  CellProperties.FontStyle = [fsBold]",
          "  CellProperties.Editor = edNormal", "  HasGraphic = True", "object TGridGraphicIO",
          "  CellGraphic.CellType = ctCheckBox", "  CellGraphic.CellBoolean = True", "  CellGraphic.CellValue =  1.5000"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- decoder output:\n" << text;
}

TEST(GridBinStream, BinFilesCarryPropertiesAndGraphicsPixelForPixel)
{
    TempDir dir;
    TExStringGrid a;
    Fill(a, 4, 4);
    // The three images have different sizes and seeds, so a payload that ends up in the wrong cell
    // fails the size or pixel check.
    const TBitmap bmp = Picture(7, 5, 1), ico = Picture(16, 16, 2), pic = Picture(9, 4, 3);
    *a.CreateBitmap(1, 1, false, haLeft, vaTop) = bmp;
    *a.CreateIcon(2, 1, haRight, vaCenter) = ico;
    *a.CreatePicture(3, 1, false, Stretch, 2, haCenter, vaBottom) = pic;
    TCellStrings* radio = a.CreateRadio(1, 2, 0, 1);
    radio->Add("one");
    // An empty item among the radio items checks that empty strings keep their place.
    radio->Add("");
    radio->Add("dr\xC3\xA9i");
    a.SetColors(2, 2, 0x00ABCDEF);
    a.SetFontColors(2, 2, clRed);
    a.SetFontStyles(2, 2, TFontStyles{fsItalic, fsUnderline});
    a.GetCellProperties(2, 2)->ReadOnly = true;
    a.GetCellProperties(2, 2)->FontName = "DejaVu Sans";
    a.SetColWidths(2, 91);
    a.SetRowHeights(3, 33);

    const std::string file = dir.file("cells.bin");
    a.SaveToBinFile(file);
    TExStringGrid b;
    // b starts with 2 columns to show that loading a file resizes the grid to the saved 4.
    b.SetColCount(2);
    b.LoadFromBinFile(file);

    EXPECT_EQ(b.ColCount(), 4);
    EXPECT_EQ(b.RowCount(), 4);
    EXPECT_EQ(b.ColWidths(2), 91);
    EXPECT_EQ(b.RowHeights(3), 33);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(b.Cells(c, r), a.Cells(c, r));
    ASSERT_NE(b.GetBitmap(1, 1), nullptr);
    ExpectSamePixels(*b.GetBitmap(1, 1), bmp);
    ASSERT_EQ(b.GetCellType(2, 1), ctIcon);
    ExpectSamePixels(*dynamic_cast<TBitmap*>(b.GetCellGraphic(2, 1)->CellIcon), ico);
    EXPECT_EQ(b.GetCellGraphic(2, 1)->CellHAlign, haRight);
    ASSERT_NE(b.GetPicture(3, 1), nullptr);
    ExpectSamePixels(*b.GetPicture(3, 1), pic);
    EXPECT_EQ(b.GetCellGraphic(3, 1)->CellAngle, Stretch);
    EXPECT_EQ(b.GetCellGraphic(3, 1)->CellIndex, 2);
    const auto* items = dynamic_cast<const TCellStrings*>(b.GetCellGraphic(1, 2)->CellBitmap);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Strings(2), "dr\xC3\xA9i");
    EXPECT_EQ(items->Strings(1), "");
    const TCellProperties* p = b.GetCellProperties(2, 2);
    EXPECT_EQ(p->BrushColor(), 0x00ABCDEFu);
    EXPECT_EQ(p->FontColor, clRed);
    EXPECT_TRUE(p->FontStyle.Contains(fsItalic));
    EXPECT_TRUE(p->FontStyle.Contains(fsUnderline));
    EXPECT_FALSE(p->FontStyle.Contains(fsBold));
    EXPECT_TRUE(p->ReadOnly);
    EXPECT_EQ(p->FontName, "DejaVu Sans");

    // The BMP payload after its 4-byte size is a BMP file another reader
    // opens (Debian python3-pil, installed by scripts/install-deps).
    const std::string bytes = ReadFile(file);
    // The payload starts after the 11-character name and the byte after it (12 bytes), the 4-byte
    // binary length and the payload's own 4-byte size.
    const std::size_t at = bytes.find("Bitmap.Data\x0A"s);
    ASSERT_NE(at, std::string::npos);
    const std::size_t payload = at + 12 + 4 + 4;
    const std::string bmpFile = dir.file("payload.bmp");
    // The payload ends where the next record starts, which is found by the two zero bytes before
    // TPF0.
    WriteFile(bmpFile, bytes.substr(payload, bytes.find("\x00\x00TPF0"s, payload) - payload));
    const std::string script = dir.file("bmp.py");
    // The script checks the format and size, then prints the RGB of pixel (3, 2).
    WriteFile(script, "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                      "assert im.format == 'BMP', im.format\nassert im.size == (7, 5), im.size\n"
                      "r, g, b = im.convert('RGB').getpixel((3, 2))[:3]\nprint(r, g, b)\n");
    const TColor c = bmp.Pixel(3, 2);
    // The expected line reads red, green and blue from the low, middle and high bytes of the
    // TColor.
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + bmpFile + "'"),
              IntToStr(c & 0xFF) + " " + IntToStr((c >> 8) & 0xFF) + " " + IntToStr((c >> 16) & 0xFF) + "\n");
}

TEST(GridBinStream, PastingPlacesTheFirstCellAtThePoint)
{
    TExStringGrid src;
    Fill(src, 6, 8);
    src.SetColors(4, 6, 0x00112233);
    TMemoryStream s;
    // Columns 3..4 and rows 5..6 give 2×2 cells. Pasted at (1, 1), they land at (1..2, 1..2).
    src.SaveRectToBinStream(TRect{3, 5, 4, 6}, s);
    const std::string bytes = Bytes(s);

    TExStringGrid dst;
    dst.SetColCount(5);
    dst.SetRowCount(5);
    TMemoryStream in = StreamOf(bytes + "\x00"s); // a trailing single byte is ignored
    dst.LoadAtPointFromBinStream(TPoint{1, 1}, in);
    EXPECT_EQ(dst.Cells(1, 1), "3 5");
    EXPECT_EQ(dst.Cells(2, 1), "4 5");
    EXPECT_EQ(dst.Cells(1, 2), "3 6");
    EXPECT_EQ(dst.Cells(2, 2), "4 6");
    EXPECT_EQ(dst.Cells(3, 3), "");
    // The colour of source cell (4, 6) lands at (4 − 3 + 1, 6 − 5 + 1) = (2, 2).
    EXPECT_EQ(dst.GetCellProperties(2, 2)->BrushColor(), 0x00112233u);
    EXPECT_EQ(dst.ColCount(), 5) << "a paste keeps the grid's size";

    // Only a header: no cell changes.
    TExStringGrid same;
    Fill(same, 3, 3);
    // A header alone does not apply its widths either: column 1 keeps 64, not 10.
    TMemoryStream header = StreamOf(Header(2, 2, "10,10", "10,10", false));
    same.LoadAtPointFromBinStream(TPoint{0, 0}, header);
    EXPECT_EQ(same.Cells(1, 1), "1 1");
    EXPECT_EQ(same.ColWidths(1), 64);

    // At the grid's edge the cells beyond it are skipped, not grown into.
    TMemoryStream edge = StreamOf(bytes);
    // In a 5×5 grid pasted at (4, 4), only the first cell (3, 5) fits. The other three fall on
    // column or row 5 and are dropped.
    dst.LoadAtPointFromBinStream(TPoint{4, 4}, edge);
    EXPECT_EQ(dst.Cells(4, 4), "3 5");
    EXPECT_EQ(dst.ColCount(), 5);
    EXPECT_EQ(dst.RowCount(), 5);
}

TEST(GridBinStream, AFullGridWrittenWithoutItsFixedCellsKeepsTheirPlace)
{
    TExStringGrid a;
    Fill(a, 4, 5);
    // The saved stream has no fixed cells. Loading it still sets 4×5 and puts "3 4" at (3, 4),
    // while fixed cell (0, 0) stays empty.
    a.SaveFixedCells = false;
    TMemoryStream s;
    a.SaveToBinStream(s);
    s.SetPosition(0);
    TExStringGrid b;
    b.SetColCount(9);
    b.SetRowCount(9);
    b.LoadFromBinStream(s);
    EXPECT_EQ(b.ColCount(), 4);
    EXPECT_EQ(b.RowCount(), 5);
    EXPECT_EQ(b.Cells(3, 4), "3 4");
    EXPECT_EQ(b.Cells(0, 0), "");
}

TEST(GridBinStream, AssignCellsCopiesTextsAndProperties)
{
    TExStringGrid a, b;
    Fill(a, 3, 3);
    a.SetColors(1, 1, 0x00345678);
    a.AddCheckBox(2, 2, true, false);
    // One call copies texts, brush colours and the checkbox cell type.
    b.AssignCells(&a);
    EXPECT_EQ(b.Cells(2, 1), "2 1");
    EXPECT_EQ(b.GetCellProperties(1, 1)->BrushColor(), 0x00345678u);
    EXPECT_EQ(b.GetCellType(2, 2), ctCheckBox);
}

TEST(GridBinStream, CellObjectsAreKeptOnlyFromThisProgramsGrids)
{
    TExStringGrid a;
    a.GetCellProperties(1, 1)->CellObject = 0x1234;
    TMemoryStream own;
    a.SaveRectToBinStream(TRect{1, 1, 1, 1}, own);
    std::string foreign = Bytes(own);
    // The same stream as another program's: a different ID.
    const std::string id = "\x02ID"s;
    const std::size_t at = foreign.find(id);
    ASSERT_NE(at, std::string::npos);
    // Everything from the ID property up to the end of the header, found by the two zero bytes
    // before the next TPF0, is replaced with an ID of a different value. The cell record stays as
    // it is.
    foreign = foreign.substr(0, at) + "\x02ID\x02\x07"s + foreign.substr(foreign.find("\x00\x00TPF0"s, at));

    TExStringGrid b, c;
    own.SetPosition(0);
    b.LoadAtPointFromBinStream(TPoint{1, 1}, own);
    EXPECT_EQ(b.GetCellProperties(1, 1)->CellObject, 0x1234u);
    TMemoryStream f = StreamOf(foreign);
    c.LoadAtPointFromBinStream(TPoint{1, 1}, f);
    // Under the changed ID, CellObject comes back as 0 instead of 0x1234.
    EXPECT_EQ(c.GetCellProperties(1, 1)->CellObject, 0u);
}

TEST(GridBinStream, AnIndexAbove65535IsRefusedNotWrapped)
{
    TExStringGrid g;
    g.SetRowCount(65540);
    TMemoryStream s;
    // Rows 65530..65537 run past 65535. A stream size of 0 shows the check runs before anything is
    // written.
    EXPECT_THROW(g.SaveRectToBinStream(TRect{1, 65530, 1, 65537}, s), EExGridError);
    EXPECT_EQ(s.Size(), 0);
}

// A stream is read whole before any cell is placed: a damaged one leaves
// the grid as it was, the cells before the damage included.
TEST(GridBinStream, HostileStreamsAreRefusedAndLeaveTheGridAsItWas)
{
    const std::string good = CellRecord(1, 1, "ok");
    // Each case puts the valid record "ok" at (1, 1) before the damage. Pasted at (0, 0), that
    // cell would land at (0, 0). The width-list case claims 3 columns but lists 2 widths, so index
    // 2 is out of bounds.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a header claiming 10^9 rows", Header(3, 1000000000, "1,1,1", "", true), "Invalid property value"},
        {"a full grid whose width list is short", Header(3, 2, "10,10", "5,5", true) + good,
         "List index out of bounds (2)"},
        {"a binary length beyond the end",
         Header(1, 1, "", "", false) + good +
             "TPF0\x0BTGridCellIO\x00\x03" "Col\x02\x02\x03Row\x02\x02\x07HasProp\x09\x00\x00"s +
             "TPF0\x0FTGridCellPropIO\x00\x0AHasGraphic\x09\x00\x00"s +
             "TPF0\x0ETGridGraphicIO\x00\x14" "CellGraphic.CellType\x07\x08" "ctBitmap\x00\x00"s +
             "TPF0\x0ATGridBMPIO\x00\x0B" "Bitmap.Data\x0A\xFF\xFF\xFF\x7F\x42\x4D"s,
         "Stream read error"},
        {"a wide string count beyond the end",
         Header(1, 1, "", "", false) + good + "TPF0\x0BTGridCellIO\x00\x04" "Cell\x12\xFF\xFF\xFF\x0F\x41\x00"s,
         "Stream read error"},
        {"a record without signature", Header(1, 1, "", "", false) + good + "XPF0"s, "Invalid stream format"},
        {"an unknown property", Header(1, 1, "", "", false) + good + "TPF0\x0BTGridCellIO\x00\x03" "Foo\x08\x00\x00"s,
         "Error reading TGridCellIO.Foo: Property Foo does not exist"},
        {"a value that does not fit", Header(1, 1, "", "", false) + good + "TPF0\x0BTGridCellIO\x00\x03" "Col\x09"s,
         "Invalid property value"},
        {"an unknown cell type",
         Header(1, 1, "", "", false) + good +
             "TPF0\x0BTGridCellIO\x00\x03" "Col\x02\x02\x03Row\x02\x02\x07HasProp\x09\x00\x00"s +
             "TPF0\x0FTGridCellPropIO\x00\x0AHasGraphic\x09\x00\x00"s +
             "TPF0\x0ETGridGraphicIO\x00\x14" "CellGraphic.CellType\x07\x06" "ctNope\x00\x00"s,
         "Invalid property value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new grid has 5 columns and 10 rows, and "before" marks a cell the failed load must not
        // touch.
        TExStringGrid g;
        g.SetCells(3, 3, "before");
        TMemoryStream s = StreamOf(c.bytes);
        // ThrownMessage returns the message of the exception the load raised.
        EXPECT_EQ(ThrownMessage([&] { g.LoadAtPointFromBinStream(TPoint{0, 0}, s); }), c.message);
        EXPECT_EQ(g.ColCount(), 5) << "the grid keeps its size";
        EXPECT_EQ(g.RowCount(), 10);
        // The "ok" cell was read before the damage, but it still must not be placed.
        EXPECT_EQ(g.Cells(0, 0), "") << "the cell read before is not placed";
        EXPECT_EQ(g.Cells(3, 3), "before");
    }

    // A record whose cell lies outside the grid is skipped; the others land.
    TExStringGrid g;
    // Pasted at (1, 1), "near" lands at (1, 1). Column 100 lies beyond the grid's 5 columns, so
    // that record is skipped without an error.
    TMemoryStream s = StreamOf(Header(2, 1, "", "", false) + CellRecord(1, 1, "near") + CellRecord(100, 1, "far"));
    EXPECT_EQ(ThrownMessage([&] { g.LoadAtPointFromBinStream(TPoint{1, 1}, s); }), "(no error)");
    EXPECT_EQ(g.Cells(1, 1), "near");
}

// With a hidden column the cell stream carries the shown columns: each
// record its shown index with the text and properties of the real column
// shown there (bin files, the cell assignment between grids); pasting at a
// shown place writes the real column shown there, never a hidden one.
TEST(GridBinStream, HiddenColumnsAreLeftOutAndPastesLandInTheShownColumns)
{
    TempDir dir;
    const std::string file = dir.file("grid.bin");
    TExStringGrid g;
    Shape(g, 3, 1);
    g.SetCells(0, 0, "a");
    g.SetCells(1, 0, "b");
    g.SetCells(2, 0, "c");
    g.SetColors(2, 0, 0x00123456);
    // Hiding real column 1 ("b") leaves the shown columns "a" and "c".
    g.HideColumn(1);

    g.SaveToBinFile(file);
    TExStringGrid h;
    h.LoadFromBinFile(file);
    // The file holds two columns, and the colour of real column 2 arrives in column 1.
    EXPECT_EQ(Row(h, 0), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(h.GetCellProperties(1, 0)->BrushColor(), 0x00123456u);

    TExStringGrid assigned;
    assigned.AssignCells(&g);
    EXPECT_EQ(Row(assigned, 0), (std::vector<std::string>{"a", "c"}));

    // Shown column 1 alone.
    TMemoryStream one;
    g.SaveRectToBinStream(TRect{1, 0, 1, 0}, one);
    // Shown column 1 is real column 2. The first 40 bytes cover the record's col, row and "c" but
    // stop before HasProp's value, which differs here because this cell has a colour.
    EXPECT_NE(Bytes(one).find(CellRecord(1, 0, "c").substr(0, 40)), std::string::npos);
    // With one column hidden, shown column 2 does not exist.
    EXPECT_THROW(g.SaveRectToBinStream(TRect{2, 0, 2, 0}, one), EExGridError);

    // Pasted at shown (0, 0) of a grid whose real column 0 is hidden.
    TExStringGrid into;
    Shape(into, 3, 1);
    into.SetCells(0, 0, "hidden");
    into.HideColumn(0);
    one.SetPosition(0);
    // Real column 0 is hidden, so shown (0, 0) is real column 1. The text and colour land there,
    // and real column 0 keeps "hidden" with no properties.
    into.LoadAtPointFromBinStream(TPoint{0, 0}, one);
    EXPECT_EQ(into.Cells(0, 0), "hidden");
    EXPECT_EQ(into.Cells(1, 0), "c");
    EXPECT_EQ(into.GetCellProperties(1, 0)->BrushColor(), 0x00123456u);
    EXPECT_FALSE(into.HasCellProperties(0, 0));
}
