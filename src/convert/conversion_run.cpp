#include "convert/conversion_run.h"

#include <string>
#include <string_view>

#include "console/ascii_case.h"
#include "console/console.h"
#include "console/system.h"
#include "convert/hex_record.h"
#include "convert/kit_writer.h"
#include "convert/record_loop.h"
#include "state/program_state.h"

namespace {
constexpr int QuestionRow = 13;
constexpr int EchoRow = 21;
constexpr int StatusRow = 23;
constexpr int TextColumn = 3;
constexpr std::string_view EchoQuestion = "Do you want to see output on Screen (Y/N)=";
constexpr std::string_view PleaseWait = "Please wait I am doing conversion...";
constexpr std::string_view CompletionText = "OUTPUT IS IN THE FILE ";
// CompletionLine fills 78 columns for a KitFileName of up to this length.
constexpr std::size_t CompletionNameRoom = 56;

void WriteHighlighted(int row, int column, std::string_view text) {
  PlaceCursor(row, column);
  SetHighlightColour();
  WriteText(text, NoLineEnd);
  SetNormalColour();
}

void ScrollEchoWindow() { ScrollWindowUp(5, 3, 21, 65, NormalAttribute); }

void BlankQuestionRow(LineEndChoice lineEnd) {
  PlaceCursor(QuestionRow, TextColumn);
  WriteText(std::string(60, ' '), lineEnd);
}

// 'Y', 'N', or 0 for any other key (an extended key gives 0 too).
char ReadEchoAnswer() {
  const char answer = UpperCase(static_cast<char>(WaitKey()));
  return answer == 'Y' || answer == 'N' ? answer : 0;
}

void ShowCompletionLine() {
  PlaceCursor(StatusRow, 2);
  WriteText(std::string(78, ' '), NoLineEnd);
  const std::string& name = Program.KitFileName;
  const std::size_t blanks = name.size() < CompletionNameRoom ? CompletionNameRoom - name.size() : 0;
  PlaceCursor(StatusRow, 2);
  SetHighlightColour();
  WriteText(CompletionText, NoLineEnd);
  WriteText(name, NoLineEnd);
  WriteText(std::string(blanks, ' '), NoLineEnd);
  SetNormalColour();
}

// PendingText ends in CR LF: for a line that fits they only move the cursor
// down. The scroll then lifts the finished line out of the echo row, where
// the next record's address starts.
void EchoRecord(std::string_view addressField) {
  WriteText(Program.PendingText, NoLineEnd);
  ScrollEchoWindow();
  PlaceCursor(EchoRow, TextColumn);
  WriteText(addressField, NoLineEnd);
  WriteText(": ", NoLineEnd);
}
}  // namespace

void AskEcho() {
  char answer = 0;
  for (;;) {
    WriteHighlighted(QuestionRow, TextColumn, EchoQuestion);
    answer = ReadEchoAnswer();
    if (answer != 0) break;
    Beep();
    BlankQuestionRow(WithLineEnd);
  }
  BlankQuestionRow(WithLineEnd);
  Program.EchoOn = answer == 'Y' ? 1 : 0;
  if (Program.EchoOn == 0) WriteHighlighted(QuestionRow, TextColumn, PleaseWait);
}

// Every KIT line but the last is written here; the last stays in
// PendingText for FinishConversion. SIGINT from outside stops a long run.
void ConvertRecords() {
  PlaceCursor(EchoRow, TextColumn);
  try {
    ConvertRecordLines(Program.EchoOn == 1 ? EchoRecord : NoRecordEcho);
  } catch (const BreakStop&) {
    BreakProgram();
  }
}

int RowBelowEcho() {
  ScrollEchoWindow();
  return EchoRow;
}

void FinishConversion() {
  CloseKitLine("$");
  if (Program.EchoOn == 1) WriteText(Program.PendingText, NoLineEnd);
  CloseAllFiles();
  ShowCompletionLine();
  if (Program.EchoOn == 0) BlankQuestionRow(NoLineEnd);
}
