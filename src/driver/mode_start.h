// Where every mode of the program starts: a fresh Program and the file
// naming of the names it is given, DOS names on the screen and host paths on
// the command line. RunInteractive and RunCommandLine each hold a ModeStart
// for as long as their mode runs, so no mode sets either itself; the naming
// in force before comes back at the end (the screen run of --send inside the
// command line).
#pragma once

#include "console/system.h"

class ModeStart {
 public:
  explicit ModeStart(FileNaming naming);
  ModeStart(const ModeStart&) = delete;
  ModeStart& operator=(const ModeStart&) = delete;
  ~ModeStart();

 private:
  FileNaming outer_;
};
