// What --receive and --verify share: the port, the line, the dump text and
// its range, the idle time, and the words for a dump that did not end well.
#pragma once

#include <string>
#include <string_view>

#include "driver/command_options.h"
#include "receive/dump_reader.h"
#include "receive/kit_dump.h"
#include "receive/memory_image.h"
#include "serial/line_settings.h"

struct DumpChoice {
  std::string port;
  LineChoice line;
  std::string dumpText;  // with its escapes read; "" when none was given
  bool hasRange = false;
  AddressRange range;
  int idleMillis = 2000;
  std::string problem;  // a usage error
};

// `files` are the arguments after the mode: [PORT] FILE, or FILE alone when
// the port comes from --port (or follows --send).
DumpChoice ReadDumpChoice(const CommandOptions& options, std::string_view mode);

// A rate that is none of the standard ones is reported: true then.
bool RateRefused(const DumpChoice& choice);

// The text after "hex2kit: PORT: " for a dump that failed.
std::string DumpFailureText(const DumpOutcome& outcome, const DumpReader& reader, const DumpAsk& ask,
                            const LineSettings& line);

// "8000-80FF 9000-9003", the first few, then how many more.
std::string RangesText(const MemoryImage& image);

// Said once before hex2kit waits, with no limit, for a dump started at the
// kit's own keys, so that no one waits without knowing why.
void SayWaitingForDump(std::string_view port);
