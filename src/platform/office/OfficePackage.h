#pragma once
// An Office Open XML package (a zip file of parts): read from a file (its
// directory checked at once, each part unpacked and checked when first
// asked for, or streamed without being kept), parts replaced or added
// (as bytes, or as a maker that writes a part's bytes while the package is
// saved), written back as a whole. Only the office layer uses it.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TOfficePackage {
public:
    // The largest part kept in memory (Part) and the largest part and
    // package (all parts together) read at all: a larger one (a zip bomb)
    // is refused before it is unpacked. A part read in pieces (ReadPart,
    // TPartReader: a worksheet) costs no memory, only the time to unpack
    // it; its cells have limits of their own.
    static constexpr std::size_t MaxPartSize = std::size_t(512) << 20;
    static constexpr std::size_t MaxStreamedPartSize = std::size_t(2) << 30;
    static constexpr std::size_t MaxTotalSize = std::size_t(4) << 30;
    // The largest part parsed into a tree (ParseXml): a tree takes several
    // times its part's bytes, so a larger part is refused (a worksheet, the
    // part that grows with the data, is streamed instead).
    static constexpr std::size_t MaxTreePartSize = std::size_t(32) << 20;

    explicit TOfficePackage(std::string FileName);
    ~TOfficePackage();
    TOfficePackage(const TOfficePackage&) = delete;
    TOfficePackage& operator=(const TOfficePackage&) = delete;

    // Reads the file's directory; EOfficeError naming the file (and the
    // part) when it is no zip file, an entry is damaged or too large, or
    // something else than a regular file stands there. The parts are
    // unpacked when they are first asked for; the file's bytes are read
    // from the file as they are needed, never held whole.
    void Load();
    // Writes the parts, in their order, into the file (temporary file and
    // rename), each deflated as its bytes come: a part of the file read is
    // unpacked piece by piece, a made part is made then. EOfficeError naming
    // the file when that fails (also for a damaged part of the file read);
    // an error a maker raises passes unchanged. Either way the file stays as
    // it was.
    void Save() const;

    const std::string& FileName() const { return FFileName; }
    bool Has(const std::string& Part) const;
    // The part's size in bytes (as its entry states it, when not unpacked).
    std::size_t PartSize(const std::string& Part) const;
    // The part's bytes, unpacked and kept; EOfficeError naming the file and
    // the part when the package lacks it or it is damaged.
    const std::string& Part(const std::string& Part) const;
    // The part's bytes in pieces of at most 64 KiB, in order, none of them
    // kept, until Take answers false; the same errors as Part (a damaged
    // part is told after the pieces before the damage).
    void ReadPart(const std::string& Part, const std::function<bool(const char*, std::size_t)>& Take) const;
    // A part read in pieces as it is unpacked, none of them kept.
    class TPartReader {
    public:
        TPartReader(const TOfficePackage& Package, const std::string& PartName);
        ~TPartReader();
        TPartReader(const TPartReader&) = delete;
        TPartReader& operator=(const TPartReader&) = delete;
        // The next bytes of the part, at most Count: their number, 0 at the
        // end; EOfficeError naming the file and the part when it is damaged
        // (told after the bytes before the damage).
        std::size_t Read(char* Buffer, std::size_t Count);

    private:
        const TOfficePackage& P;
        std::string FName;
        const std::string* FBytes = nullptr;  // a part unpacked or set
        struct TFile;
        std::unique_ptr<TFile> FFile;
        std::size_t FSize = 0, FDone = 0;
    };
    // Replaces the part or adds it at the end.
    void SetPart(const std::string& Part, std::string Bytes);
    // Writes a part's bytes in pieces of any size, in order, handing each to
    // Put.
    using TPartMaker = std::function<void(const std::function<void(std::string_view)>& Put)>;
    // Replaces the part or adds it at the end, its bytes made by Maker when
    // the package is saved (or when they are asked for), so a large part is
    // never held whole. Maker is called again when a part proves larger
    // than the plain zip form holds (see Save).
    void SetPartMaker(const std::string& Part, TPartMaker Maker);
    // The size from which a part, a part's place or the directory is written
    // in the ZIP64 form: 0xFFFFFFFF, the most the plain form holds. A part
    // is written in the plain form until it reaches the size, then the
    // package is written again with that part in the ZIP64 form from its
    // first header on. Lowered only to try that form on small packages.
    void SetZip64Threshold(std::uint64_t Bytes) { FZip64Threshold = Bytes; }

    // The part parsed; EOfficeError naming the file and the part when it is
    // not well-formed XML or larger than MaxTreePartSize.
    void ParseXml(const std::string& Part, pugi::xml_document& Doc) const;
    // The document's bytes as an Office Open XML part: UTF-8 with the XML
    // declaration, no indentation.
    static std::string XmlBytes(const pugi::xml_document& Doc);

    // EOfficeError "<what>: <file>" or "<what>: <file>, part <part>".
    [[noreturn]] void Fail(const std::string& What, const std::string& PartName = std::string()) const;

private:
    struct TPart {
        std::string Name;
        std::string Bytes;
        bool Unpacked = true;
        std::size_t Index = 0, Size = 0;  // the entry of the file read
        TPartMaker Maker = nullptr;       // a part made when written
    };
    struct TArchive;
    TPart& Find(const std::string& PartName) const;

    std::string FFileName;
    mutable std::vector<TPart> FParts;
    std::unique_ptr<TArchive> FArchive;  // the file read, while parts are packed
    std::uint64_t FZip64Threshold = 0xFFFFFFFFu;
};

// --- helpers of the package's XML parts ---------------------------------------------

// The name of a node or attribute without its namespace prefix.
const char* LocalName(const char* Name);
// The first child element of that local name, or an empty node.
pugi::xml_node LocalChild(pugi::xml_node Parent, const char* Name);
// The attribute of that local name (any prefix), or an empty attribute.
pugi::xml_attribute LocalAttribute(pugi::xml_node Node, const char* Name);

// The folder of a part ("xl/workbook.xml" -> "xl/").
std::string PartFolder(const std::string& Part);
// A relationship's target as a part name: absolute ("/xl/a.xml") or relative
// to the source part's folder, with "." and ".." resolved.
std::string ResolvePartTarget(const std::string& SourcePart, const std::string& Target);
// The relationships part of a part ("xl/workbook.xml" ->
// "xl/_rels/workbook.xml.rels"; "" -> "_rels/.rels").
std::string RelsPartOf(const std::string& Part);

// The target part of the first relationship of the source part whose type
// ends with TypeSuffix ("/officeDocument"); "" when none.
std::string RelatedPart(const TOfficePackage& Package, const std::string& SourcePart, const std::string& TypeSuffix);

// The declaration every part of a package written here starts with.
constexpr const char* PartDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
// The parts every new package has: the content types (rels and xml by
// default, and an override per (part, content type)) and the package's
// relationship to its main part.
void NewPackageParts(TOfficePackage& Package, const std::string& MainPart,
                     const std::vector<std::pair<std::string, std::string>>& Overrides);

// The XML-safe form of a text for an element's content: characters XML 1.0
// cannot hold (control characters but TAB, LF and CR) dropped.
std::string XmlText(const std::string& Text);
// Appends Text with &, <, > escaped (and " when Attribute).
void AppendEscaped(std::string& Out, const std::string& Text, bool Attribute = false);
