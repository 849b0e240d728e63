// The serial-port component on a pair of pseudo-terminals: opening,
// settings applied to the device, reading and writing, events, and the
// failures of opening.
#include "PtyPair.h"
#include "ScanTestSupport.h"
#include "support/TestSupport.h"
#include "support/ThreadState.h"
#include "platform/services/MainThread.h"
#include "mbus/UComm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
#include <string>
#include <thread>

namespace {

// The far end of the pair, read and written directly.
class TFarEnd {
public:
    explicit TFarEnd(const std::string& path) { open_ = dev_.Open(path) == 0; }
    bool Open() const { return open_; }
    void Write(const std::string& s)
    {
        int err = 0;
        dev_.Write(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), 1000, err);
    }
    // Reads until n bytes came or the limit passed (it only keeps a broken
    // test from hanging).
    std::string Read(std::size_t n, int limitMs = 60000)
    {
        std::string got;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (got.size() < n && std::chrono::steady_clock::now() < limit) {
            std::uint8_t buf[256];
            int err = 0;
            const int k = dev_.Read(buf, std::min(sizeof buf, n - got.size()), err);
            if (k > 0) got.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(k));
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }

private:
    TSerialDevice dev_;
    bool open_ = false;
};

template <class F>
std::string Comm_Error(F f, int* code = nullptr)
{
    try {
        f();
    } catch (const ECommError& e) {
        if (code) *code = e.ErrorCode;
        return e.what();
    }
    return "";
}

TEST(SerialPort, DefaultsAndClosedPort)
{
    TComm comm;
    EXPECT_EQ(comm.DeviceName(), "Com2");
    EXPECT_EQ(comm.BaudRate(), br9600);
    EXPECT_EQ(comm.ReadBufSize(), 4096);
    EXPECT_EQ(comm.WriteBufSize(), 2048);
    EXPECT_EQ(comm.FlowControl(), fcDefault);
    EXPECT_EQ(comm.MonitorEvents(), kAllCommEvents);
    EXPECT_EQ(comm.EventChars().XonChar(), 17);
    EXPECT_EQ(comm.EventChars().XoffChar(), 19);
    EXPECT_FALSE(comm.Enabled());
    EXPECT_EQ(comm.InQueCount(), -1);
    EXPECT_EQ(comm.OutQueCount(), -1);
    comm.SetBaudRate(br2400);  // only stored
    EXPECT_EQ(comm.BaudRate(), br2400);
    int code = 0;
    EXPECT_EQ(Comm_Error([&] { comm.SetDTRState(true); }, &code),
              "Port not open, unable to complete operation (Error: -1) ");
    EXPECT_EQ(code, -1);
    comm.PurgeIn();  // nothing on a closed port
    comm.Close();
}

TEST(SerialPort, OpenTwiceAndExclusive)
{
    TPtyPair pty;
    ASSERT_TRUE(pty.Ready()) << "socat is needed (scripts/install-deps)";
    TComm comm;
    comm.SetDeviceName(pty.A());
    comm.Open();
    EXPECT_TRUE(comm.Enabled());
    int code = 0;
    EXPECT_EQ(Comm_Error([&] { comm.Open(); }, &code), "Port already assigned (open) (Error: -1) ");
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(comm.Enabled());  // still open
    EXPECT_EQ(Comm_Error([&] { comm.SetDeviceName(pty.B()); }), "Port already assigned (open) (Error: -1) ");
    EXPECT_EQ(Comm_Error([&] { comm.SetReadBufSize(100); }), "Port already assigned (open) (Error: -1) ");
    comm.SetDeviceName(pty.A());  // the same value is no change

    // A second component finds the device taken.
    TComm other;
    other.SetDeviceName(pty.A());
    EXPECT_EQ(Comm_Error([&] { other.Open(); }).rfind("Error accessing specified device (Error: ", 0), 0u);
    EXPECT_FALSE(other.Enabled());

    comm.Close();
    comm.Close();  // closing a closed port does nothing
    EXPECT_EQ(comm.InQueCount(), -1);
    other.Open();  // free again
    EXPECT_TRUE(other.Enabled());

    // "\\.\NAME", the name the scan window passes, is NAME of the device
    // folder (here a new pseudo-terminal master).
    TComm named;
    named.SetDeviceName("\\\\.\\ptmx");
    named.Open();
    EXPECT_TRUE(named.Enabled());
    EXPECT_EQ(named.InQueCount(), 0);
}

TEST(SerialPort, FailedOpenLeavesThePortClosed)
{
    TPtyPair pty;
    ASSERT_TRUE(pty.Ready());
    TempDir dir;
    WriteFile(dir.file("plain"), "x");

    TComm comm;
    struct Case {
        std::string device, error;
    };
    const Case cases[] = {
        {dir.file("missing"), "Error accessing specified device (Error: 2) "},
        {dir.file("plain"), "Invalid device handle, access denied (Error: -1) "},
        // A character device that is no terminal: opened, then refused.
        {"/dev/null", "Error updating CommTimeouts (Error: 25) "},
    };
    for (const Case& c : cases) {
        comm.SetDeviceName(c.device);
        EXPECT_EQ(Comm_Error([&] { comm.Open(); }), c.error) << c.device;
        EXPECT_FALSE(comm.Enabled()) << c.device;
        EXPECT_EQ(comm.InQueCount(), -1);
    }
    comm.SetDeviceName(pty.A());
    comm.Open();
    EXPECT_TRUE(comm.Enabled());
}

// A pseudo-terminal keeps the rate, stop bits, flow control and special
// characters it is given (byte size and parity it fixes at 8 and none).
TEST(SerialPort, LineSettingsReachTheDevice)
{
    TPtyPair pty;
    ASSERT_TRUE(pty.Ready());
    TComm comm;
    comm.SetDeviceName(pty.A());
    comm.SetBaudRate(br115200);
    comm.Open();
    TSerialSettings s;
    ASSERT_EQ(Serial_Terminal_Settings(comm.Handle(), s), 0);
    EXPECT_EQ(s.BaudRate, 115200u);

    // A change on the open port is applied at once, standard rate or not.
    for (const TBaudrate rate : {br2400, br14400, br256000}) {
        comm.SetBaudRate(rate);
        ASSERT_EQ(Serial_Terminal_Settings(comm.Handle(), s), 0);
        EXPECT_EQ(s.BaudRate, Baudrate_Value(rate));
    }
    comm.SetStopbits(sb20);
    comm.SetFlowControl(fcSoftware);
    comm.EventChars().SetXonChar(0x12);
    ASSERT_EQ(Serial_Terminal_Settings(comm.Handle(), s), 0);
    EXPECT_EQ(s.StopBits, 2);
    EXPECT_TRUE(s.Flags & dcb_OutX);
    EXPECT_TRUE(s.Flags & dcb_InX);
    EXPECT_EQ(s.XonChar, 0x12);
    comm.SetFlowControl(fcNone);
    ASSERT_EQ(Serial_Terminal_Settings(comm.Handle(), s), 0);
    EXPECT_FALSE(s.Flags & (dcb_OutX | dcb_InX | dcb_OutxCtsFlow));

    // Settings the device refuses leave it, and the property, as they were.
    EXPECT_EQ(Comm_Error([&] { comm.SetDatabits(da4); }), "Error updating DataControlBlock (Error: 22) ");
    EXPECT_EQ(comm.Databits(), da8);
    EXPECT_TRUE(comm.Enabled());
    ASSERT_EQ(Serial_Terminal_Settings(comm.Handle(), s), 0);
    EXPECT_EQ(s.BaudRate, 256000u);
}

TEST(SerialPort, WriteReadAndReceiveEvent)
{
    TPtyPair pty;
    ASSERT_TRUE(pty.Ready());
    auto comm = std::make_unique<TComm>();
    comm->SetDeviceName(pty.A());
    comm->SetFlowControl(fcNone);
    std::vector<int> rx;
    TComm* self = comm.get();
    comm->OnRxChar = [&rx, self](TObject* sender, int count) {
        EXPECT_EQ(sender, self);
        rx.push_back(count);
    };
    int txEmpty = 0;
    comm->OnTxEmpty = [&txEmpty](TObject*) { ++txEmpty; };
    comm->Open();
    TFarEnd far(pty.B());
    ASSERT_TRUE(far.Open());

    EXPECT_EQ(comm->Write("\x10\x40\xFF\x3F\x16", 5), 5);
    EXPECT_EQ(far.Read(5), std::string("\x10\x40\xFF\x3F\x16", 5));
    ASSERT_TRUE(Pump_Until([&] { return txEmpty > 0; }));  // the output drained

    far.Write("\xE5\x01\x02");
    // Reported on the GUI thread, with the count of bytes waiting.
    ASSERT_TRUE(Pump_Until([&] { return !rx.empty() && rx.back() == 3; }));
    char buf[16] = {};
    EXPECT_EQ(comm->Read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "\xE5\x01");
    EXPECT_EQ(comm->Read(buf, 16), 1);
    EXPECT_EQ(comm->Read(buf, 16), 0);  // nothing queued: at once
    EXPECT_EQ(comm->InQueCount(), 0);

    // An event still queued when the component goes away is dropped. No
    // events are processed until the event thread's report is queued.
    const std::size_t reported = rx.size();
    const int queued = Main_Thread_Pending();
    far.Write("\x01");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Main_Thread_Pending() == queued && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(Main_Thread_Pending(), queued) << "the byte was reported";
    comm.reset();
    Process_Main_Thread_Queue();
    EXPECT_EQ(Main_Thread_Pending(), 0) << "the report was taken from the queue";
    EXPECT_EQ(rx.size(), reported) << "and reached no handler";
}

// Line functions on an open port: break clears both directions; a function
// the device refuses (a pseudo-terminal has no DTR line) raises with the
// system's code and leaves the port open.
TEST(SerialPort, LineFunctions)
{
    TPtyPair pty;
    ASSERT_TRUE(pty.Ready());
    TComm comm;
    comm.SetDeviceName(pty.A());
    comm.Open();
    TFarEnd far(pty.B());
    ASSERT_TRUE(far.Open());
    far.Write("abc");
    ASSERT_TRUE(Pump_Until([&] { return comm.InQueCount() == 3; }));
    comm.SetBREAKState(true);
    comm.SetBREAKState(false);
    EXPECT_EQ(comm.InQueCount(), 0);
    comm.SetXONState(false);
    comm.SetXONState(true);

    int code = 0;
    const std::string error = Comm_Error([&] { comm.SetDTRState(true); }, &code);
    EXPECT_EQ(error, "EscapeCommFunction failure (Error: " + std::to_string(code) + ") ");
    EXPECT_GT(code, 0);
    EXPECT_TRUE(comm.Enabled());
    EXPECT_FALSE(comm.CTS());  // no modem lines to read
}

TEST(SerialPort, WriteThatCannotCompleteTimesOut)
{
    TPtyPair pty;
    ASSERT_TRUE(pty.Ready());
    TComm comm;
    comm.SetDeviceName(pty.A());
    comm.SetWriteTimeout(200);
    comm.Open();
    // Nobody reads the far end: the queues fill up and the write stalls.
    const std::string block(4 << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(comm.Write(block.data(), static_cast<int>(block.size())), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    comm.PurgeOut();
    comm.Close();
}

// A write waiting on a stalled line (on the thread that owns the port, as
// the scan engine's does) does not hold up the events on the GUI thread.
// The port is the terminal side of a pseudo-terminal whose master end the
// test holds: nobody reads the master, input still comes in.
TEST(SerialPort, StalledWriteDoesNotHoldUpEvents)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    TComm comm;
    comm.SetDeviceName(terminal);
    // Longer than any wait of the test: the write ends when the test lets
    // the line drain.
    comm.SetWriteTimeout(120000);
    int rx = 0;
    comm.OnRxChar = [&rx](TObject*, int) { ++rx; };
    comm.Open();
    std::atomic<pid_t> writerId{0};
    std::atomic<bool> written{false};
    std::thread writer([&] {
        const std::string block(4 << 20, 'x');
        writerId = ThisThreadId();
        comm.Write(block.data(), static_cast<int>(block.size()));
        written = true;
    });
    while (writerId == 0) std::this_thread::yield();
    // The writer sleeps in the kernel only once the line is full.
    EXPECT_TRUE(WaitUntilThreadSleeps(writerId)) << "the write stalls";
    ASSERT_EQ(::write(master, "\x01", 1), 1);
    EXPECT_TRUE(Pump_Until([&] { return rx > 0 || written; }));
    EXPECT_GT(rx, 0);
    EXPECT_FALSE(written) << "the event came while the write still waited";
    // Drain the line, so that the write ends.
    char sink[65536];
    while (!written) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0 && ::read(master, sink, sizeof sink) < 0) break;
    }
    writer.join();
    comm.Close();
    ::close(master);
}

// What receiving does to the bytes: the event character reported, null
// bytes stripped, and bytes sent as 0xFF unchanged while the terminal marks
// errored bytes (parity check on).
TEST(SerialPort, ReceivedBytesTakeTheEventCharacterNullStrippingAndMarks)
{
    TPtyPair pty;
    ASSERT_TRUE(pty.Ready());
    TComm comm;
    comm.SetDeviceName(pty.A());
    comm.SetFlowControl(fcNone);
    comm.EventChars().SetEvtChar('Z');
    comm.SetOptions({coNullStrip});
    int flags = 0;
    std::vector<int> rx;
    comm.OnRxFlag = [&flags](TObject*) { ++flags; };
    comm.OnRxChar = [&rx](TObject*, int count) { rx.push_back(count); };
    comm.Open();
    TFarEnd far(pty.B());
    ASSERT_TRUE(far.Open());

    far.Write(std::string("A\0B\0\0C", 6));
    ASSERT_TRUE(Pump_Until([&] { return !rx.empty() && rx.back() == 3; }));
    EXPECT_EQ(comm.InQueCount(), 3) << "the null bytes never reach the queue";
    char buf[16] = {};
    EXPECT_EQ(comm.Read(buf, 16), 3);
    EXPECT_EQ(std::string(buf, 3), "ABC");
    EXPECT_EQ(flags, 0);

    far.Write("xyZ");
    ASSERT_TRUE(Pump_Until([&] { return flags > 0; }));
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(comm.Read(buf, 16), 3);
    EXPECT_EQ(std::string(buf, 3), "xyZ");

    // With the parity check and the error character on, bytes that came
    // whole are as they were sent, 0xFF included.
    comm.SetOptions({coParityCheck, coErrorChar});
    comm.EventChars().SetErrorChar('?');
    far.Write(std::string("\xFF\x10\xFF\xFF\0", 5));
    ASSERT_TRUE(Pump_Until([&] { return comm.InQueCount() == 5; }));
    EXPECT_EQ(comm.Read(buf, 16), 5);
    EXPECT_EQ(std::string(buf, 5), std::string("\xFF\x10\xFF\xFF\0", 5));
    EXPECT_FALSE(comm.CtsHold()) << "a pseudo-terminal has no CTS line";
    comm.Close();
}

// The terminal's marks of errored bytes (0xFF 0x00 byte) and of 0xFF bytes
// (0xFF 0xFF), also split between two reads: an errored byte becomes the
// error character only with the parity check and the error character on.
TEST(SerialPort, MarkedBytesBecomeTheErrorCharacter)
{
    const struct {
        std::uint32_t flags;
        std::vector<std::string> reads;
        std::string queued;
        bool eventChar;
    } cases[] = {
        {dcb_ParityCheck | dcb_ErrorChar, {std::string("a\xFF\0b", 4)}, "a?", false},
        {dcb_ParityCheck, {std::string("a\xFF\0b", 4)}, "ab", false},
        {dcb_ErrorChar, {std::string("a\xFF\0b", 4)}, "ab", false},
        {dcb_ParityCheck | dcb_ErrorChar, {"\xFF", std::string("\0", 1), "c!"}, "?!", true},
        {dcb_ParityCheck | dcb_ErrorChar, {"\xFF", "\xFF"}, "\xFF", false},
        {0, {std::string("\xFF\0\0x", 4)}, std::string("\0x", 2), false},  // a break
        {dcb_NullStrip, {std::string("\xFF\0\0x", 4)}, "x", false},
        {dcb_NullStrip | dcb_ParityCheck | dcb_ErrorChar, {std::string("\xFF\0\0", 3)}, "?", false},
    };
    for (const auto& c : cases) {
        TSerialReceive r;
        r.Flags = c.flags;
        r.ErrorChar = '?';
        r.EvtChar = '!';
        r.Marked = true;
        std::deque<std::uint8_t> queue;
        bool evt = false;
        for (const std::string& bytes : c.reads)
            evt |= r.Take(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), queue);
        EXPECT_EQ(std::string(queue.begin(), queue.end()), c.queued) << c.flags;
        EXPECT_EQ(evt, c.eventChar) << c.flags;
        EXPECT_TRUE(r.Pending.empty());
    }
    // Unmarked (a terminal not set up by the device), every byte as it came.
    TSerialReceive plain;
    std::deque<std::uint8_t> queue;
    const std::string bytes("\xFF\xFF\0", 3);
    plain.Take(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), queue);
    EXPECT_EQ(std::string(queue.begin(), queue.end()), bytes);
}

// The hold flags as the line status gives them: CTS hold while CTS output
// flow control is on and the CTS line is low; no DSR, RLSD or XON/XOFF
// hold here.
TEST(SerialPort, HoldFlagsFromTheLineStatus)
{
    EXPECT_TRUE(Serial_Hold_Status(dcb_OutxCtsFlow, 0).CtsHold);
    EXPECT_FALSE(Serial_Hold_Status(dcb_OutxCtsFlow, ms_Cts).CtsHold);
    EXPECT_FALSE(Serial_Hold_Status(0, 0).CtsHold);
    const TSerialStatus s = Serial_Hold_Status(dcb_OutxDsrFlow | dcb_OutX | dcb_InX, 0);
    EXPECT_FALSE(s.DsrHold || s.RlsdHold || s.XoffHold || s.XoffSent || s.CtsHold);
}

} // namespace
