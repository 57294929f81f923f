#pragma once

// Lets the user choose among CandidateTable; sets HexFileName.
void PickHexFile();
