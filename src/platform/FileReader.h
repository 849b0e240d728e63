#pragma once
// A file read from its start in pieces, for files that may be far larger
// than what the program wants to hold: the reader keeps no bytes of its own,
// so what a file costs in memory is what its caller keeps of it.

#include <cstddef>
#include <cstdint>
#include <string>

class TFileReader {
public:
    TFileReader() = default;
    ~TFileReader();
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;
    TFileReader(TFileReader&& Other) noexcept : FFd(Other.FFd), FSize(Other.FSize) { Other.FFd = -1; }

    // Opens a regular file (or a link to one) for reading. False when that
    // is not possible; Why then says which case it is: "the file does not
    // exist", "it is a folder, not a file", "it is a named pipe, not a
    // readable file" (a pipe or socket is never opened: its writer would
    // learn of a reader, and reading could wait for ever), "it is a device,
    // not a readable file", "it is a link that leads nowhere, not a readable
    // file", or "the file cannot be opened (<reason>)".
    bool Open(const std::string& Path, std::string* Why = nullptr);
    bool IsOpen() const { return FFd >= 0; }
    void Close();
    // The size of the file when it was opened.
    std::uint64_t Size() const { return FSize; }
    // The next bytes of the file, at most Count of them: their number, 0 at
    // the end, -1 when the file cannot be read (Why says why).
    std::ptrdiff_t Read(void* Buffer, std::size_t Count, std::string* Why = nullptr);
    // Reads from the start again; false when the file cannot be read.
    bool Rewind();
    // The open file's descriptor, for a library that reads the file itself
    // (given away by Release: the reader then holds no file).
    int Descriptor() const { return FFd; }
    int Release();

private:
    int FFd = -1;
    std::uint64_t FSize = 0;
};
