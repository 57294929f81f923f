#!/usr/bin/env bash
# After a normal end, a file with defects and warnings gets one line below
# the frame: how many, the first of them, and the command that shows all.
# A clean file gets none. The screen and the KIT bytes are as always. After
# a stop the checks can explain, the line says where and why, in the words
# of the command line.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_directory 'prog.hex=:0300000002000CEE\r\n:020000040800F2\r\n:00000001FF\r\n'
printf '$\r\n0000: 02 00 0C\r\n0000: 08 00$' >"$E2E_WORK/expected.kit"
e2e_start 80 25
e2e_pick PROG
e2e_answer_echo n
e2e_expect_end 0
cmp -s "$E2E_DIR/PROG.KIT" "$E2E_WORK/expected.kit" || e2e_fail "PROG.KIT differs: $(od -c "$E2E_DIR/PROG.KIT")"
note='1 defect, 1 warning; line 1: checksum is EE,... (hex2kit --check prog.hex)'
e2e_capture >"$E2E_RUN/screen"
# The line end after the note lifts the frame by one row.
[ "$(sed -n 22p "$E2E_RUN/screen")" = "$(printf '║%-78s║' 'OUTPUT IS IN THE FILE PROG.KIT')" ] ||
  e2e_fail "row 23 of the frame is not the completion line"
[ "$(sed -n 23p "$E2E_RUN/screen")" = "$(printf '╚%s╝' "$(printf '═%.0s' $(seq 78))")" ] || e2e_fail "no bottom border"
sed "s/ *$//" "$E2E_RUN/screen" | grep -qxF -- "$note" || e2e_fail "no note below the frame: $(tail -n 3 "$E2E_RUN/screen")"

e2e_directory 'CLEAN.HEX=:0300000002000CEF\r\n:00000001FF\r\n'
e2e_start 80 25
e2e_pick CLEAN
e2e_answer_echo y
e2e_wait_end
e2e_expect_status 0
e2e_capture >"$E2E_RUN/screen"
[ "$(sed -n 24p "$E2E_RUN/screen")" = "$(printf '╚%s╝' "$(printf '═%.0s' $(seq 78))")" ] || e2e_fail "the frame moved"
[ -z "$(sed -n 25p "$E2E_RUN/screen" | tr -d ' ')" ] || e2e_fail "a note for a clean file"
e2e_directory 'gap.hex=:0300000002000CEF\r\n\r\n:00000001FF\r\n'
e2e_start 80 25
e2e_pick GAP
e2e_answer_echo n
e2e_wait_for "Illegal function call in module TRALUP   at address "
e2e_answer_key_wait
e2e_expect_status 1
stop='hex2kit: gap.hex:2: Illegal function call (empty line)'
e2e_capture | sed "s/ *$//" | grep -qxF -- "$stop" || e2e_fail "no stop note below the frame: $(e2e_capture | tail -n 4)"
echo "PASS"
