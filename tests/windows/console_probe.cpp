// Runs a program in this console and tells whether the program put the
// console back as it found it: the input and output modes, the cursor's
// size and visibility, and the colours. The console is first set to values
// no program would choose by itself, so that a program that sets defaults
// on its way out is caught too. The probe ends with the program's status.
// Usage: console_probe PROGRAM.exe [ARGUMENT...]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct ConsoleState {
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  WORD attributes = 0;
};

bool ReadState(HANDLE input, HANDLE output, ConsoleState& state) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleMode(input, &state.inputMode) == 0 || GetConsoleMode(output, &state.outputMode) == 0 ||
      GetConsoleCursorInfo(output, &state.cursor) == 0 || GetConsoleScreenBufferInfo(output, &info) == 0)
    return false;
  state.attributes = info.wAttributes;
  return true;
}

std::string Described(const ConsoleState& state) {
  char text[128];
  std::snprintf(text, sizeof text, "input %04lX output %04lX cursor %lu%% %s colours %02X",
                static_cast<unsigned long>(state.inputMode), static_cast<unsigned long>(state.outputMode),
                static_cast<unsigned long>(state.cursor.dwSize), state.cursor.bVisible ? "shown" : "hidden",
                static_cast<unsigned>(state.attributes));
  return text;
}

// Line input without echo, a large cursor, yellow on blue.
void SetUnusualState(HANDLE input, HANDLE output) {
  SetConsoleMode(input, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT);
  CONSOLE_CURSOR_INFO cursor{60, TRUE};
  SetConsoleCursorInfo(output, &cursor);
  SetConsoleTextAttribute(output, 0x1E);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: console_probe PROGRAM.exe [ARGUMENT...]\n", stderr);
    return 2;
  }
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  SetUnusualState(input, output);
  ConsoleState before;
  if (!ReadState(input, output, before)) {
    std::fputs("console_probe: no console\n", stderr);
    return 2;
  }
  std::string commandLine = "\"" + std::string(argv[1]) + "\"";
  for (int index = 2; index < argc; ++index) commandLine += " \"" + std::string(argv[index]) + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process) == 0) {
    std::fprintf(stderr, "console_probe: cannot start the program (error %lu)\n", GetLastError());
    return 2;
  }
  // The program's Ctrl-C is its own; the probe lives on to look.
  SetConsoleCtrlHandler(nullptr, TRUE);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ConsoleState after;
  ReadState(input, output, after);
  const std::string was = Described(before);
  const std::string now = Described(after);
  SetConsoleTextAttribute(output, 0x07);
  if (was == now)
    std::printf("console put back: %s\n", now.c_str());
  else
    std::printf("console changed:\n  before %s\n  after  %s\n", was.c_str(), now.c_str());
  return static_cast<int>(status);
}
