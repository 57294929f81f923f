#!/usr/bin/env bash
# The only file picked with Enter, converted with the echo on.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_directory
e2e_add_worked_example A.HEX
e2e_start 80 25
e2e_pick A
e2e_answer_echo Y
e2e_expect_end 0
e2e_expect_worked_kit A.KIT
[ ! -e "$E2E_DIR/DFL.TMP" ] || e2e_fail "DFL.TMP left behind"
e2e_expect_row 19 "$(e2e_work_row ' $')"
e2e_expect_row 20 "$(e2e_work_row ' 0000: 02 00 0C')"
e2e_expect_row 21 "$(e2e_work_row ' 000C: 75 90 55 80 FE$')"
e2e_expect_row 23 "$(e2e_full_row 'OUTPUT IS IN THE FILE A.KIT')"
echo "PASS"
