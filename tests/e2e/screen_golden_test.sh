#!/usr/bin/env bash
# The screens of whole runs as the terminal (or the Windows console) shows
# them, every cell and its colours as the model has them: the end of a
# conversion with the echo off and on, a refused typed name, a run-time stop
# and Ctrl-C at the echo question, each waiting for its key.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

SAMPLE_HEX=':0300000002000CEF\r\n:05000C0075905580FE17\r\n:00000001FF\r\n'
printf '$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$' >"$E2E_WORK/expected.kit"

expect_kit() {
  cmp -s "$E2E_DIR/$1" "$E2E_WORK/expected.kit" || e2e_fail "$1 differs: $(od -c "$E2E_DIR/$1" 2>&1)"
}

echo_off() {
  e2e_directory 'A.HEX=:0100200041BE\r\n' "B.HEX=$SAMPLE_HEX"
  e2e_start 80 25
  e2e_wait_for "B        "
  e2e_keys Down Enter
  e2e_wait_for "(Y/N)="
  e2e_keys n
  e2e_wait_end
  e2e_expect_status 0
  e2e_wait_golden final_echo_off
  expect_kit B.KIT
}

echo_on() {
  e2e_directory "A.HEX=$SAMPLE_HEX"
  e2e_start 80 25
  e2e_pick A
  e2e_answer_echo Y
  e2e_wait_end
  e2e_expect_status 0
  e2e_wait_golden final_echo_on
  expect_kit A.KIT
}

typed_name_refused() {
  e2e_directory 'NOTES.TXT=not a HEX file\n'
  e2e_start 80 25
  e2e_wait_for "ENTER THE FILE NAME WITH .HEX EXTENSION="
  e2e_keys -l 'PROG.TXT'
  e2e_keys Enter
  e2e_wait_golden typed_refused
  e2e_keys C-c
  e2e_answer_key_wait
  e2e_expect_status 1
}

run_time_stop() {
  e2e_directory 'NOTES.TXT=not a HEX file\n'
  e2e_start 80 25
  e2e_wait_for "ENTER THE FILE NAME WITH .HEX EXTENSION="
  e2e_keys -l 'NOPE'
  e2e_keys Enter
  e2e_wait_golden stop_file_not_found
  e2e_answer_key_wait
  e2e_expect_status 1
}

break_at_question() {
  e2e_directory "A.HEX=$SAMPLE_HEX" 'A.KIT=OLD'
  e2e_start 80 25
  e2e_pick A
  e2e_wait_for "(Y/N)="
  e2e_keys C-c
  e2e_wait_golden break_at_question
  e2e_answer_key_wait
  e2e_expect_status 1
  e2e_expect_older_kit_kept
}

for way in echo_off echo_on typed_name_refused run_time_stop break_at_question; do
  $way
  e2e_expect_terminal_restored
  e2e_expect_cursor_under_frame
  echo "ok: $way"
done
echo "PASS"
