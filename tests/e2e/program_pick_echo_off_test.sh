#!/usr/bin/env bash
# Pick the second of two files with Down and Enter, convert with the echo off.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_directory 'A.HEX=:0100200041BE\r\n'
e2e_add_worked_example B.HEX
e2e_start 80 25
e2e_wait_for "B        "
e2e_keys Down Enter
e2e_answer_echo n
e2e_expect_end 0
e2e_expect_worked_kit B.KIT
[ ! -e "$E2E_DIR/A.KIT" ] || e2e_fail "A.KIT was written"
[ ! -e "$E2E_DIR/DFL.TMP" ] || e2e_fail "DFL.TMP left behind"
e2e_expect_row 23 "$(e2e_full_row 'OUTPUT IS IN THE FILE B.KIT')"
e2e_expect_row 13 "$(e2e_work_row '')"
echo "PASS"
