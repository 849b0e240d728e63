// Drawing in tenths of a millimetre with y up on a pixel canvas, and the
// program's printer writing PDF files.
#include "platform/LoMetricCanvas.h"
#include "platform/services/Paths.h"
#include "platform/Printers.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

TEST(LoMetricCanvas, ConvertsEveryCoordinateWithoutMirroring)
{
    TBitmap b(400, 400);
    struct Case {
        int dpi;
        TPoint origin;
        int x, y, dx, dy;
    };
    for (const Case& k : {Case{96, {0, 0}, 254, -254, 96, 96}, Case{300, {0, 0}, 100, -50, 118, 59},
                          Case{96, {10, 20}, 127, -127, 58, 68}, Case{96, {0, 0}, 0, 0, 0, 0}}) {
        TLoMetricCanvas c(b.Canvas(), k.dpi, k.dpi, k.origin);
        EXPECT_EQ(c.DeviceX(k.x), k.dx) << k.dpi;
        EXPECT_EQ(c.DeviceY(k.y), k.dy) << k.dpi;
        EXPECT_EQ(c.LogicalLengthX(k.dpi), 254);
    }
    // a rectangle with its top above its bottom covers the pixels below
    TLoMetricCanvas c(b.Canvas(), 96, 96);
    const TRect d = c.DeviceRect({0, 0, 254, -127});
    EXPECT_EQ(d.Left, 0);
    EXPECT_EQ(d.Top, 0);
    EXPECT_EQ(d.Right, 96);
    EXPECT_EQ(d.Bottom, 48);
    const TRect clip = c.ClipRect();
    EXPECT_EQ(clip.Top, 0);
    EXPECT_EQ(clip.Bottom, -400 * 254 / 96);
}

TEST(LoMetricCanvas, FontHeightsAndTextStayUpright)
{
    TBitmap b(400, 200);
    b.Canvas().Brush().SetColor(clWhite);
    b.Canvas().FillRect({0, 0, 400, 200});
    TLoMetricCanvas c(b.Canvas(), 96, 96);
    c.Font().SetName("DejaVu Sans");
    c.Font().SetHeight(-127);  // 12.7 mm
    EXPECT_EQ(c.Apply().Font().Height(), -48);
    const TSize ext = c.TextExtent("gh");
    EXPECT_GT(ext.cy, 127);  // the line is higher than the characters
    EXPECT_LT(ext.cy, 2 * 127);
    c.SetBkMode(bkTransparent);
    c.Font().SetColor(clBlack);
    c.TextOut(0, 0, "T");
    b.Canvas().Flush();
    // The T's bar, its widest row, lies in the upper half of its ink.
    int first = -1, last = -1, widest = -1, widestInk = 0;
    for (int y = 0; y < 200; ++y) {
        int n = 0;
        for (int x = 0; x < 60; ++x) n += b.Pixel(x, y) != clWhite;
        if (n == 0) continue;
        if (first < 0) first = y;
        last = y;
        if (n > widestInk) {
            widestInk = n;
            widest = y;
        }
    }
    ASSERT_GE(first, 0);
    EXPECT_LT(widest, (first + last) / 2);
}

TEST(Printers, APdfJobTakesItsNameOnlyWhenItEnds)
{
    TempDir dir;
    const std::string file = dir.file("job.pdf");
    TPrinter p;
    p.SetOutputFileName(file);
    std::string reason;
    ASSERT_TRUE(p.Available(reason)) << reason;
    EXPECT_GT(p.PixelsPerInchX(), 0);
    const int portraitWidth = p.PageWidth();
    p.SetOrientation(poLandscape);
    EXPECT_GT(p.PageWidth(), portraitWidth);

    p.BeginDoc();
    p.Canvas().TextOut(100, 100, "page");
    EXPECT_FALSE(FileExists(file));
    p.Abort();
    EXPECT_FALSE(p.Printing());
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(FileExists(file + ".part"));

    p.BeginDoc();
    p.NewPage();
    EXPECT_EQ(p.PageNumber(), 2);
    p.EndDoc();
    EXPECT_EQ(ReadFile(file).substr(0, 5), "%PDF-");
    EXPECT_THROW(p.NewPage(), EPrinter);
}

// A PDF that cannot be written says which file and the system's reason,
// whether its job could not begin or its bytes did not fit; nothing is left
// in the file's place.
TEST(Printers, APdfThatCannotBeWrittenGivesItsFileAndReason)
{
    TempDir dir;
    const std::string file = dir.file("job.pdf");
    struct Case {
        const char* what;
        std::string path;
        std::function<void()> make, mend;
        std::string message;
    } cases[] = {
        {"its folder missing", dir.file("no such folder/job.pdf"), [] {}, [] {},
         "The printer could not begin the job (" + dir.file("no such folder/job.pdf") + "): No such file or directory"},
        {"a folder in its place", file, [&] { ForceDirectories(PathJoin(file, "x")); },
         [&] { std::filesystem::remove_all(file); },
         "The printer could not begin the job (" + file + "): Is a directory"},
        {"a full disk", file, [] { SimulateWriteFailure(ENOSPC); }, [] { SimulateWriteFailure(0); },
         "The print file could not be written: " + file + ": No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPrinter p;
        p.SetOutputFileName(c.path);
        c.make();
        const std::string message = ThrownMessage([&] {
            p.BeginDoc();
            p.Canvas().TextOut(100, 100, "page");
            p.EndDoc();
        });
        c.mend();
        EXPECT_EQ(message, c.message);
        EXPECT_FALSE(p.Printing());
        EXPECT_EQ(ListFiles(dir.path()), std::vector<std::string>{});
    }
}
