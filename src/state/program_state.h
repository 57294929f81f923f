// The program-wide state through which the phases of a run hand on their
// results. Each value has one writer; see the phase that sets it.
#pragma once

#include <string>
#include <vector>

struct ProgramState {
  std::string LineEnd;                      // CR LF, set first, never changed
  std::string StatusLine;                   // DrawScreenFrame
  std::vector<std::string> CandidateTable;  // ListHexFiles; entry n is [n - 1]
  int CandidateCount = 0;                   // ListHexFiles
  std::string HexFileName;                  // PickHexFile or EnterHexFileName
  std::string KitFileName;                  // OpenFiles
  std::string PendingText;                  // OpenFiles, the record loop
  bool PendingInKitFile = false;            // the record loop: the pending line is in the KIT file instead
  int EchoOn = 0;                           // AskEcho
};

extern ProgramState Program;

// A fresh state, as at the start of a run.
void ResetProgramState();
