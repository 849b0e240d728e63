/*
 * Covers the grid library's shared services. These are reading the file version out of a raw
 * version block, locale separators taken from the format settings, counted start-up and shut-down,
 * the floating selection picture, the hook that keeps the editing grid's focus frame over its
 * cell, the arrow and focus windows, and the wheel-pan glyph. VersionBlock writes a little-endian
 * block by hand, and VersionFiles installs such blocks as answers for file names. Both the raw
 * parser and the lookup by name, which start-up uses for the common-controls flag, are tested
 * without real files. Each test pairs its start-ups with shut-downs, because both are counted.
 */
#include "widgets/ExStringGrid.h"
#include "widgets/ExStringGrid_DragDrop.h"
#include "widgets/GridLibrary.h"
#include "widgets/GridModule.h"
#include "widgets/GridWindows.h"

#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "support/gui/ControlInput.h"
#include "platform/services/FileVersion.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/Input.h"
#include "platform/PopupWindow.h"
#include "support/FormatGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A version block (VS_VERSIONINFO) with the fixed file information of
// version major.minor; Signature and Key as given.
std::vector<std::uint8_t> VersionBlock(int major, int minor, std::uint32_t signature = 0xFEEF04BD,
                                       const std::u16string& key = u"VS_VERSION_INFO")
{
    std::vector<std::uint8_t> b;
    auto u16 = [&](std::uint16_t v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); };
    auto u32 = [&](std::uint32_t v) { u16(std::uint16_t(v)), u16(std::uint16_t(v >> 16)); };
    // The header words are the total length, a value length of 52 for the thirteen 32-bit fields
    // of fixed information written below, and type 0.
    u16(0); // length, set below
    u16(52);
    u16(0);
    for (char16_t c : key) u16(c);
    u16(0);
    while (b.size() % 4) b.push_back(0);
    // With its terminator, the default key brings the header to 6 + 32 = 38 bytes, padded to 40.
    // The fixed information therefore starts at 40 and the default block is 92 bytes long.
    u32(signature);
    u32(0x00010000);
    // 5.82 is stored as 0x00050052, with the major number in the high 16 bits and the minor number
    // (82 = 0x52) in the low.
    u32((std::uint32_t(major) << 16) | std::uint32_t(minor)); // file version, high part
    // The remaining ten fields, from the low part of the file version onwards, are zero.
    for (int i = 0; i < 10; ++i) u32(0);
    // The size is known only now, so the length word is patched in place.
    b[0] = std::uint8_t(b.size());
    b[1] = std::uint8_t(b.size() >> 8);
    return b;
}

// Answers version blocks by file name while alive.
struct VersionFiles {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    TFileVersionSource previous;
    VersionFiles()
    {
        // The source answers the block registered for a name, and an empty block for any other
        // name. Files may be added after construction because the lookup runs at call time.
        previous = SetFileVersionSource([this](const std::string& name) {
            for (const auto& [n, block] : files)
                if (n == name) return block;
            return std::vector<std::uint8_t>{};
        });
    }
    // Puts back whatever source was installed before, so one test's files do not reach later
    // tests.
    ~VersionFiles() { SetFileVersionSource(previous); }
};

} // namespace

TEST(GridModule, FileVersionFromTheVersionBlock)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> block;
        int expected;
    } cases[] = {
        {"5.82", VersionBlock(5, 82), 0x00050052},
        {"4.70", VersionBlock(4, 70), 0x00040046},
        {"no information", {}, -1},
        {"wrong signature", VersionBlock(5, 82, 0xFEEF04BE), -1},
        {"another key", VersionBlock(5, 82, 0xFEEF04BD, u"VS_VERSION_INFX"), -1},
        {"header only", {0x40, 0, 52, 0, 0}, -1},
    };
    // A valid block gives the high version word. An empty block, a wrong signature, another key,
    // or a 5-byte header claiming 64 bytes each give -1.
    for (Case& c : cases) EXPECT_EQ(FileVersionMSOfBlock(c.block), c.expected) << c.what;
    // A block whose fixed information is cut short.
    std::vector<std::uint8_t> cut = VersionBlock(5, 82);
    // Dropping 20 bytes leaves 32 of the 52 bytes of fixed information. The length word is updated
    // to 72, so only the shortage is tested.
    cut.resize(cut.size() - 20);
    cut[0] = std::uint8_t(cut.size());
    EXPECT_EQ(FileVersionMSOfBlock(cut), -1);
    // A stated length beyond the block is held to the block.
    std::vector<std::uint8_t> overlong = VersionBlock(5, 82);
    // The block shrinks to 88 bytes while its length word still says 92. Held to 88, the fixed
    // information is 4 bytes short.
    overlong.resize(overlong.size() - 4);
    EXPECT_EQ(FileVersionMSOfBlock(overlong), -1);

    VersionFiles files;
    files.files.emplace_back("comctl32.dll", VersionBlock(5, 82));
    // Looked up by file name through the source installed above; a name with no block gives -1.
    EXPECT_EQ(GetFileVersionMS("comctl32.dll"), 0x00050052);
    EXPECT_EQ(GetFileVersionMS("readme.txt"), -1);
}

TEST(GridModule, LocaleSeparatorsFollowTheFormatSettings)
{
    FormatGuard guard(',', '.', '-', "dd-mm-yyyy");
    EXPECT_EQ(GridDecimalSeparator(), ',');
    EXPECT_EQ(GridThousandSeparator(), '.');
    EXPECT_EQ(GridDateSeparator(), '-');
    EXPECT_EQ(GridShortDateFormat(), "dd-mm-yyyy");
    // A change made straight to the settings shows at the next call, so the separators are not
    // kept from an earlier read.
    FormatSettings().DecimalSeparator = '.';
    EXPECT_EQ(GridDecimalSeparator(), '.') << "read at each call";
}

TEST(GridLibrary, StartUpTwiceDoesTheWorkOnceAndTheFormatsShareOneName)
{
    const int hooksBefore = WindowPosHookCount();
    ASSERT_FALSE(GridHookInstalled());
    // The first start-up installs the window-position hook and registers the three grid classes,
    // so they can be created by name.
    GridLibraryStartup();
    EXPECT_TRUE(GridHookInstalled());
    EXPECT_EQ(WindowPosHookCount(), hooksBefore + 1);
    EXPECT_TRUE(IsClassRegistered("TExStringGrid"));
    EXPECT_TRUE(IsClassRegistered("TExColumnGrid"));
    EXPECT_TRUE(IsClassRegistered("TGridColumnCollection"));
    std::unique_ptr<TComponent> made(CreateRegisteredComponent("TExStringGrid", nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassName(), "TExStringGrid");

    GridLibraryStartup();
    EXPECT_EQ(WindowPosHookCount(), hooksBefore + 1) << "the second start-up installs nothing";

    // The grid's clipboard format is the drag-and-drop one, whoever
    // registers the name.
    EXPECT_NE(GridCellClipboardFormat(), 0);
    // The grid's format is the same number as the drag-and-drop code's and as a fresh registration
    // of the name.
    EXPECT_EQ(GridCellClipboardFormat(), CF_GRIDCELLS());
    EXPECT_EQ(GridCellClipboardFormat(), RegisterClipboardFormat("TExStringGrid Cells"));
    EXPECT_EQ(ClipboardFormatName(GridCellClipboardFormat()), "TExStringGrid Cells");
    EXPECT_EQ(GridDTPShiftFocusMessage(), PickerDTPShiftFocusMessage());
    EXPECT_NE(GridEditDoneMessage(), 0u);
    EXPECT_NE(GridEditDoneMessage(), GridDTPShiftFocusMessage());
    EXPECT_FALSE(GridComCtrlsAbove469()) << "no common-controls library here";

    // The hint font name is set here to show that the final shut-down resets it.
    GridHintFontName() = "Verdana";
    GridLibraryShutdown(); // matches the second start-up: nothing
    EXPECT_TRUE(GridHookInstalled());
    EXPECT_EQ(GridHintFontName(), "Verdana");
    // The second shut-down matches the first start-up. It removes the hook and empties the hint
    // font name.
    GridLibraryShutdown();
    EXPECT_FALSE(GridHookInstalled());
    EXPECT_EQ(WindowPosHookCount(), hooksBefore);
    EXPECT_EQ(GridHintFontName(), "");
}

TEST(GridLibrary, CommonControlsFlagFromTheirFileVersion)
{
    struct Case {
        int major, minor;
        bool above;
    } cases[] = {{4, 70, true}, {4, 69, false}, {6, 0, true}};
    for (const Case& c : cases) {
        // Each case installs its own version block and restarts the library, because the flag
        // comes from the library's version at start-up: 4.70 and above count, 4.69 does not.
        VersionFiles files;
        files.files.emplace_back("comctl32.dll", VersionBlock(c.major, c.minor));
        GridLibraryStartup();
        EXPECT_EQ(GridComCtrlsAbove469(), c.above) << c.major << "." << c.minor;
        GridLibraryShutdown();
    }
}

TEST(GridModule, SelectionPictureIsTheSameForAReversedRangeAndNeverActivates)
{
    TForm form;
    form.SetClientSize(400, 300);
    TExStringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(6);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 6; ++r) grid.SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
    TGridView view(&grid, &form);
    view.SetBounds(0, 0, 380, 280);
    form.ShowForm();
    ActivateWindowOf(form);

    // The same cells given corner to corner and in reverse must give identical pictures.
    auto ordered = SelectionToForm(grid, TGridRect{1, 1, 3, 4});
    auto reversed = SelectionToForm(grid, TGridRect{3, 4, 1, 1});
    // The form's first control is the image that holds the picture.
    auto picture = [](TNoActiveForm& f) { return static_cast<TImage*>(f.Controls(0))->Picture(); };
    const TBitmap a = picture(*ordered);
    const TBitmap b = picture(*reversed);
    ASSERT_FALSE(a.Empty());
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    const TRect r1 = grid.VirtualCellRect(1, 1), r2 = grid.VirtualCellRect(3, 4);
    // The picture spans from the left of cell 1,1 to the right of cell 3,4 inclusive, hence the +
    // 1.
    EXPECT_EQ(a.Width(), r2.Right - r1.Left + 1);
    EXPECT_EQ(a.Height(), r2.Bottom - r1.Top + 1);
    EXPECT_EQ(ordered->Width(), a.Width());
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) differing += a.Pixel(x, y) != b.Pixel(x, y);
    EXPECT_EQ(differing, 0);

    // Shown and clicked, it stays inactive; the window below keeps the focus.
    EXPECT_EQ(WindowAlpha(*ordered), 192);
    EXPECT_TRUE(IsPopupWindow(*ordered));
    ordered->SetBounds(form.Left() + 20, form.Top() + 20, ordered->Width(), ordered->Height());
    ordered->Show();
    Application_ProcessMessages();
    SendClick(*ordered, 3, 3);
    Application_ProcessMessages();
    EXPECT_FALSE(IsActiveWindow(*ordered));
    EXPECT_TRUE(IsActiveWindow(form));

    // A range from column 0 gets the fixed line along its left edge.
    grid.SetGridFixedLineColor(clRed);
    auto fromZero = SelectionToForm(grid, TGridRect{0, 1, 1, 2});
    const TBitmap z = picture(*fromZero);
    // The picture's left column at mid-height has the fixed line colour.
    EXPECT_EQ(z.Pixel(0, z.Height() / 2), clRed);
}

TEST(GridModule, HookKeepsTheEditingGridsFocusWindowOnItsCell)
{
    TForm form;
    form.SetClientSize(500, 300);
    TExStringGrid g1, g2;
    TGridView v1(&g1, &form), v2(&g2, &form);
    v1.SetBounds(10, 10, 200, 200);
    v2.SetBounds(250, 10, 200, 200);
    g1.FocusCell(2, 3);
    form.ShowForm();
    Application_ProcessMessages();
    InstallGridHook();

    TGridFocusWindow* f1 = GridFocusWindow(g1);
    TGridFocusWindow* f2 = GridFocusWindow(g2);
    // f2's bounds are kept to show that the hook leaves other grids' frames alone.
    const TRect r2before = Bounds(f2->Left(), f2->Top(), f2->Width(), f2->Height());

    // No editor shown: the hook changes nothing.
    SetGridEditingGrid(nullptr);
    form.SetLeft(form.Left() + 30);
    Application_ProcessMessages();
    // With no editing grid, the frame keeps its zero width.
    EXPECT_EQ(f1->Width(), 0);

    SetGridEditingGrid(&g1);
    form.SetLeft(form.Left() + 40);
    form.SetTop(form.Top() + 15);
    Application_ProcessMessages();
    const TRect cell = g1.CellRect(2, 3);
    // zero is the negated screen origin of the grid's host, so cell.Left - zero.X is the cell's
    // left edge on screen.
    const TPoint zero = g1.Host()->ScreenToClient(Point(0, 0));
    // The frame sits 4 pixels left of and above the cell and is 9 pixels larger each way, so a 64
    // × 24 cell would give a 73 × 33 frame.
    EXPECT_EQ(f1->Left(), cell.Left - zero.X - 4);
    EXPECT_EQ(f1->Top(), cell.Top - zero.Y - 4);
    EXPECT_EQ(f1->Width(), cell.Width() + 9);
    EXPECT_EQ(f1->Height(), cell.Height() + 9);
    EXPECT_EQ(Bounds(f2->Left(), f2->Top(), f2->Width(), f2->Height()), r2before) << "only the editing grid's";

    // Removing the hook and clearing the editing grid keeps both out of later tests.
    RemoveGridHook();
    SetGridEditingGrid(nullptr);
}

TEST(GridModule, AGridGoingAwayIsNoLongerTheEditingGrid)
{
    auto g = std::make_unique<TExStringGrid>();
    GridFocusWindow(*g);
    SetGridEditingGrid(g.get());
    // Destroying the grid clears the editing grid, so the hook call afterwards finds nothing to
    // move.
    g.reset();
    EXPECT_EQ(GridEditingGrid(), nullptr);
    GridCallWndHook(); // nothing to move
}

TEST(GridWindows, ArrowAndFocusWindows)
{
    TForm form;
    struct Case {
        TArrowDirection dir;
        TPoint inside, outside;
    } cases[] = {{arrUp, {5, 6}, {0, 9}}, {arrDown, {5, 2}, {0, 0}}, {arrLeft, {2, 5}, {0, 0}}, {arrRight, {6, 5}, {8, 0}}};
    for (const Case& c : cases) {
        // For each direction, the window must be green, hidden, a popup and shaped to its arrow
        // outline. A point on the arrow lies in its region and a corner point does not.
        auto* w = new TArrowWindow(&form, c.dir);
        EXPECT_EQ(w->Color(), TColor(0x00FF00));
        EXPECT_FALSE(w->Visible());
        EXPECT_TRUE(IsPopupWindow(*w));
        EXPECT_EQ(w->Arrow, ArrowOutline(c.dir));
        const TRegion shape = WindowRegion(*w);
        EXPECT_TRUE(shape.Contains(c.inside)) << int(c.dir);
        EXPECT_FALSE(shape.Contains(c.outside)) << int(c.dir) << ": only the arrow shows";
    }
    TGridFocusWindow focus;
    EXPECT_EQ(focus.Width(), 0);
    EXPECT_EQ(focus.Height(), 0);
    EXPECT_EQ(focus.Color(), TColor(0x0000FF));
    EXPECT_FALSE(focus.Enabled());
    EXPECT_TRUE(IsPopupWindow(focus));
}

TEST(GridModule, WheelPanGlyphOnAWhiteGround)
{
    TExStringGrid grid;
    TBitmap canvas(60, 60);
    canvas.Canvas().Brush().SetColor(clBlue);
    canvas.Canvas().FillRect(Rect(0, 0, 60, 60));
    // The canvas starts blue, so any pixel still blue was left untouched.
    grid.IntelliPan = ipNone;
    DrawWheelPanGlyph(grid, canvas.Canvas(), Point(10, 10));
    canvas.Canvas().Flush();
    EXPECT_EQ(canvas.Pixel(11, 11), clBlue) << "ipNone draws nothing";
    // Every other pan mode draws a 32 × 32 glyph with its top-left corner at 10,10. 11,11 is its
    // white ground, 26,26 = 10 + 16 is near its centre, and 9,9 and 42,42 = 10 + 32 lie just
    // outside.
    for (TIntelliPan pan : {ipVertical, ipHorizontal, ipBoth}) {
        grid.IntelliPan = pan;
        DrawWheelPanGlyph(grid, canvas.Canvas(), Point(10, 10));
        canvas.Canvas().Flush();
        EXPECT_EQ(canvas.Pixel(11, 11), clWhite) << "the left-out ground is white";
        EXPECT_EQ(canvas.Pixel(26, 26), clBlack) << "the centre dot";
        EXPECT_EQ(canvas.Pixel(9, 9), clBlue) << "nothing outside the 32 x 32 square";
        EXPECT_EQ(canvas.Pixel(42, 42), clBlue);
    }
}
