// A grid's print settings in a section of an INI file.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/PrintSettings.h"

#include "platform/services/IniFiles.h"
#include "platform/services/Paths.h"
#include "support/RunTool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Print settings away from every default of the grid and of the reader.
void Unusual(TPrintSettings& p)
{
    p.ColumnSpacing = 3;
    p.RowSpacing = 4;
    p.TitleSpacing = 5;
    p.FixedHeight = 6;
    p.FixedWidth = 7;
    // False here because the read default is true, so a value that comes back proves it was read
    // from the file.
    p.Centered = false;
    p.NoAutoSize = true;
    p.UseFixedHeight = true;
    p.UseFixedWidth = true;
    p.RepeatFixedRows = true;
    p.RepeatFixedCols = true;
    p.UseDisplayFont = true;
    p.UseDefaultOrientation = true;
    p.Borders = pbAroundHorizontal;
    // clNone is written to the file as 536870911, as the first test expects.
    p.BorderColor = clNone;
    p.BorderStyle = psDashDot;
    p.Date = ppTopRight;
    p.PageNr = ppBottomCenter;
    p.Title = ppTopCenter;
    p.Time = ppBottomLeft;
    p.DateFormat = "yyyy-mm-dd";
    // The bytes are UTF-8 in memory, and the Python reader decodes the file as cp1252, so the save
    // converts the text to that code page.
    p.TitleText = "Topics \xE2\x82\xAC"; // the euro sign is in Windows-1252
    p.FooterSize = 11;
    p.HeaderSize = 12;
    p.LeftSize = 13;
    p.RightSize = 14;
    p.FitToPage = fpShrink;
    p.Font().SetName("Courier New");
    p.Font().SetSize(9);
    // Bold with strike-out is written as FontStyle 9, which the first test checks.
    p.Font().SetStyle(TFontStyles{fsBold, fsStrikeOut});
    p.Font().SetColor(clWindowText);
    p.HeaderFont().SetName("Serif");
    p.HeaderFont().SetSize(14);
    p.HeaderFont().SetStyle(TFontStyles{fsItalic});
    // 0x00C08040 is 12615744 in decimal, the number expected for HeaderFontColor.
    p.HeaderFont().SetColor(0x00C08040);
    p.FooterFont().SetName("Sans");
    p.FooterFont().SetSize(7);
    p.FooterFont().SetStyle(TFontStyles{fsUnderline});
    p.FooterFont().SetColor(clRed);
    // The blanks around "of" are lost on the way through the file, so both tests expect the bare
    // "of".
    p.PageNumSep = " of ";
    p.PageSuffix = "]";
    p.PagePrefix = "[";
    p.Orientation = poLandscape;
    // The lines are saved as one value, each line followed by a literal backslash and n.
    p.TitleLines().Add("A");
    p.TitleLines().Add("B");
    p.PrintGraphics = true;
}

} // namespace

TEST(GridPrintSettingsIni, PythonsConfigParserReadsTheSectionInItsOrder)
{
    TempDir dir;
    const std::string file = dir.file("print.ini");
    // A section that already exists, with CRLF line ends; the save must leave it first and
    // untouched.
    WriteFile(file, "[Other]\r\nKeep=1\r\n");
    TExStringGrid g;
    Unusual(g.PrintSettings());
    // Set back to true so the value appears as 'Y' in the Python output.
    g.PrintSettings().Centered = true;
    g.SavePrintSettings(file, "Print");
    // The new section follows after one blank line, and its keys start in the order the settings
    // are declared.
    const std::string head = "[Other]\r\nKeep=1\r\n\r\n[Print]\r\nColumnSpacing=3\r\nRowSpacing=4\r\n";
    EXPECT_EQ(ReadFile(file).substr(0, head.size()), head);

    const std::string script = dir.file("read.py");
    WriteFile(script, "import configparser, sys\n"
                      "p = configparser.RawConfigParser()\n"
                      "p.optionxform = str\n"
                      "with open(sys.argv[1], encoding='cp1252') as f:\n"
                      "    p.read_file(f)\n"
                      "s = p['Print']\n"
                      "print(' '.join(s.keys()))\n"
                      "for k in ('Centered', 'BorderColor', 'FontColor', 'HeaderFontColor', 'FontStyle', 'TitleText',\n"
                      "          'TitleLines', 'PageNumSep'):\n"
                      "    print(k, ascii(s[k]))\n"
                      "print(p['Other']['Keep'])\n");
    // Some keys differ from the field names (UseDisplFont, UseDefOrientation), and each font's
    // fields are stored under their own prefix. clWindowText shows as a negative number
    // (-16777208).
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + file + "'"),
              "ColumnSpacing RowSpacing TitleSpacing FixedHeight FixedWidth Centered NoAutoSize UseFixedHeight "
              "UseFixedWidth RepeatFixedRows RepeatFixedCols UseDisplFont UseDefOrientation Borders BorderColor "
              "BorderStyle Date PageNr Title Time DateFormat TitleText FooterSize HeaderSize LeftSize RightSize "
              "FitToPage FontName FontSize FontStyle FontColor HeaderFontName HeaderFontSize HeaderFontStyle "
              "HeaderFontColor FooterFontName FooterFontSize FooterFontStyle FooterFontColor PageNumSep PageSuffix "
              "PagePrefix Orientation TitleLines PrintGraphics\n"
              "Centered 'Y'\n"
              "BorderColor '536870911'\n"
              "FontColor '-16777208'\n"
              "HeaderFontColor '12615744'\n"
              "FontStyle '9'\n"
              "TitleText 'Topics \\u20ac'\n"
              "TitleLines 'A\\\\nB\\\\n'\n"
              "PageNumSep 'of'\n" // the INI form keeps no blanks around a value
              "1\n");
}

TEST(GridPrintSettingsIni, SettingsComeBackInAnotherGrid)
{
    TempDir dir;
    const std::string file = dir.file("print.ini");
    TExStringGrid g;
    Unusual(g.PrintSettings());
    g.SavePrintSettings(file, "Print");
    // In C++ source "A\\nB\\n" is A, backslash, n, B, backslash, n: the raw text of the key.
    EXPECT_EQ(TIniFile(file).ReadString("Print", "TitleLines", ""), "A\\nB\\n");

    TExStringGrid h;
    // The section is asked for in lower case while it was saved as "Print", so the lookup must
    // ignore case for this grid to receive the values.
    h.LoadPrintSettings(file, "print");
    const TPrintSettings& a = g.PrintSettings();
    const TPrintSettings& b = h.PrintSettings();
    EXPECT_EQ(b.ColumnSpacing, 3);
    EXPECT_EQ(b.RowSpacing, 4);
    EXPECT_EQ(b.TitleSpacing, 5);
    EXPECT_EQ(b.FixedHeight, 6);
    EXPECT_EQ(b.FixedWidth, 7);
    // Compared with the saved grid rather than literals, so a change to Unusual needs no change
    // here.
    EXPECT_EQ(b.Centered, a.Centered);
    EXPECT_EQ(b.NoAutoSize, a.NoAutoSize);
    EXPECT_EQ(b.UseFixedHeight, a.UseFixedHeight);
    EXPECT_EQ(b.UseFixedWidth, a.UseFixedWidth);
    EXPECT_EQ(b.RepeatFixedRows, a.RepeatFixedRows);
    EXPECT_EQ(b.RepeatFixedCols, a.RepeatFixedCols);
    EXPECT_EQ(b.UseDisplayFont, a.UseDisplayFont);
    EXPECT_EQ(b.UseDefaultOrientation, a.UseDefaultOrientation);
    EXPECT_EQ(b.Borders, a.Borders);
    EXPECT_EQ(b.BorderColor, a.BorderColor);
    EXPECT_EQ(b.BorderStyle, a.BorderStyle);
    EXPECT_EQ(b.Date, a.Date);
    EXPECT_EQ(b.PageNr, a.PageNr);
    EXPECT_EQ(b.Title, a.Title);
    EXPECT_EQ(b.Time, a.Time);
    EXPECT_EQ(b.DateFormat, a.DateFormat);
    EXPECT_EQ(b.TitleText, a.TitleText);
    EXPECT_EQ(b.FooterSize, a.FooterSize);
    EXPECT_EQ(b.HeaderSize, a.HeaderSize);
    EXPECT_EQ(b.LeftSize, a.LeftSize);
    EXPECT_EQ(b.RightSize, a.RightSize);
    EXPECT_EQ(b.FitToPage, a.FitToPage);
    // Each pair is the saved and the loaded version of the same font.
    for (const auto& [x, y] : {std::pair{&a.Font(), &b.Font()}, {&a.HeaderFont(), &b.HeaderFont()},
                               {&a.FooterFont(), &b.FooterFont()}}) {
        EXPECT_EQ(y->Name(), x->Name());
        EXPECT_EQ(y->Size(), x->Size());
        EXPECT_EQ(y->Style(), x->Style());
        EXPECT_EQ(y->Color(), x->Color());
    }
    EXPECT_EQ(b.PageNumSep, "of");
    EXPECT_EQ(b.PageSuffix, a.PageSuffix);
    EXPECT_EQ(b.PagePrefix, a.PagePrefix);
    EXPECT_EQ(b.Orientation, a.Orientation);
    EXPECT_EQ(b.TitleLines().Items(), std::vector<std::string>({"A", "B"}));
    EXPECT_EQ(b.PrintGraphics, a.PrintGraphics);
}

TEST(GridPrintSettingsIni, AnAbsentFileGivesTheReadDefaultsAndIsCreatedEmpty)
{
    TempDir dir;
    const std::string file = dir.file("print.ini");
    TExStringGrid g;
    TPrintSettings& p = g.PrintSettings();
    Unusual(p);
    // Every field ends at the reader's default, not at what Unusual set, and the file is left
    // existing but empty.
    g.LoadPrintSettings(file, "Print");
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(p.ColumnSpacing, 20);
    EXPECT_EQ(p.RowSpacing, 20);
    EXPECT_EQ(p.TitleSpacing, 20);
    EXPECT_EQ(p.FixedHeight, 0);
    EXPECT_TRUE(p.Centered);
    EXPECT_FALSE(p.NoAutoSize);
    EXPECT_FALSE(p.UseDisplayFont);
    EXPECT_EQ(p.Borders, pbNoborder);
    EXPECT_EQ(p.BorderColor, clBlack);
    EXPECT_EQ(p.Date, ppNone);
    EXPECT_EQ(p.DateFormat, "");
    EXPECT_EQ(p.FooterSize, 100);
    EXPECT_EQ(p.HeaderSize, 100);
    EXPECT_EQ(p.LeftSize, 100);
    EXPECT_EQ(p.RightSize, 100);
    EXPECT_EQ(p.Font().Name(), "Arial");
    EXPECT_EQ(p.Font().Size(), 10);
    EXPECT_EQ(p.HeaderFont().Name(), "Arial");
    EXPECT_EQ(p.FooterFont().Size(), 10);
    // Font styles stay as they were: no bits are added.
    EXPECT_EQ(p.Font().Style(), (TFontStyles{fsBold, fsStrikeOut}));
    EXPECT_EQ(p.Orientation, poPortrait);
    EXPECT_EQ(p.TitleLines().Count(), 0);
    EXPECT_FALSE(p.PrintGraphics);
}

TEST(GridPrintSettingsIni, FontStyleBitsAreAddedToTheFontsStyle)
{
    TempDir dir;
    const std::string file = dir.file("print.ini");
    // 0 adds no bit to fsBold; 2 adds fsItalic to fsUnderline, which stays.
    WriteFile(file, "[Print]\r\nFontStyle=0\r\nHeaderFontStyle=2\r\n");
    TExStringGrid g;
    g.PrintSettings().Font().SetStyle(TFontStyles{fsBold});
    g.PrintSettings().HeaderFont().SetStyle(TFontStyles{fsUnderline});
    g.LoadPrintSettings(file, "Print");
    EXPECT_EQ(g.PrintSettings().Font().Style(), TFontStyles{fsBold});
    EXPECT_EQ(g.PrintSettings().HeaderFont().Style(), (TFontStyles{fsUnderline, fsItalic}));
}

// An enum value out of range leaves the field as it was, while a value that is no number yields
// the read default.
TEST(GridPrintSettingsIni, OrdinalsOutsideTheirRangeAreNotTaken)
{
    TempDir dir;
    const std::string file = dir.file("print.ini");
    // "lots" and "x" are not numbers; 9, -1, 5 and 2 lie outside the ranges of Borders,
    // BorderStyle, FitToPage and Orientation.
    WriteFile(file, "[Print]\r\nBorders=9\r\nBorderStyle=-1\r\nFitToPage=5\r\nOrientation=2\r\n"
                    "Date=7\r\nPageNr=2\r\nTitle=x\r\nColumnSpacing=lots\r\n");
    TExStringGrid g;
    TPrintSettings& p = g.PrintSettings();
    // Each of these differs from its read default, so a kept value can be told apart from a
    // defaulted one.
    p.Borders = pbDouble;
    p.BorderStyle = psDot;
    p.FitToPage = fpGrow;
    p.Orientation = poLandscape;
    p.Date = ppTopLeft;
    p.Title = ppTopLeft;
    g.LoadPrintSettings(file, "Print");
    EXPECT_EQ(p.Borders, pbDouble);
    EXPECT_EQ(p.BorderStyle, psDot);
    EXPECT_EQ(p.FitToPage, fpGrow);
    EXPECT_EQ(p.Orientation, poLandscape);
    EXPECT_EQ(p.Date, ppNone);
    // PageNr=2 is within range and is taken, as ppTopRight.
    EXPECT_EQ(p.PageNr, ppTopRight);
    EXPECT_EQ(p.Title, ppNone); // no number: the read default
    // "lots" gives the read default of 20.
    EXPECT_EQ(p.ColumnSpacing, 20);
}

TEST(GridPrintSettingsIni, AFileThatCannotBeWrittenRaisesNamingIt)
{
    TempDir dir;
    // The folders do not exist, so the save cannot create the file.
    const std::string file = dir.file("no/such/folder/print.ini");
    TExStringGrid g;
    const std::string message = ThrownMessage([&] { g.SavePrintSettings(file, "Print"); });
    // The message is streamed on failure so the actual text can be seen.
    EXPECT_NE(message.find(file), std::string::npos) << message;
    // The failed save must leave no file behind.
    EXPECT_FALSE(FileExists(file));
}
