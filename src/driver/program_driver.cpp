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
#include "driver/mode_start.h"
#include "driver/screen_frame.h"
#include "select/file_picker.h"
#include "select/hex_listing.h"
#include "select/typed_name.h"
#include "send/screen_send.h"
#include "state/program_state.h"

void ProgramDriver() {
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
  FinishRun();
}

// The HEX file is opened before the KIT file is created, so a HEX file that
// cannot be read stops the run before any KIT file exists.
void OpenFiles() {
  OpenForReading(HexChannel, Program.HexFileName);
  Program.KitFileName = KitFileNameOf(Program.HexFileName);
  OpenForWriting(KitChannel, Program.KitFileName);
  Program.PendingText = "$ ";
}

void FinishRun() {
  FinishConversion();
  if (ScreenSendAsked()) SendKitFileOnScreen();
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

// A failure anywhere in the run ends in the run-time stop; SIGINT from
// outside, seen by a read as a break, ends it as Ctrl-C does.
[[noreturn]] void RunScreenProgram() {
  try {
    ProgramDriver();
  } catch (const RunTimeError& error) {
    RunTimeStop(error);
  } catch (const BreakStop&) {
    BreakProgram();
  }
}

int RunOnConsole() {
  const ConsoleDeviceGuard guard;
  try {
    OpenConsoleDevice();
    RunScreenProgram();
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

int RunInteractive() {
  const ModeStart screenRun(FileNaming::Dos);
  const int status = RunOnConsole();
  if (status == 0) ShowCheckNote();
  return status;
}
