#!/usr/bin/env bash
# hex2kit.exe puts the Windows console back as it found it on every way
# out: the normal end, a run-time stop, Ctrl-C at a question and Ctrl-C at
# the typed name. console_probe runs it in the same console, set to modes,
# a cursor and colours of its own beforehand, and compares them after.
# Usage: console_restore_test.sh path/to/hex2kit.exe path/to/console_probe.exe
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh" "$1"

# The probe runs hex2kit.exe by its Windows path: wine's drive Z: is the root.
windows_path() { local path; path=$(realpath "$1"); echo "Z:${path//\//\\}"; }
E2E_ARGUMENT=$(windows_path "$E2E_PROGRAM")
E2E_PROGRAM=$(realpath "$2")

expect_put_back() {
  e2e_wait_for "console "
  e2e_capture | grep -qF "console put back:" || e2e_fail "$(e2e_capture | grep -A2 -F 'console changed')"
  # The probe's words come before its end: the status only after it.
  e2e_wait_file status
  e2e_expect_status "$1"
}

normal_end() {
  e2e_directory 'A.HEX=:00000001FF\r\n'
  e2e_start 80 25
  e2e_pick A
  e2e_answer_echo N
  expect_put_back 0
}

run_time_stop() {
  e2e_directory
  e2e_start 80 25
  e2e_wait_for "ENTER THE FILE NAME WITH .HEX EXTENSION="
  e2e_keys -l NOPE
  e2e_keys Enter
  e2e_answer_key_wait
  expect_put_back 1
}

break_at_question() {
  e2e_directory 'A.HEX=:00000001FF\r\n'
  e2e_start 80 25
  e2e_pick A
  e2e_wait_for "(Y/N)="
  e2e_keys C-c
  e2e_answer_key_wait
  expect_put_back 1
}

break_at_typed_name() {
  e2e_directory
  e2e_start 80 25
  e2e_wait_for "ENTER THE FILE NAME WITH .HEX EXTENSION="
  e2e_keys C-c
  e2e_answer_key_wait
  expect_put_back 1
}

for way in normal_end run_time_stop break_at_question break_at_typed_name; do
  $way
  e2e_expect_terminal_restored
  echo "ok: $way"
done
echo "PASS"
