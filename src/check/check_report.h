// The checks' findings and summary as the command line and the screen run
// print them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/check_state.h"

// How a defect is shown: as an error (--check, --strict) or as a warning
// (a conversion, which it does not stop).
enum class DefectShown : bool { AsError, AsWarning };

// Every kept finding of the last check, one `FILE:LINE: message` line each
// (`FILE:LINE: warning: message` for a warning), then the count of the rest.
std::string FindingsReport(std::string_view file, DefectShown shown);

// The findings of the last check past those kept with their text.
struct FindingsNotKept {
  std::uint64_t defects = 0;
  std::uint64_t warnings = 0;
};
FindingsNotKept FindingsNotShown();

// What the summary of the last check says, for the words and for a script.
struct CheckSummaryFacts {
  std::uint64_t records = 0;              // sound records
  std::uint64_t convertedLines = 0;       // lines the conversion turns into KIT lines, sound or not
  std::uint64_t soundConvertedLines = 0;  // the sound records among them
  std::vector<unsigned> recordTypes;      // of the sound records, rising
  std::uint64_t dataBytes = 0;
  bool anyData = false;
  std::uint32_t lowest = 0;  // the whole span loaded, when anyData
  std::uint32_t highest = 0;
  int addressDigits = 4;  // 8 when the span passes FFFF
  RangeCount rangeCount;
  // The lowest ranges, first and last address, as far as they are surely
  // the lowest (all the data below them is kept).
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sureRanges;
  StartAddress start;
  std::uint64_t defects = 0;
  std::uint64_t warnings = 0;
};
CheckSummaryFacts SummaryFacts();

// "HHHH:HHHH" (CS:IP of a 03 record) or "HHHHHHHH" (EIP of a 05 record).
std::string StartAddressText(const StartAddress& start);

// One line: records, data bytes, the address ranges loaded, the start
// address and the record types seen.
std::string CheckSummary(std::string_view file);

// One short line for after the screen run: how many findings there are,
// the first of them with its line, and the command that shows them all, the
// message cut to keep the line within 79 columns; empty when the file is
// clean.
std::string CheckNote(std::string_view hostPath);

// A run-time stop of the conversion as "FILE:LINE: message (cause)" when the
// checks name the line that stopped it and why (an empty line, a file that
// is no HEX file at all), else "FILE: message".
std::string StopText(std::string_view file, std::string_view message);
// The same parted: the line (0 when the checks name none) and
// "message (cause)".
std::uint64_t StopLine();
std::string StopMessage(std::string_view message);
// Whether the checks of the file just read name a line that stops the
// conversion.
bool ChecksNameTheStop();
