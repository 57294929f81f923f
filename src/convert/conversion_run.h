// The conversion run: the echo question, the record loop with its echo, the
// end steps.
#pragma once

#include <string_view>

void AskEcho();
void ConvertRecords();
void EchoRecord(std::string_view addressField);
// The closing "$", all files closed, the completion message.
void FinishConversion();
// The echoed text moved up one row: the row it leaves free at the bottom of
// the echo window, where the next line would have come.
int RowBelowEcho();
