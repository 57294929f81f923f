#!/usr/bin/env bash
# The editing keys of a typed line as the terminal (or the Windows console)
# sends them: Esc, Left, Del, Ins, Ctrl-Left, Ctrl-Right, Ctrl-End,
# Backspace, a function key and a typed accented letter, each seen on the
# screen before the next; the name they make is converted.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

PROMPT="ENTER THE FILE NAME WITH .HEX EXTENSION="
# Polls until the typed line reads TEXT (and nothing after it).
expect_line() {
  local end=$((SECONDS + E2E_DEADLINE)) line
  while true; do
    line=$(e2e_capture | sed -n 13p)
    line=${line#*"$PROMPT"}
    line=${line%%║*}
    [ "${line%"${line##*[! ]}"}" = "$1" ] && return
    [ $SECONDS -lt $end ] || e2e_fail "typed line |$line|, expected |$1|"
    sleep 0.05
  done
}

e2e_directory 'NOTES.TXT=not a HEX file\n'
mkdir "$E2E_DIR/SUB"
printf ':0300000002000CEF\r\n:05000C0075905580FE17\r\n:00000001FF\r\n' >"$E2E_DIR/SUB/PROG.HEX"
printf '$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$' >"$E2E_WORK/expected.kit"
e2e_start 80 25
e2e_wait_for "$PROMPT"
e2e_wait_cursor "1 12 49"  # shown, just after the prompt
e2e_keys -l 'JUNK'
expect_line "JUNK"
e2e_wait_cursor "1 12 53"
e2e_keys Escape
expect_line ""
e2e_keys -l 'SUB\PXG'
e2e_keys Left Left DC
expect_line 'SUB\PG'
e2e_keys IC
e2e_keys -l 'RO'
expect_line 'SUB\PROG'
e2e_keys C-Left DC
expect_line 'UB\PROG'
e2e_keys S C-Right
e2e_keys -l 'ZZX'
expect_line 'SUB\PROGZZX'
e2e_keys BSpace Left Left C-End
expect_line 'SUB\PROG'
e2e_keys -l 'é'
expect_line 'SUB\PROGé'
e2e_keys BSpace F1
expect_line 'SUB\PROG'
e2e_keys Enter
e2e_wait_for "Do you want to see output on Screen (Y/N)="
e2e_wait_cursor "0 *"  # hidden again once the line is taken
e2e_keys N
e2e_wait_end

e2e_expect_status 0
e2e_expect_terminal_restored
cmp -s "$E2E_DIR/SUB/PROG.KIT" "$E2E_WORK/expected.kit" || e2e_fail "SUB/PROG.KIT differs or is missing"
echo "PASS"
