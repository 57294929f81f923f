// The listing of the HEX files: the built-in DIR into DFL.TMP, read back
// into CandidateTable.
#pragma once

enum class ListingOutcome { NoHexFile, Listed };

// Lists *.HEX through the shell into DFL.TMP and reads it into CandidateTable.
ListingOutcome ListHexFiles();
// Reads DFL.TMP on channel 1 into CandidateTable and CandidateCount; the part
// of ListHexFiles after the shell found HEX files.
void ReadHexListing();

inline constexpr const char* ListingFile = "DFL.TMP";
