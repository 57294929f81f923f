#!/usr/bin/env bash
# No HEX file here: a name typed without extension, in a sub-directory.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_directory 'NOTES.TXT=not a HEX file\n'
mkdir "$E2E_DIR/SUB"
printf ':0300000002000CEF\r\n:05000C0075905580FE17\r\n:00000001FF\r\n' >"$E2E_DIR/SUB/PROG.HEX"
printf '$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$' >"$E2E_WORK/expected.kit"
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
cmp -s "$E2E_DIR/SUB/PROG.KIT" "$E2E_WORK/expected.kit" || e2e_fail "SUB/PROG.KIT differs or is missing"
[ ! -e "$E2E_DIR/DFL.TMP" ] || e2e_fail "DFL.TMP left behind"
row23=$(e2e_capture | sed -n 23p)
[ "$row23" = "$(printf '║%-78s║' 'OUTPUT IS IN THE FILE SUB\PROG.KIT')" ] || e2e_fail "row 23: |$row23|"
echo "PASS"
