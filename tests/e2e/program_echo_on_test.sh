#!/usr/bin/env bash
# The only file picked with Enter, converted with the echo on.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_directory 'A.HEX=:0300000002000CEF\r\n:05000C0075905580FE17\r\n:00000001FF\r\n'
printf '$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$' >"$E2E_WORK/expected.kit"
e2e_start 80 25
e2e_wait_for "A        "
e2e_keys Enter
e2e_wait_for "Do you want to see output on Screen (Y/N)="
e2e_keys Y
e2e_wait_end

e2e_expect_status 0
e2e_expect_terminal_restored
cmp -s "$E2E_DIR/A.KIT" "$E2E_WORK/expected.kit" || e2e_fail "A.KIT differs: $(od -c "$E2E_DIR/A.KIT")"
[ ! -e "$E2E_DIR/DFL.TMP" ] || e2e_fail "DFL.TMP left behind"
screen=$(e2e_capture)
# Row text of the work panel: TEXT from column 2, filled to column 69.
work_row() { printf '║%-68s║         ║' "$1"; }
expect_row() {
  local row=$1 text=$2
  [ "$(sed -n "${row}p" <<<"$screen")" = "$text" ] || e2e_fail "row $row: |$(sed -n "${row}p" <<<"$screen")|"
}
expect_row 19 "$(work_row ' $')"
expect_row 20 "$(work_row ' 0000: 02 00 0C')"
expect_row 21 "$(work_row ' 000C: 75 90 55 80 FE$')"
expect_row 23 "$(printf '║%-78s║' 'OUTPUT IS IN THE FILE A.KIT')"
echo "PASS"
