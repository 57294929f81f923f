// Typed entry of the HEX file's name, for a directory with no HEX file.
#include "select/typed_name.h"

#include <string>

#include "console/console.h"
#include "state/program_state.h"

namespace {

constexpr int PromptRow = 13;
constexpr int QuestionColumn = 10;

void ReportNoHexFile() {
  PlaceCursor(21, 3);
  SetHighlightColour();
  WriteText("FILES *.HEX NOT FOUND.. ", WithLineEnd);
  SetNormalColour();
}

// Leaves the cursor right after the question, where the answer is typed.
void AskForName() {
  PlaceCursor(PromptRow, QuestionColumn);
  WriteText("ENTER THE FILE NAME WITH .HEX EXTENSION=", NoLineEnd);
}

// Wipes the question and the start of a refused answer.
void BlankRefusedAnswer() {
  PlaceCursor(PromptRow, QuestionColumn);
  WriteText(std::string(58, ' '), WithLineEnd);
}

void BlankPromptRow() {
  PlaceCursor(PromptRow, 3);
  WriteText(std::string(60, ' '), WithLineEnd);
}

// The HEX file's name for an answer, or "" when the answer is refused. Only
// the first dot counts, and only the (at most) three characters after it.
std::string NameForAnswer(const std::string& answer) {
  const std::size_t dot = answer.find('.');
  if (dot == std::string::npos) return answer + ".HEX";
  if (answer.compare(dot + 1, 3, "HEX") == 0) return answer;
  return {};
}

}  // namespace

void EnterHexFileName() {
  ReportNoHexFile();
  for (;;) {
    AskForName();
    const std::string answer = ReadTypedLine();
    if (answer.empty()) {
      Beep();
      continue;
    }
    Program.HexFileName = NameForAnswer(answer);
    if (!Program.HexFileName.empty()) break;
    Beep();
    BlankRefusedAnswer();
  }
  BlankPromptRow();
}
