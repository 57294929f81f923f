// The conversion run of the screen: the echo question, the record loop with
// its echo, the end steps.
#pragma once

// Asks whether to show the output; sets EchoOn.
void AskEcho();
// The record loop, each record echoed in the window above row 21 when EchoOn
// is 1; a break ends the run as Ctrl-C does.
void ConvertRecords();
// The closing "$", all files closed, the completion message.
void FinishConversion();
// The echoed text moved up one row: the row it leaves free at the bottom of
// the echo window, where the next line would have come.
int RowBelowEcho();
