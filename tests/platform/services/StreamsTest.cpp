// The in-memory byte stream: positions stay within the data, exact reads and
// writes report short transfers.

#include "platform/services/Streams.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(MemoryStream, SeekStaysWithinTheData)
{
    // Offsets at the int64 limits check that position plus offset cannot overflow. For example,
    // from 2 with Max and soCurrent clamps to 5, and Min with soEnd clamps to 0.
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t from;
        std::int64_t offset;
        TSeekOrigin origin;
        std::int64_t expected;
    } cases[] = {
        {0, 3, TSeekOrigin::soBeginning, 3},   {2, 1, TSeekOrigin::soCurrent, 3},
        {2, -1, TSeekOrigin::soEnd, 4},        {2, 9, TSeekOrigin::soCurrent, 5},
        {2, -9, TSeekOrigin::soCurrent, 0},    {2, Max, TSeekOrigin::soCurrent, 5},
        {2, Min, TSeekOrigin::soEnd, 0},       {0, Max, TSeekOrigin::soEnd, 5},
    };
    for (const auto& c : cases) {
        // A fresh five-byte stream for each case. soEnd counts from 5, so {2, -1, soEnd} gives 4
        // whatever the start position.
        TMemoryStream s({1, 2, 3, 4, 5});
        s.SetPosition(c.from);
        EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected) << c.from << " " << c.offset;
        EXPECT_EQ(s.Position(), c.expected);
        EXPECT_EQ(s.Size(), 5);
    }
}

TEST(MemoryStream, ExactReadsAndWrites)
{
    TMemoryStream s({1, 2, 3});
    std::uint8_t buf[4] = {};
    s.SetPosition(1);
    s.ReadBuffer(buf, 2);
    EXPECT_EQ(buf[0], 2);
    EXPECT_EQ(buf[1], 3);
    // From position 2 only one byte is left, so a read of 2 throws instead of returning a short
    // read.
    s.SetPosition(2);
    try {
        s.ReadBuffer(buf, 2);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    // Writing past the end grows the stream.
    s.SetPosition(2);
    const std::uint8_t more[3] = {7, 8, 9};
    // The write overwrites the 3 at index 2 and appends 8 and 9.
    s.WriteBuffer(more, 3);
    EXPECT_EQ(s.Bytes(), (std::vector<std::uint8_t>{1, 2, 7, 8, 9}));
    EXPECT_EQ(s.Position(), 5);
}

TEST(MemoryStream, FilesRoundTripAndFailuresNameTheFile)
{
    TempDir dir;
    const std::string path = dir.file("bytes.bin");
    TMemoryStream out({0, 0xFF, 13, 10});
    out.SaveToFile(path);
    // One byte and position 1 beforehand show that the load replaces the contents and resets the
    // position to 0.
    TMemoryStream in({9});
    in.SetPosition(1);
    in.LoadFromFile(path);
    EXPECT_EQ(in.Bytes(), (std::vector<std::uint8_t>{0, 0xFF, 13, 10}));
    EXPECT_EQ(in.Position(), 0);

    // The load below fails with EFOpenError, and the message must contain the file name.
    try {
        in.LoadFromFile(dir.file("missing.bin"));
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.bin"), std::string::npos) << e.what();
    }
    EXPECT_EQ(in.Bytes().size(), 4u) << "a failed load leaves the stream as it was";
    EXPECT_THROW(out.SaveToFile(dir.file("no/such/folder.bin")), EFCreateError);
}
