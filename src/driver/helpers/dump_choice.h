// What --receive and --verify share: the judging of their arguments, and
// the words for a dump that did not end well.
#pragma once

#include <string>
#include <string_view>

#include "driver/settings.h"
#include "receive/dump_reader.h"
#include "receive/kit_dump.h"
#include "receive/memory_image.h"
#include "serial/line_settings.h"
#include "state/failure.h"

// The PORT and one FILE, or FILE alone when the port comes from --port,
// the kit's profile (or follows --send); `mode` names the mode in the
// problem. "" when they are sound.
std::string DumpUsageProblem(const Settings& settings, std::string_view mode);

// What kind of failure a dump that did not end well is.
Failure DumpFailureKind(DumpEnd end);
// The text after "hex2kit: PORT: " for a dump that failed.
std::string DumpFailureText(const DumpOutcome& outcome, const DumpReader& reader, const DumpAsk& ask,
                            const LineSettings& line);

// "8000-80FF 9000-9003", the first few, then how many more.
std::string RangesText(const MemoryImage& image);

// Said once before hex2kit waits, with no limit, for a dump started at the
// kit's own keys, so that no one waits without knowing why.
void SayWaitingForDump(std::string_view port);
