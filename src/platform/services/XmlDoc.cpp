/*
 * Wraps a pugixml document for loading and saving the program's XML files. LoadFromFile and
 * LoadFromString parse with comments and a lone blank text kept, and reset the document on every
 * failure, so Root() is then empty; LoadFromFile also stores the reason in loadError_.
 * SaveToString walks the document's top-level nodes through Write, which prints elements, comments
 * and text in its own indented form and routes text and attribute values through Escape.
 * SaveToFile hands that string to WriteFileAtomic, and the free helpers read and build element
 * children while passing over non-element nodes.
 */
#include "platform/services/XmlDoc.h"

#include "platform/services/Paths.h"
#include "platform/services/SysUtils.h"

#include <algorithm>

namespace {
// Comments are kept (the "SW_VERSION = ..." comment); a text of blanks only
// that is an element's whole content is kept too, so a value of blanks
// survives a save and a reload.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single;
} // namespace

TXmlLoad TXmlDocument::LoadFromFile(const std::string& path)
{
    // Both are cleared first, so every early return leaves an empty document and an error of this
    // call only; Missing and Read leave loadError_ empty.
    doc_.reset();
    loadError_.clear();
    if (!FileExists(path)) {
        // A folder, pipe, device or dangling link in the file's place is no
        // missing file: it is reported, and nothing reads it.
        const std::string kind = NonFileKind(path);
        // An empty kind means nothing at all stands at the path.
        if (kind.empty()) return TXmlLoad::Missing;
        loadError_ = "it is " + kind + ", not a readable file";
        return TXmlLoad::Unreadable;
    }
    std::string bytes;
    // The pointer lets ReadFileBytes put its own reason into loadError_ when it fails.
    if (!ReadFileBytes(path, bytes, &loadError_)) return TXmlLoad::Unreadable;
    // encoding_auto lets pugixml pick UTF-8 or UTF-16 from the BOM.
    const auto res = doc_.load_buffer(bytes.data(), bytes.size(),
                                      kParseOptions, pugi::encoding_auto);
    // A parse that succeeds but finds no element (only comments or blanks) is refused as well, so
    // a Read result always has a root.
    if (!res || !doc_.document_element()) {
        doc_.reset();
        if (res) {
            loadError_ = "the file holds no XML element";
        } else {
            // The line is counted in the file's bytes (UTF-8 files; the
            // parser's offset of a UTF-16 file is not a byte count).
            const bool utf16 = bytes.size() >= 2 && ((static_cast<unsigned char>(bytes[0]) == 0xFF &&
                                                      static_cast<unsigned char>(bytes[1]) == 0xFE) ||
                                                     (static_cast<unsigned char>(bytes[0]) == 0xFE &&
                                                      static_cast<unsigned char>(bytes[1]) == 0xFF));
            std::string place = "byte " + std::to_string(res.offset);
            if (!utf16) {
                // The offset is clamped to 0 .. size, so the count never runs past the buffer.
                const size_t end = std::min(bytes.size(), static_cast<size_t>(std::max<ptrdiff_t>(res.offset, 0)));
                const long line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(end), '\n');
                place = "line " + std::to_string(line) + ", " + place;
            }
            loadError_ = "the file is not well-formed XML (" + std::string(res.description()) + " at " + place + ")";
        }
        return TXmlLoad::Unreadable;
    }
    return TXmlLoad::Read;
}

bool TXmlDocument::LoadFromString(const std::string& text)
{
    // loadError_ is not touched here, so LoadError keeps the text of the last LoadFromFile.
    doc_.reset();
    const auto res = doc_.load_buffer(text.data(), text.size(),
                                      kParseOptions, pugi::encoding_auto);
    // Same rule as LoadFromFile: no element means false and an empty document.
    if (!res || !doc_.document_element()) {
        doc_.reset();
        return false;
    }
    return true;
}

pugi::xml_node TXmlDocument::NewDocument(const std::string& rootName)
{
    doc_.reset();
    // The returned node is the new root, the only node of the document at this point.
    return doc_.append_child(rootName.c_str());
}

void TXmlDocument::AddDocumentComment(const std::string& text)
{
    // The comment is a sibling of the root, so Write prints it after the root's closing tag.
    doc_.append_child(pugi::node_comment).set_value(text.c_str());
}

namespace {

// Double quotes are referenced only in attributes, which Write encloses in double quotes. LF and
// TAB become references only there because XML parsers turn them into spaces in attribute values.
// CR is always referenced because parsers turn CR and CRLF into LF. Bytes from 0x20 up, UTF-8
// sequences included, are copied unchanged.
void Escape(std::string& out, const char* s, bool attribute)
{
    for (; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\r': out += "&#13;"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\t': out += attribute ? "&#09;" : "\t"; break;
        default:
            if (c >= 0x20) out += static_cast<char>(c);
            break; // other control characters are dropped
        }
    }
}

// Recursive; depth is the number of TABs in front of each line this node starts.
void Write(std::string& out, pugi::xml_node n, int depth)
{
    const std::string indent(static_cast<size_t>(depth), '\t');
    switch (n.type()) {
    case pugi::node_element: {
        out += indent;
        out += '<';
        out += n.name();
        for (auto a : n.attributes()) {
            out += ' ';
            out += a.name();
            out += "=\"";
            Escape(out, a.value(), true);
            out += '"';
        }
        // Text-only content stays on the element's line.
        bool hasElementChildren = false;
        std::string text;
        // Text and CDATA are joined; any other child (element or comment) switches the element to
        // the multi-line form.
        for (auto c : n.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                text += c.value();
            else
                hasElementChildren = true;
        }
        // Example: <a>x</a> stays on one line. A blank text such as " " is not empty, so <v> </v>
        // keeps its blanks.
        if (!hasElementChildren) {
            if (text.empty()) {
                out += " />\n";
            } else {
                out += '>';
                // CDATA is written as escaped text, not as a CDATA section.
                Escape(out, text.c_str(), false);
                out += "</";
                out += n.name();
                out += ">\n";
            }
            return;
        }
        out += ">\n";
        for (auto c : n.children()) Write(out, c, depth + 1);
        out += indent;
        out += "</";
        out += n.name();
        out += ">\n";
        return;
    }
    case pugi::node_comment:
        out += indent;
        out += "<!--";
        out += n.value();
        out += "-->\n";
        return;
    case pugi::node_pcdata:
    case pugi::node_cdata:
        // In the multi-line form, text of blanks only between children is dropped, and other text
        // gets its own indented line.
        if (!Trim(n.value()).empty()) {
            out += indent;
            Escape(out, n.value(), false);
            out += '\n';
        }
        return;
    default:
        return; // declarations, processing instructions and doctypes are not written
    }
}

} // namespace

std::string TXmlDocument::SaveToString() const
{
    std::string out;
    // Depth 0 for every top-level node, so the root and the document comments follow in document
    // order; an empty document gives "".
    for (auto n : doc_.children()) Write(out, n, 0);
    return out;
}

bool TXmlDocument::SaveToFile(const std::string& path, TFileAccess access, std::string* why) const
{
    return WriteFileAtomic(path, SaveToString(), access, why);
}

pugi::xml_node ChildElement(pugi::xml_node parent, const char* name)
{
    for (auto c : parent.children())
        if (c.type() == pugi::node_element && std::string_view(c.name()) == name) return c;
    return {};
}

int ElementChildCount(pugi::xml_node node)
{
    int n = 0;
    for (auto c : node.children())
        if (c.type() == pugi::node_element) ++n;
    return n;
}

std::string ElementText(pugi::xml_node node)
{
    // child_value gives the first text or CDATA child, so <a>x<!--c-->y</a> gives "x".
    return node ? std::string(node.child_value()) : std::string();
}

pugi::xml_node AddTextElement(pugi::xml_node parent, const char* name, const std::string& text)
{
    auto e = parent.append_child(name);
    // No text node for an empty text, so the element is saved as <name />.
    if (!text.empty()) e.append_child(pugi::node_pcdata).set_value(text.c_str());
    return e;
}
