#pragma once
// The byte codec of the grid's binary cell stream: component records in the
// binary object format ("TPF0", the class name, an empty
// object name, property entries of a name and one tagged value, the end of
// the properties and of the children), the 80-bit extended number and the
// BMP and ICO payloads of bitmaps and icons. It knows nothing of the grid.
//
// The reader takes its input as untrusted: every length is checked against
// the bytes left before anything is allocated, and a damaged record raises
// EReadError ("Invalid stream format", "Stream read error", "Invalid
// property value").

#include "platform/Graphics.h"
#include "platform/services/Streams.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TValueTag : std::uint8_t {
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6, vaIdent = 7,
    vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13, vaWString = 18,
    vaUTF8String = 20
};

// The 80-bit extended form (sign, 15-bit exponent, 64-bit mantissa with its
// integer bit), low byte first; built from the bits, never through a long
// double. Decoding a value beyond the double range gives an infinity or 0.
std::array<std::uint8_t, 10> EncodeExtended(double Value);
double DecodeExtended(const std::uint8_t* Bytes);

// The tag a text is written with: vaWString when its UTF-8 form takes at
// least two bytes per UTF-16 unit, else vaUTF8String when it holds a byte
// of 128 or above, else vaLString from 256 bytes on, else vaString.
TValueTag TextTag(std::string_view Utf8);

// The colour's name when the colour name table holds its value (clBlack ..
// clWindowText, first match), else empty; and the value of a name (letter
// case aside).
std::string ColorIdent(TColor Color);
bool IdentToColor(std::string_view Name, TColor& Color);

// Bitmap as a BMP file (24 bits a pixel, bottom-up); an icon as an ICO file
// of one 32-bit image with its alpha (opaque unless pf32bit) and its mask.
std::string EncodeBmp(const TBitmap& Bitmap);
std::string EncodeIco(const TBitmap& Icon);
// The first image of BMP, ICO (or any other picture format the platform
// reads) into Bitmap; false and an empty bitmap when it is none.
bool DecodeImage(std::string_view Bytes, TBitmap& Bitmap);

// Writes records into a stream, one at a time.
class TRecordWriter {
public:
    explicit TRecordWriter(TStream& Stream) : S(Stream) {}
    void BeginRecord(std::string_view ClassName);
    // The end of the properties and of the children; the record goes to
    // the stream.
    void EndRecord();

    void Int(std::string_view Prop, long long Value);
    void Bool(std::string_view Prop, bool Value);
    void Ident(std::string_view Prop, std::string_view Name);
    void Set(std::string_view Prop, const std::vector<std::string>& Members);
    void Text(std::string_view Prop, std::string_view Utf8);
    void Color(std::string_view Prop, TColor Value);
    void Extended(std::string_view Prop, double Value);
    void Binary(std::string_view Prop, std::string_view Bytes);
    void TextList(std::string_view Prop, const std::vector<std::string>& Items);

private:
    void Name(std::string_view Prop);
    void ShortString(std::string_view s);
    void TextValue(std::string_view Utf8);
    void U32(std::uint32_t v);
    TStream& S;
    std::string FBuf;
};

// Reads records from a stream's position, never past its end.
class TRecordReader {
public:
    explicit TRecordReader(TStream& Stream);
    std::int64_t Remaining() const { return FEnd - FPos; }
    // The signature, the class name (answered) and the object name.
    std::string BeginRecord();
    // The next property's name; false at the end of the properties (the
    // end of the children read as well).
    bool NextProperty(std::string& Name);

    long long ReadInt();
    bool ReadBool();
    std::string ReadIdent();
    std::vector<std::string> ReadSet();
    std::string ReadText();
    TColor ReadColor();
    double ReadExtended();
    std::string ReadBinary();
    std::vector<std::string> ReadTextList();

private:
    std::uint8_t Byte();
    std::uint32_t U32();
    std::string Bytes(std::uint64_t n);
    std::string ShortString();
    std::string TextOfTag(std::uint8_t tag);
    [[noreturn]] static void Invalid();
    TStream& S;
    std::int64_t FPos;
    std::int64_t FEnd;
};
