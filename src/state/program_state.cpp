/*
 * Holds the single program-wide state and resets it to defaults.
 */
#include "state/program_state.h"

ProgramState Program;

void ResetProgramState() { Program = ProgramState{}; }
