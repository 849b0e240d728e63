// The byte codec of the cell stream: value tags, the extended number, the
// colour names, the BMP and ICO payloads and the reader's refusals.

#include "GridIoTest.h"

#include "widgets/grid_io/ComponentRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace std::string_literals;

namespace {

// One record with one property written by f; the bytes of its value.
template <class F>
std::string ValueBytes(F&& f)
{
    // The writer fills an in-memory stream so that the whole record, signature and closing bytes
    // included, can be sliced afterwards.
    TMemoryStream s;
    TRecordWriter w(s);
    w.BeginRecord("T");
    f(w);
    w.EndRecord();
    // Going by the layout comment below, 4 + 2 + 1 + 2 = 9 bytes come before the value and 2 come
    // after it, so these offsets only hold while the class and property names stay one character
    // long.
    const std::string all(s.Bytes().begin(), s.Bytes().end());
    // "TPF0", 1 "T", 0, 1 "P", value, 0 0
    return all.substr(9, all.size() - 11);
}

} // namespace

// Each case writes one value and compares its bytes with the expected form. Both sides pass
// through Hex, so a failing case prints the bytes in a readable way.
TEST(ComponentRecords, EncodingTable)
{
    // 300 characters is more than one byte can count. The expected bytes show that the writer then
    // moves to a four-byte length.
    const std::string ascii300(300, 'x');
    const struct {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"ab", ValueBytes([](TRecordWriter& w) { w.Text("P", "ab"); }), "\x06\x02" "ab"s},
        {"café", ValueBytes([](TRecordWriter& w) { w.Text("P", "caf\xC3\xA9"); }),
         "\x14\x05\x00\x00\x00" "caf\xC3\xA9"s},
        {"é alone", ValueBytes([](TRecordWriter& w) { w.Text("P", "\xC3\xA9"); }), "\x12\x01\x00\x00\x00\xE9\x00"s},
        {"CJK", ValueBytes([](TRecordWriter& w) { w.Text("P", "\xE4\xB8\xAD\xE6\x96\x87"); }),
         "\x12\x02\x00\x00\x00\x2D\x4E\x87\x65"s},
        {"300 ASCII characters", ValueBytes([&](TRecordWriter& w) { w.Text("P", ascii300); }),
         "\x0C\x2C\x01\x00\x00"s + ascii300},
        {"empty list item", ValueBytes([](TRecordWriter& w) { w.TextList("P", {""}); }),
         "\x01\x12\x00\x00\x00\x00\x00"s},
        {"clNone", ValueBytes([](TRecordWriter& w) { w.Color("P", 0x1FFFFFFF); }), "\x07\x06" "clNone"s},
        {"$00123456", ValueBytes([](TRecordWriter& w) { w.Color("P", 0x00123456); }), "\x04\x56\x34\x12\x00"s},
        {"1.0", ValueBytes([](TRecordWriter& w) { w.Extended("P", 1.0); }),
         "\x05\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F"s},
        {"-128", ValueBytes([](TRecordWriter& w) { w.Int("P", -128); }), "\x02\x80"s},
        {"300", ValueBytes([](TRecordWriter& w) { w.Int("P", 300); }), "\x03\x2C\x01"s},
        {"an unsigned value above 2^31", ValueBytes([](TRecordWriter& w) { w.Int("P", 0xFFFFFFFEu); }), "\x02\xFE"s},
        {"set", ValueBytes([](TRecordWriter& w) { w.Set("P", {"fsBold", "fsItalic"}); }),
         "\x0B\x06" "fsBold\x08" "fsItalic\x00"s},
    };
    // All cases share this one assertion, so c.what names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(Hex(c.bytes), Hex(c.expected)) << c.what;
}

// The values include both zeros, the smallest subnormal, the largest finite double and infinity,
// so the limits of the range are covered as well as ordinary numbers.
TEST(ComponentRecords, ExtendedNumbersRoundTripBitForBit)
{
    const double values[] = {0.0, -0.0, 1.0, -2.5, 1e-300, 4.9e-324, 1.7976931348623157e308, 3.141592653589793,
                             std::numeric_limits<double>::infinity()};
    for (double v : values) {
        const auto b = EncodeExtended(v);
        const double back = DecodeExtended(b.data());
        // Sign is checked on its own because EXPECT_EQ treats 0.0 and -0.0 as equal.
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << v;
        EXPECT_EQ(back, v) << v;
    }
    // NaN is checked with isnan because NaN never compares equal to itself.
    EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(std::nan("")).data())));
    // An extended number beyond the double range.
    const std::uint8_t huge[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F};
    EXPECT_TRUE(std::isinf(DecodeExtended(huge)));
    const std::uint8_t tiny[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00};
    // EXPECT_EQ against 0.0 also accepts -0.0, so only the magnitude is checked here.
    EXPECT_EQ(DecodeExtended(tiny), 0.0);
}

TEST(ComponentRecords, BmpAndIcoPayloadsDecodeToTheSamePixels)
{
    TBitmap b(5, 3);
    // Each channel stays below 256, so no carry spills into the next byte. For example, x = 4 and
    // y = 2 give 160, 140 and 0x33.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) b.SetPixel(x, y, static_cast<TColor>(x * 40 + (y * 70 << 8) + (0x33 << 16)));
    // The same bitmap goes through both encoders. SCOPED_TRACE labels which format a failure
    // belongs to.
    for (bool icon : {false, true}) {
        SCOPED_TRACE(icon ? "ICO" : "BMP");
        const std::string bytes = icon ? EncodeIco(b) : EncodeBmp(b);
        TBitmap back;
        // Inside this loop an ASSERT ends the whole test, so a failed decode never goes on to read
        // pixels from an empty bitmap.
        ASSERT_TRUE(DecodeImage(bytes, back));
        ASSERT_EQ(back.Width(), 5);
        ASSERT_EQ(back.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(back.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
    }
    TBitmap none;
    // Bytes that are neither format make DecodeImage return false.
    EXPECT_FALSE(DecodeImage("not a picture", none));
}

TEST(ComponentRecords, TheReaderRefusesDamagedRecords)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"no signature", "TPF1\x01T\x00\x00\x00"s, "Invalid stream format"},
        {"a class name past the end", "TPF0\x09T"s, "Stream read error"},
        {"a binary length beyond the end", "TPF0\x01T\x00\x01P\x0A\xFF\xFF\xFF\x7F\x01\x02"s, "Stream read error"},
        {"a wide string count beyond the end", "TPF0\x01T\x00\x01P\x12\x00\x00\x00\x40" "ab"s, "Stream read error"},
        {"a tag that does not fit", "TPF0\x01T\x00\x01P\x08\x00\x00"s, "Invalid property value"},
        {"a child list", "TPF0\x01T\x00\x00\x01"s, "Invalid stream format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream s(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
        TRecordReader r(s);
        try {
            r.BeginRecord();
            std::string name;
            while (r.NextProperty(name)) {
                if (name == "P") {
                    // Only the binary-length case has a 0x0A byte anywhere, so this test picks
                    // ReadBinary for that case and ReadText for the rest.
                    if (c.bytes.find('\x0A') != std::string::npos)
                        r.ReadBinary();
                    else
                        r.ReadText();
                }
            }
            // Reaching this point means the reader accepted damaged bytes, and that fails the
            // case.
            FAIL() << "no error";
        } catch (const EReadError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
