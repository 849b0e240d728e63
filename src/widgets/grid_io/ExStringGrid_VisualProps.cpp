// TExStringGrid: its visual properties (colours, fonts, looks) in a text
// file of Name=Value lines.

#include "widgets/ExStringGrid.h"
#include "widgets/GridControlLook.h"
#include "widgets/GridDragDropSettings.h"
#include "widgets/GridSettings.h"
#include "widgets/grid_io/ComponentRecords.h"
#include "widgets/grid_io/SortSettings.h"
#include "widgets/grid_render/FloatingFooter.h"

#include "platform/services/Paths.h"
#include "platform/services/Streams.h"
#include "platform/services/TextFile.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using TApply = std::function<void(TExStringGrid&)>;

// One line of the file: its key, the value text of a grid, and the reading
// of a value text, which converts it (EConvertError when it is none) and
// answers how to apply it.
struct TVisualProp {
    // Each key in VisualProps is distinct. LoadVisualProps matches it, letter case aside, against
    // the part of a line before the first "=".
    std::string Key;
    // Produces the value text that SaveVisualProps writes after "=", taken from the grid's current
    // state.
    std::function<std::string(TExStringGrid&)> Write;
    // Runs in the conversion phase of LoadVisualProps, before the grid is touched. The step it
    // returns is run later, so a throw here leaves the grid unchanged.
    std::function<TApply(const std::string& Value)> Read;
};

// --- value forms ---------------------------------------------------------------------------------

std::string ColorText(TColor c)
{
    // A colour that has an identifier is written by that name. Any other colour falls through to
    // the hex form.
    std::string name = ColorIdent(c);
    if (!name.empty()) return name;
    char hex[16];
    // Example: an unnamed colour with value 0x00123456 is written as "$00123456". The cast to
    // unsigned also gives a negative TColor its eight hex digits.
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(c));
    return hex;
}

TColor TextColor(const std::string& s)
{
    // A missing line reaches here as "", the default in LoadVisualProps. An absent colour key
    // therefore sets clNone rather than keeping the current colour.
    if (s.empty()) return clNone;
    TColor c = 0;
    if (IdentToColor(s, c)) return c;
    // Text that is not a colour identifier is read as a number by StrToInt. When it is not one,
    // the resulting EConvertError is what LoadVisualProps reports with the file and line.
    return static_cast<TColor>(StrToInt(s));
}

// StyleNames and Styles are parallel arrays: entry i of one names entry i of the other. Both loops
// below rely on their four entries lining up.
const char* StyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr TFontStyle Styles[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

std::string StyleText(TFontStyles st)
{
    std::string s;
    // Styles are written in array order with commas between them, e.g. bold plus underline gives
    // "fsBold,fsUnderline". No style gives "".
    for (int i = 0; i < 4; ++i)
        if (st.Contains(Styles[i])) s += (s.empty() ? "" : ",") + std::string(StyleNames[i]);
    return s;
}

TFontStyles TextStyle(const std::string& s)
{
    TFontStyles st;
    // A name counts wherever it appears in the text, case-sensitively, so order and separators do
    // not matter: "fsUnderline fsBold" gives bold plus underline. A missing line ("") gives no
    // styles.
    for (int i = 0; i < 4; ++i)
        if (s.find(StyleNames[i]) != std::string::npos) st.Include(Styles[i]);
    return st;
}

// --- the kinds of lines ----------------------------------------------------------------------------

template <class G, class S>
TVisualProp Color(std::string Key, G Get, S Set)
{
    // The getter and setter are captured by value, so each entry carries its own copies inside the
    // static table.
    return {std::move(Key), [Get](TExStringGrid& g) { return ColorText(Get(g)); },
            [Set](const std::string& v) -> TApply {
                const TColor c = TextColor(v);
                // The colour is converted now and only stored in the step, so applying the step
                // involves no text conversion.
                return [Set, c](TExStringGrid& g) { Set(g, c); };
            }};
}

template <class G, class S>
TVisualProp Flag(std::string Key, G Get, S Set)
{
    return {std::move(Key), [Get](TExStringGrid& g) { return std::string(Get(g) ? "true" : "false"); },
            [Set](const std::string& v) -> TApply {
                // Anything but "true", in any letter case, reads as false. That includes a missing
                // line, which therefore switches the flag off.
                const bool b = UpperCase(v) == "TRUE";
                return [Set, b](TExStringGrid& g) { Set(g, b); };
            }};
}

template <class G, class S>
TVisualProp Int(std::string Key, G Get, S Set, int Lo = INT_MIN, int Hi = INT_MAX)
{
    return {std::move(Key), [Get](TExStringGrid& g) { return std::to_string(Get(g)); },
            [Set, Lo, Hi](const std::string& v) -> TApply {
                // The range is checked at conversion time. For example, "300" for
                // Balloon.Transparency (0..255) throws "'300' is not within 0..255" before any
                // property is applied.
                const int n = StrToInt(v);
                if (n < Lo || n > Hi)
                    throw EConvertError("'" + v + "' is not within " + std::to_string(Lo) + ".." + std::to_string(Hi));
                return [Set, n](TExStringGrid& g) { Set(g, n); };
            }};
}

// An enumeration by its identifiers (an empty one is never matched);
// no match leaves the value as it is.
template <class E, class G, class S>
TVisualProp Enum(std::string Key, std::vector<const char*> Names, G Get, S Set)
{
    return {std::move(Key), [Names, Get](TExStringGrid& g) {
                // The enumerator's ordinal indexes Names. An ordinal past the list is written as
                // "", and so is a negative one, since it wraps to a huge size_t.
                const auto i = static_cast<std::size_t>(Get(g));
                return std::string(i < Names.size() ? Names[i] : "");
            },
            [Names, Set](const std::string& v) -> TApply {
                // Matching ignores letter case. Empty names are skipped, so "" (from a missing
                // line or a written "") matches nothing.
                for (std::size_t i = 0; i < Names.size(); ++i)
                    if (*Names[i] && UpperCase(v) == UpperCase(Names[i]))
                        return [Set, i](TExStringGrid& g) { Set(g, static_cast<E>(i)); };
                // No match yields a step that does nothing, so the enumeration keeps its current
                // value instead of raising.
                return [](TExStringGrid&) {};
            }};
}

// The four lines of a font: Color, Style, Size, Name.
void Font(std::vector<TVisualProp>& props, const std::string& Prefix, std::function<TFont&(TExStringGrid&)> F)
{
    // F returns a reference to a font inside the grid passed in. It is called anew at every write
    // and apply, so the lines reach whichever grid is being saved or loaded.
    props.push_back(Color(Prefix + ".Color", [F](TExStringGrid& g) { return F(g).Color(); },
                          [F](TExStringGrid& g, TColor c) { F(g).SetColor(c); }));
    props.push_back({Prefix + ".Style", [F](TExStringGrid& g) { return StyleText(F(g).Style()); },
                     [F](const std::string& v) -> TApply {
                         const TFontStyles st = TextStyle(v);
                         return [F, st](TExStringGrid& g) { F(g).SetStyle(st); };
                     }});
    // Size is bounded on both sides by MaxFontPoints, so negative sizes down to -MaxFontPoints are
    // accepted.
    props.push_back(Int(Prefix + ".Size", [F](TExStringGrid& g) { return F(g).Size(); },
                        [F](TExStringGrid& g, int n) { F(g).SetSize(n); }, -MaxFontPoints, MaxFontPoints));
    props.push_back({Prefix + ".Name", [F](TExStringGrid& g) { return F(g).Name(); },
                     [F](const std::string& v) -> TApply {
                         // The name is taken verbatim, so a missing line sets an empty font name.
                         return [F, v](TExStringGrid& g) { F(g).SetName(v); };
                     }});
}

// The lines in the order they are written.
const std::vector<TVisualProp>& VisualProps()
{
    // The table is built once, on first use, as a function-local static and is never changed.
    // ReadingOrder keeps pointers into it, which stay valid for the rest of the program.
    static const std::vector<TVisualProp> props = [] {
        using G = TExStringGrid;
        std::vector<TVisualProp> p;
        // The order of the push_back calls is the order of lines in the saved file.
        p.push_back(Color("Color", [](G& g) { return g.Color(); }, [](G& g, TColor c) { g.SetColor(c); }));
        p.push_back(Color("HintColor", [](G& g) { return g.HintColor; }, [](G& g, TColor c) { g.HintColor = c; }));
        p.push_back(Color("SelectionColor", [](G& g) { return g.SelectionColor; },
                          [](G& g, TColor c) { g.SetSelectionColor(c); }));
        p.push_back(Color("SelectionColorTo", [](G& g) { return g.SelectionColorTo; },
                          [](G& g, TColor c) { g.SetSelectionColorTo(c); }));
        p.push_back(Color("SelectionMirrorColor", [](G& g) { return g.SelectionMirrorColor; },
                          [](G& g, TColor c) { g.SetSelectionMirrorColor(c); }));
        p.push_back(Color("SelectionMirrorColorTo", [](G& g) { return g.SelectionMirrorColorTo; },
                          [](G& g, TColor c) { g.SetSelectionMirrorColorTo(c); }));
        p.push_back(Color("SelectionTextColor", [](G& g) { return g.SelectionTextColor; },
                          [](G& g, TColor c) { g.SetSelectionTextColor(c); }));
        p.push_back(Color("URLColor", [](G& g) { return g.URLColor; }, [](G& g, TColor c) { g.URLColor = c; }));
        p.push_back(Flag("URLShow", [](G& g) { return g.URLShow; }, [](G& g, bool b) { g.URLShow = b; }));
        p.push_back(Flag("URLShowInText", [](G& g) { return g.URLShowInText; }, [](G& g, bool b) { g.URLShowInText = b; }));
        p.push_back(Color("ScrollColor", [](G& g) { return g.ScrollColor; }, [](G& g, TColor c) { g.ScrollColor = c; }));
        p.push_back(Color("ActiveRowColor", [](G& g) { return g.ActiveRowColor(); },
                          [](G& g, TColor c) { g.SetActiveRowColor(c); }));
        p.push_back(Flag("ActiveRowShow", [](G& g) { return g.ActiveRowShow(); }, [](G& g, bool b) { g.SetActiveRowShow(b); }));
        p.push_back(Flag("ActiveCellShow", [](G& g) { return g.ActiveCellShow; }, [](G& g, bool b) { g.ActiveCellShow = b; }));
        // Font expands into Font.Color, Font.Style, Font.Size and Font.Name, in that order.
        Font(p, "Font", [](G& g) -> TFont& { return g.Font(); });
        p.push_back(Color("ActiveCellColor", [](G& g) { return g.ActiveCellColor; },
                          [](G& g, TColor c) { g.ActiveCellColor = c; }));
        p.push_back(Color("ActiveCellColorTo", [](G& g) { return g.ActiveCellColorTo; },
                          [](G& g, TColor c) { g.ActiveCellColorTo = c; }));
        Font(p, "ActiveCellFont", [](G& g) -> TFont& { return g.ActiveCellFont(); });
        Font(p, "FixedFont", [](G& g) -> TFont& { return g.FixedFont(); });
        p.push_back(Color("Balloon.BackgroundColor", [](G& g) { return g.Balloon().BackgroundColor; },
                          [](G& g, TColor c) { g.Balloon().BackgroundColor = c; }));
        p.push_back(Color("Balloon.TextColor", [](G& g) { return g.Balloon().TextColor; },
                          [](G& g, TColor c) { g.Balloon().TextColor = c; }));
        // The 0..255 range passed to Int keeps the uint8_t cast in the setter from truncating.
        p.push_back(Int("Balloon.Transparency", [](G& g) { return int(g.Balloon().Transparency); },
                        [](G& g, int n) { g.Balloon().Transparency = static_cast<std::uint8_t>(n); }, 0, 255));
        p.push_back(Color("Bands.PrimaryColor", [](G& g) { return g.Bands().PrimaryColor(); },
                          [](G& g, TColor c) { g.Bands().SetPrimaryColor(c); }));
        p.push_back(Color("Bands.SecondaryColor", [](G& g) { return g.Bands().SecondaryColor(); },
                          [](G& g, TColor c) { g.Bands().SetSecondaryColor(c); }));
        p.push_back(Flag("Bands.Active", [](G& g) { return g.Bands().Active(); }, [](G& g, bool b) { g.Bands().SetActive(b); }));
        p.push_back(Color("SortSettings.IndexColor", [](G& g) { return g.SortSettings().IndexColor; },
                          [](G& g, TColor c) { g.SortSettings().IndexColor = c; }));
        p.push_back(Color("FloatingFooter.Color", [](G& g) { return g.FloatingFooter()->Color(); },
                          [](G& g, TColor c) { g.FloatingFooter()->SetColor(c); }));
        // No bounds are given, so any int that StrToInt accepts is applied.
        p.push_back(Int("ControlLook.CheckSize", [](G& g) { return g.ControlLook()->CheckSize(); },
                        [](G& g, int n) { g.ControlLook()->SetCheckSize(n); }));
        p.push_back(Color("ControlLook.Color", [](G& g) { return g.ControlLook()->Color(); },
                          [](G& g, TColor c) { g.ControlLook()->SetColor(c); }));
        p.push_back(Color("ControlLook.CommentColor", [](G& g) { return g.ControlLook()->CommentColor(); },
                          [](G& g, TColor c) { g.ControlLook()->SetCommentColor(c); }));
        p.push_back(Enum<TControlStyle>("ControlLook.ControlStyle",
                                        {"csClassic", "csFlat", "csWinXP", "csVornal", "csNUV", "csGlyph", "csTheme"},
                                        [](G& g) { return g.ControlLook()->ControlStyle(); },
                                        [](G& g, TControlStyle s) { g.ControlLook()->SetControlStyle(s); }));
        p.push_back(Color("ControlLook.FixedGradientFrom", [](G& g) { return g.ControlLook()->FixedGradientFrom(); },
                          [](G& g, TColor c) { g.ControlLook()->SetFixedGradientFrom(c); }));
        p.push_back(Color("ControlLook.FixedGradientTo", [](G& g) { return g.ControlLook()->FixedGradientTo(); },
                          [](G& g, TColor c) { g.ControlLook()->SetFixedGradientTo(c); }));
        p.push_back(Int("ControlLook.RadioSize", [](G& g) { return g.ControlLook()->RadioSize(); },
                        [](G& g, int n) { g.ControlLook()->SetRadioSize(n); }));
        p.push_back(Flag("ControlLook.FlatButton", [](G& g) { return g.ControlLook()->FlatButton(); },
                         [](G& g, bool b) { g.ControlLook()->SetFlatButton(b); }));
        p.push_back(Color("ControlLook.ProgressBorderColor", [](G& g) { return g.ControlLook()->ProgressBorderColor; },
                          [](G& g, TColor c) { g.ControlLook()->ProgressBorderColor = c; }));
        p.push_back(Flag("ControlLook.ProgressXP", [](G& g) { return g.ControlLook()->ProgressXP(); },
                         [](G& g, bool b) { g.ControlLook()->SetProgressXP(b); }));
        // The list ends with an empty name. An ordinal of 9 is written as ""; on reading, ""
        // matches nothing and leaves the look as it is.
        p.push_back(Enum<TGridLook>("Look",
                                    {"glStandard", "glSoft", "glClassic", "glNUV", "glXP", "glListView", "glVista",
                                     "glWin7", "glOffice2007", ""},
                                    [](G& g) { return g.Look(); }, [](G& g, TGridLook l) { g.SetLook(l); }));
        p.push_back(Color("SearchFooter.Color", [](G& g) { return g.SearchFooter().Color(); },
                          [](G& g, TColor c) { g.SearchFooter().SetColor(c); }));
        p.push_back(Color("SearchFooter.ColorTo", [](G& g) { return g.SearchFooter().ColorTo(); },
                          [](G& g, TColor c) { g.SearchFooter().SetColorTo(c); }));
        p.push_back(Color("Grouping.HeaderColor", [](G& g) { return g.Grouping().HeaderColor; },
                          [](G& g, TColor c) { g.Grouping().HeaderColor = c; }));
        p.push_back(Color("Grouping.HeaderColorTo", [](G& g) { return g.Grouping().HeaderColorTo; },
                          [](G& g, TColor c) { g.Grouping().HeaderColorTo = c; }));
        p.push_back(Color("Grouping.HeaderTextColor", [](G& g) { return g.Grouping().HeaderTextColor; },
                          [](G& g, TColor c) { g.Grouping().HeaderTextColor = c; }));
        p.push_back(Flag("Grouping.HeaderUnderline", [](G& g) { return g.Grouping().HeaderUnderline; },
                         [](G& g, bool b) { g.Grouping().HeaderUnderline = b; }));
        p.push_back(Color("Grouping.HeaderLineColor", [](G& g) { return g.Grouping().HeaderLineColor; },
                          [](G& g, TColor c) { g.Grouping().HeaderLineColor = c; }));
        p.push_back(Int("Grouping.HeaderLineWidth", [](G& g) { return g.Grouping().HeaderLineWidth; },
                        [](G& g, int n) { g.Grouping().HeaderLineWidth = n; }));
        p.push_back(Color("Grouping.SummaryColor", [](G& g) { return g.Grouping().SummaryColor; },
                          [](G& g, TColor c) { g.Grouping().SummaryColor = c; }));
        p.push_back(Color("Grouping.SummaryColorTo", [](G& g) { return g.Grouping().SummaryColorTo; },
                          [](G& g, TColor c) { g.Grouping().SummaryColorTo = c; }));
        p.push_back(Color("Grouping.SummaryTextColor", [](G& g) { return g.Grouping().SummaryTextColor; },
                          [](G& g, TColor c) { g.Grouping().SummaryTextColor = c; }));
        p.push_back(Flag("Grouping.SummaryLine", [](G& g) { return g.Grouping().SummaryLine; },
                         [](G& g, bool b) { g.Grouping().SummaryLine = b; }));
        p.push_back(Color("Grouping.SummaryLineColor", [](G& g) { return g.Grouping().SummaryLineColor; },
                          [](G& g, TColor c) { g.Grouping().SummaryLineColor = c; }));
        p.push_back(Int("Grouping.SummaryLineWidth", [](G& g) { return g.Grouping().SummaryLineWidth; },
                        [](G& g, int n) { g.Grouping().SummaryLineWidth = n; }));
        p.push_back(Color("GridLineColor", [](G& g) { return g.GridLineColor(); },
                          [](G& g, TColor c) { g.SetGridLineColor(c); }));
        p.push_back(Color("GridFixedLineColor", [](G& g) { return g.GridFixedLineColor(); },
                          [](G& g, TColor c) { g.SetGridFixedLineColor(c); }));
        p.push_back(Int("BackGround.Top", [](G& g) { return g.BackGround()->Top(); },
                        [](G& g, int n) { g.BackGround()->SetTop(n); }));
        p.push_back(Int("BackGround.Left", [](G& g) { return g.BackGround()->Left(); },
                        [](G& g, int n) { g.BackGround()->SetLeft(n); }));
        p.push_back(Enum<TBackGroundDisplay>("BackGround.Display", {"bdTile", "bdFixed", "bdGradientHorz", "bdGradientVert"},
                                             [](G& g) { return g.BackGround()->Display(); },
                                             [](G& g, TBackGroundDisplay d) { g.BackGround()->SetDisplay(d); }));
        p.push_back(Enum<TBackGroundCells>("BackGround.Cells", {"bcNormal", "bcFixed", "bcAll"},
                                           [](G& g) { return g.BackGround()->Cells(); },
                                           [](G& g, TBackGroundCells c) { g.BackGround()->SetCells(c); }));
        p.push_back(Color("BackGround.Color", [](G& g) { return g.BackGround()->Color(); },
                          [](G& g, TColor c) { g.BackGround()->SetColor(c); }));
        p.push_back(Color("BackGround.ColorTo", [](G& g) { return g.BackGround()->ColorTo(); },
                          [](G& g, TColor c) { g.BackGround()->SetColorTo(c); }));
        return p;
    }();
    return props;
}

// The order lines are applied in: the look first, so that its colour
// preset never overrides the colours read; the grid line colours after
// the search footer's.
std::vector<const TVisualProp*> ReadingOrder()
{
    // These two keys are pulled out of file order and reinserted further on.
    const auto gridLine = [](const TVisualProp& p) { return p.Key == "GridLineColor" || p.Key == "GridFixedLineColor"; };
    std::vector<const TVisualProp*> order, lines;
    for (const TVisualProp& p : VisualProps()) {
        // Look goes first in the reading order, whatever its place in the file.
        if (p.Key == "Look") order.push_back(&p);
        if (gridLine(p)) lines.push_back(&p);
    }
    for (const TVisualProp& p : VisualProps()) {
        if (p.Key == "Look" || gridLine(p)) continue;
        order.push_back(&p);
        // Example: file order SearchFooter.Color, SearchFooter.ColorTo, Grouping.HeaderColor, …,
        // GridLineColor, GridFixedLineColor becomes SearchFooter.Color, SearchFooter.ColorTo,
        // GridLineColor, GridFixedLineColor, Grouping.HeaderColor, …. Every key still appears
        // exactly once.
        if (p.Key == "SearchFooter.ColorTo") order.insert(order.end(), lines.begin(), lines.end());
    }
    return order;
}

} // namespace

void TExStringGrid::SaveVisualProps(const std::string& FileName)
{
    std::string text;
    // Each line is Key=Value followed by CR LF, in VisualProps order, e.g. "URLShow=true".
    for (const TVisualProp& p : VisualProps()) text += p.Key + "=" + p.Write(*this) + "\r\n";
    std::string why;
    // The text is encoded as Windows-1252 and written through WriteFileAtomic. On failure, the
    // reason it reports is appended to the message.
    if (!WriteFileAtomic(FileName, EncodeWindows1252(text), TFileAccess::Shared, &why))
        throw EFCreateError("Cannot Create " + FileName + ReasonSuffix(why));
}

void TExStringGrid::LoadVisualProps(const std::string& FileName)
{
    std::string bytes;
    if (!ReadFileBytes(FileName, bytes)) throw EFOpenError("Cannot open file " + FileName);
    // DecodeAnsiOrMarkedText turns the raw bytes into text, and SplitLines then gives one string
    // per line.
    const std::vector<std::string> lines = SplitLines(DecodeAnsiOrMarkedText(bytes));
    // The value of the first line of that name (letter case aside); "" when none.
    const auto value = [&lines](const std::string& Key) {
        for (const std::string& line : lines) {
            // Only the first "=" splits a line, so a value may itself contain "=". Lines without
            // any "=" are ignored.
            const std::size_t eq = line.find('=');
            // The first matching line wins; later lines with the same key are ignored.
            if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), Key)) return line.substr(eq + 1);
        }
        return std::string();
    };
    // Every line is converted before any is applied.
    std::vector<TApply> steps;
    // Walking ReadingOrder here fixes the order in which the steps are applied later.
    for (const TVisualProp* p : ReadingOrder()) {
        const std::string v = value(p->Key);
        try {
            steps.push_back(p->Read(v));
        } catch (const EConvertError& e) {
            // The rethrown message names the file and the key=value pair, e.g. File "x.txt", line
            // "Font.Size=abc", followed by the original conversion message.
            throw EConvertError("File \"" + FileName + "\", line \"" + p->Key + "=" + v + "\": " + e.Message());
        }
    }
    // Reached only when every line has converted, so a conversion error in any line leaves the
    // whole grid as it was.
    for (const TApply& step : steps) step(*this);
    // Invalidate asks for a repaint so that the applied colours and fonts show.
    Invalidate();
}
