#!/usr/bin/env bash
# A terminal smaller than 80 x 25: the size needed and the size found, exit
# status 1, and nothing drawn.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

for size in "79 25" "80 24"; do
  e2e_directory
  e2e_start $size
  e2e_wait_end
  e2e_expect_status 1
  e2e_wait_for "hex2kit: the screen needs a terminal of at least 80x25; this one is ${size/ /x}"
  e2e_capture | grep -qF "═" && e2e_fail "drawn on a terminal of $size"
  e2e_expect_terminal_restored
done
echo "PASS"
