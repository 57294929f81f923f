// The checks' findings and summary of the file just read as JSON Lines:
// the facts the words of check_report.h say, as fields.
#pragma once

#include <string_view>

// {"file","line","column"?,"severity","message"} per kept finding, then
// {"file","not_shown","defects","warnings"} for those past them.
void PrintFindingsJson(std::string_view file);

// {"file","summary":{...}}.
void PrintSummaryJson(std::string_view file);
