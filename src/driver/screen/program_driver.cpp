// The program driver: the run's phases in their one fixed order.
#include "driver/screen/program_driver.h"

#include <optional>
#include <string>

#include "check/check_report.h"
#include "console/device.h"
#include "console/files/dos_names.h"
#include "console/stop/signal_owner.h"
#include "console/system.h"
#include "convert/conversion_run.h"
#include "convert/kit_writer.h"
#include "driver/helpers/findings.h"
#include "driver/helpers/output.h"
#include "driver/mode_start.h"
#include "driver/screen/screen_frame.h"
#include "select/file_picker.h"
#include "select/hex_listing.h"
#include "select/typed_name.h"
#include "state/program_state.h"

void ProgramDriver(const std::optional<ScreenRunSend>& send) {
  Program.LineEnd = "\r\n";
  DrawScreenFrame();
  if (ListHexFiles() == ListingOutcome::NoHexFile) {
    EnterHexFileName();
  } else {
    PickHexFile();
  }
  OpenFiles();
  AskEcho();
  // What stops the conversion, short of a file or the screen, is in the HEX
  // file's text.
  FailuresAbout(HostPathOf(Program.HexFileName), ConvertRecords);
  FinishRun(send);
}

// The HEX file is opened before the KIT file is created, so a HEX file that
// cannot be read stops the run before any KIT file exists.
void OpenFiles() {
  OpenForReading(HexChannel, Program.HexFileName);
  Program.KitFileName = KitFileNameOf(Program.HexFileName);
  OpenForWriting(KitChannel, Program.KitFileName);
  Program.PendingText = "$ ";
}

namespace {
// "Please wait" stood on row 13 with the echo off. With it on, the echoed
// text fills the window down to row 21 and row 13 would cover a line of
// it: the progress comes after it instead, as its next line, and the text
// moves up one row as the echo itself scrolls.
constexpr int QuietProgressRow = 13;

int SendProgressRow() { return Program.EchoOn == 1 ? RowBelowEcho() : QuietProgressRow; }
}  // namespace

void FinishRun(const std::optional<ScreenRunSend>& send) {
  FinishConversion();
  if (send) SendOnScreen(*send, SendProgressRow());
  RemoveExactFile(ListingFile);
  EndProgram(0);
}

namespace {

// Puts the host console back on every way out of the screen run; a signal
// that ends the process puts it back on its own way out. SIGINT is the break
// key; SIGTERM and SIGHUP end the process as they would.
struct ConsoleDeviceGuard {
  ConsoleDeviceGuard() = default;
  ConsoleDeviceGuard(const ConsoleDeviceGuard&) = delete;
  ConsoleDeviceGuard& operator=(const ConsoleDeviceGuard&) = delete;
  ~ConsoleDeviceGuard() { CloseConsoleDevice(); }
  const StopMeaningScope stops{StopMeaning::BreakOnInterrupt};
};

// The stop that ended the screen run, for the note below the frame.
std::optional<RunTimeError> StopOfRun;

// A failure anywhere in the run ends in the run-time stop; SIGINT from
// outside, seen by a read as a break, ends it as Ctrl-C does.
[[noreturn]] void RunScreenProgram(const std::optional<ScreenRunSend>& send) {
  try {
    ProgramDriver(send);
  } catch (const RunTimeError& error) {
    StopOfRun = error;
    RunTimeStop(error);
  } catch (const BreakStop&) {
    BreakProgram();
  }
}

int RunOnConsole(const std::optional<ScreenRunSend>& send) {
  const ConsoleDeviceGuard guard;
  StopOfRun.reset();
  try {
    OpenConsoleDevice();
    RunScreenProgram(send);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

// The HEX file under the name the shell knows it by.
std::string HexFileHostPath() {
  std::string hostPath = Program.HexFileName;
  try {
    hostPath = HostPathOf(Program.HexFileName);
  } catch (const RunTimeError&) {
  }
  return hostPath;
}

// Below the frame after a stop, as the command line would say it: where in
// the HEX file and why, when the checks can tell; else what the stop was
// about and why, which its fixed message leaves out.
void ShowStopNote(const RunTimeError& stop) {
  if (const std::string named = ScreenStopNote(HexFileHostPath(), stop.number); !named.empty())
    return PrintError(named);
  std::string note = "hex2kit: ";
  if (!stop.subject.empty()) note += stop.subject + ": ";
  // A port's problem is told in its own words alone, as the command line
  // tells it; a file's cause is added to the message, as there too.
  const bool portProblem =
      stop.number == ErrorNumber::DeviceUnavailable || stop.number == ErrorNumber::DeviceIOError;
  if (stop.cause.empty())
    note += ErrorMessage(stop.number);
  else if (portProblem)
    note += stop.cause;
  else
    note += std::string(ErrorMessage(stop.number)) + " (" + stop.cause + ")";
  PrintError(note + "\n");
}

}  // namespace

int RunInteractive(const std::optional<ScreenRunSend>& send) {
  const ModeStart screenRun(FileNaming::Dos);
  const int status = RunOnConsole(send);
  // Below the frame, once the terminal is itself again: what the checks
  // found in the file just converted, or why the run stopped.
  if (status == 0) PrintOut(CheckNote(HexFileHostPath()));
  if (StopOfRun) ShowStopNote(*StopOfRun);
  return status;
}
