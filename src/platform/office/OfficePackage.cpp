/*
 * Reads and writes Office Open XML zip packages, with libzip and zlib loaded on first use. Load
 * lists the archive's file entries and sizes without unpacking them. Parts are then unpacked on
 * demand through Part, ReadPart or TPartReader, or replaced with SetPart or SetPartMaker, where
 * the maker builds the bytes at first read or at save. Save streams every part through TZipWriter
 * into an atomic file, and starts the whole write over in ZIP64 form for any part that outgrows
 * the plain form. Free helpers resolve relationship targets, find related parts and escape text
 * for the package's XML.
 */
#include "platform/office/OfficePackage.h"

#include "platform/office/OfficeBackends.h"
#include "platform/FileReader.h"
#include "platform/services/Paths.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

namespace {

// The libzip functions the package uses. The library is loaded when the
// first package is read or written (SharedLibrary.h): it and the crypto
// library it needs would otherwise load with every start of the program.
#define ZEL_ZIP_FUNCTIONS(X) \
    X(zip_discard) X(zip_error_fini) X(zip_error_init_with_code) X(zip_error_strerror) X(zip_fclose) \
    X(zip_fdopen) X(zip_fopen_index) X(zip_fread) X(zip_get_num_entries) X(zip_stat_index) X(zip_stat_init)

// Function pointers for the listed libzip calls, bound by Bind once the library is loaded.
struct TZipApi {
    ZEL_ZIP_FUNCTIONS(ZEL_SHARED_FUNCTION)
    void Bind(TSharedFunctions& Lib) { ZEL_ZIP_FUNCTIONS(ZEL_SHARED_BIND) }
};

// libzip; an office error naming it when it cannot be loaded.
const TZipApi& Zip() { return OfficeLibrary<TZipApi>("libzip.so.4", "zip"); }

// Deleters for the unique_ptrs. zip_discard frees an archive without writing anything back, and
// zip_fclose ends one entry's stream.
struct TZipCloser {
    void operator()(zip_t* z) const { Zip().zip_discard(z); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* f) const { Zip().zip_fclose(f); }
};

// The zlib functions the package's writer uses, loaded with the first
// package written (the program's Qt libraries have loaded zlib already).
#define ZEL_ZLIB_FUNCTIONS(X) X(deflateInit2_) X(deflate) X(deflateEnd) X(deflateReset) X(crc32)

// deflateInit2_ is the function behind zlib's deflateInit2 macro, so the constructor passes
// ZLIB_VERSION and the stream size itself.
struct TZlibApi {
    ZEL_ZLIB_FUNCTIONS(ZEL_SHARED_FUNCTION)
    void Bind(TSharedFunctions& Lib) { ZEL_ZLIB_FUNCTIONS(ZEL_SHARED_BIND) }
};

const TZlibApi& Zlib() { return OfficeLibrary<TZlibApi>("libz.so.1", "zlib"); }

// zlib's default level: its balance of size and time suits parts of any size.
constexpr int DeflateLevel = Z_DEFAULT_COMPRESSION;

// A part that reached the ZIP64 threshold while written in the plain form.
struct TNeedsZip64 {
    // The part's name, so the next pass of Save begins it in ZIP64 form.
    std::string Part;
};

// The zip file of a package written part after part into a file: each part
// deflated as its bytes come, its CRC and sizes in a data descriptor after
// it (so nothing already written is gone back to), the central directory
// at the end. Parts and places below the threshold take the plain form;
// the directory gives a part, a place or a count past it in the ZIP64
// form. A part written in the plain form that reaches the threshold raises
// TNeedsZip64: its local header cannot hold that any more.
class TZipWriter {
public:
    // The stream is zeroed so its allocator fields are null and zlib uses its defaults. A negative
    // window size gives raw deflate, without zlib's header and trailer, as zip entries need.
    TZipWriter(const TOfficePackage& Package, TAtomicFileWriter& File, std::uint64_t Threshold)
        : P(Package), F(File), FThreshold(Threshold), FBuf(new char[BufSize])
    {
        std::memset(&FZ, 0, sizeof FZ);
        if (Zlib().deflateInit2_(&FZ, DeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, ZLIB_VERSION,
                                 static_cast<int>(sizeof FZ)) != Z_OK)
            P.Fail("Cannot write the file (the compressor cannot start)");
    }
    // Frees the deflate state also when a write stops on an error or TNeedsZip64.
    ~TZipWriter() { Zlib().deflateEnd(&FZ); }
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // Starts a part; Zip64: its local header in the ZIP64 form.
    void Begin(const std::string& Name, bool Zip64)
    {
        // The part's offset is where its local header starts; its CRC and sizes count up from
        // zero.
        FEntry = {Name, 0, 0, 0, FOffset, Zip64};
        std::string h;
        Put32(h, 0x04034b50);
        // 45 is needed for ZIP64 fields and 20 for deflate.
        Put16(h, Zip64 ? 45 : 20);  // the version needed to extract
        Put16(h, Flags(Name));
        Put16(h, Z_DEFLATED);
        Put16(h, DosTime);
        Put16(h, DosDate);
        // Flag bit 3, set by Flags, says these values are in the data descriptor.
        Put32(h, 0);  // CRC and sizes follow the data (so also in the ZIP64 field)
        Put32(h, 0);
        Put32(h, 0);
        Put16(h, static_cast<unsigned>(Name.size()));
        // 20 bytes of extra field: a 4-byte header and two 8-byte sizes.
        Put16(h, Zip64 ? 20 : 0);
        h += Name;
        if (Zip64) {
            // Header ID 1 is the ZIP64 extended information field, holding 16 bytes here.
            Put16(h, 1);
            Put16(h, 16);
            Put64(h, 0);
            Put64(h, 0);
        }
        Emit(h.data(), h.size());
    }
    // The part's next bytes.
    void Add(const char* Data, std::size_t Size)
    {
        while (Size > 0) {
            // Pieces of at most 1 MiB fit the uInt casts for crc32 and avail_in. They also let the
            // size check run during a long part: 3.5 MiB goes in four pieces.
            const std::size_t n = std::min<std::size_t>(Size, std::size_t(1) << 20);
            FEntry.Crc = static_cast<std::uint32_t>(
                Zlib().crc32(FEntry.Crc, reinterpret_cast<const Bytef*>(Data), static_cast<uInt>(n)));
            FEntry.Size += n;
            Deflate(Data, n, Z_NO_FLUSH);
            Data += n;
            Size -= n;
            CheckPlainForm();
        }
    }
    // Ends the part: the rest of its deflated bytes and its data descriptor.
    void End()
    {
        // Z_FINISH drains what deflate still holds; deflateReset readies the same stream for the
        // next part without a new allocation.
        Deflate(nullptr, 0, Z_FINISH);
        Zlib().deflateReset(&FZ);
        // The final drain can itself push the packed size over the threshold.
        CheckPlainForm();
        std::string d;
        Put32(d, 0x08074b50);
        Put32(d, FEntry.Crc);
        // A ZIP64 part's descriptor has 8-byte sizes, matching its header.
        if (FEntry.Zip64) {
            Put64(d, FEntry.Packed);
            Put64(d, FEntry.Size);
        } else {
            Put32(d, static_cast<std::uint32_t>(FEntry.Packed));
            Put32(d, static_cast<std::uint32_t>(FEntry.Size));
        }
        Emit(d.data(), d.size());
        FEntries.push_back(FEntry);
    }
    // The central directory and its end records; the bytes all handed to
    // the file.
    void Finish()
    {
        // The central directory starts right after the last data descriptor.
        const std::uint64_t start = FOffset;
        for (const TEntry& e : FEntries) {
            // Each value at or over the threshold moves into the extra field, in the order size,
            // packed, offset, and its 32-bit field reads 0xFFFFFFFF. With only the size large, the
            // extra holds 8 bytes and the length field says 12.
            const bool bigSize = e.Size >= FThreshold, bigPacked = e.Packed >= FThreshold,
                       bigOffset = e.Offset >= FThreshold;
            std::string extra;
            if (bigSize) Put64(extra, e.Size);
            if (bigPacked) Put64(extra, e.Packed);
            if (bigOffset) Put64(extra, e.Offset);
            // A part begun in ZIP64 form keeps version 45 here even with no large value.
            const bool zip64 = e.Zip64 || !extra.empty();
            std::string h;
            Put32(h, 0x02014b50);
            // High byte 0 names MS-DOS as the system; low byte is the version.
            Put16(h, zip64 ? 45 : 20);  // made by (MS-DOS attributes)
            Put16(h, zip64 ? 45 : 20);
            Put16(h, Flags(e.Name));
            Put16(h, Z_DEFLATED);
            Put16(h, DosTime);
            Put16(h, DosDate);
            Put32(h, e.Crc);
            Put32(h, bigPacked ? 0xFFFFFFFFu : static_cast<std::uint32_t>(e.Packed));
            Put32(h, bigSize ? 0xFFFFFFFFu : static_cast<std::uint32_t>(e.Size));
            Put16(h, static_cast<unsigned>(e.Name.size()));
            // Plus 4 for the extra field's header ID and length.
            Put16(h, extra.empty() ? 0 : static_cast<unsigned>(extra.size()) + 4);
            Put16(h, 0);  // comment
            Put16(h, 0);  // disk
            Put16(h, 0);  // internal attributes
            Put32(h, 0);  // external attributes
            Put32(h, bigOffset ? 0xFFFFFFFFu : static_cast<std::uint32_t>(e.Offset));
            h += e.Name;
            if (!extra.empty()) {
                Put16(h, 1);
                Put16(h, static_cast<unsigned>(extra.size()));
                h += extra;
            }
            Emit(h.data(), h.size());
        }
        const std::uint64_t size = FOffset - start, count = FEntries.size();
        std::string t;
        // The ZIP64 end record and its locator are added when the count reaches 0xFFFF, or the
        // directory's size or start reaches the threshold. The plain record after them then holds
        // capped values.
        if (count >= 0xFFFF || size >= FThreshold || start >= FThreshold) {
            // The offset of the ZIP64 end record, which the locator points to.
            const std::uint64_t record = FOffset;
            Put32(t, 0x06064b50);
            // 44 is the rest of the record: two 2-byte versions, two 4-byte disk numbers and four
            // 8-byte values.
            Put64(t, 44);  // the record's size after this field
            Put16(t, 45);
            Put16(t, 45);
            Put32(t, 0);
            Put32(t, 0);
            Put64(t, count);
            Put64(t, count);
            Put64(t, size);
            Put64(t, start);
            Put32(t, 0x07064b50);  // its locator
            Put32(t, 0);
            Put64(t, record);
            // One disk in all.
            Put32(t, 1);
        }
        Put32(t, 0x06054b50);
        Put16(t, 0);
        Put16(t, 0);
        // A count of 0xFFFF or more is written as 0xFFFF, which sends readers to the ZIP64 record.
        Put16(t, static_cast<unsigned>(std::min<std::uint64_t>(count, 0xFFFF)));
        Put16(t, static_cast<unsigned>(std::min<std::uint64_t>(count, 0xFFFF)));
        Put32(t, static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFu)));
        Put32(t, static_cast<std::uint32_t>(std::min<std::uint64_t>(start, 0xFFFFFFFFu)));
        Put16(t, 0);
        Emit(t.data(), t.size());
        // Hands the last buffered bytes to the file.
        Flush();
    }

private:
    static constexpr std::size_t BufSize = std::size_t(1) << 20;
    // Every part is dated 1980-01-01 00:00, the first date the format
    // holds, so that the same cells always give the same file.
    static constexpr unsigned DosTime = 0, DosDate = (1 << 5) | 1;

    // Offset is the local header's place in the file. Size counts unpacked bytes and Packed
    // deflated bytes.
    struct TEntry {
        std::string Name;
        std::uint32_t Crc = 0;
        std::uint64_t Size = 0, Packed = 0, Offset = 0;
        bool Zip64 = false;
    };

    // Data descriptor follows; a name beyond ASCII is UTF-8.
    static unsigned Flags(const std::string& Name)
    {
        // "xl/workbook.xml" gives 0x0008; any byte of 0x80 or more adds 0x0800.
        const bool ascii = std::all_of(Name.begin(), Name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        return 0x0008u | (ascii ? 0u : 0x0800u);
    }
    // Little-endian, as every zip field is.
    static void Put16(std::string& s, unsigned v)
    {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    }
    static void Put32(std::string& s, std::uint32_t v)
    {
        Put16(s, v & 0xFFFF);
        Put16(s, v >> 16);
    }
    static void Put64(std::string& s, std::uint64_t v)
    {
        Put32(s, static_cast<std::uint32_t>(v));
        Put32(s, static_cast<std::uint32_t>(v >> 32));
    }

    // Only a part begun in the plain form raises this; a ZIP64 part grows without limit here.
    void CheckPlainForm() const
    {
        if (!FEntry.Zip64 && (FEntry.Size >= FThreshold || FEntry.Packed >= FThreshold)) throw TNeedsZip64{FEntry.Name};
    }
    // Deflates the bytes straight into the buffer (all of them, and to the
    // stream's end with Z_FINISH).
    void Deflate(const char* Data, std::size_t Size, int Flush)
    {
        // zlib's next_in is not const; deflate only reads the input.
        FZ.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data));
        FZ.avail_in = static_cast<uInt>(Size);
        for (;;) {
            // A full buffer goes to the file before deflate gets more room.
            if (FUsed == BufSize) this->Flush();
            FZ.next_out = reinterpret_cast<Bytef*>(FBuf.get() + FUsed);
            FZ.avail_out = static_cast<uInt>(BufSize - FUsed);
            const int rc = Zlib().deflate(&FZ, Flush);
            // The bytes deflate wrote this round count toward both the file position and the
            // part's packed size.
            const std::size_t made = BufSize - FUsed - FZ.avail_out;
            FUsed += made;
            FOffset += made;
            FEntry.Packed += made;
            if (rc == Z_STREAM_END) return;
            // Z_BUF_ERROR only means no progress this round; after a flush of the full buffer the
            // loop tries again.
            if (rc != Z_OK && rc != Z_BUF_ERROR) P.Fail("Cannot write the file (compression failed)", FEntry.Name);
            // Without flushing, input is done once it is all taken and output room is left, so
            // nothing is pending. Z_FINISH loops until Z_STREAM_END.
            if (Flush == Z_NO_FLUSH && FZ.avail_in == 0 && FZ.avail_out > 0) return;
        }
    }
    void Emit(const char* Data, std::size_t Size)
    {
        // The whole block is counted at once, since every byte of it goes into the buffer.
        FOffset += Size;
        while (Size > 0) {
            if (FUsed == BufSize) Flush();
            const std::size_t n = std::min(Size, BufSize - FUsed);
            std::memcpy(FBuf.get() + FUsed, Data, n);
            FUsed += n;
            Data += n;
            Size -= n;
        }
    }
    void Flush()
    {
        if (FUsed > 0 && !F.Write(FBuf.get(), FUsed)) P.Fail("Cannot write the file (" + F.Error() + ")");
        FUsed = 0;
    }

    const TOfficePackage& P;
    TAtomicFileWriter& F;
    const std::uint64_t FThreshold;
    std::unique_ptr<char[]> FBuf;
    std::size_t FUsed = 0;
    // Bytes produced so far, the file position of the next byte, buffered or not.
    std::uint64_t FOffset = 0;
    z_stream FZ;
    // The part being written; End copies it into FEntries for the directory.
    TEntry FEntry;
    std::vector<TEntry> FEntries;
};

bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// Fail("Missing part", "xl/a.xml") on book.xlsx reads "Missing part: book.xlsx, part xl/a.xml".
void TOfficePackage::Fail(const std::string& What, const std::string& PartName) const
{
    throw EOfficeError(What + ": " + FFileName + (PartName.empty() ? std::string() : ", part " + PartName));
}

// The file read: the archive over it (libzip reads the file as parts are
// unpacked).
struct TOfficePackage::TArchive {
    std::unique_ptr<zip_t, TZipCloser> Zip;
};

TOfficePackage::TOfficePackage(std::string FileName) : FFileName(std::move(FileName)) {}
TOfficePackage::~TOfficePackage() = default;

// Earlier parts and archive are dropped first, so Load can run again on the same package.
void TOfficePackage::Load()
{
    FParts.clear();
    FArchive.reset();
    auto archive = std::make_unique<TArchive>();
    TFileReader file;
    std::string why;
    if (!file.Open(FFileName, &why)) Fail("Cannot read the file (" + why + ")");
    const TZipApi& zip = Zip();
    int code = 0;
    // An archive opened owns the descriptor (and closes it); else the reader
    // still does.
    archive->Zip.reset(zip.zip_fdopen(file.Descriptor(), ZIP_CHECKCONS, &code));
    // The reader gives up the descriptor only when the archive took it.
    if (archive->Zip) file.Release();
    if (!archive->Zip) {
        zip_error_t err;
        zip.zip_error_init_with_code(&err, code);
        const std::string msg = zip.zip_error_strerror(&err);
        zip.zip_error_fini(&err);
        Fail("Not an Office Open XML package (" + msg + ")");
    }

    const zip_int64_t n = zip.zip_get_num_entries(archive->Zip.get(), 0);
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip.zip_stat_init(&st);
        // Entries are numbered from 1 in the message.
        if (zip.zip_stat_index(archive->Zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            Fail("Damaged package entry " + std::to_string(i + 1));
        const std::string name = st.name;
        // Names ending in '/' are folders, not parts.
        if (EndsWith(name, "/")) continue;
        // Each part is checked against its own limit, and the running total against the limit for
        // the whole package.
        if (st.size > MaxStreamedPartSize || total + st.size > MaxTotalSize)
            Fail("Part too large to read (" + std::to_string(st.size) + " bytes)", name);
        total += static_cast<std::size_t>(st.size);
        FParts.push_back({name, std::string(), false, static_cast<std::size_t>(i), static_cast<std::size_t>(st.size)});
    }
    // The archive is kept only once every entry has passed.
    FArchive = std::move(archive);
}

struct TOfficePackage::TPartReader::TFile {
    std::unique_ptr<zip_file_t, TZipFileCloser> F;
};

TOfficePackage::TPartReader::TPartReader(const TOfficePackage& Package, const std::string& PartName)
    : P(Package), FName(PartName)
{
    // A part already in memory is read from its bytes; otherwise a stream is opened on its archive
    // entry by index.
    const TPart& p = P.Find(PartName);
    if (p.Unpacked) {
        FBytes = &p.Bytes;
        FSize = p.Bytes.size();
        return;
    }
    FFile = std::make_unique<TFile>();
    FFile->F.reset(Zip().zip_fopen_index(P.FArchive->Zip.get(), p.Index, 0));
    if (!FFile->F) P.Fail("Damaged part", PartName);
    FSize = p.Size;
}

TOfficePackage::TPartReader::~TPartReader() = default;

std::size_t TOfficePackage::TPartReader::Read(char* Buffer, std::size_t Count)
{
    if (FBytes) {
        const std::size_t n = std::min(Count, FSize - FDone);
        std::memcpy(Buffer, FBytes->data() + FDone, n);
        FDone += n;
        return n;
    }
    if (Count == 0) return 0;
    // One byte more than the entry states shows a part longer than it.
    const std::size_t want = std::min(Count, FSize + 1 - FDone);
    const zip_int64_t r = Zip().zip_fread(FFile->F.get(), Buffer, want);
    if (r < 0) P.Fail("Damaged part", FName);
    FDone += static_cast<std::size_t>(r);
    // Reaching the end before the stated size means the part is cut short.
    if (FDone > FSize || (r == 0 && FDone != FSize)) P.Fail("Damaged part", FName);
    return static_cast<std::size_t>(r);
}

// Take gets the part in pieces of up to 64 KiB and can stop the read by returning false.
void TOfficePackage::ReadPart(const std::string& PartName,
                              const std::function<bool(const char*, std::size_t)>& Take) const
{
    // A part made at save time is made first.
    if (Find(PartName).Maker) Part(PartName);
    constexpr std::size_t Piece = 64 << 10;
    TPartReader reader(*this, PartName);
    std::unique_ptr<char[]> buf(new char[Piece]);
    while (const std::size_t n = reader.Read(buf.get(), Piece))
        if (!Take(buf.get(), n)) return;
}

// Linear search; the first part with the name is returned.
TOfficePackage::TPart& TOfficePackage::Find(const std::string& PartName) const
{
    for (auto& p : FParts)
        if (p.Name == PartName) return p;
    Fail("Missing part", PartName);
}

void TOfficePackage::Save() const
{
    if (FileIsReadOnly(FFileName)) Fail("The file is read-only");
    // Each pass that meets TNeedsZip64 adds one part, and the next pass writes the file again from
    // its start.
    std::set<std::string> zip64;  // parts that proved too large for the plain form
    for (;;) {
        TAtomicFileWriter file;
        if (!file.Open(FFileName)) Fail("Cannot create the file (" + file.Error() + ")");
        try {
            TZipWriter zip(*this, file, FZip64Threshold);
            for (const TPart& p : FParts) {
                // Parts are written in FParts order.
                zip.Begin(p.Name, zip64.count(p.Name) > 0);
                if (p.Maker)
                    p.Maker([&zip](std::string_view Bytes) { zip.Add(Bytes.data(), Bytes.size()); });
                else if (p.Unpacked)
                    zip.Add(p.Bytes.data(), p.Bytes.size());
                else
                    ReadPart(p.Name, [&zip](const char* Data, std::size_t Size) {
                        zip.Add(Data, Size);
                        return true;
                    });
                zip.End();
            }
            zip.Finish();
        } catch (const TNeedsZip64& n) {
            zip64.insert(n.Part);
            continue;  // the file written so far is discarded
        }
        if (!file.Commit()) Fail("Cannot write the file (" + file.Error() + ")");
        return;
    }
}

bool TOfficePackage::Has(const std::string& PartName) const
{
    for (const auto& p : FParts)
        if (p.Name == PartName) return true;
    return false;
}

std::size_t TOfficePackage::PartSize(const std::string& PartName) const
{
    const TPart& p = Find(PartName);
    // For a part still in the archive this is the size its entry states.
    return p.Unpacked ? p.Bytes.size() : p.Size;
}

const std::string& TOfficePackage::Part(const std::string& PartName) const
{
    TPart& p = Find(PartName);
    // The maker runs once; its bytes are kept, and clearing it makes later reads and saves use
    // them.
    if (p.Maker) {
        std::string bytes;
        p.Maker([&bytes](std::string_view Piece) { bytes.append(Piece); });
        p.Bytes = std::move(bytes);
        p.Maker = nullptr;
    } else if (!p.Unpacked) {
        // Only parts read whole are held to MaxPartSize; ReadPart streams larger ones.
        if (p.Size > MaxPartSize) Fail("Part too large to read (" + std::to_string(p.Size) + " bytes)", PartName);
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

// Replaces the first part of that name, or adds the part at the end, so Save writes it last.
void TOfficePackage::SetPart(const std::string& PartName, std::string Bytes)
{
    for (auto& p : FParts)
        if (p.Name == PartName) {
            p.Bytes = std::move(Bytes);
            p.Unpacked = true;
            p.Maker = nullptr;
            return;
        }
    FParts.push_back({PartName, std::move(Bytes)});
}

void TOfficePackage::SetPartMaker(const std::string& PartName, TPartMaker Maker)
{
    // SetPart creates the part if needed and drops any old bytes before the maker is attached.
    SetPart(PartName, std::string());
    Find(PartName).Maker = std::move(Maker);
}

void TOfficePackage::ParseXml(const std::string& PartName, pugi::xml_document& Doc) const
{
    // The size is checked before anything is unpacked.
    const std::size_t size = PartSize(PartName);
    if (size > MaxTreePartSize) Fail("Part too large to read (" + std::to_string(size) + " bytes)", PartName);
    const std::string& bytes = Part(PartName);
    const pugi::xml_parse_result res =
        Doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!res) Fail(std::string("Damaged XML (") + res.description() + " at byte " + std::to_string(res.offset) + ")", PartName);
}

// Raw output without pugixml's declaration; PartDeclaration is put in front, the same one
// NewPackageParts uses.
std::string TOfficePackage::XmlBytes(const pugi::xml_document& Doc)
{
    std::ostringstream out;
    Doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return PartDeclaration + out.str();
}

// --- helpers of the package's XML parts ---------------------------------------------

const char* LocalName(const char* Name)
{
    // "x:row" gives "row"; a name without a colon is returned whole.
    const char* colon = std::strchr(Name, ':');
    return colon ? colon + 1 : Name;
}

// Matches an element child by local name whatever its prefix, and returns a null node if none
// matches.
pugi::xml_node LocalChild(pugi::xml_node Parent, const char* Name)
{
    for (pugi::xml_node c = Parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(LocalName(c.name()), Name) == 0) return c;
    return {};
}

// "r:id" and "id" both match "id".
pugi::xml_attribute LocalAttribute(pugi::xml_node Node, const char* Name)
{
    for (pugi::xml_attribute a = Node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(LocalName(a.name()), Name) == 0) return a;
    return {};
}

// "xl/workbook.xml" gives "xl/"; a name without a slash gives an empty folder.
std::string PartFolder(const std::string& Part)
{
    const std::size_t slash = Part.rfind('/');
    return slash == std::string::npos ? std::string() : Part.substr(0, slash + 1);
}

// A target starting with '/' is taken from the package root, and any other from the source's
// folder. For source "xl/worksheets/sheet1.xml" and target "../drawings/d1.xml", the segments xl,
// worksheets, .., drawings, d1.xml become "xl/drawings/d1.xml". A ".." at the root is dropped, as
// are "." and empty segments.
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

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a name at the root gives
// "_rels/name.rels".
std::string RelsPartOf(const std::string& Part)
{
    const std::size_t slash = Part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : Part.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? Part : Part.substr(slash + 1);
    return folder + "_rels/" + name + ".rels";
}

// Returns the resolved target of the first relationship whose Type ends with TypeSuffix and that
// is not marked External; a missing TargetMode counts as Internal. The result is empty if there is
// no rels part or no match.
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

// Control characters below 0x20 other than tab, LF and CR are dropped, since XML 1.0 text cannot
// hold them. Bytes of 0x80 and up are kept.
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

// CR is written as a reference everywhere. In attributes, quotes, newlines and tabs become
// references too, so the parser's value normalization keeps them.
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

// Writes the content-types part, with defaults for .rels and .xml and one override per pair, each
// given a leading '/'. It also writes the root relationships, pointing officeDocument at MainPart.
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
