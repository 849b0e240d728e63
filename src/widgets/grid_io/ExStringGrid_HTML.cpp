// TExStringGrid: the HTML export: the cells as a table with one CSS class
// per cell look, cell pictures as JPEG files beside it, the file with its
// header and footer files, the browser preview and the "HTML Format" copy.

#include "widgets/ExStringGrid.h"
#include "widgets/GridUtil.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_io/HTMLSettings.h"
#include "widgets/grid_render/Html_Render.h"
#include "widgets/grid_render/Parts.h"

#include "platform/Clipbrd.h"
#include "platform/ImgList.h"
#include "platform/JpegWriter.h"
#include "platform/services/Paths.h"
#include "platform/Shell.h"
#include "platform/services/TextFile.h"

#include <filesystem>
#include <vector>

namespace {

// The colour marker of "no colour" the look starts from.
constexpr TColor NoColor = 0x7FFFFFFF;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The search resumes after the inserted text. A replacement that contains the searched character,
// as '"' into "&quot;", is therefore not replaced again.
std::string Replaced(std::string s, char from, const std::string& to)
{
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, 1, to);
    return s;
}

// "<a href="...">shown</a>" for a text holding the prefix and no closing tag.
bool LinkOf(const std::string& text, const std::string& prefix, bool full, std::string& out)
{
    const std::size_t p = text.find(prefix);
    if (p == std::string::npos || text.find("</") != std::string::npos) return false;
    const std::string shown = full ? text : text.substr(p + prefix.size(), 255);
    out = "<a href=" + Quoted(Replaced(text, '"', "&quot;")) + ">" + shown + "</a>";
    return true;
}

// The highest N of the "imgN.jpg" files in the folder (0 for none).
int HighestPictureNumber(const std::string& folder)
{
    int high = 0;
    if (!DirectoryExists(folder)) return 0;
    for (const std::string& f : ListFiles(folder)) {
        const std::string name = ExtractFileName(f);
        // Accepts only "img", at least one more character and ".jpg", hence the minimum length of
        // 8; "img12.jpg" yields 12.
        if (name.size() < 8 || name.compare(0, 3, "img") != 0 || name.compare(name.size() - 4, 4, ".jpg") != 0)
            continue;
        const std::string digits = name.substr(3, name.size() - 7);
        // At most nine digits are taken, so stoi stays within int.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        high = std::max(high, std::stoi(digits));
    }
    return high;
}

// Writes the pictures of one export.
class TPictureWriter {
public:
    // First is the number of the first picture file; each Write takes the next number.
    TPictureWriter(const std::string& Dir, int First) : FDir(Dir), FNext(First) {}
    // "<img src= "file://...">" of a new picture file.
    std::string Write(const TBitmap& Picture)
    {
        // The images folder is made on first use. Dir is used as a prefix exactly as given, so ""
        // puts the folder under the current directory.
        const std::string folder = FDir + "images";
        std::string why;
        if (!DirectoryExists(folder) && !ForceDirectories(folder, &why))
            throw Exception("Cannot create " + folder + ReasonSuffix(why));
        const std::string file = folder + "/img" + std::to_string(FNext++) + ".jpg";
        WriteGridFile(file, EncodeJpeg(Picture));
        std::error_code ec;
        // The tag uses the absolute path. If that path cannot be formed, the path as built is used
        // instead.
        const std::string abs = std::filesystem::absolute(file, ec).lexically_normal().string();
        return "<img src= \"file://" + (ec ? file : abs) + "\">";
    }

private:
    std::string FDir;
    int FNext;
};

// One export: the CSS classes found so far and the picture files.
struct THTMLBuild {
    THTMLBuild(TExStringGrid& Grid, const std::string& Dir, int FirstPicture)
        : G(Grid), S(Grid.HTMLSettings()), Pictures(Dir, FirstPicture)
    {
    }
    TExStringGrid& G;
    const THTMLSettings& S;
    TPictureWriter Pictures;
    // Index i of Classes is CSS class "c" followed by i. Equal style texts share one index.
    std::vector<std::string> Classes;
    // Set once row 0 has gone out as a header row. After that, widths of body cells are not
    // written.
    bool HeaderWritten = false;
    int FirstCol = 0;

    // The CSS class number of the cell's look, and its word wrap.
    int ClassOf(int c, int row, bool header, bool& ww)
    {
        TFont font;
        TBrush brush;
        // Font and brush colours start at NoColor, so a colour that GetVisualProperties leaves
        // unset can be told apart and left out of the CSS.
        font.SetColor(NoColor);
        font.SetStyle({});
        if (!header) brush.SetColor(NoColor);
        TGridDrawState state;
        TColor to = clNone, mirror = clNone, mirrorTo = clNone;
        TAlignment ha = TAlignment::taLeftJustify;
        TVAlignment va = vtaTop;
        ww = G.WordWrap;
        TCellGradientDirection gd{};
        G.GetVisualProperties(c, row, state, false, false, true, &brush, to, mirror, mirrorTo, &font, ha, va, ww, gd);
        // Header and fixed cells take the grid's fixed colour rather than the brush colour.
        const TColor bg = header || G.IsFixed(c, row) ? G.FixedColor() : brush.Color();
        std::vector<std::string> d;
        if (S.SaveColor && bg != NoColor && bg != clNone) d.push_back("background-color: #" + ColorToHex(ColorToRGB(bg)));
        if (S.SaveColor && font.Color() != NoColor && font.Color() != clNone)
            d.push_back("color: #" + ColorToHex(ColorToRGB(font.Color())));
        d.push_back("font-size:" + std::to_string(font.Size()) + "pt");
        if (font.Style().Contains(fsItalic)) d.push_back("font-style: italic");
        if (font.Style().Contains(fsBold)) d.push_back("font-weight: bold");
        d.push_back("font-family: " + font.Name());
        if (ha == TAlignment::taRightJustify) d.push_back("text-align: right");
        if (ha == TAlignment::taCenter) d.push_back("text-align: center");
        d.push_back(va == vtaTop ? "vertical-align: top" : va == vtaCenter ? "vertical-align: middle" : "vertical-align: bottom");
        std::string css;
        for (const std::string& x : d) css += (css.empty() ? "" : ";") + x;
        // A linear search reuses the class of an identical style text, so cells with the same look
        // share one class.
        for (std::size_t i = 0; i < Classes.size(); ++i)
            if (Classes[i] == css) return static_cast<int>(i);
        Classes.push_back(css);
        return static_cast<int>(Classes.size()) - 1;
    }

    // The text with the cell's pictures.
    std::string Content(int rc, int row, const std::string& text)
    {
        if (!S.ExportImages) return text;
        TCellGraphic* g = G.GetCellGraphic(rc, row);
        if (!g) return text;
        TCustomImageList* list = G.GridImages();
        auto listPicture = [&](int index) {
            return list && index >= 0 && index < list->Count() ? Pictures.Write(list->Image(index)) : std::string();
        };
        // Pictures from bitmaps, pictures and interfaces go after the text, and image-list
        // pictures go before it. A data image takes its list index from the trimmed cell text and
        // adds nothing if that text is not a number. A node is marked with a leading "+". An index
        // outside the image list writes no picture.
        switch (g->CellType) {
        case ctBitmap:
        case ctPicture:
        case ctInterface:
            if (const auto* b = dynamic_cast<const TBitmap*>(g->CellBitmap); b && !b->Empty())
                return text + Pictures.Write(*b);
            return text;
        case ctImageList: return listPicture(g->CellIndex) + text;
        case ctDataImage: {
            int index = -1;
            return TryStrToInt(Trim(G.Cells(rc, row)), index) ? text + listPicture(index) : text;
        }
        case ctNode: return "+" + text;
        case ctImages: {
            std::string pics;
            if (const auto* il = dynamic_cast<const TIntList*>(g->CellBitmap))
                for (int i = 0; i < il->Count(); ++i) pics += listPicture(il->Items(i));
            return pics + text;
        }
        default: return text;
        }
    }

    std::string Cell(int c, int row, bool header)
    {
        // c is a display column. The real column supplies span, text and picture, while the style
        // and widths use c.
        const int rc = G.MapRealCol(c);
        std::string span;
        const TPoint ext = G.CellSpan(rc, row);
        // A span of 0 means the cell covers only itself; an extension of one column gives
        // COLSPAN="2".
        if (ext.X > 0) span += " COLSPAN=" + Quoted(std::to_string(ext.X + 1));
        if (ext.Y > 0) span += " ROWSPAN=" + Quoted(std::to_string(ext.Y + 1));
        const std::string raw = G.GetSaveCell(rc, row);
        std::string text = raw;
        // Header cells skip the entity and space encoding.
        if (!header) {
            if (S.ConvertSpecialChars) text = EncodeHTMLEntities(text, true);
            if (S.NonBreakingText) text = EncodeHTMLSpaces(text);
        }
        text = CRToBR(text);
        if (G.URLShow) {
            std::string link;
            // The mailto check runs second, so a text holding both prefixes ends up as a mailto
            // link.
            if (LinkOf(raw, "://", G.URLFull, link)) text = link;
            if (LinkOf(raw, "mailto:", G.URLFull, link)) text = link;
        }
        // A header cell counts as empty only with no text at all, while a body cell also counts as
        // empty when it holds only blanks. Either is written as &nbsp;.
        if (header ? raw.empty() : Trim(raw).empty()) text = "&nbsp;";
        bool ww = true;
        const int n = ClassOf(c, row, header, ww);
        std::string width;
        const TIntList& widths = S.ColWidths();
        // Header widths are indexed by the column number c, and body widths by c minus FirstCol.
        // Body widths are written only when no header row went out.
        if (header && c < widths.Count()) width = " WIDTH=" + std::to_string(widths.Items(c));
        if (!header && !HeaderWritten && c - FirstCol < widths.Count())
            width = " width=" + std::to_string(widths.Items(c - FirstCol));
        return "<TD class=\"c" + std::to_string(n) + "\"" + span + (ww ? "" : " nowrap") + width + ">" +
               Content(rc, row, text) + "</td>";
    }

    // The columns of a row from the first one, covered cells of merged
    // areas left out.
    void Row(std::vector<std::string>& lines, int row, bool header)
    {
        lines.push_back("<TR>");
        // Covered cells of merged areas are skipped; the base cell carries the COLSPAN and
        // ROWSPAN.
        for (int c = FirstCol; c < G.ColCount(); ++c)
            if (!G.IsMergedNonBaseCell(G.MapRealCol(c), row)) lines.push_back(Cell(c, row, header));
        lines.push_back("</TR>");
    }

    // The whole text; Encoding names the bytes the XHTML declaration announces.
    std::string Build(const std::string& Encoding)
    {
        const bool fixedCols = G.SaveFixedCells || G.SaveFixedCols;
        const bool fixedRows = G.SaveFixedCells || G.SaveFixedRows;
        // SaveFixedCells, or the flag for each kind, decides whether fixed columns and fixed rows
        // are exported.
        FirstCol = fixedCols ? 0 : G.FixedCols();
        const int fr = fixedRows ? 0 : G.FixedRows();
        std::string head;
        if (S.XHTML)
            head = "<?xml version=\"1.0\" encoding=\"" + Encoding + "\"?>\r\n"
                   "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
                   "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
                   "<HTML xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n";
        head += S.PrefixTag;
        std::vector<std::string> lines;
        std::string table = "<TABLE BORDER=" + Quoted(std::to_string(S.BorderSize)) + " CELLSPACING=" +
                            Quoted(std::to_string(S.CellSpacing)) + " CELLPADDING=" +
                            Quoted(std::to_string(S.CellPadding)) + " ";
        if (!S.Summary.empty()) table += "SUMMARY=" + Quoted(S.Summary) + " ";
        if (!S.TableStyle.empty()) table += " " + S.TableStyle + " ";
        table += " WIDTH=\"" + std::to_string(S.Width) + "%\">";
        lines.push_back(table);
        int body = fr;
        // Only row 0 is written as the header row. The body then starts at row 1, even when there
        // are more fixed rows.
        if (G.FixedRows() > 0 && fixedRows) {
            Row(lines, 0, true);
            HeaderWritten = true;
            body = 1;
        }
        G.ExportNotification(0, body);
        for (int row = body; row < G.RowCount(); ++row) {
            G.ExportNotification(5, row);
            Row(lines, row, false);
        }
        G.ExportNotification(2, -1);
        lines.push_back("</TABLE>");
        if (!S.SuffixTag.empty()) lines.push_back(S.SuffixTag);
        if (S.XHTML) lines.push_back("</HTML>");
        // The style block is assembled after the rows, because the classes are found while the
        // cells are built. It is then placed in front of them.
        std::string style = "<style>\r\n";
        for (std::size_t i = 0; i < Classes.size(); ++i)
            style += ".c" + std::to_string(i) + " {" + Classes[i] + "}\r\n";
        style += "</style>\r\n";
        std::string out = head + style;
        for (const std::string& l : lines) out += l + "\r\n";
        return out;
    }
};

// Every character outside 7-bit ASCII as "&#N;" (its code point).
std::string SevenBit(const std::string& utf8)
{
    const WideString w = Utf8ToWide(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
        unsigned cp = w[i];
        // A high surrogate followed by a low one is joined into one code point: D83D DE00 gives
        // 128512, written as "&#128512;".
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[++i] - 0xDC00);
        if (cp < 128)
            out += static_cast<char>(cp);
        else
            out += "&#" + std::to_string(cp) + ";";
    }
    return out;
}

std::vector<std::string> LinesOf(const std::string& fileName) { return SplitLines(DecodeGridText(ReadGridFile(fileName))); }

std::string FolderOf(const std::string& fileName)
{
    // Backslashes become slashes so Windows-style paths split. A bare file name gives "", and the
    // pictures then go under the current directory.
    const std::string dir = ExtractFileDir(Replaced(fileName, '\\', "/"));
    return dir.empty() ? std::string() : dir + "/";
}

void WriteHTMLFile(TExStringGrid& G, const std::string& FileName, bool Append, bool Unicode, bool Show)
{
    const THTMLSettings& S = G.HTMLSettings();
    std::vector<std::string> lines;
    // When appending, a file that cannot be read is treated as absent and a new one is started.
    if (Append) {
        try {
            lines = LinesOf(FileName);
        } catch (const Exception&) {
            lines.clear(); // no file yet: a new one
        }
    }
    // The header file's lines go between any appended content and the new table, and the footer
    // file's lines follow the table.
    if (!S.HeaderFile.empty())
        for (std::string& l : LinesOf(S.HeaderFile)) lines.push_back(std::move(l));
    const std::string dir = FolderOf(FileName);
    // Appending numbers the pictures after those of the tables already there.
    const int first = Append ? HighestPictureNumber(dir + "images") + 1 : 1;
    THTMLBuild b(G, dir, first);
    // The declared encoding matches how the text is written below: UTF-16, or 7-bit with character
    // references.
    lines.push_back(b.Build(Unicode ? "utf-16" : "us-ascii"));
    if (!S.FooterFile.empty())
        for (std::string& l : LinesOf(S.FooterFile)) lines.push_back(std::move(l));
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    // Without Unicode every non-ASCII character becomes a numeric reference, so the written bytes
    // are all 7-bit.
    WriteGridFile(FileName, Unicode ? EncodeGridText(text, TGridTextEncoding::Utf16LE, true) : SevenBit(text));
    // Show or AutoPreview opens the written file with the shell's default program.
    if (Show || S.AutoPreview) ShellOpenFile(FileName);
}

} // namespace

std::string TExStringGrid::SaveToHTMLString(const std::string& Dir)
{
    // Pictures are numbered from 1, whatever files Dir already holds.
    THTMLBuild b(*this, Dir, 1);
    return b.Build("utf-8");
}

void TExStringGrid::SaveToHTML(const std::string& FileName, bool Show, bool Unicode)
{
    WriteHTMLFile(*this, FileName, false, Unicode, Show);
}

void TExStringGrid::AppendToHTML(const std::string& FileName, bool Show, bool Unicode)
{
    WriteHTMLFile(*this, FileName, true, Unicode, Show);
}

void TExStringGrid::CopyToClipBoardAsHTML()
{
    const std::string html = SaveToHTMLString("");
    // The same HTML text goes to the clipboard both as the plain content and as the "HTML Format"
    // entry.
    SetClipboardContent(html, {{"HTML Format", html}});
}
