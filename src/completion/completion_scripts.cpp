/*
 * Matches the shell's name exactly, case included; a new shell must be added to both functions and
 * to CompletionShells.
 */
#include "completion/completion_scripts.h"

std::optional<std::string> CompletionScript(std::string_view shell, const CompletionTable& table) {
  if (shell == "bash") return BashCompletion(table);
  if (shell == "zsh") return ZshCompletion(table);
  if (shell == "fish") return FishCompletion(table);
  return std::nullopt;
}

bool IsCompletionShell(std::string_view shell) {
  return shell == "bash" || shell == "zsh" || shell == "fish";
}
