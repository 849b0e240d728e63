// .docx documents: a table written at the start of a new or existing
// document, at a bookmark, or at the end.

#include "platform/office/OfficeBackends.h"
#include "platform/office/OfficePackage.h"

#include "platform/services/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Both URIs are declared on a new document's root, and WordNs also on the fragment the table is
// parsed from.
const char* const WordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The width of the table: the text width of an A4 page with 2 cm margins,
// in twentieths of a point, shared out evenly.
constexpr int TableWidth = 9638;

// A cell's text as runs: line breaks as breaks, TABs as tabs.
void AppendRuns(std::string& out, const std::string& p, const std::string& text)
{
    // Each cell's text goes into one run, split into several text elements around its breaks and
    // tabs.
    out += "<" + p + "r>";
    std::string chunk;
    // Pending characters become a text element with xml:space="preserve", so that leading and
    // trailing blanks survive. An empty chunk writes nothing, so two line ends in a row give two
    // adjacent breaks.
    const auto flush = [&] {
        if (chunk.empty()) return;
        out += "<" + p + "t xml:space=\"preserve\">";
        AppendEscaped(out, chunk);
        out += "</" + p + "t>";
        chunk.clear();
    };
    const std::string t = XmlText(text);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, and a lone CR or LF counts as one break each: "a\r\nb"
            // gives text "a", a break, then text "b".
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            flush();
            out += "<" + p + "br/>";
        } else if (c == '\t') {
            flush();
            out += "<" + p + "tab/>";
        } else
            chunk += c;
    }
    flush();
    out += "</" + p + "r>";
}

// The table's XML with the prefix p ("w:") for the main namespace.
std::string TableXml(const std::vector<std::vector<TDocCell>>& Rows, std::size_t Cols, const std::string& p)
{
    // The width is split evenly among the columns with at least 1: four columns get 9638 / 4 =
    // 2409 twentieths each. The inner max guards against a division by zero.
    const std::string width = std::to_string(std::max<std::size_t>(1, TableWidth / std::max<std::size_t>(1, Cols)));
    std::string s = "<" + p + "tbl><" + p + "tblPr><" + p + "tblW " + p + "w=\"0\" " + p + "type=\"auto\"/><" + p +
                    "tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        s += "<" + p + side + " " + p + "val=\"single\" " + p + "sz=\"4\" " + p + "space=\"0\" " + p + "color=\"auto\"/>";
    s += "</" + p + "tblBorders></" + p + "tblPr><" + p + "tblGrid>";
    for (std::size_t c = 0; c < Cols; ++c) s += "<" + p + "gridCol " + p + "w=\"" + width + "\"/>";
    s += "</" + p + "tblGrid>";
    for (const auto& row : Rows) {
        s += "<" + p + "tr>";
        for (std::size_t c = 0; c < Cols; ++c) {
            // A row shorter than Cols is padded with empty left-aligned cells, so every row
            // matches the grid.
            const TDocCell cell = c < row.size() ? row[c] : TDocCell{};
            s += "<" + p + "tc><" + p + "tcPr><" + p + "tcW " + p + "w=\"" + width + "\" " + p + "type=\"dxa\"/></" + p +
                 "tcPr><" + p + "p>";
            // Left is the default alignment, so a left-aligned cell gets no paragraph properties.
            if (cell.Align != TDocAlign::Left)
                s += "<" + p + "pPr><" + p + "jc " + p + "val=\"" + (cell.Align == TDocAlign::Right ? "right" : "center") +
                     "\"/></" + p + "pPr>";
            // An empty text leaves the cell with a bare paragraph, which a cell needs to hold.
            if (!cell.Text.empty()) AppendRuns(s, p, cell.Text);
            s += "</" + p + "p></" + p + "tc>";
        }
        s += "</" + p + "tr>";
    }
    return s + "</" + p + "tbl>";
}

void NewDocumentParts(TOfficePackage& P, const std::string& Table)
{
    const std::string decl = PartDeclaration;
    // A new package whose only content part is the main document with its content type.
    NewPackageParts(P, "word/document.xml",
                    {{"word/document.xml",
                      "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"}});
    // The page is A4 (11906 wide) with 1134 margins, so 11906 - 2 * 1134 = 9638 is TableWidth. The
    // empty paragraph keeps the table from being the last block before the section properties.
    P.SetPart("word/document.xml", decl + "<w:document xmlns:w=\"" + WordNs + "\" xmlns:r=\"" + RelNs + "\"><w:body>" +
                                       Table +
                                       "<w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" "
                                       "w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"709\" "
                                       "w:footer=\"709\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>");
}

// Compares local names only, so any prefix matches; nodes other than elements never do.
bool Is(pugi::xml_node n, const char* local) { return n.type() == pugi::node_element && std::strcmp(LocalName(n.name()), local) == 0; }

// The block (paragraph or table) that holds the node, as a child of a body,
// cell or content control; the node itself when it is one.
pugi::xml_node BlockOf(pugi::xml_node n)
{
    // The bookmark is searched for under the body, so this climb stops at a child of the body at
    // the latest.
    while (n.parent() && !Is(n.parent(), "body") && !Is(n.parent(), "tc") && !Is(n.parent(), "sdtContent"))
        n = n.parent();
    return n;
}

// Gives a null node when no bookmark has that name.
pugi::xml_node FindBookmark(pugi::xml_node body, const std::string& Name)
{
    pugi::xml_node found;
    std::vector<pugi::xml_node> stack{body};
    while (!stack.empty() && !found) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        // Children are pushed from last to first, so they are popped in document order; a matching
        // child is taken as soon as its parent's children are scanned, before any subtree under
        // them.
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (Is(c, "bookmarkStart") && Name == LocalAttribute(c, "name").as_string()) {
                found = c;
                break;
            }
            stack.push_back(c);
        }
    }
    return found;
}

// Whether a paragraph holds anything but its properties.
bool HasContent(pugi::xml_node p)
{
    // Text nodes and comments do not count; only an element other than pPr does.
    for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !Is(c, "pPr")) return true;
    return false;
}

} // namespace

void WriteDocumentTable(const std::string& FileName, const TDocTableWrite& W)
{
    std::string ext = ExtractFileExt(FileName);
    // Lowercased so that ".DOC" is refused as well.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".doc")
        OfficeFail("Legacy .doc documents are not written here (.docx documents are); nothing was written", FileName);
    std::size_t cols = 0;
    // The table is as wide as the longest row; shorter rows are padded in TableXml.
    for (const auto& r : W.Rows) cols = std::max(cols, r.size());
    // Refused when there are no rows or every row is empty.
    if (W.Rows.empty() || cols == 0) OfficeFail("The grid has no cells to write as a table", FileName);
    if (cols > 63) OfficeFail("A table has at most 63 columns (the grid has " + std::to_string(cols) + ")", FileName);
    if (FileIsReadOnly(FileName)) OfficeFail("The file is read-only", FileName);

    TOfficePackage P(FileName);
    // A new document is made only when not appending; Append on a missing file reaches the check
    // below and fails.
    if (!W.Append && (W.NewDocument || !FileExists(FileName))) {
        NewDocumentParts(P, TableXml(W.Rows, cols, "w:"));
        P.Save();
        return;
    }
    if (!FileExists(FileName)) OfficeFail("File not found", FileName);
    P.Load();
    // The main part is the one that the package relationships name as the office document; a
    // missing name or a part that is not there is refused.
    const std::string part = RelatedPart(P, "", "/officeDocument");
    if (part.empty() || !P.Has(part)) P.Fail("Not a document (no document part)");
    pugi::xml_document doc;
    P.ParseXml(part, doc);
    pugi::xml_node body = LocalChild(doc.document_element(), "body");
    if (!body) P.Fail("Damaged XML (no document body)", part);
    const std::string bodyName = body.name();
    // The prefix keeps its colon: "w:body" gives "w:", and an unprefixed "body" gives "".
    const std::string prefix = bodyName.substr(0, bodyName.find(':') == std::string::npos ? 0 : bodyName.find(':') + 1);

    // The table, parsed with the document's prefix for the namespace.
    const std::string nsAttr = prefix.empty() ? "xmlns" : "xmlns:" + prefix.substr(0, prefix.size() - 1);
    pugi::xml_document frag;
    // The wrapper binds the document's own prefix to WordNs, so the copied table's element names
    // fit the document; its first child is the table.
    const std::string fragXml = "<f " + nsAttr + "=\"" + WordNs + "\">" + TableXml(W.Rows, cols, prefix) + "</f>";
    if (!frag.load_buffer(fragXml.data(), fragXml.size())) P.Fail("Cannot write the table", part);
    const pugi::xml_node table = frag.document_element().first_child();

    // A bookmark is looked up only when appending with a name; otherwise mark is null, and
    // appending goes to the end.
    const pugi::xml_node mark = W.Append && !W.Bookmark.empty() ? FindBookmark(body, W.Bookmark) : pugi::xml_node();
    if (!W.Append) {
        // At the start of the document; a paragraph follows the table when
        // nothing else does.
        const pugi::xml_node tbl = body.insert_copy_before(table, body.first_child());
        // Whitespace and comments are skipped to find the next block; if there is none, or only
        // sectPr, an empty paragraph follows the table.
        pugi::xml_node next = tbl.next_sibling();
        while (next && next.type() != pugi::node_element) next = next.next_sibling();
        if (!next || Is(next, "sectPr")) body.insert_child_after((prefix + "p").c_str(), tbl);
    } else if (mark) {
        pugi::xml_node para = mark;
        while (para && !Is(para, "p")) para = para.parent();
        // A bookmark outside any paragraph, such as one directly in the body, puts the table
        // before the block that holds it.
        if (!para || !para.parent()) {
            const pugi::xml_node block = BlockOf(mark);
            block.parent().insert_copy_before(table, block);
        } else {
            // The paragraph is split at the bookmark: what stands before it
            // stays above the table, the bookmark and the rest go below.
            pugi::xml_node child = mark;
            while (child.parent() != para) child = child.parent();
            pugi::xml_node container = para.parent();
            // The lower half is a new sibling with the same qualified name; copying pPr keeps the
            // paragraph's formatting below the table.
            pugi::xml_node below = container.insert_child_after(para.name(), para);
            if (const pugi::xml_node ppr = LocalChild(para, "pPr")) below.append_copy(ppr);
            // The next sibling is saved before the move, since append_move detaches c from its
            // siblings.
            for (pugi::xml_node c = child; c;) {
                const pugi::xml_node next = c.next_sibling();
                below.append_move(c);
                c = next;
            }
            container.insert_copy_before(table, below);
            // A bookmark at the paragraph's start leaves the upper half with only pPr, so that
            // half is dropped and the table takes its place.
            if (!HasContent(para)) container.remove_child(para);
        }
    } else {
        // At the end: a new paragraph after the table, before the section's
        // properties.
        pugi::xml_node last = body.last_child();
        while (last && last.type() != pugi::node_element) last = last.previous_sibling();
        // The table goes before a trailing sectPr, so the section properties stay last; otherwise
        // it is appended.
        const pugi::xml_node tbl = last && Is(last, "sectPr") ? body.insert_copy_before(table, last) : body.append_copy(table);
        body.insert_child_after((prefix + "p").c_str(), tbl);
    }
    // The edited tree is serialized back into the same part before the package is saved.
    P.SetPart(part, TOfficePackage::XmlBytes(doc));
    P.Save();
}
