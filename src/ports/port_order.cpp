/*
 * Sorts ports by kind and then by device name, taking each run of digits in a name as one number.
 */
#include "ports/port_order.h"

#include <algorithm>
#include <cstddef>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits at `at`, without its leading zeros.
std::string_view NumberAt(std::string_view text, std::size_t& at) {
  // Moves the caller's position past the whole run, zeros included, while the returned view keeps
  // at least one digit: "007" gives "7" and "000" gives "0".
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  std::string_view number = text.substr(start, at - start);
  while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
  return number;
}

}  // namespace

bool NaturallyBefore(std::string_view left, std::string_view right) {
  std::size_t l = 0;
  std::size_t r = 0;
  while (l < left.size() && r < right.size()) {
    if (IsDigit(left[l]) && IsDigit(right[r])) {
      const std::string_view a = NumberAt(left, l);
      const std::string_view b = NumberAt(right, r);
      // Without leading zeros the longer number is the larger, so "2" comes before "10" and no
      // conversion can overflow. Numbers of equal length compare correctly as text.
      if (a.size() != b.size()) return a.size() < b.size();
      if (a != b) return a < b;
      continue;
    }
    if (left[l] != right[r]) return left[l] < right[r];
    ++l;
    ++r;
  }
  // At least one name is used up here, so a name that is the start of another comes first. "tty01"
  // and "tty1" both have 0 left and count as equal.
  return left.size() - l < right.size() - r;
}

void PutPortsInOrder(std::vector<PortEntry>& ports) {
  std::sort(ports.begin(), ports.end(), [](const PortEntry& a, const PortEntry& b) {
    // The enumerators of PortKind stand in display order; moving one changes the sorting.
    if (a.kind != b.kind) return static_cast<int>(a.kind) < static_cast<int>(b.kind);
    return NaturallyBefore(a.device, b.device);
  });
}
