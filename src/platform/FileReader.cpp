/*
 * Opens one regular file through a raw POSIX descriptor and reads it in pieces the caller sizes.
 * Open checks the path before opening it, opens without blocking, confirms with fstat that a
 * regular file was opened, and then switches back to blocking reads. Read, Rewind, Descriptor and
 * Release need a successful Open first; Close and Release both leave the descriptor at -1 and the
 * size at 0.
 */
#include "platform/FileReader.h"

#include "platform/services/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

TFileReader::~TFileReader() { Close(); }

void TFileReader::Close()
{
    if (FFd >= 0) close(FFd);
    FFd = -1;
    FSize = 0;
}

// Hands the descriptor over without closing it, so the caller then owns it and must close it.
int TFileReader::Release()
{
    const int fd = FFd;
    FFd = -1;
    FSize = 0;
    return fd;
}

bool TFileReader::Open(const std::string& Path, std::string* Why)
{
    Close();
    const auto fail = [Why](const std::string& why) {
        if (Why) *Why = why;
        return false;
    };
    const auto notFile = [&](const std::string& kind) {
        return fail(kind == "a folder" ? "it is a folder, not a file" : "it is " + kind + ", not a readable file");
    };
    // What stands there is looked at before anything is opened: opening a
    // pipe would tell its writer of a reader, and could wait.
    const std::string kind = NonFileKind(Path);
    if (!kind.empty()) return notFile(kind);
    // O_NONBLOCK keeps open from waiting if a pipe has taken the path's place since the check.
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        return fail(err == ENOENT ? "the file does not exist"
                                  : "the file cannot be opened (" + std::generic_category().message(err) + ")");
    }
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Replaced since it was looked at.
        const int err = errno;
        close(fd);
        if (S_ISDIR(st.st_mode)) return notFile("a folder");
        if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return notFile("a named pipe");
        if (st.st_mode != 0) return notFile("a device");
        return fail("the file cannot be opened (" + std::generic_category().message(err) + ")");
    }
    const int flags = fcntl(fd, F_GETFL);
    // Blocking mode comes back so that Read waits for data instead of failing with EAGAIN.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    FFd = fd;
    FSize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

std::ptrdiff_t TFileReader::Read(void* Buffer, std::size_t Count, std::string* Why)
{
    if (FFd < 0) {
        if (Why) *Why = "the file is not open";
        return -1;
    }
    for (;;) {
        const ssize_t n = read(FFd, Buffer, Count);
        if (n >= 0) return n;
        // A read cut short by a signal is tried again.
        if (errno == EINTR) continue;
        if (Why) *Why = "the file cannot be read (" + std::generic_category().message(errno) + ")";
        return -1;
    }
}

// lseek returns the new offset, so 0 means the start was reached.
bool TFileReader::Rewind() { return FFd >= 0 && lseek(FFd, 0, SEEK_SET) == 0; }
