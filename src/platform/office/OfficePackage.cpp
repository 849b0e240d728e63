#include "platform/office/OfficePackage.h"

#include "platform/office/OfficeBackends.h"
#include "platform/services/Paths.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

// The libzip functions the package uses. The library is loaded when the
// first package is read or written (SharedLibrary.h): it and the crypto
// library it needs would otherwise load with every start of the program.
#define ZEL_ZIP_FUNCTIONS(X) \
    X(zip_close) X(zip_discard) X(zip_error_fini) X(zip_error_init) X(zip_error_strerror) X(zip_fclose) \
    X(zip_file_add) X(zip_fopen_index) X(zip_fread) X(zip_get_num_entries) X(zip_open_from_source) \
    X(zip_set_file_compression) X(zip_source_buffer) X(zip_source_buffer_create) X(zip_source_close) \
    X(zip_source_free) X(zip_source_keep) X(zip_source_open) X(zip_source_read) X(zip_source_stat) \
    X(zip_stat_index) X(zip_stat_init) X(zip_strerror)

struct TZipApi {
    ZEL_ZIP_FUNCTIONS(ZEL_SHARED_FUNCTION)
    void Bind(TSharedFunctions& Lib) { ZEL_ZIP_FUNCTIONS(ZEL_SHARED_BIND) }
};

// libzip; an office error naming it when it cannot be loaded.
const TZipApi& Zip() { return OfficeLibrary<TZipApi>("libzip.so.4", "zip"); }

struct TZipCloser {
    void operator()(zip_t* z) const { Zip().zip_discard(z); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* f) const { Zip().zip_fclose(f); }
};
struct TZipSourceFree {
    void operator()(zip_source_t* s) const { Zip().zip_source_free(s); }
};

bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

void TOfficePackage::Fail(const std::string& What, const std::string& PartName) const
{
    throw EOfficeError(What + ": " + FFileName + (PartName.empty() ? std::string() : ", part " + PartName));
}

// The file read: its bytes and the archive over them.
struct TOfficePackage::TArchive {
    std::string Bytes;
    std::unique_ptr<zip_t, TZipCloser> Zip;
};

TOfficePackage::TOfficePackage(std::string FileName) : FFileName(std::move(FileName)) {}
TOfficePackage::~TOfficePackage() = default;

void TOfficePackage::Load()
{
    FParts.clear();
    FArchive.reset();
    auto archive = std::make_unique<TArchive>();
    std::string why;
    if (!ReadFileBytes(FFileName, archive->Bytes, &why))
        Fail("Cannot read the file (" + (why.empty() ? "no such file" : why) + ")");

    zip_error_t err;
    Zip().zip_error_init(&err);
    zip_source_t* src = Zip().zip_source_buffer_create(archive->Bytes.data(), archive->Bytes.size(), 0, &err);
    if (!src) Fail("Cannot read the file");
    archive->Zip.reset(Zip().zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!archive->Zip) {
        Zip().zip_source_free(src);
        const std::string msg = Zip().zip_error_strerror(&err);
        Zip().zip_error_fini(&err);
        Fail("Not an Office Open XML package (" + msg + ")");
    }
    Zip().zip_error_fini(&err);

    const zip_int64_t n = Zip().zip_get_num_entries(archive->Zip.get(), 0);
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        Zip().zip_stat_init(&st);
        if (Zip().zip_stat_index(archive->Zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            Fail("Damaged package entry " + std::to_string(i + 1));
        const std::string name = st.name;
        if (EndsWith(name, "/")) continue;
        if (st.size > MaxPartSize || total + st.size > MaxTotalSize)
            Fail("Part too large to read (" + std::to_string(st.size) + " bytes)", name);
        total += static_cast<std::size_t>(st.size);
        FParts.push_back({name, std::string(), false, static_cast<std::size_t>(i), static_cast<std::size_t>(st.size)});
    }
    FArchive = std::move(archive);
}

void TOfficePackage::ReadPart(const std::string& PartName,
                              const std::function<bool(const char*, std::size_t)>& Take) const
{
    const TPart& p = Find(PartName);
    constexpr std::size_t Piece = 64 << 10;
    if (p.Unpacked) {
        for (std::size_t at = 0; at < p.Bytes.size(); at += Piece)
            if (!Take(p.Bytes.data() + at, std::min(Piece, p.Bytes.size() - at))) return;
        return;
    }
    std::unique_ptr<zip_file_t, TZipFileCloser> f(Zip().zip_fopen_index(FArchive->Zip.get(), p.Index, 0));
    if (!f) Fail("Damaged part", PartName);
    std::unique_ptr<char[]> buf(new char[Piece]);
    std::size_t got = 0;
    for (;;) {
        // One byte more than the entry states shows a part longer than it.
        const std::size_t want = std::min(Piece, p.Size + 1 - got);
        const zip_int64_t r = Zip().zip_fread(f.get(), buf.get(), want);
        if (r < 0) Fail("Damaged part", PartName);
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
        if (got > p.Size) Fail("Damaged part", PartName);
        if (!Take(buf.get(), static_cast<std::size_t>(r))) return;
    }
    if (got != p.Size) Fail("Damaged part", PartName);
}

TOfficePackage::TPart& TOfficePackage::Find(const std::string& PartName) const
{
    for (auto& p : FParts)
        if (p.Name == PartName) return p;
    Fail("Missing part", PartName);
}

void TOfficePackage::Save() const
{
    zip_error_t err;
    Zip().zip_error_init(&err);
    std::unique_ptr<zip_source_t, TZipSourceFree> src(Zip().zip_source_buffer_create(nullptr, 0, 0, &err));
    Zip().zip_error_fini(&err);
    if (!src) Fail("Cannot create the file");
    Zip().zip_error_init(&err);
    zip_t* za = Zip().zip_open_from_source(src.get(), ZIP_TRUNCATE, &err);
    Zip().zip_error_fini(&err);
    if (!za) Fail("Cannot create the file");
    Zip().zip_source_keep(src.get());  // the archive's close must leave the bytes to us
    for (const auto& p : FParts) {
        const std::string& name = p.Name;
        const std::string& data = Part(name);
        zip_source_t* part = Zip().zip_source_buffer(za, data.data(), data.size(), 0);
        const zip_int64_t idx = part ? Zip().zip_file_add(za, name.c_str(), part, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (part) Zip().zip_source_free(part);
            Zip().zip_discard(za);
            Fail("Cannot write the part", name);
        }
        Zip().zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 0);
    }
    if (Zip().zip_close(za) != 0) {
        const std::string msg = Zip().zip_strerror(za);
        Zip().zip_discard(za);
        Fail("Cannot write the file (" + msg + ")");
    }

    std::string bytes;
    zip_stat_t st;
    Zip().zip_stat_init(&st);
    if (Zip().zip_source_stat(src.get(), &st) != 0 || Zip().zip_source_open(src.get()) != 0) Fail("Cannot write the file");
    bytes.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t got = Zip().zip_source_read(src.get(), bytes.data(), bytes.size());
    Zip().zip_source_close(src.get());
    if (got != static_cast<zip_int64_t>(bytes.size())) Fail("Cannot write the file");
    if (FileIsReadOnly(FFileName)) Fail("The file is read-only");
    if (!WriteFileAtomic(FFileName, bytes)) Fail("Cannot create the file");
}

bool TOfficePackage::Has(const std::string& PartName) const
{
    for (const auto& p : FParts)
        if (p.Name == PartName) return true;
    return false;
}

const std::string& TOfficePackage::Part(const std::string& PartName) const
{
    TPart& p = Find(PartName);
    if (!p.Unpacked) {
        std::string bytes;
        bytes.reserve(p.Size);
        ReadPart(PartName, [&](const char* Data, std::size_t Size) {
            bytes.append(Data, Size);
            return true;
        });
        p.Bytes = std::move(bytes);
        p.Unpacked = true;
    }
    return p.Bytes;
}

void TOfficePackage::SetPart(const std::string& PartName, std::string Bytes)
{
    for (auto& p : FParts)
        if (p.Name == PartName) {
            p.Bytes = std::move(Bytes);
            p.Unpacked = true;
            return;
        }
    FParts.push_back({PartName, std::move(Bytes)});
}

std::vector<std::string> TOfficePackage::PartNames() const
{
    std::vector<std::string> r;
    for (const auto& p : FParts) r.push_back(p.Name);
    return r;
}

void TOfficePackage::ParseXml(const std::string& PartName, pugi::xml_document& Doc) const
{
    const TPart& p = Find(PartName);
    const std::size_t size = p.Unpacked ? p.Bytes.size() : p.Size;
    if (size > MaxTreePartSize) Fail("Part too large to read (" + std::to_string(size) + " bytes)", PartName);
    const std::string& bytes = Part(PartName);
    const pugi::xml_parse_result res =
        Doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!res) Fail(std::string("Damaged XML (") + res.description() + " at byte " + std::to_string(res.offset) + ")", PartName);
}

std::string TOfficePackage::XmlBytes(const pugi::xml_document& Doc)
{
    std::ostringstream out;
    Doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return PartDeclaration + out.str();
}

// --- helpers of the package's XML parts ---------------------------------------------

const char* LocalName(const char* Name)
{
    const char* colon = std::strchr(Name, ':');
    return colon ? colon + 1 : Name;
}

pugi::xml_node LocalChild(pugi::xml_node Parent, const char* Name)
{
    for (pugi::xml_node c = Parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(LocalName(c.name()), Name) == 0) return c;
    return {};
}

pugi::xml_attribute LocalAttribute(pugi::xml_node Node, const char* Name)
{
    for (pugi::xml_attribute a = Node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(LocalName(a.name()), Name) == 0) return a;
    return {};
}

std::string PartFolder(const std::string& Part)
{
    const std::size_t slash = Part.rfind('/');
    return slash == std::string::npos ? std::string() : Part.substr(0, slash + 1);
}

std::string ResolvePartTarget(const std::string& SourcePart, const std::string& Target)
{
    const std::string path = !Target.empty() && Target[0] == '/' ? Target.substr(1) : PartFolder(SourcePart) + Target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".")
            parts.push_back(seg);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string r;
    for (const auto& s : parts) r += (r.empty() ? "" : "/") + s;
    return r;
}

std::string RelsPartOf(const std::string& Part)
{
    const std::size_t slash = Part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : Part.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? Part : Part.substr(slash + 1);
    return folder + "_rels/" + name + ".rels";
}

std::string RelatedPart(const TOfficePackage& Package, const std::string& SourcePart, const std::string& TypeSuffix)
{
    const std::string rels = RelsPartOf(SourcePart);
    if (!Package.Has(rels)) return {};
    pugi::xml_document doc;
    Package.ParseXml(rels, doc);
    for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling()) {
        if (std::strcmp(LocalName(r.name()), "Relationship") != 0) continue;
        if (EndsWith(r.attribute("Type").as_string(), TypeSuffix) &&
            std::strcmp(r.attribute("TargetMode").as_string("Internal"), "External") != 0)
            return ResolvePartTarget(SourcePart, r.attribute("Target").as_string());
    }
    return {};
}

std::string XmlText(const std::string& Text)
{
    std::string r;
    r.reserve(Text.size());
    for (char ch : Text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        r += ch;
    }
    return r;
}

void AppendEscaped(std::string& Out, const std::string& Text, bool Attribute)
{
    for (char ch : Text) {
        switch (ch) {
        case '&': Out += "&amp;"; break;
        case '<': Out += "&lt;"; break;
        case '>': Out += "&gt;"; break;
        case '\r': Out += "&#13;"; break;
        case '"': Out += Attribute ? "&quot;" : "\""; break;
        case '\n': Out += Attribute ? "&#10;" : "\n"; break;
        case '\t': Out += Attribute ? "&#9;" : "\t"; break;
        default: Out += ch;
        }
    }
}

void NewPackageParts(TOfficePackage& Package, const std::string& MainPart,
                     const std::vector<std::pair<std::string, std::string>>& Overrides)
{
    std::string types = std::string(PartDeclaration) +
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    for (const auto& [part, type] : Overrides) types += "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
    Package.SetPart("[Content_Types].xml", types + "</Types>");
    Package.SetPart("_rels/.rels",
                    std::string(PartDeclaration) +
                        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/officeDocument\" Target=\"" +
                        MainPart + "\"/></Relationships>");
}
