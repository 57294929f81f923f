// The program driver: the run's phases in their one fixed order.
#include "driver/program_driver.h"

#include <string>

#include "check/check_report.h"
#include "console/device.h"
#include "console/files/dos_names.h"
#include "console/stop/ending_signals.h"
#include "console/system.h"
#include "convert/conversion_run.h"
#include "convert/kit_writer.h"
#include "driver/command_output.h"
#include "driver/screen_frame.h"
#include "select/file_picker.h"
#include "select/hex_listing.h"
#include "select/typed_name.h"
#include "state/program_state.h"

void ProgramDriver(const std::optional<ScreenSend>& send) {
  Program.LineEnd = "\r\n";
  DrawScreenFrame();
  if (ListHexFiles() == ListingOutcome::NoHexFile) {
    EnterHexFileName();
  } else {
    PickHexFile();
  }
  OpenFiles();
  AskEcho();
  ConvertRecords();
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

void FinishRun(const std::optional<ScreenSend>& send) {
  FinishConversion();
  if (send) SendKitFileOnScreen(*send);
  DeleteFiles(ListingFile);
  EndProgram(0);
}

namespace {

// Puts the host console back on every way out of the screen run; a signal
// that ends the process puts it back on its own way out. SIGINT is the break
// key; SIGTERM and SIGHUP end the process as they would.
struct ConsoleDeviceGuard {
  ConsoleDeviceGuard() { CatchEndingSignals(BreakSignals::Interrupt); }
  ConsoleDeviceGuard(const ConsoleDeviceGuard&) = delete;
  ConsoleDeviceGuard& operator=(const ConsoleDeviceGuard&) = delete;
  ~ConsoleDeviceGuard() {
    CloseConsoleDevice();
    ReleaseEndingSignals();
  }
};

// A failure anywhere in the run ends in the run-time stop; a break from
// outside, seen by a read, as Ctrl-C does.
[[noreturn]] void RunScreenProgram(const std::optional<ScreenSend>& send) {
  try {
    ProgramDriver(send);
  } catch (const RunTimeError& error) {
    RunTimeStop(error);
  } catch (const BreakStop&) {
    BreakProgram();
  }
}

int RunOnConsole(const std::optional<ScreenSend>& send) {
  const ConsoleDeviceGuard guard;
  try {
    SetFileNaming(FileNaming::Dos);
    ResetProgramState();
    OpenConsoleDevice();
    RunScreenProgram(send);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

// Below the frame, once the terminal is itself again: what the checks found
// in the file just converted, under the name the shell knows it by.
void ShowCheckNote() {
  std::string hostPath = Program.HexFileName;
  try {
    hostPath = HostPathOf(Program.HexFileName);
  } catch (const RunTimeError&) {
  }
  PrintOut(CheckNote(hostPath));
}

}  // namespace

int RunInteractive(const std::optional<ScreenSend>& send) {
  const int status = RunOnConsole(send);
  if (status == 0) ShowCheckNote();
  return status;
}
