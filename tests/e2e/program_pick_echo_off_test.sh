#!/usr/bin/env bash
# Pick the second of two files with Down and Enter, convert with the echo off.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_directory 'A.HEX=:0100200041BE\r\n' \
  'B.HEX=:0300000002000CEF\r\n:05000C0075905580FE17\r\n:00000001FF\r\n'
printf '$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$' >"$E2E_WORK/expected.kit"
e2e_start 80 25
e2e_wait_for "B        "
e2e_keys Down Enter
e2e_wait_for "Do you want to see output on Screen (Y/N)="
e2e_keys n
e2e_wait_end

e2e_expect_status 0
e2e_expect_terminal_restored
cmp -s "$E2E_DIR/B.KIT" "$E2E_WORK/expected.kit" || e2e_fail "B.KIT differs: $(od -c "$E2E_DIR/B.KIT")"
[ ! -e "$E2E_DIR/A.KIT" ] || e2e_fail "A.KIT was written"
[ ! -e "$E2E_DIR/DFL.TMP" ] || e2e_fail "DFL.TMP left behind"
row23=$(e2e_capture | sed -n 23p)
[ "$row23" = "$(printf '║%-78s║' 'OUTPUT IS IN THE FILE B.KIT')" ] || e2e_fail "row 23: |$row23|"
row13=$(e2e_capture | sed -n 13p)
[ "$row13" = "$(printf '║%68s║%9s║' '' '')" ] || e2e_fail "row 13 not blank: |$row13|"
echo "PASS"
