// A grid's visual properties in a text file of Name=Value lines.

#include "widgets/ExStringGrid.h"
#include "widgets/GridControlLook.h"
#include "widgets/GridDragDropSettings.h"
#include "widgets/GridSettings.h"
#include "widgets/grid_io/SortSettings.h"
#include "widgets/grid_render/FloatingFooter.h"

#include "platform/services/Streams.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every listed property away from its default, and the look kept.
void Unusual(TExStringGrid& g)
{
    // Each raw colour is a distinct hexadecimal number, so a value written under, or read into,
    // the wrong name changes the compared look; colours with a name, such as clCream here, are
    // written as that identifier (checked in the first test).
    g.SetColor(0x00102030);
    g.HintColor = clCream;
    g.SetSelectionColor(0x00C08040);
    g.SetSelectionColorTo(clTeal);
    g.SetSelectionMirrorColor(clMaroon);
    g.SetSelectionMirrorColorTo(clOlive);
    g.SetSelectionTextColor(clYellow);
    g.URLColor = clPurple;
    g.URLShow = true;
    g.URLShowInText = true;
    g.ScrollColor = clSkyBlue;
    g.SetActiveRowColor(clMoneyGreen);
    g.SetActiveRowShow(true);
    g.ActiveCellShow = true;
    g.Font().SetColor(clGreen);
    // A style of two members is written as a comma-separated list, "fsBold,fsItalic".
    g.Font().SetStyle(TFontStyles{fsBold, fsItalic});
    g.Font().SetSize(13);
    g.Font().SetName("Courier New");
    g.ActiveCellColor = clAqua;
    g.ActiveCellColorTo = clFuchsia;
    g.ActiveCellFont().SetColor(clRed);
    g.ActiveCellFont().SetStyle(TFontStyles{fsUnderline, fsStrikeOut});
    g.ActiveCellFont().SetSize(7);
    g.ActiveCellFont().SetName("Serif");
    g.FixedFont().SetColor(clNavy);
    // The empty style is written as "FixedFont.Style=" with nothing after the "=", and must still
    // read back.
    g.FixedFont().SetStyle(TFontStyles{});
    g.FixedFont().SetSize(15);
    g.FixedFont().SetName("Sans \xC3\xA9"); // Windows-1252 holds it
    g.Balloon().BackgroundColor = 0x00ABCDEF;
    g.Balloon().TextColor = clWindowText;
    // 240 lies inside the accepted range; 256 is refused in the conversion test.
    g.Balloon().Transparency = 240;
    g.Bands().SetActive(true);
    g.Bands().SetPrimaryColor(0x00010203);
    g.Bands().SetSecondaryColor(0x00040506);
    g.SortSettings().IndexColor = clLime;
    g.FloatingFooter()->SetColor(0x00070809);
    g.ControlLook()->SetCheckSize(21);
    g.ControlLook()->SetColor(0x000A0B0C);
    g.ControlLook()->SetCommentColor(0x000D0E0F);
    g.ControlLook()->SetControlStyle(csGlyph);
    g.ControlLook()->SetFixedGradientFrom(0x00111213);
    g.ControlLook()->SetFixedGradientTo(0x00141516);
    g.ControlLook()->SetRadioSize(17);
    g.ControlLook()->SetFlatButton(true);
    g.ControlLook()->ProgressBorderColor = 0x00171819;
    g.ControlLook()->SetProgressXP(true);
    g.SearchFooter().SetColor(0x001A1B1C);
    g.SearchFooter().SetColorTo(0x001D1E1F);
    g.Grouping().HeaderColor = 0x00202122;
    g.Grouping().HeaderColorTo = 0x00232425;
    g.Grouping().HeaderTextColor = 0x00262728;
    g.Grouping().HeaderUnderline = true;
    g.Grouping().HeaderLineColor = 0x00292A2B;
    g.Grouping().HeaderLineWidth = 5;
    g.Grouping().SummaryColor = 0x002C2D2E;
    g.Grouping().SummaryColorTo = 0x002F3031;
    g.Grouping().SummaryTextColor = 0x00323334;
    g.Grouping().SummaryLine = true;
    g.Grouping().SummaryLineColor = 0x00353637;
    g.Grouping().SummaryLineWidth = 6;
    g.SetGridLineColor(0x00383940);
    g.SetGridFixedLineColor(0x00414243);
    g.BackGround()->SetTop(8);
    g.BackGround()->SetLeft(9);
    g.BackGround()->SetDisplay(bdGradientVert);
    g.BackGround()->SetCells(bcAll);
    g.BackGround()->SetColor(0x00444546);
    g.BackGround()->SetColorTo(0x00474849);
}

// Every listed property as text, to compare two grids by.
std::vector<std::string> Look(TExStringGrid& g)
{
    // A font compares as one string of colour, style bits, size and name, so any one of the four
    // that differs makes two looks unequal.
    const auto font = [](const TFont& f) {
        return std::to_string(f.Color()) + " " + std::to_string(f.Style().Bits()) + " " + std::to_string(f.Size()) +
               " " + f.Name();
    };
    // The look is compared too although Unusual never sets it: the saved "Look=glXP" must come
    // back into the second grid.
    return {std::to_string(g.Color()),
            std::to_string(g.HintColor),
            std::to_string(g.SelectionColor),
            std::to_string(g.SelectionColorTo),
            std::to_string(g.SelectionMirrorColor),
            std::to_string(g.SelectionMirrorColorTo),
            std::to_string(g.SelectionTextColor),
            std::to_string(g.URLColor),
            std::to_string(g.URLShow),
            std::to_string(g.URLShowInText),
            std::to_string(g.ScrollColor),
            std::to_string(g.ActiveRowColor()),
            std::to_string(g.ActiveRowShow()),
            std::to_string(g.ActiveCellShow),
            font(g.Font()),
            std::to_string(g.ActiveCellColor),
            std::to_string(g.ActiveCellColorTo),
            font(g.ActiveCellFont()),
            font(g.FixedFont()),
            std::to_string(g.Balloon().BackgroundColor),
            std::to_string(g.Balloon().TextColor),
            std::to_string(g.Balloon().Transparency),
            std::to_string(g.Bands().PrimaryColor()),
            std::to_string(g.Bands().SecondaryColor()),
            std::to_string(g.Bands().Active()),
            std::to_string(g.SortSettings().IndexColor),
            std::to_string(g.FloatingFooter()->Color()),
            std::to_string(g.ControlLook()->CheckSize()),
            std::to_string(g.ControlLook()->Color()),
            std::to_string(g.ControlLook()->CommentColor()),
            std::to_string(g.ControlLook()->ControlStyle()),
            std::to_string(g.ControlLook()->FixedGradientFrom()),
            std::to_string(g.ControlLook()->FixedGradientTo()),
            std::to_string(g.ControlLook()->RadioSize()),
            std::to_string(g.ControlLook()->FlatButton()),
            std::to_string(g.ControlLook()->ProgressBorderColor),
            std::to_string(g.ControlLook()->ProgressXP()),
            std::to_string(g.Look()),
            std::to_string(g.SearchFooter().Color()),
            std::to_string(g.SearchFooter().ColorTo()),
            std::to_string(g.Grouping().HeaderColor),
            std::to_string(g.Grouping().HeaderColorTo),
            std::to_string(g.Grouping().HeaderTextColor),
            std::to_string(g.Grouping().HeaderUnderline),
            std::to_string(g.Grouping().HeaderLineColor),
            std::to_string(g.Grouping().HeaderLineWidth),
            std::to_string(g.Grouping().SummaryColor),
            std::to_string(g.Grouping().SummaryColorTo),
            std::to_string(g.Grouping().SummaryTextColor),
            std::to_string(g.Grouping().SummaryLine),
            std::to_string(g.Grouping().SummaryLineColor),
            std::to_string(g.Grouping().SummaryLineWidth),
            std::to_string(g.GridLineColor()),
            std::to_string(g.GridFixedLineColor()),
            std::to_string(g.BackGround()->Top()),
            std::to_string(g.BackGround()->Left()),
            std::to_string(g.BackGround()->Display()),
            std::to_string(g.BackGround()->Cells()),
            std::to_string(g.BackGround()->Color()),
            std::to_string(g.BackGround()->ColorTo())};
}

// Returns text with the first line containing line removed; the match may sit inside a longer
// name.
std::string Without(const std::string& text, const std::string& line)
{
    std::string s = text;
    const std::size_t at = s.find(line);
    // Erases from the match through the CR LF that ends its line; text with no match is returned
    // unchanged.
    if (at != std::string::npos) s.erase(at, s.find("\r\n", at) + 2 - at);
    return s;
}

} // namespace

TEST(GridVisualProps, EveryPropertyComesBackInAnotherGrid)
{
    TempDir dir;
    const std::string file = dir.file("grid.vis");
    TExStringGrid g;
    Unusual(g);
    // The save writes Name=Value lines, each ended by CR LF.
    g.SaveVisualProps(file);
    const std::string text = ReadFile(file);
    // Spot checks of the written form: "$" hexadecimal for raw colours, identifiers for named
    // colours and enums, "true" for Booleans, a comma list for styles, and the font name as one
    // single byte where the grid holds two.
    for (const char* line : {"Color=$00102030\r\n", "HintColor=clCream\r\n", "SelectionColor=$00C08040\r\n",
                             "URLShow=true\r\n", "Font.Style=fsBold,fsItalic\r\n", "Font.Size=13\r\n",
                             "FixedFont.Style=\r\n", "FixedFont.Name=Sans \xE9\r\n", "Balloon.BackgroundColor=$00ABCDEF\r\n",
                             "Balloon.TextColor=clWindowText\r\n", "Balloon.Transparency=240\r\n",
                             "ControlLook.ControlStyle=csGlyph\r\n", "Look=glXP\r\n",
                             "BackGround.Display=bdGradientVert\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // rfind at position 0 is a prefix test: Color must be the first line and HintColor the second.
    EXPECT_EQ(text.rfind("Color=$00102030\r\nHintColor=", 0), 0u);
    const std::string last = "\r\nBackGround.ColorTo=$00474849\r\n";
    // The file ends with the BackGround.ColorTo line and its CR LF, with nothing after it.
    EXPECT_EQ(text.substr(text.size() - last.size()), last);

    TExStringGrid h;
    // A fresh grid must differ from the changed one, so the equality below can only come from the
    // load.
    ASSERT_NE(Look(h), Look(g));
    h.LoadVisualProps(file);
    EXPECT_EQ(Look(h), Look(g));
}

TEST(GridVisualProps, ValuesAreReadAsThePlatformWritesThem)
{
    TempDir dir;
    const std::string file = dir.file("grid.vis");
    TExStringGrid g;
    g.SaveVisualProps(file);
    // Names and identifiers in any letter case, hexadecimal after "$" or
    // "0x", a colour left empty, Booleans other than "true".
    std::string text = ReadFile(file);
    // Each variant line is put ahead of the line the save wrote for the same name. HintColor's
    // default is not clCream, so these expectations rest on the first line of a name being the one
    // applied.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\r\nHintColor=", "\r\nHINTCOLOR=CLCREAM\r\nHintColor="},
             {"\r\nSelectionColor=", "\r\nSelectionColor=0x00C08040\r\nSelectionColor="},
             {"\r\nScrollColor=", "\r\nScrollColor=\r\nScrollColor="},
             {"\r\nURLShow=", "\r\nurlshow=TRUE\r\nURLShow="},
             {"\r\nActiveCellShow=", "\r\nActiveCellShow=yes\r\nActiveCellShow="},
             {"\r\nBackGround.Cells=", "\r\nBackGround.Cells=BCFIXED\r\nBackGround.Cells="},
             {"\r\nControlLook.ControlStyle=", "\r\nControlLook.ControlStyle=csNothing\r\nControlLook.ControlStyle="},
             {"\r\nBalloon.BackgroundColor=", "\r\nBALLOON.BACKGROUNDCOLOR=$00ABCDEF\r\nBalloon.BackgroundColor="},
         }) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        // Only the first occurrence of from is replaced; the leading CR LF ties it to the start of
        // a line.
        text.replace(at, from.size(), to);
    }
    WriteFile(file, text);
    TExStringGrid h;
    // Presetting values that differ from the expected results shows that the file set them: clRed
    // must become clNone from the empty colour, and true must become false from "yes".
    h.ScrollColor = clRed;
    h.ActiveCellShow = true;
    h.ControlLook()->SetControlStyle(csFlat);
    h.LoadVisualProps(file);
    EXPECT_EQ(h.HintColor, clCream);
    // "0x" is read as hexadecimal, like "$".
    EXPECT_EQ(h.SelectionColor, 0x00C08040u);
    EXPECT_EQ(h.ScrollColor, clNone);
    EXPECT_TRUE(h.URLShow);
    // "yes" is not "true" and reads as false.
    EXPECT_FALSE(h.ActiveCellShow);
    EXPECT_EQ(h.BackGround()->Cells(), bcFixed);
    EXPECT_EQ(h.ControlLook()->ControlStyle(), csFlat); // no such style: unchanged
    // The upper-case name is matched to the mixed-case property.
    EXPECT_EQ(h.Balloon().BackgroundColor, 0x00ABCDEFu);
}

TEST(GridVisualProps, ALineThatDoesNotConvertChangesNothingAndNamesTheFileAndTheLine)
{
    TempDir dir;
    const std::string file = dir.file("grid.vis");
    TExStringGrid g;
    Unusual(g);
    g.SaveVisualProps(file);
    const std::string text = ReadFile(file);
    // A file that lacks a required line is refused like one with a bad value; the message must
    // name the file and the quoted missing name.
    const struct {
        std::string text;
        const char* line;
    } cases[] = {
        {Without(text, "Font.Size="), "\"Font.Size=\""},
        {Without(text, "FixedFont.Size="), "\"FixedFont.Size=\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteFile(file, c.text);
        TExStringGrid h;
        const std::vector<std::string> before = Look(h);
        try {
            // Reaching the next line means no exception was thrown, which is a failure.
            h.LoadVisualProps(file);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.line), std::string::npos) << e.Message();
        }
        // The grid must hold its defaults after the refusal, so the values read before the bad
        // line were not applied.
        EXPECT_EQ(Look(h), before);
    }
    // Each pair turns one valid line into one the loader must refuse: text that is no colour, a
    // transparency past 255, an empty number, the int extremes, and font sizes of 1639 and -1639.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"SelectionColor=$00C08040", "SelectionColor=blue-ish"},
             {"Balloon.Transparency=240", "Balloon.Transparency=256"},
             {"ControlLook.CheckSize=21", "ControlLook.CheckSize="},
             {"\nFont.Size=13", "\nFont.Size=2147483647"},
             {"\nFont.Size=13", "\nFont.Size=-2147483648"},
             {"FixedFont.Size=15", "FixedFont.Size=1639"},
             {"ActiveCellFont.Size=7", "ActiveCellFont.Size=-1639"}}) {
        SCOPED_TRACE(to);
        std::string bad = text;
        bad.replace(bad.find(from), from.size(), to);
        WriteFile(file, bad);
        TExStringGrid h;
        const std::vector<std::string> before = Look(h);
        EXPECT_THROW(h.LoadVisualProps(file), EConvertError);
        // As with the missing lines, a failed load leaves every compared property as it was.
        EXPECT_EQ(Look(h), before);
    }
}

TEST(GridVisualProps, TheLookInTheFileNeverOverridesTheColoursRead)
{
    TempDir dir;
    const std::string file = dir.file("grid.vis");
    TExStringGrid g;
    // The look is chosen before the colours, so the colours below are those saved alongside it.
    g.SetLook(glSoft);
    g.SetSelectionColor(clRed);
    g.ActiveCellColor = clLime;
    g.SetGridLineColor(clBlue);
    g.SaveVisualProps(file);
    TExStringGrid h; // another look
    ASSERT_NE(h.Look(), glSoft);
    // Loading applies the look in a way that leaves the colours read from the same file in place;
    // all three colours must survive.
    h.LoadVisualProps(file);
    EXPECT_EQ(h.Look(), glSoft);
    EXPECT_EQ(h.SelectionColor, clRed);
    EXPECT_EQ(h.ActiveCellColor, clLime);
    EXPECT_EQ(h.GridLineColor(), clBlue);
}

TEST(GridVisualProps, FilesThatCannotBeMadeOrOpenedRaiseNamingThem)
{
    TempDir dir;
    // The folder does not exist, so neither creating nor opening the file can work.
    const std::string file = dir.file("no/such/folder/grid.vis");
    TExStringGrid g;
    // The save's message names the path and the system's reason; the load's names only the path.
    EXPECT_EQ(ThrownMessage([&] { g.SaveVisualProps(file); }), "Cannot Create " + file + ": No such file or directory");
    EXPECT_EQ(ThrownMessage([&] { g.LoadVisualProps(file); }), "Cannot open file " + file);
}
