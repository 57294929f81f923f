// The serial port on Windows: a communications device (\\.\COMn) under a
// DCB and COMMTIMEOUTS. A port opens for one handle at a time, so it is
// taken alone by opening it.
#include <windows.h>
// after windows.h
#include <timeapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <utility>

#include "console/ascii_case.h"
#include "console/files/host_text_windows.h"
#include "console/stop/put_back.h"
#include "console/stop/signal_owner.h"
#include "ports/host_ports.h"
#include "serial/serial_port.h"

namespace {

// The longest a write waits for the port to take bytes (the kit holding
// the line with XOFF or CTS) before it hands back what went out.
constexpr DWORD WriteWaitMillis = 20;
// The longest sleep between two looks for a stop.
constexpr int StopLookMillis = 5;
// The longest a read waits for a first byte before it looks for a stop.
constexpr DWORD ReadWaitMillis = 5;
constexpr char Xon = 0x11;
constexpr char Xoff = 0x13;

// What PutPortBack reads is atomic: the console's control thread may run
// it at any point.
struct OpenPort {
  std::atomic<HANDLE> handle = INVALID_HANDLE_VALUE;
  DCB found{};  // the settings to put back
  COMMTIMEOUTS foundTimeouts{};
  std::atomic<bool> settingsChanged = false;
  bool fineTimer = false;  // timeBeginPeriod(1) in force
};

OpenPort Port;

PortOutcome Failure(PortProblem problem, std::string detail = {}) { return {problem, std::move(detail)}; }

std::string HostWords(DWORD error) {
  wchar_t* words = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text = length > 0 ? std::wstring(words, length) : L"error " + std::to_wstring(error);
  LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.'))
    text.pop_back();
  return Utf8Of(text);
}

// COM5: is COM5, as DOS took a device name with its colon; only one colon
// is dropped, and only after a COM port's number.
std::string WithoutDeviceColon(std::string name) {
  const bool comName = name.size() > 4 && UpperCased(std::string_view(name).substr(0, 3)) == "COM";
  if (!comName || name.back() != ':') return name;
  for (std::size_t at = 3; at + 1 < name.size(); ++at)
    if (name[at] < '0' || name[at] > '9') return name;
  name.pop_back();
  return name;
}

// COM3 is \\.\COM3 (needed from COM10 on); a name in the device namespace
// already is used as it is.
std::wstring DevicePathOf(const std::string& name) {
  const std::wstring wide = WideOf(WithoutDeviceColon(name));
  if (wide.starts_with(L"\\\\")) return wide;
  return L"\\\\.\\" + wide;
}

// A port in use by another program refuses the open with "access denied";
// Windows gives no other permission on a COM port to refuse. Under wine a
// device another program holds exclusive refuses it as a lock violation.
PortOutcome OpenFailure(const std::string& name, DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
      return Failure(PortProblem::NoSuchPort, MissingPortFix(name));
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
      return Failure(PortProblem::Busy);
    case ERROR_PRIVILEGE_NOT_HELD:
      return Failure(PortProblem::PermissionDenied);
    default:
      return Failure(PortProblem::Unavailable, HostWords(error));
  }
}

BYTE ParityOf(char parity) {
  if (parity == 'E') return EVENPARITY;
  if (parity == 'O') return ODDPARITY;
  return NOPARITY;
}

// Raw bytes out, nothing translated or replaced; no modem lines looked at
// (three-wire cables are the rule for kits), DTR and RTS raised as a
// terminal program does. The kit's XOFF and XON stop and start what goes
// out; no XOFF is ever sent to the kit: that would be a byte added to the
// KIT text.
DCB RawLine(const DCB& found, const LineSettings& line) {
  DCB raw = found;
  raw.DCBlength = sizeof(DCB);
  raw.BaudRate = static_cast<DWORD>(line.baud);
  raw.ByteSize = static_cast<BYTE>(line.dataBits);
  raw.Parity = ParityOf(line.parity);
  raw.StopBits = line.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
  raw.fBinary = TRUE;
  raw.fParity = line.parity != 'N' ? TRUE : FALSE;
  const bool rtsCts = line.flow == FlowControl::RtsCts;
  raw.fOutxCtsFlow = rtsCts ? TRUE : FALSE;
  raw.fRtsControl = rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  raw.fOutxDsrFlow = FALSE;
  raw.fDtrControl = DTR_CONTROL_ENABLE;
  raw.fDsrSensitivity = FALSE;
  raw.fOutX = line.flow == FlowControl::XonXoff ? TRUE : FALSE;
  raw.fInX = FALSE;
  raw.fTXContinueOnXoff = TRUE;
  raw.XonChar = Xon;
  raw.XoffChar = Xoff;
  raw.fErrorChar = FALSE;
  raw.fNull = FALSE;
  raw.fAbortOnError = FALSE;
  return raw;
}

// A read hands back at once what has come, or waits up to ReadWaitMillis
// for a first byte (the two MAXDWORDs ask for that); a write waits at most
// WriteWaitMillis, then hands back the count that went out.
COMMTIMEOUTS PortTimeouts() {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = ReadWaitMillis;
  timeouts.WriteTotalTimeoutConstant = WriteWaitMillis;
  return timeouts;
}

// A rate the driver refuses fails the whole DCB; the rate alone on the
// settings found tells the rate from the frame. A driver may also take a
// setting and keep another: the settings are read back.
PortOutcome RefusedPart(const LineSettings& line) {
  DCB rateOnly = Port.found;
  rateOnly.BaudRate = static_cast<DWORD>(line.baud);
  if (SetCommState(Port.handle, &rateOnly) == 0) return Failure(PortProblem::UnsupportedRate);
  if (line.flow == FlowControl::RtsCts) return Failure(PortProblem::UnsupportedFrame, "RTS/CTS flow control");
  return Failure(PortProblem::UnsupportedFrame, "the frame " + FrameText(line));
}

PortOutcome CheckLineTaken(const DCB& asked, const LineSettings& line) {
  DCB taken{};
  taken.DCBlength = sizeof(DCB);
  if (GetCommState(Port.handle, &taken) == 0)
    return Failure(PortProblem::Unavailable, HostWords(GetLastError()));
  if (taken.BaudRate != asked.BaudRate) return Failure(PortProblem::UnsupportedRate);
  if (taken.fOutxCtsFlow != asked.fOutxCtsFlow)
    return Failure(PortProblem::UnsupportedFrame, "RTS/CTS flow control");
  if (taken.ByteSize != asked.ByteSize || taken.Parity != asked.Parity || taken.StopBits != asked.StopBits)
    return Failure(PortProblem::UnsupportedFrame, "the frame " + FrameText(line));
  return {};
}

PortOutcome SetLine(const LineSettings& line) {
  DCB raw = RawLine(Port.found, line);
  Port.settingsChanged = true;  // before the change, so that no way out misses it
  if (SetCommState(Port.handle, &raw) == 0) {
    const DWORD error = GetLastError();
    if (error != ERROR_INVALID_PARAMETER) return Failure(PortProblem::Unavailable, HostWords(error));
    return RefusedPart(line);
  }
  COMMTIMEOUTS timeouts = PortTimeouts();
  if (SetCommTimeouts(Port.handle, &timeouts) == 0)
    return Failure(PortProblem::Unavailable, HostWords(GetLastError()));
  PurgeComm(Port.handle, PURGE_RXCLEAR);  // whatever the kit sent before now
  return CheckLineTaken(raw, line);
}

// The port as it was found. Output the kit stopped with XOFF is started
// again: the next user of the port finds it as it was found.
void PutPortBack() {
  const HANDLE handle = Port.handle;
  if (handle == INVALID_HANDLE_VALUE || !Port.settingsChanged) return;
  EscapeCommFunction(handle, SETXON);
  SetCommState(handle, &Port.found);
  SetCommTimeouts(handle, &Port.foundTimeouts);
}

// What the port reports of itself; false when it no longer answers.
bool PortStatus(COMSTAT& status, PortOutcome& outcome) {
  DWORD errors = 0;
  if (ClearCommError(Port.handle, &errors, &status) != 0) return true;
  outcome = Failure(PortProblem::LineLost, HostWords(GetLastError()));
  return false;
}

using Clock = std::chrono::steady_clock;

long long MillisUntil(Clock::time_point end) {
  return std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
}

}  // namespace

PortOutcome PreparePort(const std::string& name, const LineSettings& line) {
  Port.handle = CreateFileW(DevicePathOf(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (Port.handle == INVALID_HANDLE_VALUE) return OpenFailure(name, GetLastError());
  Port.found.DCBlength = sizeof(DCB);
  if (GetFileType(Port.handle) != FILE_TYPE_CHAR || GetCommState(Port.handle, &Port.found) == 0 ||
      GetCommTimeouts(Port.handle, &Port.foundTimeouts) == 0)
    return Failure(PortProblem::NotSerial);
  // From here every way out puts the port back.
  JoinPutBack(PutPortBack);
  // Pauses of a few milliseconds need the fine timer.
  Port.fineTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
  return SetLine(line);
}

void CloseSerialPort() {
  if (Port.handle == INVALID_HANDLE_VALUE) return;
  PutPortBack();
  LeavePutBack(PutPortBack);
  if (Port.fineTimer) timeEndPeriod(1);
  CloseHandle(Port.handle);
  Port.handle = INVALID_HANDLE_VALUE;
  Port.settingsChanged = false;
  Port.fineTimer = false;
}

std::ptrdiff_t WriteToPort(const char* bytes, std::size_t count, PortOutcome& outcome) {
  DWORD written = 0;
  const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
  if (WriteFile(Port.handle, bytes, asked, &written, nullptr) != 0)
    return static_cast<std::ptrdiff_t>(written);
  const DWORD error = GetLastError();
  if (error == ERROR_OPERATION_ABORTED) return static_cast<std::ptrdiff_t>(written);
  outcome = Failure(PortProblem::LineLost, HostWords(error));
  return -1;
}

// A write has already waited for room; a pause sleeps in short steps, each
// followed by a look for a stop.
PortWait AwaitPort(PortEvent event, int millis, PortOutcome& outcome) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(millis > 0 ? millis : 0);
  for (;;) {
    if (StopRequested()) return PortWait::Stopped;
    COMSTAT status{};
    if (!PortStatus(status, outcome)) return PortWait::LineLost;
    if (event == PortEvent::Room) return PortWait::Ready;
    const long long left = MillisUntil(end);
    if (left <= 0) return PortWait::Ready;
    Sleep(static_cast<DWORD>(std::min<long long>(left, StopLookMillis)));
  }
}

// Each read waits a few milliseconds at most for a first byte, then the
// stop is looked at again; a read that must not wait is not made while
// nothing has come.
PortReadResult ReadFromPort(char* buffer, std::size_t capacity, int millis, PortOutcome& outcome) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(millis > 0 ? millis : 0);
  const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(capacity, MAXDWORD));
  for (;;) {
    if (StopRequested()) return {PortRead::Stopped, 0};
    COMSTAT status{};
    if (!PortStatus(status, outcome)) return {PortRead::LineLost, 0};
    if (status.cbInQue == 0 && millis == 0) return {PortRead::TimedOut, 0};
    DWORD count = 0;
    if (ReadFile(Port.handle, buffer, asked, &count, nullptr) == 0) {
      outcome = Failure(PortProblem::LineLost, HostWords(GetLastError()));
      return {PortRead::LineLost, 0};
    }
    if (count > 0) return {PortRead::Bytes, count};
    if (millis >= 0 && MillisUntil(end) <= 0) return {PortRead::TimedOut, 0};
  }
}

std::size_t PortQueuedBytes() {
  COMSTAT status{};
  PortOutcome ignored;
  if (!PortStatus(status, ignored)) return 0;
  return status.cbOutQue;
}

bool FinishPortOutput(PortOutcome& outcome) {
  if (FlushFileBuffers(Port.handle) != 0) return true;
  outcome = Failure(PortProblem::LineLost, HostWords(GetLastError()));
  return false;
}

void DropPortOutput() { PurgeComm(Port.handle, PURGE_TXABORT | PURGE_TXCLEAR); }

void DropPortInput() { PurgeComm(Port.handle, PURGE_RXCLEAR); }

std::intptr_t PortHostHandle() {
  const HANDLE handle = Port.handle;
  return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}
