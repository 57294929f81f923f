// The completion scripts of bash, zsh and fish, made from one table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "completion/completion_table.h"

// The shells a script is made for, as their names are typed.
inline constexpr std::string_view CompletionShells = "bash|zsh|fish";

std::string BashCompletion(const CompletionTable& table);
std::string ZshCompletion(const CompletionTable& table);
std::string FishCompletion(const CompletionTable& table);

bool IsCompletionShell(std::string_view shell);
// The script of the shell named `shell`; nullopt for a shell it knows not.
std::optional<std::string> CompletionScript(std::string_view shell, const CompletionTable& table);
