/*
 * Gives each temporary file a name that carries the number of the process making it, and reads
 * that number back later to sweep out files whose process has ended. The naming and the parsing
 * share one prefix and suffix, so a change of format must be made on both sides. A number of 0
 * means the name is not of this form, and the sweep passes over it.
 */
#include "console/files/temporary_files.h"

#include <charconv>
#include <string_view>

#include "console/files/dos_names.h"
#include "console/files/host_files.h"
#include "console/files/written_file.h"

namespace {
constexpr std::string_view TemporaryPrefix = ".hex2kit-";
constexpr std::string_view TemporarySuffix = ".tmp";

// The process number of a temporary name ".hex2kit-PID-N.tmp"; 0 for any
// other name.
unsigned long ProcessOfTemporaryName(std::string_view name) {
  if (!name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix)) return 0;
  name.remove_prefix(TemporaryPrefix.size());
  name.remove_suffix(TemporarySuffix.size());
  const std::size_t dash = name.find('-');
  // Both numbers need at least one digit: of "12-3", neither "-3" nor "12-" would do.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  const auto isNumber = [](std::string_view digits) {
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // A second dash fails here, since "3-4" is not all digits.
  if (!isNumber(name.substr(0, dash)) || !isNumber(name.substr(dash + 1))) return 0;
  unsigned long process = 0;
  const auto [end, failure] = std::from_chars(name.data(), name.data() + dash, process);
  // Digits too large for the type make from_chars fail, which counts as no process.
  return failure == std::errc{} ? process : 0;
}
}  // namespace

std::string TemporaryNameBeside(const std::string& target) {
  static unsigned serial = 0;
  return JoinPath(DirectoryOfPath(target), std::string(TemporaryPrefix) +
                                               std::to_string(HostProcessNumber()) + "-" +
                                               std::to_string(++serial) + std::string(TemporarySuffix));
}

void RemoveLeftoversOfEndedRuns(const std::string& directory) {
  for (const std::string& name : ListHostDirectory(directory)) {
    const unsigned long process = ProcessOfTemporaryName(name);
    // A file with this process's own number may still be in use.
    if (process == 0 || process == HostProcessNumber()) continue;
    const std::string path = JoinPath(directory, name);
    if (IsLeftoverOfEndedRun(path, process)) RemoveHostFile(path);
  }
}
