/*
 * The naming in force is saved before it is replaced and put back on destruction.
 */
#include "driver/mode_start.h"

#include "state/program_state.h"

ModeStart::ModeStart(FileNaming naming) : outer_(FileNamingInForce()) {
  ResetProgramState();
  SetFileNaming(naming);
}

ModeStart::~ModeStart() { SetFileNaming(outer_); }
