#!/usr/bin/env bash
# No HEX file here: a name typed without extension, in a sub-directory.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_directory 'NOTES.TXT=not a HEX file\n'
mkdir "$E2E_DIR/SUB"
e2e_add_worked_example SUB/PROG.HEX
e2e_start 80 25
e2e_wait_for "FILES *.HEX NOT FOUND.. "
e2e_wait_for "ENTER THE FILE NAME WITH .HEX EXTENSION="
e2e_keys -l 'SUB\PROG'
e2e_keys Enter
e2e_wait_for "Do you want to see output on Screen (Y/N)="
e2e_keys N
e2e_wait_end

e2e_expect_status 0
e2e_expect_terminal_restored
e2e_expect_worked_kit SUB/PROG.KIT
[ ! -e "$E2E_DIR/DFL.TMP" ] || e2e_fail "DFL.TMP left behind"
e2e_expect_row 23 "$(e2e_full_row 'OUTPUT IS IN THE FILE SUB\PROG.KIT')"
echo "PASS"
