/*
 * Encodes and decodes the parts of the binary component-record format: the 80-bit extended number,
 * the tag chosen for a text, the colour name table, BMP and ICO bitmaps, and records of tagged
 * properties. TRecordWriter builds each record in FBuf between BeginRecord and EndRecord and hands
 * it to the stream in one write, so only whole records reach the stream. TRecordReader keeps its
 * own position FPos and end FEnd, taken from the stream when it is built, and every read goes
 * through Byte or Bytes, which check that position against the end first. Both sides share
 * TextTag, the extended codec and the colour table, so a value written by one Write call reads
 * back through the matching Read call when the calls come in the same order.
 */
#include "widgets/grid_io/ComponentRecords.h"

#include "platform/PictureDecode.h"
#include "platform/services/SysUtils.h"
#include "platform/services/TextFile.h"

#include <algorithm>

#include <cmath>
#include <cstring>
#include <limits>

// --- the extended number --------------------------------------------------------------------------

std::array<std::uint8_t, 10> EncodeExtended(double Value)
{
    // memcpy takes the double's bits as they are, so sign, 11-bit exponent and 52-bit fraction are
    // split without any floating-point arithmetic.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &Value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int exp = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t frac = bits & ((std::uint64_t(1) << 52) - 1);
    std::uint64_t mantissa = 0;
    // A zero of either sign takes none of the branches below, leaving e and mantissa at 0, so only
    // its sign bit is written.
    int e = 0;
    // Infinity and NaN keep the all-ones exponent with the integer bit set; bit 62 is set only for
    // a nonzero fraction, so an infinity keeps the lower 63 mantissa bits zero, which is what
    // DecodeExtended tests.
    if (exp == 0x7FF) {
        e = 0x7FFF;
        mantissa = (std::uint64_t(1) << 63) | (frac << 11) | (frac ? std::uint64_t(1) << 62 : 0);
    } else if (exp != 0) {
        // Rebias from 1023 to 16383 and make the hidden integer bit explicit. Example: 1.0 has
        // exponent 1023 and fraction 0, so e = 16383 and only bit 63 of the mantissa is set; the
        // ten bytes are seven zeros, 0x80, 0xFF, 0x3F.
        e = exp - 1023 + 16383;
        mantissa = (std::uint64_t(1) << 63) | (frac << 11);
    } else if (frac != 0) {
        // A subnormal double is a normal extended number.
        int top = 51;
        while (!(frac >> top & 1)) --top;
        // The fraction is shifted until its top set bit sits on bit 63 and the exponent lowered to
        // match, so frac × 2^-1074 equals mantissa × 2^(e − 16383 − 63).
        mantissa = frac << (63 - top);
        e = top - 1074 + 16383;
    }
    std::array<std::uint8_t, 10> out{};
    // Mantissa into bytes 0 to 7, low byte first.
    for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    // Bytes 8 and 9 hold the 15-bit exponent with the sign as bit 15, also low byte first.
    const unsigned se = static_cast<unsigned>(e) | (negative ? 0x8000u : 0u);
    out[8] = static_cast<std::uint8_t>(se & 0xFF);
    out[9] = static_cast<std::uint8_t>(se >> 8);
    return out;
}

// Reads the ten bytes in EncodeExtended's layout; the caller must supply at least ten readable
// bytes.
double DecodeExtended(const std::uint8_t* b)
{
    std::uint64_t mantissa = 0;
    // Builds the mantissa from byte 7 down to byte 0, undoing the low-first order.
    for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | b[i];
    const unsigned se = b[8] | (b[9] << 8);
    const bool negative = (se & 0x8000) != 0;
    const int e = static_cast<int>(se & 0x7FFF);
    // An exponent of 0 is read as 1, as the stored integer bit is then 0; ldexp scales the
    // mantissa, rounded to double, and underflows to 0 or overflows to infinity.
    double v;
    // Shifting out the integer bit tells infinity (no other mantissa bits) from NaN; every NaN
    // decodes as a quiet NaN and its payload is dropped.
    if (e == 0x7FFF)
        v = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    else if (mantissa == 0)
        v = 0;
    else
        v = std::ldexp(static_cast<double>(mantissa), (e == 0 ? 1 : e) - 16383 - 63);
    // The sign is applied last, so a zero with its sign bit set decodes as -0.0.
    return negative ? -v : v;
}

// --- texts and colours ---------------------------------------------------------------------------

TValueTag TextTag(std::string_view s)
{
    // units is the text's length in UTF-16 code units; high records whether any byte lies outside
    // ASCII.
    std::size_t units = 0;
    bool high = false;
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x80) high = true;
        // Every character starts with a byte that is no continuation byte;
        // a four-byte one takes two UTF-16 units.
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
    }
    // Examples: "é" is two bytes and one unit, so 2 ≥ 2 picks vaWString; "aé" is three bytes and
    // two units, so 3 < 4 and its non-ASCII byte picks vaUTF8String; "abc" picks vaString. An
    // empty text has zero bytes and zero units and also picks vaWString.
    if (s.size() >= 2 * units) return vaWString;
    if (high) return vaUTF8String;
    // An ASCII text under 256 bytes fits vaString's one-byte length; from 256 bytes on it needs
    // vaLString's four-byte length.
    return s.size() >= 256 ? vaLString : vaString;
}

namespace {

// One row of the colour table: an identifier and the colour value it stands for.
struct TColorName {
    const char* Name;
    TColor Value;
};

// ColorIdent returns the first row whose value matches, so the row order decides which name is
// written for a value.
constexpr TColorName ColorNames[] = {
    {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000}, {"clOlive", 0x00008080},
    {"clNavy", 0x00800000}, {"clPurple", 0x00800080}, {"clTeal", 0x00808000}, {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0}, {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00}, {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6}, {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0},
    {"clActiveBorder", 0xFF00000A}, {"clActiveCaption", 0xFF000002}, {"clAppWorkSpace", 0xFF00000C},
    {"clBackground", 0xFF000001}, {"clBtnFace", 0xFF00000F}, {"clBtnHighlight", 0xFF000014},
    {"clBtnShadow", 0xFF000010}, {"clBtnText", 0xFF000012}, {"clCaptionText", 0xFF000009},
    {"clDefault", 0x20000000}, {"clGradientActiveCaption", 0xFF00001B}, {"clGradientInactiveCaption", 0xFF00001C},
    {"clGrayText", 0xFF000011}, {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E},
    {"clHotLight", 0xFF00001A}, {"clInactiveBorder", 0xFF00000B}, {"clInactiveCaption", 0xFF000003},
    {"clInactiveCaptionText", 0xFF000013}, {"clInfoBk", 0xFF000018}, {"clInfoText", 0xFF000017},
    {"clMenu", 0xFF000004}, {"clMenuBar", 0xFF00001E}, {"clMenuHighlight", 0xFF00001D}, {"clMenuText", 0xFF000007},
    {"clNone", 0x1FFFFFFF}, {"clScrollBar", 0xFF000000}, {"cl3DDkShadow", 0xFF000015}, {"cl3DLight", 0xFF000016},
    {"clWindow", 0xFF000005}, {"clWindowFrame", 0xFF000006}, {"clWindowText", 0xFF000008},
};

// Appends the low 16 bits of v, low byte first.
void PutU16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Appends v as four bytes, low byte first; records and the BMP and ICO headers share this order.
void PutU32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Only a pf32bit bitmap has a meaningful fourth byte; pixels of any other format count as fully
// opaque (0xFF).
std::uint8_t Alpha(const TBitmap& b, const std::uint8_t* px) { return b.PixelFormat() == pf32bit ? px[3] : 0xFF; }

} // namespace

// An empty result tells TRecordWriter::Color to write the colour as a number instead.
std::string ColorIdent(TColor Color)
{
    for (const TColorName& c : ColorNames)
        if (c.Value == Color) return c.Name;
    return {};
}

// Compares with SameText, so "CLRED" and "clRed" give the same value; Color is left unchanged when
// no name matches.
bool IdentToColor(std::string_view Name, TColor& Color)
{
    for (const TColorName& c : ColorNames)
        if (SameText(Name, c.Name)) {
            Color = c.Value;
            return true;
        }
    return false;
}

// --- pictures ----------------------------------------------------------------------------------------

std::string EncodeBmp(const TBitmap& b)
{
    // A 54-byte header (14-byte file header and 40-byte info header) comes before the 24-bit pixel
    // rows.
    const int w = b.Width(), h = b.Height();
    // Each BMP row is padded to a multiple of four bytes: for a width of 5, 15 bytes round up to
    // 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint32_t image = stride * static_cast<std::uint32_t>(h);
    std::string s = "BM";
    // Total file size: both headers plus the pixel data.
    PutU32(s, 54 + image);
    PutU32(s, 0);
    // Offset of the pixel data, right after the two headers.
    PutU32(s, 54);
    PutU32(s, 40);
    PutU32(s, static_cast<std::uint32_t>(w));
    // A positive height marks the rows as stored bottom-up, matching the loop below.
    PutU32(s, static_cast<std::uint32_t>(h));
    // One plane and 24 bits per pixel; the zero that follows means uncompressed data.
    PutU16(s, 1);
    PutU16(s, 24);
    PutU32(s, 0);
    PutU32(s, image);
    PutU32(s, 3780); // 96 dots per inch
    PutU32(s, 3780);
    // Both palette counts are zero, so no colour table follows.
    PutU32(s, 0);
    PutU32(s, 0);
    // Rows go from last to first; each pixel takes four bytes in the scan line, of which the first
    // three are copied.
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* row = b.ScanLine(y);
        const std::size_t start = s.size();
        for (int x = 0; x < w; ++x) s.append(reinterpret_cast<const char*>(row + 4 * x), 3);
        // Pads the row just written up to stride with zero bytes.
        s.append(stride - (s.size() - start), '\0');
    }
    return s;
}

std::string EncodeIco(const TBitmap& b)
{
    const int w = b.Width(), h = b.Height();
    // The mask has one bit per pixel with rows padded to 32 bits: a width of 5 takes 4 bytes a
    // row, a width of 40 takes 8.
    const std::uint32_t maskStride = ((static_cast<std::uint32_t>(w) + 31) / 32) * 4;
    // Size of the image data: the 40-byte info header, four bytes per pixel and the mask.
    const std::uint32_t dib = 40 + 4 * static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h) +
                              maskStride * static_cast<std::uint32_t>(h);
    std::string s;
    // Icon directory: reserved 0, type 1, one image.
    PutU16(s, 0);
    PutU16(s, 1);
    PutU16(s, 1);
    // The directory's width and height bytes hold 0 for 256 or more.
    s += static_cast<char>(w >= 256 ? 0 : w);
    s += static_cast<char>(h >= 256 ? 0 : h);
    s += '\0';
    s += '\0';
    // Planes and bit count of the entry, then the data's size and its offset 22 (6-byte directory
    // plus one 16-byte entry).
    PutU16(s, 1);
    PutU16(s, 32);
    PutU32(s, dib);
    PutU32(s, 22);
    PutU32(s, 40);
    PutU32(s, static_cast<std::uint32_t>(w));
    // The info header counts the colour image and the mask together, so its height is doubled.
    PutU32(s, static_cast<std::uint32_t>(h) * 2);
    PutU16(s, 1);
    PutU16(s, 32);
    // Compression, image size, resolutions and palette counts all zero.
    for (int i = 0; i < 6; ++i) PutU32(s, 0);
    // Colour rows bottom-up, four bytes each: the pixel's first three bytes and its alpha.
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            s.append(reinterpret_cast<const char*>(row + 4 * x), 3);
            s += static_cast<char>(Alpha(b, row + 4 * x));
        }
    }
    // Mask rows, also bottom-up: a set bit marks a pixel of alpha 0, high bit first in each byte;
    // without pf32bit every alpha is 0xFF and the mask stays all zero.
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* row = b.ScanLine(y);
        std::string mask(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (Alpha(b, row + 4 * x) == 0) mask[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        s += mask;
    }
    return s;
}

// True only for a full decode; every other result of DecodePicture counts as failure.
bool DecodeImage(std::string_view Bytes, TBitmap& Bitmap)
{
    return DecodePicture(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size(), Bitmap) ==
           TPictureDecodeResult::Decoded;
}

// --- writing ------------------------------------------------------------------------------------------

void TRecordWriter::BeginRecord(std::string_view ClassName)
{
    // Assigning rather than appending drops whatever a record begun and never ended left in FBuf.
    FBuf = "TPF0";
    ShortString(ClassName);
    // The object name is always empty.
    ShortString({});
}

void TRecordWriter::EndRecord()
{
    // Two zero bytes: the empty name ending the properties and the end of the empty child list;
    // NextProperty expects exactly this pair.
    FBuf += '\0';
    FBuf += '\0';
    // The record reaches the stream in one write, once it is complete.
    S.WriteBuffer(FBuf.data(), FBuf.size());
    FBuf.clear();
}

void TRecordWriter::ShortString(std::string_view s)
{
    // Texts over 255 bytes are cut to 255, as the length is a single byte.
    const std::size_t n = std::min<std::size_t>(s.size(), 255);
    FBuf += static_cast<char>(n);
    FBuf.append(s.substr(0, n));
}

void TRecordWriter::U32(std::uint32_t v) { PutU32(FBuf, v); }

void TRecordWriter::Name(std::string_view Prop) { ShortString(Prop); }

void TRecordWriter::Int(std::string_view Prop, long long Value)
{
    Name(Prop);
    // Only the low 32 bits of Value are kept, read as signed: 0x100000005 is written as 5. Then
    // the smallest form is chosen: 100 → vaInt8, 200 → vaInt16 with bytes 0xC8 0x00, 40000 →
    // vaInt32.
    const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(Value));
    if (v >= -128 && v <= 127) {
        FBuf += static_cast<char>(vaInt8);
        FBuf += static_cast<char>(v);
    } else if (v >= -32768 && v <= 32767) {
        FBuf += static_cast<char>(vaInt16);
        PutU16(FBuf, static_cast<unsigned>(v) & 0xFFFF);
    } else {
        FBuf += static_cast<char>(vaInt32);
        U32(static_cast<std::uint32_t>(v));
    }
}

void TRecordWriter::Bool(std::string_view Prop, bool Value)
{
    Name(Prop);
    FBuf += static_cast<char>(Value ? vaTrue : vaFalse);
}

void TRecordWriter::Ident(std::string_view Prop, std::string_view Id)
{
    Name(Prop);
    FBuf += static_cast<char>(vaIdent);
    ShortString(Id);
}

void TRecordWriter::Set(std::string_view Prop, const std::vector<std::string>& Members)
{
    Name(Prop);
    FBuf += static_cast<char>(vaSet);
    // Each member as a short string; the zero byte after them is the empty name that ends the set,
    // so an empty member would end it early for the reader.
    for (const std::string& m : Members) ShortString(m);
    FBuf += '\0';
}

void TRecordWriter::TextValue(std::string_view s)
{
    // The tag is chosen first and the body follows its form.
    const TValueTag tag = TextTag(s);
    FBuf += static_cast<char>(tag);
    switch (tag) {
    case vaWString: {
        // vaWString stores its length in UTF-16 units, not bytes, so the byte count is halved.
        const std::string units = EncodeUtf16LE(std::string(s));
        U32(static_cast<std::uint32_t>(units.size() / 2));
        FBuf += units;
        break;
    }
    // TextTag returns vaString only below 256 bytes, so the size fits the one-byte length.
    case vaString: FBuf += static_cast<char>(s.size()); FBuf.append(s); break;
    // vaLString and vaUTF8String: a four-byte byte count, then the UTF-8 bytes unchanged.
    default: U32(static_cast<std::uint32_t>(s.size())); FBuf.append(s); break;
    }
}

void TRecordWriter::Text(std::string_view Prop, std::string_view Utf8)
{
    Name(Prop);
    TextValue(Utf8);
}

void TRecordWriter::Color(std::string_view Prop, TColor Value)
{
    // A colour in the table goes out as its identifier, any other as a 32-bit number; ReadColor
    // accepts both forms.
    const std::string id = ColorIdent(Value);
    if (!id.empty())
        Ident(Prop, id);
    else
        Int(Prop, static_cast<std::int32_t>(Value));
}

void TRecordWriter::Extended(std::string_view Prop, double Value)
{
    Name(Prop);
    FBuf += static_cast<char>(vaExtended);
    const auto b = EncodeExtended(Value);
    // The ten bytes of EncodeExtended follow the tag directly, with no length.
    FBuf.append(reinterpret_cast<const char*>(b.data()), b.size());
}

void TRecordWriter::Binary(std::string_view Prop, std::string_view Bytes)
{
    Name(Prop);
    FBuf += static_cast<char>(vaBinary);
    // A four-byte length, then the raw bytes.
    U32(static_cast<std::uint32_t>(Bytes.size()));
    FBuf.append(Bytes);
}

void TRecordWriter::TextList(std::string_view Prop, const std::vector<std::string>& Items)
{
    Name(Prop);
    FBuf += static_cast<char>(vaList);
    // Each item is a tagged text of its own, so items of one list may carry different tags; vaNull
    // ends the list.
    for (const std::string& item : Items) TextValue(item);
    FBuf += static_cast<char>(vaNull);
}

// --- reading ------------------------------------------------------------------------------------------

TRecordReader::TRecordReader(TStream& Stream) : S(Stream), FPos(Stream.Position()), FEnd(Stream.Size()) {}

// Declared noreturn, which lets the Read methods end a switch on it without a return.
void TRecordReader::Invalid() { throw EReadError("Invalid property value"); }

// FPos is checked against FEnd before the stream is touched, so reading past the end raises
// "Stream read error".
std::uint8_t TRecordReader::Byte()
{
    std::uint8_t b = 0;
    if (FPos >= FEnd) throw EReadError("Stream read error");
    S.ReadBuffer(&b, 1);
    ++FPos;
    return b;
}

// Four bytes low first: 01 00 00 00 gives 1.
std::uint32_t TRecordReader::U32()
{
    const std::string b = Bytes(4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
    return v;
}

std::string TRecordReader::Bytes(std::uint64_t n)
{
    // The length is compared with what is left before the string is allocated, so a damaged length
    // of some four billion fails here with nothing allocated.
    if (n > static_cast<std::uint64_t>(Remaining())) throw EReadError("Stream read error");
    std::string s(static_cast<std::size_t>(n), '\0');
    S.ReadBuffer(s.data(), s.size());
    // FPos tracks the stream's position by itself; only ReadColor moves the stream back, and it
    // resets FPos with it.
    FPos += static_cast<std::int64_t>(n);
    return s;
}

// One length byte, then up to 255 bytes; length 0 gives the empty string used as an end marker.
std::string TRecordReader::ShortString() { return Bytes(Byte()); }

std::string TRecordReader::BeginRecord()
{
    // Testing Remaining first makes a stream shorter than the signature fail with the format
    // error, not a read error.
    if (Remaining() < 4 || Bytes(4) != "TPF0") throw EReadError("Invalid stream format");
    std::string cls = ShortString();
    // The object name is read and dropped.
    ShortString();
    return cls;
}

bool TRecordReader::NextProperty(std::string& Name)
{
    Name = ShortString();
    if (!Name.empty()) return true;
    // After the empty name ending the properties, one zero byte must end the child list; a nonzero
    // byte would begin a child.
    if (Byte() != 0) throw EReadError("Invalid stream format"); // records have no children
    return false;
}

long long TRecordReader::ReadInt()
{
    switch (Byte()) {
    // The payload byte is taken as signed: 0xFF gives -1.
    case vaInt8: return static_cast<std::int8_t>(Byte());
    case vaInt16: {
        // The low byte goes into a variable first so the two Byte calls run in stream order;
        // within one expression their order would be unspecified.
        const unsigned lo = Byte();
        return static_cast<std::int16_t>(lo | (Byte() << 8));
    }
    // Four bytes taken as signed 32-bit.
    case vaInt32: return static_cast<std::int32_t>(U32());
    default: Invalid();
    }
}

bool TRecordReader::ReadBool()
{
    switch (Byte()) {
    case vaFalse: return false;
    case vaTrue: return true;
    default: Invalid();
    }
}

std::string TRecordReader::ReadIdent()
{
    if (Byte() != vaIdent) Invalid();
    return ShortString();
}

std::vector<std::string> TRecordReader::ReadSet()
{
    if (Byte() != vaSet) Invalid();
    std::vector<std::string> members;
    // Members are read until the empty name that ends the set.
    for (std::string m = ShortString(); !m.empty(); m = ShortString()) members.push_back(m);
    return members;
}

std::string TRecordReader::TextOfTag(std::uint8_t tag)
{
    switch (tag) {
    case vaString: return ShortString();
    case vaLString:
    case vaUTF8String: return Bytes(U32());
    case vaWString: {
        // The unit count is widened to 64 bits before doubling, so the byte count cannot overflow
        // before Bytes checks it against what is left.
        const std::string units = Bytes(std::uint64_t(U32()) * 2);
        std::u16string w(units.size() / 2, u'\0');
        // Byte pairs become UTF-16 units low byte first; the whole text is then converted to
        // UTF-8.
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] = static_cast<char16_t>(static_cast<unsigned char>(units[2 * i]) |
                                         (static_cast<unsigned char>(units[2 * i + 1]) << 8));
        return WideToUtf8(w);
    }
    default: Invalid();
    }
}

std::string TRecordReader::ReadText() { return TextOfTag(Byte()); }

TColor TRecordReader::ReadColor()
{
    // Saved so a tag that is no identifier can be put back.
    const std::int64_t at = FPos;
    const std::uint8_t tag = Byte();
    // An identifier must name a colour of the table; any other name is rejected.
    if (tag == vaIdent) {
        TColor c = 0;
        if (!IdentToColor(ShortString(), c)) Invalid();
        return c;
    }
    // Any other tag is stepped back over, stream and FPos together, so ReadInt reads it again and
    // accepts only the integer forms.
    S.Seek(-1, TSeekOrigin::soCurrent);
    FPos = at;
    // The value is read signed and its 32 bits kept, so a colour written as a negative number
    // reads back as the same TColor.
    return static_cast<TColor>(static_cast<std::uint32_t>(ReadInt()));
}

double TRecordReader::ReadExtended()
{
    if (Byte() != vaExtended) Invalid();
    // Exactly ten bytes follow the tag.
    const std::string b = Bytes(10);
    return DecodeExtended(reinterpret_cast<const std::uint8_t*>(b.data()));
}

std::string TRecordReader::ReadBinary()
{
    if (Byte() != vaBinary) Invalid();
    return Bytes(U32());
}

std::vector<std::string> TRecordReader::ReadTextList()
{
    if (Byte() != vaList) Invalid();
    std::vector<std::string> items;
    // Each item's tag is read here and its body by TextOfTag; vaNull ends the list and any tag
    // that is no text is rejected.
    for (std::uint8_t tag = Byte(); tag != vaNull; tag = Byte()) items.push_back(TextOfTag(tag));
    return items;
}
