#!/usr/bin/env bash
# The terminal's settings are the same after hex2kit as before it, on every
# way out: the normal end, a run-time stop, Ctrl-C, SIGINT, SIGTERM, SIGHUP.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

TINY_HEX=':0300000002000CEF\r\n:00000001FF\r\n'

# No .HEX here: hex2kit asks for a name to be typed.
start_at_typed_name() {
  e2e_directory
  e2e_start 80 25
  e2e_wait_for "═"
  sleep 0.2  # let the prompt settle: the keys below must reach the typed line
}

normal_end() {
  e2e_directory "A.HEX=$TINY_HEX"
  e2e_start 80 25
  e2e_wait_for "A "
  e2e_keys Enter
  e2e_wait_for "(Y/N)"
  e2e_keys N
  e2e_wait_end
  e2e_expect_status 0
  [ -f "$E2E_DIR/A.KIT" ] || e2e_fail "no A.KIT after a normal end"
}

run_time_stop() {
  start_at_typed_name
  e2e_keys NOPE Enter
  e2e_wait_for "File not found"
  e2e_wait_end
  e2e_expect_status 1
}

typed_break() {
  start_at_typed_name
  e2e_keys C-c
  e2e_wait_end
  e2e_expect_status 1
  e2e_capture | grep -qF "*Break*" || e2e_fail "no *Break* after Ctrl-C"
}

signal_break() {
  start_at_typed_name
  kill -INT "$(e2e_pid)"
  e2e_wait_end
  e2e_expect_status 1
}

killed_by() {
  start_at_typed_name
  kill "-$1" "$(e2e_pid)"
  e2e_wait_end
  e2e_expect_status "$2"
}

# Killed while the KIT file is being written (it is open from the echo
# question on): no temporary file is left and the older KIT file stays.
killed_while_writing() {
  e2e_directory "A.HEX=$TINY_HEX" "A.KIT=OLD"
  e2e_start 80 25
  e2e_wait_for "A "
  e2e_keys Enter
  e2e_wait_for "(Y/N)"
  kill "-$1" "$(e2e_pid)"
  e2e_wait_end
  e2e_expect_status "$2"
  e2e_expect_older_kit_kept
}

for way in normal_end run_time_stop typed_break signal_break "killed_by TERM 143" "killed_by HUP 129" \
  "killed_while_writing TERM 143" "killed_while_writing HUP 129"; do
  $way
  e2e_expect_terminal_restored
  echo "ok: $way"
done
echo "PASS"
