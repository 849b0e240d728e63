// TExStringGrid: its print settings in a section of an INI file.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridIniStore.h"
#include "widgets/grid_io/PrintSettings.h"

#include "platform/services/TextFile.h"

#include <cstdint>
#include <string>

namespace {

// Flags are stored as "Y" or "N"; Flag reads back true only for exactly "Y", so any other stored
// text, such as "y" or "1", reads as false.
std::string YesNo(bool Value) { return Value ? "Y" : "N"; }

// Font styles as a sum: 1 bold, 2 italic, 4 underline, 8 strike-out.
constexpr TFontStyle StyleBits[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

// Packs the four styles into one number by their position in StyleBits: bold with underline gives
// 1 + 4 = 5.
int StyleNumber(TFontStyles Style)
{
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (Style.Contains(StyleBits[i])) n |= 1 << i;
    return n;
}

// The lines as one text, each line ending in the two characters "\n"; a
// line break inside a line counts as one (its CR does, its LF is dropped).
std::string TitleLinesText(const TStringList& Lines)
{
    std::string s;
    // Every line gets the two-character escape after it, so the lines "A" and "B" give A\nB\n (six
    // characters), and an empty list gives an empty text.
    for (const std::string& line : Lines) {
        // A CR inside a line becomes the escape and an LF is dropped, so a CRLF pair inside a line
        // yields one escape.
        for (const char ch : line)
            if (ch == '\r')
                s += "\\n";
            else if (ch != '\n')
                s += ch;
        s += "\\n";
    }
    return s;
}

// Undoes TitleLinesText: each backslash followed by n becomes CRLF, any other backslash is kept,
// and the result is split with SplitLines.
void SetTitleLinesText(TStringList& Lines, const std::string& Text)
{
    std::string broken;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\\' && i + 1 < Text.size() && Text[i + 1] == 'n') {
            broken += "\r\n";
            // Skips the n of the pair just turned into a break.
            ++i;
        } else {
            broken += Text[i];
        }
    }
    // The list is cleared first, so the read lines replace the old ones instead of being added to
    // them.
    Lines.Clear();
    for (const std::string& line : SplitLines(broken)) Lines.Add(line);
}

// The section of one INI file, written or read key by key.
struct TPrintSection {
    // Holds references only: the store and the section name must outlive the object, as the locals
    // of Save/LoadPrintSettings do.
    TGridIniStore& Store;
    const std::string& Section;

    void PutInt(const std::string& Key, int Value) { Store.WriteInteger(Section, Key, Value); }
    void PutText(const std::string& Key, const std::string& Value) { Store.WriteString(Section, Key, Value); }
    void PutFlag(const std::string& Key, bool Value) { PutText(Key, YesNo(Value)); }
    // A colour as the decimal form of its signed 32-bit value.
    void PutColor(const std::string& Key, TColor Value) { PutInt(Key, static_cast<std::int32_t>(Value)); }

    int Int(const std::string& Key, int Default) const { return Store.ReadInteger(Section, Key, Default); }
    std::string Text(const std::string& Key) const { return Store.ReadString(Section, Key, ""); }
    // A missing key reads as the default's own letter, so the default comes back unchanged.
    bool Flag(const std::string& Key, bool Default) const { return Store.ReadString(Section, Key, YesNo(Default)) == "Y"; }
    // A missing colour key reads as 0.
    TColor Color(const std::string& Key) const { return static_cast<TColor>(Int(Key, 0)); }
    // An ordinal within 0..Last; out of range leaves Value as it is.
    template <class E>
    void Ordinal(const std::string& Key, int Last, E& Value) const
    {
        // A missing key reads as 0, which is in range and sets Value to ordinal 0; a stored value
        // below 0 or above Last leaves Value as it was.
        const int v = Int(Key, 0);
        if (v >= 0 && v <= Last) Value = static_cast<E>(v);
    }
    TPrintPosition Position(const std::string& Key) const
    {
        const int v = Int(Key, 0);
        // Any value outside ppNone..ppBottomCenter gives ppNone, unlike Ordinal, which keeps the
        // current value.
        return v >= ppNone && v <= ppBottomCenter ? static_cast<TPrintPosition>(v) : ppNone;
    }

    // Name, Size, Style and Color of a font under Prefix + "Font...".
    void WriteFont(const std::string& Prefix, const TFont& Font)
    {
        PutText(Prefix + "FontName", Font.Name());
        PutInt(Prefix + "FontSize", Font.Size());
        // The style goes as the bit sum made by StyleNumber.
        PutInt(Prefix + "FontStyle", StyleNumber(Font.Style()));
        PutColor(Prefix + "FontColor", Font.Color());
    }
    // The style bits read are added to the font's style.
    void ReadFont(const std::string& Prefix, TFont& Font) const
    {
        // Missing keys give Arial, size 10, no added style bits and colour 0.
        Font.SetName(Store.ReadString(Section, Prefix + "FontName", "Arial"));
        Font.SetSize(Int(Prefix + "FontSize", 10));
        const int bits = Int(Prefix + "FontStyle", 0);
        // Starting from the current style means a style already on stays on even when its bit is
        // 0: a plain font saved and read into a bold font stays bold.
        TFontStyles style = Font.Style();
        for (int i = 0; i < 4; ++i)
            if (bits & (1 << i)) style.Include(StyleBits[i]);
        Font.SetStyle(style);
        Font.SetColor(Color(Prefix + "FontColor"));
    }
};

} // namespace

// Writes each setting key by key into Section of the store opened on Key, then calls Update;
// LoadPrintSettings reads the same key names, so a key renamed here must be renamed there too.
void TExStringGrid::SavePrintSettings(const std::string& Key, const std::string& Section)
{
    TGridIniStore store(clIniFile, Key);
    TPrintSection s{store, Section};
    const TPrintSettings& p = PrintSettings();
    s.PutInt("ColumnSpacing", p.ColumnSpacing);
    s.PutInt("RowSpacing", p.RowSpacing);
    s.PutInt("TitleSpacing", p.TitleSpacing);
    s.PutInt("FixedHeight", p.FixedHeight);
    s.PutInt("FixedWidth", p.FixedWidth);
    s.PutFlag("Centered", p.Centered);
    s.PutFlag("NoAutoSize", p.NoAutoSize);
    s.PutFlag("UseFixedHeight", p.UseFixedHeight);
    s.PutFlag("UseFixedWidth", p.UseFixedWidth);
    s.PutFlag("RepeatFixedRows", p.RepeatFixedRows);
    s.PutFlag("RepeatFixedCols", p.RepeatFixedCols);
    // These key names differ from the field names and must stay identical in LoadPrintSettings.
    s.PutFlag("UseDisplFont", p.UseDisplayFont);
    s.PutFlag("UseDefOrientation", p.UseDefaultOrientation);
    s.PutInt("Borders", p.Borders);
    s.PutColor("BorderColor", p.BorderColor);
    s.PutInt("BorderStyle", p.BorderStyle);
    // Date, PageNr, Title and Time are positions written as integers and read back through
    // Position.
    s.PutInt("Date", p.Date);
    s.PutInt("PageNr", p.PageNr);
    s.PutInt("Title", p.Title);
    s.PutInt("Time", p.Time);
    s.PutText("DateFormat", p.DateFormat);
    s.PutText("TitleText", p.TitleText);
    s.PutInt("FooterSize", p.FooterSize);
    s.PutInt("HeaderSize", p.HeaderSize);
    s.PutInt("LeftSize", p.LeftSize);
    s.PutInt("RightSize", p.RightSize);
    s.PutInt("FitToPage", p.FitToPage);
    // The empty prefix gives the plain keys FontName, FontSize, FontStyle and FontColor; the other
    // fonts get HeaderFontName, FooterFontName and so on.
    s.WriteFont("", p.Font());
    s.WriteFont("Header", p.HeaderFont());
    s.WriteFont("Footer", p.FooterFont());
    s.PutText("PageNumSep", p.PageNumSep);
    s.PutText("PageSuffix", p.PageSuffix);
    s.PutText("PagePrefix", p.PagePrefix);
    s.PutInt("Orientation", p.Orientation);
    // The title lines go as one escaped text so the whole list fits in one INI value.
    s.PutText("TitleLines", TitleLinesText(p.TitleLines()));
    s.PutFlag("PrintGraphics", p.PrintGraphics);
    store.Update();
}

// Reads each setting from Section, taking the defaults given here for missing keys; integers are
// taken with no range check, while enumerations pass through Ordinal or Position.
void TExStringGrid::LoadPrintSettings(const std::string& Key, const std::string& Section)
{
    TGridIniStore store(clIniFile, Key);
    const TPrintSection s{store, Section};
    TPrintSettings& p = PrintSettings();
    p.ColumnSpacing = s.Int("ColumnSpacing", 20);
    p.RowSpacing = s.Int("RowSpacing", 20);
    p.TitleSpacing = s.Int("TitleSpacing", 20);
    p.FixedHeight = s.Int("FixedHeight", 0);
    p.FixedWidth = s.Int("FixedWidth", 0);
    p.Centered = s.Flag("Centered", true);
    p.NoAutoSize = s.Flag("NoAutoSize", false);
    p.UseFixedHeight = s.Flag("UseFixedHeight", false);
    p.UseFixedWidth = s.Flag("UseFixedWidth", false);
    p.RepeatFixedRows = s.Flag("RepeatFixedRows", false);
    p.RepeatFixedCols = s.Flag("RepeatFixedCols", false);
    p.UseDisplayFont = s.Flag("UseDisplFont", false);
    p.UseDefaultOrientation = s.Flag("UseDefOrientation", false);
    // Borders, BorderStyle, FitToPage and Orientation keep their values when the stored number is
    // out of range.
    s.Ordinal("Borders", pbCustom, p.Borders);
    p.BorderColor = s.Color("BorderColor");
    s.Ordinal("BorderStyle", psInsideFrame, p.BorderStyle);
    p.Date = s.Position("Date");
    p.PageNr = s.Position("PageNr");
    p.Title = s.Position("Title");
    p.Time = s.Position("Time");
    // Missing text keys set these to empty text instead of keeping earlier values.
    p.DateFormat = s.Text("DateFormat");
    p.TitleText = s.Text("TitleText");
    p.FooterSize = s.Int("FooterSize", 100);
    p.HeaderSize = s.Int("HeaderSize", 100);
    p.LeftSize = s.Int("LeftSize", 100);
    p.RightSize = s.Int("RightSize", 100);
    s.Ordinal("FitToPage", fpCustom, p.FitToPage);
    s.ReadFont("", p.Font());
    s.ReadFont("Header", p.HeaderFont());
    s.ReadFont("Footer", p.FooterFont());
    p.PageNumSep = s.Text("PageNumSep");
    p.PageSuffix = s.Text("PageSuffix");
    p.PagePrefix = s.Text("PagePrefix");
    s.Ordinal("Orientation", poLandscape, p.Orientation);
    // The current title lines are cleared even when the key is missing.
    SetTitleLinesText(p.TitleLines(), s.Text("TitleLines"));
    p.PrintGraphics = s.Flag("PrintGraphics", false);
    store.Update();
}
