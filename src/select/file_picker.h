// The picker of the listing: the HEX files in the side panel, the bar moved
// with Up and Down, Enter (or another extended key) to choose.
#pragma once

// Lets the user choose among CandidateTable; sets HexFileName.
void PickHexFile();
