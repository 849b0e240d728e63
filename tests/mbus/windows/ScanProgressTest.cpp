// What the scan window shows of a scan: the progress lines of the wired
// callback and how they are drawn, the tree captions of meters and records.
#include "core/windows/ULanguage.h"
#include "mbus/windows/UScanDecode.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Which of blue and red the pixels of a column range hold.
struct Inks {
    bool blue = false, red = false;
};
// Looks at every pixel in the columns from inclusive to to exclusive, over the bitmap's full
// height; InksIn(b, 0, 70) checks x = 0 to 69. Only exact clBlue or clRed pixels count, so blended
// shades at glyph edges set neither flag.
Inks InksIn(TBitmap& b, int from, int to)
{
    Inks k;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < b.Height(); ++y) {
            const TColor c = b.Canvas().Pixel(x, y);
            if (c == clBlue) k.blue = true;
            if (c == clRed) k.red = true;
        }
    return k;
}

} // namespace

// The cases show how event and kind shape a line. With kind 1 the start and finish events give an
// empty line, and an ID is decimal with a tab after it. With kind 2 an ID is eight upper-case hex
// digits, so 0x12345 prints as 00012345. A value above INT_MAX arrives as a negative int and still
// prints as 9ABCDEF0. A found flag of 0 adds "\t[NOT FOUND]" after the ID.
TEST(ScanProgress, LinesOfTheWiredCallback)
{
    // Loads the default language texts before any line is built, so the expected strings are in
    // the default wording.
    ULanguage::Load_Default_Lang();
    struct Case {
        int event, value, found, kind;
        std::string line;
    };
    const Case cases[] = {
        {1, 0, 0, 1, ""},
        {2, 7, 0, 1, "ID = 7\t[NOT FOUND]"},
        {2, 5, 1, 1, "ID = 5\t"},
        {1, 0, 0, 2, "Start Scan By Secondary Address"},
        {2, 0x12345678, 1, 2, "ID = 12345678"},
        {2, 0x12345, 1, 2, "ID = 00012345"},
        {2, static_cast<int>(0x9ABCDEF0u), 1, 2, "ID = 9ABCDEF0"},
        {3, 0, 0, 2, "Finish Scan By Secondary Address"},
        {3, 0, 0, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scan_Progress_Line(c.event, c.value, c.found, c.kind), c.line) << c.event << " " << c.value;
}

// A found line is blue; a "[NOT FOUND]" line red in two parts, the second
// beyond the 70-pixel column.
TEST(ScanProgress, NotFoundIsDrawnRedInTwoParts)
{
    // Each pass draws one line on a fresh white 300x16 bitmap with a fixed font, so the ink found
    // depends only on the line's text.
    for (const std::string line : {"ID = 7\t[NOT FOUND]", "ID = 12345678"}) {
        TBitmap b(300, 16);
        b.Canvas().Brush().SetColor(clWhite);
        b.Canvas().FillRect(TRect{0, 0, 300, 16});
        b.Canvas().Font().SetName("Verdana");
        b.Canvas().Font().SetSize(8);
        Draw_Progress_Line(b.Canvas(), TRect{0, 0, 300, 16}, line);
        // The split at x = 70 separates the text before the tab from the text drawn after it. For
        // the found line only the first part is checked.
        const Inks first = InksIn(b, 0, 70), second = InksIn(b, 70, 300);
        if (line.find("NOT FOUND") != std::string::npos) {
            EXPECT_TRUE(first.red && !first.blue);
            EXPECT_TRUE(second.red && !second.blue);
        } else {
            EXPECT_TRUE(first.blue && !first.red);
        }
    }
}

TEST(ScanProgress, CaptionsOfMetersAndRecords)
{
    TSlave_MBus m;
    m.Primary_Addresss = 5;
    m.Secondary_Addresss = "12345678";
    // 0x2C2D is 11309 in decimal, and the caption shows that number in parentheses after
    // descManufacture.
    m.Manufacture = 0x2C2D;
    m.descManufacture = "KAM";
    m.Version = 1;
    m.Medium = 7;
    EXPECT_EQ(Wired_Meter_Caption(m),
              "Primary Address = 5 - Secondary Address = 12345678 - Manufacturer = KAM(11309) - Version = 1 - Type = 7");
    TVariable_MBus r;
    r.ValueStr = "6016.277";
    r.Desc_Type_Data = "Volume m3";
    r.Real_Wireless_Var = true;
    r.VIF = 0x13;
    r.DIF = "$04";
    r.totdati = "15CD5B00";
    r.DataFieldStr = "32 Bit Integer";
    r.FunctionFieldStr = "Instantaneous value";
    // Storage, tariff and unit are left at zero here, so the caption ends in "(U0S0T0)" and the
    // details list shows each as 0. The details show VIF 0x13 as "$13", put "$" before totdati,
    // keep DIF as given, and leave DIFE and VIFE empty.
    EXPECT_EQ(Record_Caption(r), "Value = 6016.277 - Type = Volume m3 (U0S0T0)");
    std::vector<std::string> details;
    for (int i = 0; i < Record_Details; ++i) details.push_back(Record_Detail(r, i));
    EXPECT_EQ(details, (std::vector<std::string>{"Storage Number = 0", "Tariff = 0", "Unit = 0",
                                                 "Data Field = 32 Bit Integer", "Function Field = Instantaneous value",
                                                 "Type = Volume m3", "Value = 6016.277", "DIF = $04", "VIF = $13",
                                                 "DIFE = ", "VIFE = ", "DATA = $15CD5B00"}));
    r.Real_Wireless_Var = false;
    // With Real_Wireless_Var false the caption is "Idle Filler" whatever the record's value and
    // type hold.
    EXPECT_EQ(Record_Caption(r), "Idle Filler");

    TSlave_wMBus w;
    w.LLA_Manu_str = "ELS";
    w.LLA_Address = 0x12345678;
    w.LLA_Version = 51;
    w.LLA_DeviceType = 3;
    w.Cripted = true;
    // The address prints as its hex digits, and a set Cripted flag adds " - CRIPTED!!" at the end.
    EXPECT_EQ(Radio_Meter_Caption(w), "Manufacturer = ELS - Address = 12345678 - Version = 51 - Device Type = 3 - CRIPTED!!");
}
