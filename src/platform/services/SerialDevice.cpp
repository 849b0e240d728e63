/*
 * Drives a serial port through the kernel's termios2 interface, presenting settings, line states
 * and events as dcb_, ms_, ev_ and ce_ flags. Open takes the device exclusively and non-blocking
 * and creates a wake pipe; until then every member reports EBADF or -1, and most return an errno
 * value, 0 on success. Pull reads received bytes and passes them through TSerialReceive::Take into
 * rx_ under rxMutex_, where Read and In_Queue take them. Wait_Event looks at the queue, modem
 * lines, output queue and driver counters every 20 ms until an event in its mask or Abort_Wait.
 */
#include "platform/services/SerialDevice.h"

// The kernel's own terminal structures (termios2 carries any bit rate);
// glibc's <termios.h> must not be included with them.
#include <asm/termios.h>
#include <linux/serial.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace {

// Standard rates keep their Bnnn code, others go as BOTHER with the rate.
struct RateCode {
    std::uint32_t rate;
    unsigned code;
};
// The table is searched both ways. Set_State turns a rate into its code, and a rate absent here,
// such as 250000, goes as BOTHER with c_ospeed. Serial_Terminal_Settings turns a code back into
// its rate.
constexpr RateCode kRates[] = {
    {50, B50},         {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
};

long long Now_Ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int Err(int r) { return r < 0 ? errno : 0; }

} // namespace

TSerialStatus Serial_Hold_Status(std::uint32_t flags, std::uint32_t lines)
{
    TSerialStatus s;
    // Output counts as held only while CTS flow control is on and the CTS line is low.
    s.CtsHold = (flags & dcb_OutxCtsFlow) != 0 && (lines & ms_Cts) == 0;
    return s;
}

// Decodes PARMRK input: a plain byte passes, 0xFF 0xFF is one 0xFF, and 0xFF 0x00 X marks X as
// received in error (X is 0 for a break). 0xFF followed by any other byte yields both bytes.
// Pending carries an unfinished mark across calls, so a mark split between two reads still
// decodes. Returns true when EvtChar was queued.
bool TSerialReceive::Take(const std::uint8_t* bytes, std::size_t count, std::deque<std::uint8_t>& queue)
{
    bool evt = false;
    auto put = [&](std::uint8_t b) {
        if (b == 0 && (Flags & dcb_NullStrip)) return;
        queue.push_back(b);
        if (static_cast<char>(b) == EvtChar) evt = true;
    };
    // Example: FF 00 41 gives ErrorChar when both flags are set, else 0x41. With NullStrip a
    // break's 0 is dropped unless it is replaced.
    const bool replace = (Flags & dcb_ErrorChar) && (Flags & dcb_ParityCheck);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        if (!Marked) {
            put(b);
        } else if (Pending.empty()) {
            if (b == 0xFF) Pending.push_back('\xFF');
            else put(b);
        } else if (Pending.size() == 1) {
            // After 0xFF: a 0xFF byte, or the start of a mark.
            Pending.clear();
            if (b == 0xFF) {
                put(0xFF);
            } else if (b == 0x00) {
                Pending = std::string("\xFF\0", 2);
            } else {
                put(0xFF);
                put(b);
            }
        } else {
            Pending.clear();
            put(replace ? static_cast<std::uint8_t>(ErrorChar) : b);
        }
    }
    return evt;
}

TSerialDevice::~TSerialDevice() { Close(); }

int TSerialDevice::Open(const std::string& name)
{
    if (fd_ >= 0) return EBUSY;
    // "\\.\NAME", the form that names a device directly elsewhere, names
    // the device NAME of the device folder here.
    std::string path = name;
    // Example: "\\.\ttyS0" opens "/dev/ttyS0"; any other name is used as a path unchanged.
    if (path.rfind("\\\\.\\", 0) == 0) path = "/dev/" + path.substr(4);
    // With O_NONBLOCK, reads and writes return at once: Write waits with poll and Read never
    // waits. O_NOCTTY keeps the port from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    // Exclusive: a terminal refuses further opens, and every opener of this
    // layer takes the lock (which also holds against privileged openers).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return e;
    }
    ::ioctl(fd, TIOCEXCL);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    fd_ = fd;
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    {
        std::lock_guard<std::mutex> lock(rxMutex_);
        rx_.clear();
        receive_ = TSerialReceive();
    }
    rxEvents_ = 0;
    haveModem_ = false;
    haveCounts_ = false;
    txPending_ = false;
    errors_ = 0;
    return 0;
}

void TSerialDevice::Close()
{
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
    // Each descriptor is closed only when it is open, so the destructor's second Close does
    // nothing more.
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
    std::lock_guard<std::mutex> lock(rxMutex_);
    rx_.clear();
    receive_.Pending.clear();
}

bool TSerialDevice::Is_Char_Device() const
{
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISCHR(st.st_mode);
}

// Reads the terminal's settings back. BaudRate comes from the code table, or from c_ospeed for
// BOTHER or an unknown code. Parity is 0 none, 1 odd, 2 even, 3 sticky with PARODD and 4 sticky
// without. StopBits is 2 for CSTOPB, else 0; dcb_Binary is always set, and CRTSCTS counts as both
// CTS flow and RTS handshake. Fields outside termios, such as ErrorChar, keep what s held.
int Serial_Terminal_Settings(int handle, TSerialSettings& s)
{
    if (handle < 0) return EBADF;
    termios2 t{};
    if (::ioctl(handle, TCGETS2, &t) != 0) return errno;
    const unsigned code = t.c_cflag & CBAUD;
    s.BaudRate = t.c_ospeed;
    if (code != BOTHER)
        for (const RateCode& r : kRates)
            if (r.code == code) s.BaudRate = r.rate;
    switch (t.c_cflag & CSIZE) {
    case CS5: s.ByteSize = 5; break;
    case CS6: s.ByteSize = 6; break;
    case CS7: s.ByteSize = 7; break;
    default: s.ByteSize = 8; break;
    }
    if (!(t.c_cflag & PARENB)) s.Parity = 0;
    else if (t.c_cflag & CMSPAR) s.Parity = (t.c_cflag & PARODD) ? 3 : 4;
    else s.Parity = (t.c_cflag & PARODD) ? 1 : 2;
    s.StopBits = (t.c_cflag & CSTOPB) ? 2 : 0;
    s.Flags = dcb_Binary;
    if (t.c_iflag & INPCK) s.Flags |= dcb_ParityCheck;
    if (t.c_cflag & CRTSCTS) s.Flags |= dcb_OutxCtsFlow | dcb_RtsControlHandshake;
    if (t.c_iflag & IXON) s.Flags |= dcb_OutX;
    if (t.c_iflag & IXOFF) s.Flags |= dcb_InX;
    s.XonChar = static_cast<char>(t.c_cc[VSTART]);
    s.XoffChar = static_cast<char>(t.c_cc[VSTOP]);
    s.EofChar = static_cast<char>(t.c_cc[VEOF]);
    return 0;
}

int TSerialDevice::Get_State(TSerialSettings& s) const
{
    if (fd_ < 0) return EBADF;
    TSerialSettings term;
    if (const int e = Serial_Terminal_Settings(fd_, term)) return e;
    s = term;
    if (term.StopBits == 2 && stopBits_ == 1) s.StopBits = 1;  // one and a half goes out as two
    // Flags the terminal holds come from it, the others from the last
    // block written.
    const std::uint32_t held = dcb_ParityCheck | dcb_OutxCtsFlow | dcb_OutX | dcb_InX;
    // Example: parity checking cleared on the terminal after Set_State comes back clear. A flag
    // the terminal does not hold, such as dcb_NullStrip, comes from shadowFlags_.
    s.Flags = (shadowFlags_ & ~held) | (term.Flags & held);
    // CRTSCTS on the terminal reports the RTS handshake. A stored handshake the terminal lacks is
    // reported as RTS enabled.
    if (term.Flags & dcb_RtsControlHandshake) s.Flags = (s.Flags & ~dcb_RtsControlMask) | dcb_RtsControlHandshake;
    else if ((s.Flags & dcb_RtsControlMask) == dcb_RtsControlHandshake)
        s.Flags = (s.Flags & ~dcb_RtsControlMask) | dcb_RtsControlEnable;
    s.ErrorChar = errorChar_;
    s.EvtChar = evtChar_;
    s.XonLim = xonLim_;
    s.XoffLim = xoffLim_;
    return 0;
}

int TSerialDevice::Set_State(const TSerialSettings& s)
{
    if (fd_ < 0) return EBADF;
    termios2 t{};
    if (::ioctl(fd_, TCGETS2, &t) != 0) return errno;
    // This is checked after the state is read, so a failing port reports its own error before
    // EINVAL.
    if (s.BaudRate == 0 || s.ByteSize < 5 || s.ByteSize > 8 || s.Parity > 4 || s.StopBits > 2) return EINVAL;

    // Raw bytes in both directions.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK | IGNPAR);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CREAD | CLOCAL;

    unsigned code = BOTHER;
    for (const RateCode& r : kRates)
        if (r.rate == s.BaudRate) code = r.code;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= code;
    t.c_ospeed = s.BaudRate;
    // Clearing the input rate bits and setting c_ispeed as well makes input run at the output
    // rate.
    t.c_cflag &= ~(CBAUD << IBSHIFT);  // input at the output rate
    t.c_ispeed = s.BaudRate;

    t.c_cflag &= ~CSIZE;
    t.c_cflag |= s.ByteSize == 5 ? CS5 : s.ByteSize == 6 ? CS6 : s.ByteSize == 7 ? CS7 : CS8;
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (s.Parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    // StopBits 1 and 2 both set CSTOPB; Get_State restores 1 from stopBits_.
    if (s.StopBits != 0) t.c_cflag |= CSTOPB;
    else t.c_cflag &= ~CSTOPB;

    // Errored bytes, breaks and 0xFF bytes come marked (see TSerialReceive);
    // without the parity check bytes come as received.
    t.c_iflag |= PARMRK;
    if (s.Flags & dcb_ParityCheck) t.c_iflag |= INPCK;
    if ((s.Flags & dcb_OutxCtsFlow) || (s.Flags & dcb_RtsControlMask) == dcb_RtsControlHandshake)
        t.c_cflag |= CRTSCTS;
    else
        t.c_cflag &= ~CRTSCTS;
    if (s.Flags & dcb_OutX) t.c_iflag |= IXON;
    if (s.Flags & dcb_InX) t.c_iflag |= IXOFF;

    t.c_cc[VSTART] = static_cast<cc_t>(s.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(s.XoffChar);
    t.c_cc[VEOF] = static_cast<cc_t>(s.EofChar);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    {
        std::lock_guard<std::mutex> lock(rxMutex_);
        // The receive flags change under rxMutex_, so Pull never decodes with half-updated flags.
        // When TCSETS2 fails, neither receive_ nor the stored fields change.
        if (::ioctl(fd_, TCSETS2, &t) != 0) return errno;
        receive_.Flags = s.Flags;
        receive_.ErrorChar = s.ErrorChar;
        receive_.EvtChar = s.EvtChar;
        // PARMRK is always set above, so mark decoding starts with the first successful Set_State.
        receive_.Marked = true;
    }
    shadowFlags_ = s.Flags;
    xonLim_ = s.XonLim;
    xoffLim_ = s.XoffLim;
    errorChar_ = s.ErrorChar;
    evtChar_ = s.EvtChar;
    stopBits_ = s.StopBits;
    return 0;
}

int TSerialDevice::Set_Immediate_Timeouts()
{
    if (fd_ < 0) return EBADF;
    termios2 t{};
    if (::ioctl(fd_, TCGETS2, &t) != 0) return errno;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return Err(::ioctl(fd_, TCSETS2, &t));
}

int TSerialDevice::Setup_Queues(int readSize, int writeSize)
{
    if (fd_ < 0) return EBADF;
    if (readSize < 0 || writeSize < 0) return EINVAL;
    std::lock_guard<std::mutex> lock(rxMutex_);
    // A read size of 0 means 4096. Only the input limit is kept, and a queue already over it is
    // not trimmed.
    rxCapacity_ = readSize > 0 ? static_cast<std::size_t>(readSize) : 4096;
    return 0;
}

int TSerialDevice::Purge(bool input, bool output)
{
    if (fd_ < 0) return EBADF;
    if (!input && !output) return 0;
    // An unfinished mark is dropped together with the queue, so it cannot combine with the next
    // bytes.
    if (input) {
        std::lock_guard<std::mutex> lock(rxMutex_);
        rx_.clear();
        receive_.Pending.clear();
    }
    return Err(::ioctl(fd_, TCFLSH, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH));
}

int TSerialDevice::Set_DTR(bool on)
{
    if (fd_ < 0) return EBADF;
    int bits = TIOCM_DTR;
    return Err(::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits));
}

int TSerialDevice::Set_RTS(bool on)
{
    if (fd_ < 0) return EBADF;
    int bits = TIOCM_RTS;
    return Err(::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits));
}

int TSerialDevice::Set_XON(bool on)
{
    if (fd_ < 0) return EBADF;
    return Err(::ioctl(fd_, TCXONC, on ? TCION : TCIOFF));
}

int TSerialDevice::Set_Break(bool on)
{
    if (fd_ < 0) return EBADF;
    return Err(::ioctl(fd_, on ? TIOCSBRK : TIOCCBRK));
}

int TSerialDevice::Modem_Status(std::uint32_t& lines) const
{
    lines = 0;
    if (fd_ < 0) return EBADF;
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) return errno;
    if (bits & TIOCM_CTS) lines |= ms_Cts;
    if (bits & TIOCM_DSR) lines |= ms_Dsr;
    if (bits & TIOCM_RNG) lines |= ms_Ring;
    if (bits & TIOCM_CAR) lines |= ms_Rlsd;
    return 0;
}

int TSerialDevice::Read_Errors(std::uint32_t& flags, TSerialStatus& status)
{
    flags = 0;
    status = {};
    if (fd_ < 0) return EBADF;
    // exchange empties the accumulated errors, so each error is reported once.
    flags = errors_.exchange(0);
    status = Hold_Status();
    return 0;
}

TSerialStatus TSerialDevice::Hold_Status() const
{
    TSerialSettings term;
    std::uint32_t lines = 0;
    if (fd_ < 0 || Serial_Terminal_Settings(fd_, term) != 0 || Modem_Status(lines) != 0) return {};
    return Serial_Hold_Status(term.Flags, lines);
}

// Callers hold rxMutex_. Each read asks for no more than the room left below rxCapacity_, so
// further bytes stay in the system's queue. Returns 0 or an errno value.
int TSerialDevice::Pull() const
{
    if (fd_ < 0) return EBADF;
    std::uint8_t buf[512];
    while (rx_.size() < rxCapacity_) {
        const std::size_t before = rx_.size();
        const ssize_t n = ::read(fd_, buf, std::min(sizeof buf, rxCapacity_ - before));
        if (n > 0) {
            if (receive_.Take(buf, static_cast<std::size_t>(n), rx_)) rxEvents_ |= ev_RxFlag;
            // RxChar is raised only when the queue grew: stripped bytes and the start of a mark
            // raise nothing.
            if (rx_.size() > before) rxEvents_ |= ev_RxChar;
            continue;
        }
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        // Nothing queued, or a terminal whose other side is gone: nothing to give.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EIO) return 0;
        return errno;
    }
    return 0;
}

// Partial writes continue, and EAGAIN or a zero write waits with poll for what is left of
// timeoutMs. Returns count, or -1 with err set, or -1 with err 0 on time-out even when some bytes
// went out. Example: 100 ms and a device that takes 30 of 64 bytes then stays full returns -1. A
// negative time-out never waits.
int TSerialDevice::Write(const std::uint8_t* buf, std::size_t count, int timeoutMs, int& err)
{
    err = 0;
    if (fd_ < 0) {
        err = EBADF;
        return -1;
    }
    const long long deadline = Now_Ms() + (timeoutMs < 0 ? 0 : timeoutMs);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, buf + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            // A write in flight lets Wait_Event report ev_TxEmpty.
            txPending_ = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            err = errno;
            return -1;
        }
        const long long left = deadline - Now_Ms();
        if (left <= 0) return -1;  // time-out
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    return static_cast<int>(done);
}

// Never waits. It returns up to count queued bytes and reads the device only when the queue is
// empty. Example: count 10 with 4 queued returns 4; with none queued and none arriving it returns
// 0.
int TSerialDevice::Read(std::uint8_t* buf, std::size_t count, int& err)
{
    err = 0;
    if (fd_ < 0) {
        err = EBADF;
        return -1;
    }
    if (count == 0) return 0;
    std::lock_guard<std::mutex> lock(rxMutex_);
    if (rx_.empty()) {
        if (const int e = Pull()) {
            err = e;
            return -1;
        }
    }
    const std::size_t n = std::min(count, rx_.size());
    std::copy_n(rx_.begin(), n, buf);
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int>(n);
}

int TSerialDevice::In_Queue() const
{
    if (fd_ < 0) return -1;
    std::lock_guard<std::mutex> lock(rxMutex_);
    Pull();
    // Bytes the queue had no room for wait in the system's queue.
    int waiting = 0;
    if (rx_.size() >= rxCapacity_ && ::ioctl(fd_, FIONREAD, &waiting) != 0) waiting = 0;
    return static_cast<int>(rx_.size()) + waiting;
}

int TSerialDevice::Out_Queue() const
{
    if (fd_ < 0) return -1;
    int n = 0;
    return ::ioctl(fd_, TIOCOUTQ, &n) == 0 ? n : -1;
}

void TSerialDevice::Abort_Wait()
{
    // One byte wakes Wait_Event's poll. When the non-blocking pipe is full the write fails without
    // blocking, since a wake is already pending.
    if (wakeWrite_ >= 0) {
        const char b = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &b, 1);
    }
}

// Returns the first set of events that meets mask, or 0 after Abort_Wait or once the device is
// closed. Events outside mask are lost, because received-byte events are reset and the modem and
// counter baselines move on at each pass.
std::uint32_t TSerialDevice::Wait_Event(std::uint32_t mask)
{
    constexpr int kPollMs = 20;
    while (fd_ >= 0) {
        std::uint32_t ev = 0;

        // Bytes queued since the last look (here or by a read).
        bool room = true;
        {
            std::lock_guard<std::mutex> lock(rxMutex_);
            Pull();
            room = rx_.size() < rxCapacity_;
        }
        ev |= rxEvents_.exchange(0);

        // Transmit buffer emptied after a write.
        if (txPending_ && Out_Queue() == 0) {
            txPending_ = false;
            ev |= ev_TxEmpty;
        }

        // Modem lines that changed.
        std::uint32_t lines = 0;
        if (Modem_Status(lines) == 0) {
            // The first look only records a baseline, so lines already set at Open raise no event.
            if (haveModem_) {
                const std::uint32_t changed = lines ^ lastModem_;
                if (changed & ms_Cts) ev |= ev_Cts;
                if (changed & ms_Dsr) ev |= ev_Dsr;
                if (changed & ms_Ring) ev |= ev_Ring;
                if (changed & ms_Rlsd) ev |= ev_Rlsd;
            }
            haveModem_ = true;
            lastModem_ = lines;
        }

        // Line errors and breaks, from the driver's counters.
        serial_icounter_struct ic{};
        if (::ioctl(fd_, TIOCGICOUNT, &ic) == 0) {
            // Counters are compared with the previous look; any change raises its ce_ flag once,
            // however large.
            if (haveCounts_) {
                std::uint32_t e = 0;
                if (ic.brk != lastBreaks_) {
                    ev |= ev_Break;
                    e |= ce_Break;
                }
                if (ic.frame != lastFrame_) e |= ce_Frame;
                if (ic.overrun != lastOverrun_) e |= ce_Overrun;
                if (ic.parity != lastParity_) e |= ce_RxParity;
                if (ic.buf_overrun != lastBufOverrun_) e |= ce_RxOver;
                // ev_Err stands for line errors only; a break has ev_Break. All errors accumulate
                // in errors_ for Read_Errors.
                if (e & ~ce_Break) ev |= ev_Err;
                if (e) errors_ |= e;
            }
            haveCounts_ = true;
            lastBreaks_ = ic.brk;
            lastFrame_ = ic.frame;
            lastOverrun_ = ic.overrun;
            lastParity_ = ic.parity;
            lastBufOverrun_ = ic.buf_overrun;
        }

        if (ev & mask) return ev & mask;

        // Sleep until input arrives (only while the input queue has room for
        // it: bytes left in the system's queue would wake every poll), an
        // abort, or the next look.
        pollfd p[2] = {{wakeRead_, POLLIN, 0}, {fd_, static_cast<short>(room ? POLLIN : 0), 0}};
        const int r = ::poll(p, 2, kPollMs);
        if (r > 0 && (p[0].revents & POLLIN)) {
            char drain[64];
            // The pipe is drained so that earlier aborts do not end the next wait at once.
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
            return 0;
        }
        if (r > 0 && (p[1].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p[1].revents & POLLIN))
            ::poll(p, 1, kPollMs);  // the other side is gone: no busy loop on the hang-up
    }
    return 0;
}
