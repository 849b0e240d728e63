/*
 * Reads files with exceptions, gives every stream size and exact-count helpers built only on a
 * subclass's Read, Write and Seek, and implements the in-memory stream. TMemoryStream keeps a byte
 * vector and a position that Seek holds within 0 .. size, and Write past the end grows the vector.
 */
#include "platform/services/Streams.h"

#include "platform/services/Paths.h"

#include <algorithm>
#include <cstring>

std::string ReadFileOrThrow(const std::string& FileName)
{
    std::string bytes, why;
    if (!ReadFileBytes(FileName, bytes, &why))
        throw EFOpenError("Cannot open file \"" + FileName + "\": " + (why.empty() ? "the file cannot be read" : why) + ".");
    return bytes;
}

std::int64_t TStream::Size()
{
    // Seeks to the end to learn the size, then restores the position the stream had before.
    const std::int64_t pos = Position();
    const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::size_t count)
{
    // A zero count succeeds without calling Read; any short read throws.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::size_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    // A position at or past the end reads nothing; otherwise at most the bytes left, so count 8 at
    // position 7 of 10 bytes reads 3.
    const std::size_t n = pos_ < data_.size() ? std::min(count, data_.size() - pos_) : 0;
    if (n != 0)
        std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return 0;
    // Extends the vector so the write fits, which is how the stream grows.
    if (pos_ + count > data_.size())
        data_.resize(pos_ + count);
    std::memcpy(data_.data() + pos_, buffer, count);
    pos_ += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = static_cast<std::int64_t>(pos_);
    else if (origin == TSeekOrigin::soEnd)
        base = static_cast<std::int64_t>(data_.size());
    // With size 10 and base 4, offset -9 clamps to 0 and offset 20 clamps to 10.
    const std::int64_t size = static_cast<std::int64_t>(data_.size());
    // Within 0 .. size without overflowing on extreme offsets.
    const std::int64_t target = offset < -base ? 0 : offset > size - base ? size : base + offset;
    pos_ = static_cast<std::size_t>(target);
    return target;
}

void TMemoryStream::Clear()
{
    data_.clear();
    pos_ = 0;
}

void TMemoryStream::SetSize(std::size_t size)
{
    data_.resize(size);
    // Shrinking below the position pulls the position back to the new end.
    pos_ = std::min(pos_, size);
}

void TMemoryStream::LoadFromFile(const std::string& FileName)
{
    const std::string bytes = ReadFileOrThrow(FileName);
    data_.assign(bytes.begin(), bytes.end());
    pos_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& FileName) const
{
    const std::string bytes(data_.begin(), data_.end());
    std::string why;
    if (!WriteFileAtomic(FileName, bytes, TFileAccess::Shared, &why))
        throw EFCreateError("Cannot create file \"" + FileName + "\"" + ReasonSuffix(why) + ".");
}
