#pragma once

enum class ListingOutcome { NoHexFile, Listed };

// Lists *.HEX through the shell into DFL.TMP and reads it into CandidateTable.
ListingOutcome ListHexFiles();

inline constexpr const char* ListingFile = "DFL.TMP";
