/*
 * Implements the serial-port component. Open creates the device handle under the critical section,
 * then starts a TCommEventThread with a fresh session and an event mask built from MonitorEvents.
 * It then applies the time-outs, the line settings and the queue sizes, and closes again if any
 * step fails. The line-setting and special-character setters store the new value, re-apply every
 * setting through UpdateCommSettings, and restore the old value if that throws. Event batches run
 * on the main thread only while their session is alive, and Close marks the session dead before it
 * stops the thread.
 */
#include "mbus/UComm.h"

#include "platform/services/MainThread.h"

namespace {

// Indexed by TBaudrate, so the entries must follow the enum's order: br115200 is index 12 and
// gives 115200.
constexpr std::uint32_t kRates[] = {110,   300,   600,    1200,   2400,   4800,    9600,    14400,  19200,
                                    38400, 56000, 57600, 115200, 128000, 256000, 1500000, 3000000};

// Any nonzero device result becomes an ECommError that carries that code; zero passes.
void Check(int err, const char* text)
{
    if (err != 0) throw ECommError(text, err);
}

} // namespace

std::uint32_t Baudrate_Value(TBaudrate rate)
{
    const auto i = static_cast<std::size_t>(rate);
    // A value beyond the table falls back to 9600 rather than reading past its end.
    return i < std::size(kRates) ? kRates[i] : 9600;
}

// For example, text "Read error" with code 5 gives "Read error (Error: 5) ".
ECommError::ECommError(const std::string& text, int code)
    : Exception(text + " (Error: " + std::to_string(code) + ") "), ErrorCode(code)
{
}

// --- special characters --------------------------------------------------------

void TCommEventChars::Set(char& field, char c)
{
    // An unchanged character neither touches the port nor raises.
    if (field == c) return;
    const char old = field;
    field = c;
    // Only an open port is updated; on a closed one the value is just kept for the next Open.
    if (owner_ && owner_->Enabled()) {
        try {
            owner_->UpdateCommSettings();
        } catch (...) {
            // Restoring the old value keeps the stored character equal to what the port really
            // uses.
            field = old;
            throw;
        }
    }
}

void TCommEventChars::Assign(const TPersistent* Source)
{
    // A source of any other type is handed to the base class Assign.
    const auto* other = dynamic_cast<const TCommEventChars*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // All five are saved so that a failed update restores the whole set, not just one character.
    const char saved[5] = {xon_, xoff_, error_, eof_, evt_};
    xon_ = other->xon_;
    xoff_ = other->xoff_;
    error_ = other->error_;
    eof_ = other->eof_;
    evt_ = other->evt_;
    if (owner_ && owner_->Enabled()) {
        try {
            owner_->UpdateCommSettings();
        } catch (...) {
            xon_ = saved[0];
            xoff_ = saved[1];
            error_ = saved[2];
            eof_ = saved[3];
            evt_ = saved[4];
            throw;
        }
    }
}

// --- event thread ------------------------------------------------------------------

TCommEventThread::TCommEventThread(TCustomComm& comm, std::uint32_t mask,
                                   std::shared_ptr<TCustomComm::TSession> session)
    : comm_(comm), mask_(mask), session_(std::move(session))
{
    // Started in the body, after every member is initialised, because Execute uses comm_, mask_
    // and session_ at once.
    thread_ = std::thread([this] { Execute(); });
}

TCommEventThread::~TCommEventThread()
{
    // Stop signals the wait first, so join does not have to wait for another device event.
    Stop();
    if (thread_.joinable()) thread_.join();
}

void TCommEventThread::Stop()
{
    // Set before the wait is aborted, so the woken loop sees it and leaves.
    terminated_ = true;
    comm_.device_.Abort_Wait();
}

void TCommEventThread::Execute()
{
    while (!terminated_) {
        const std::uint32_t events = comm_.device_.Wait_Event(mask_);
        // A zero batch, or one arriving after Stop, queues nothing.
        if (terminated_ || events == 0) continue;
        // The queued task holds its own copy of the session, so it can still check alive after
        // Close has dropped session_.
        std::shared_ptr<TCustomComm::TSession> session = session_;
        TCustomComm* comm = &comm_;
        Queue_Main_Thread([session, comm, events] {
            std::lock_guard<std::recursive_mutex> lock(session->mutex);
            if (session->alive) comm->Handle_Events(events);
        });
    }
    // On the way out the thread clears both the input and output queues of the device.
    comm_.device_.Purge(true, true);
}

// --- component ---------------------------------------------------------------------

TCustomComm::TCustomComm(TComponent* AOwner)
    : TComponent(AOwner), eventChars_(std::make_unique<TCommEventChars>(this))
{
}

TCustomComm::~TCustomComm()
{
    // A destructor must not throw, so a failing Close is swallowed.
    try {
        Close();
    } catch (...) {
    }
}

int TCustomComm::CreateHandle() { return device_.Open(deviceName_); }

bool TCustomComm::Enabled() const
{
    std::lock_guard<TCriticalSection> lock(cs_);
    return device_.Is_Open();
}

int TCustomComm::Handle() const
{
    std::lock_guard<TCriticalSection> lock(cs_);
    return device_.Handle();
}

void TCustomComm::Open()
{
    // Enabled takes cs_ itself, so the check is made before the lock below.
    if (Enabled()) throw ECommError(kCommAlreadyOpen, -1);
    {
        std::lock_guard<TCriticalSection> lock(cs_);
        Check(CreateHandle(), kCommAccessError);
        // A handle that is not a character device is closed again before the error is raised.
        if (!device_.Is_Char_Device()) {
            device_.Close();
            throw ECommError(kCommInvalidHandle, -1);
        }
    }
    try {
        // Each opening gets a new session; batches queued for an earlier opening see only their
        // own dead session.
        session_ = std::make_shared<TSession>();
        std::uint32_t mask = 0;
        // Bit e is set for each monitored type; for example, evRxChar (6) sets 0x40. Handle_Events
        // tests the same bits.
        for (int e = evBreak; e <= evTxEmpty; ++e)
            if (monitorEvents_.Contains(static_cast<TCommEventType>(e))) mask |= 1u << e;
        // The thread starts before the settings are applied; any later failure reaches Close,
        // which stops it again.
        eventThread_ = std::make_unique<TCommEventThread>(*this, mask, session_);
        std::lock_guard<TCriticalSection> lock(cs_);
        Check(device_.Set_Immediate_Timeouts(), kCommTimeoutsError);
        UpdateCommSettings();
        Check(device_.Setup_Queues(readBufSize_, writeBufSize_), kCommBuffersError);
    } catch (...) {
        // A port that failed to open does not stay half open.
        Close();
        throw;
    }
}

void TCustomComm::Stop_Event_Thread()
{
    // Clearing alive under the session mutex waits for a batch that is running and turns away
    // every later one.
    if (session_) {
        std::lock_guard<std::recursive_mutex> lock(session_->mutex);
        session_->alive = false;
    }
    eventThread_.reset();  // stops and joins
    session_.reset();
}

void TCustomComm::Close()
{
    // The event thread stops before the device closes, so its abort and purge act on a device that
    // is still open.
    Stop_Event_Thread();
    std::lock_guard<TCriticalSection> lock(cs_);
    device_.Close();
}

void TCustomComm::UpdateCommSettings()
{
    std::lock_guard<TCriticalSection> lock(cs_);
    // On a closed port the fields are only stored; Open applies them later.
    if (!device_.Is_Open()) return;
    TSerialSettings s;
    // The current state is read first, so fields not set here keep the driver's values; fcDefault
    // also keeps the flags as read.
    Check(device_.Get_State(s), kCommDcbError);
    s.BaudRate = Baudrate_Value(baudRate_);
    s.Parity = static_cast<std::uint8_t>(parity_);
    s.StopBits = static_cast<std::uint8_t>(stopbits_);
    // da4 gives 4 data bits, and da8 (index 4) gives 8.
    s.ByteSize = static_cast<std::uint8_t>(4 + static_cast<int>(databits_));
    s.XonChar = eventChars_->XonChar();
    s.XoffChar = eventChars_->XoffChar();
    s.ErrorChar = eventChars_->ErrorChar();
    s.EofChar = eventChars_->EofChar();
    s.EvtChar = eventChars_->EvtChar();
    // Both limits are a quarter of the read queue: 4096 gives 1024.
    s.XonLim = static_cast<std::uint16_t>(readBufSize_ / 4);
    s.XoffLim = static_cast<std::uint16_t>(readBufSize_ / 4);
    switch (flowControl_) {
    case fcNone: s.Flags = dcb_Binary; break;
    case fcCTS: s.Flags = dcb_Binary | dcb_OutxCtsFlow | dcb_RtsControlHandshake; break;
    case fcDTR: s.Flags = dcb_Binary | dcb_OutxDsrFlow | dcb_DtrControlHandshake; break;
    case fcSoftware: s.Flags = dcb_Binary | dcb_OutX | dcb_InX; break;
    case fcDefault: break;
    }
    // Each option sets or clears its own bit on top of the flags that flow control chose.
    auto flag = [&](TCommOption o, std::uint32_t bit) {
        if (options_.Contains(o)) s.Flags |= bit;
        else s.Flags &= ~bit;
    };
    flag(coParityCheck, dcb_ParityCheck);
    flag(coDsrSensitivity, dcb_DsrSensivity);
    flag(coIgnoreXOff, dcb_TXContinueOnXoff);
    flag(coErrorChar, dcb_ErrorChar);
    flag(coNullStrip, dcb_NullStrip);
    Check(device_.Set_State(s), kCommDcbError);
}

template <class T>
void TCustomComm::Set_Line_Setting(T& field, T value)
{
    // An equal value changes nothing; when the port is closed, UpdateCommSettings returns at once
    // and the value is only stored.
    if (field == value) return;
    const T old = field;
    field = value;
    try {
        UpdateCommSettings();
    } catch (...) {
        field = old;  // the port keeps the settings it had
        throw;
    }
}

void TCustomComm::SetBaudRate(TBaudrate v) { Set_Line_Setting(baudRate_, v); }
void TCustomComm::SetParity(TParity v) { Set_Line_Setting(parity_, v); }
void TCustomComm::SetStopbits(TStopbits v) { Set_Line_Setting(stopbits_, v); }
void TCustomComm::SetDatabits(TDatabits v) { Set_Line_Setting(databits_, v); }
void TCustomComm::SetOptions(TCommOptions v) { Set_Line_Setting(options_, v); }
void TCustomComm::SetFlowControl(TFlowControl v) { Set_Line_Setting(flowControl_, v); }

void TCustomComm::SetDeviceName(const std::string& v)
{
    if (v == deviceName_) return;
    // These values are used only by Open, so they may change only while the port is closed.
    if (Enabled()) throw ECommError(kCommAlreadyOpen, -1);
    deviceName_ = v;
}

void TCustomComm::SetReadBufSize(int v)
{
    if (v == readBufSize_) return;
    if (Enabled()) throw ECommError(kCommAlreadyOpen, -1);
    readBufSize_ = v;
}

void TCustomComm::SetWriteBufSize(int v)
{
    if (v == writeBufSize_) return;
    if (Enabled()) throw ECommError(kCommAlreadyOpen, -1);
    writeBufSize_ = v;
}

void TCustomComm::SetMonitorEvents(TCommEventTypes v)
{
    if (v == monitorEvents_) return;
    if (Enabled()) throw ECommError(kCommAlreadyOpen, -1);
    monitorEvents_ = v;
}

int TCustomComm::Write(const void* Buf, int Count)
{
    std::lock_guard<TCriticalSection> lock(cs_);
    int err = 0;
    // A negative count is sent as zero bytes.
    const int n = device_.Write(static_cast<const std::uint8_t*>(Buf), Count < 0 ? 0 : static_cast<std::size_t>(Count),
                                writeTimeout_, err);
    // A negative result with no error code is a time-out and is returned as -1; with a code it
    // raises.
    if (n < 0 && err != 0) throw ECommError(kCommWriteError, err);
    return n;
}

int TCustomComm::Read(void* Buf, int Count)
{
    std::lock_guard<TCriticalSection> lock(cs_);
    int err = 0;
    const int n = device_.Read(static_cast<std::uint8_t*>(Buf), Count < 0 ? 0 : static_cast<std::size_t>(Count), err);
    // Any negative result raises, with the device's error code.
    if (n < 0) throw ECommError(kCommReadError, err);
    return n;
}

int TCustomComm::InQueCount() const
{
    std::lock_guard<TCriticalSection> lock(cs_);
    return device_.In_Queue();
}

int TCustomComm::OutQueCount() const
{
    std::lock_guard<TCriticalSection> lock(cs_);
    return device_.Out_Queue();
}

void TCustomComm::PurgeIn()
{
    std::lock_guard<TCriticalSection> lock(cs_);
    if (device_.Is_Open()) device_.Purge(true, false);
}

void TCustomComm::PurgeOut()
{
    std::lock_guard<TCriticalSection> lock(cs_);
    if (device_.Is_Open()) device_.Purge(false, true);
}

void TCustomComm::SetDTRState(bool State)
{
    std::lock_guard<TCriticalSection> lock(cs_);
    if (!device_.Is_Open()) throw ECommError(kCommNotOpen, -1);
    Check(device_.Set_DTR(State), kCommEscapeError);
}

void TCustomComm::SetRTSState(bool State)
{
    std::lock_guard<TCriticalSection> lock(cs_);
    if (!device_.Is_Open()) throw ECommError(kCommNotOpen, -1);
    Check(device_.Set_RTS(State), kCommEscapeError);
}

void TCustomComm::SetXONState(bool State)
{
    std::lock_guard<TCriticalSection> lock(cs_);
    if (!device_.Is_Open()) throw ECommError(kCommNotOpen, -1);
    Check(device_.Set_XON(State), kCommEscapeError);
}

void TCustomComm::SetBREAKState(bool State)
{
    std::lock_guard<TCriticalSection> lock(cs_);
    if (!device_.Is_Open()) throw ECommError(kCommNotOpen, -1);
    Check(device_.Set_Break(State), kCommEscapeError);
    // Setting or clearing the break also clears both queues.
    device_.Purge(true, true);
}

namespace {
// False when the modem status cannot be read, or when the line's bit is clear.
bool Line(const TSerialDevice& d, std::uint32_t bit)
{
    std::uint32_t lines = 0;
    return d.Modem_Status(lines) == 0 && (lines & bit) != 0;
}
} // namespace

bool TCustomComm::CTS() const
{
    std::lock_guard<TCriticalSection> lock(cs_);
    return Line(device_, ms_Cts);
}
bool TCustomComm::DSR() const
{
    std::lock_guard<TCriticalSection> lock(cs_);
    return Line(device_, ms_Dsr);
}
bool TCustomComm::RING() const
{
    std::lock_guard<TCriticalSection> lock(cs_);
    return Line(device_, ms_Ring);
}
bool TCustomComm::RLSD() const
{
    std::lock_guard<TCriticalSection> lock(cs_);
    return Line(device_, ms_Rlsd);
}

TSerialStatus TCustomComm::Hold_Status() const
{
    std::lock_guard<TCriticalSection> lock(cs_);
    return device_.Hold_Status();
}

void TCustomComm::Handle_Events(std::uint32_t events)
{
    // No critical section here: a batch runs only while its opening of the
    // port lives (closing waits for it), and a write waiting for a stalled
    // line must not hold up the GUI thread.
    std::uint32_t errors = 0;
    int waiting = 0;
    // A batch that arrives after the device closed does nothing.
    if (!device_.Is_Open()) return;
    TSerialStatus status;
    // The errors are read once per batch and passed to OnError.
    device_.Read_Errors(errors, status);
    waiting = device_.In_Queue();
    auto has = [&](TCommEventType e) { return (events & (1u << e)) != 0; };
    if (has(evBreak) && OnBreak) OnBreak(this);
    if (has(evCts) && OnCts) OnCts(this);
    if (has(evDsr) && OnDsr) OnDsr(this);
    if (has(evError) && OnError) OnError(this, errors);
    if (has(evRing) && OnRing) OnRing(this);
    if (has(evRlsd) && OnRlsd) OnRlsd(this);
    // OnRxChar is called only when bytes are actually queued, and gets their count.
    if (has(evRxChar) && waiting > 0 && OnRxChar) OnRxChar(this, waiting);
    if (has(evRxFlag) && OnRxFlag) OnRxFlag(this);
    if (has(evTxEmpty) && OnTxEmpty) OnTxEmpty(this);
}
