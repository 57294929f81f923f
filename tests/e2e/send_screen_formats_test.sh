#!/usr/bin/env bash
# The screen run's send puts on the line what --format asks, the same bytes
# as the command line's send of the file: the KIT text, the file's own
# records normalised, or S-records; a file with a defect is not sent as
# records (a stop named below the frame, nothing on the line). --go types
# the same start address whatever the format.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/send_kit.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A program in lower case with LF line ends and a start address record,
# its addresses past FFFF (S2 records), as a linker may leave it.
e2e_directory
printf '%s\n' ':020000040001f9' ':1020000000112233445566778899aabbccddeeffd8' \
  ':0420100001020304c2' ':0400000500012000d6' ':00000001ff' >"$E2E_DIR/PROG.HEX"

for format in kit hex srec; do
  # The text the command line sends, found on a pair of pseudo-terminals.
  python3 "$here/pty_output.py" "$E2E_WORK/$format.want" "$real_program" --send @SLAVE@ --format "$format" \
    "$E2E_DIR/PROG.HEX" >/dev/null 2>&1 || e2e_fail "no $format text"
  rm -f "$E2E_DIR/PROG.KIT"
  want=$E2E_WORK/$format.want
  start_kit "$(stat -c %s "$want")" "$E2E_WORK/received"
  start_send "$port" --format "$format"
  e2e_pick PROG
  e2e_answer_echo N
  e2e_wait_for "SENT $(stat -c %s "$want") BYTES TO $port"
  e2e_expect_end 0
  wait $kit_pid || e2e_fail "$format: the kit lost bytes or gave up"
  kit_pid=
  cmp -s "$E2E_WORK/received" "$want" || e2e_fail "$format: the kit took $(od -c "$E2E_WORK/received" | head -5)"
  left=$(cd "$E2E_DIR" && ls -A | grep -vxE 'PROG\.HEX|PROG\.KIT|\.e2e')
  [ -z "$left" ] || e2e_fail "$format: left behind: $left"
done
case $(head -c 2 "$E2E_WORK/srec.want") in S0) ;; *) e2e_fail "the S-records have no header" ;; esac
grep -q '^:10200000' "$E2E_WORK/hex.want" || e2e_fail "the records are not in upper case"

# --go: the start address record's address (not the lowest, 12000) in
# every format, typed after the load on the command line.
mkdir -p "$E2E_WORK/go"
cp "$E2E_DIR/PROG.HEX" "$E2E_WORK/go/PROG.HEX"
printf 'default = "lab"\n[kit.lab]\ngo = "G {addr}\\r"\n' >"$E2E_WORK/go/hex2kit.toml"
sed -i 's/^:0400000500012000d6$/:0400000500012010c6/' "$E2E_WORK/go/PROG.HEX"
for format in kit hex srec; do
  # The kit answers nothing: the go waits for an echo, and then fails.
  (cd "$E2E_WORK/go" && python3 "$here/pty_output.py" "$E2E_WORK/go/$format.sent" "$real_program" --send @SLAVE@ \
    --format "$format" --go PROG.HEX >/dev/null 2>&1)
  [ "$(tail -c 8 "$E2E_WORK/go/$format.sent")" = $'G 12010\r' ] || e2e_fail "$format: --go did not type G 12010"
done

# A bad checksum: not sent as records; the stop says why below the frame.
printf '%s\r\n' ':0420100001020304c3' ':00000001FF' >"$E2E_DIR/PROG.HEX"
rm -f "$E2E_DIR/PROG.KIT"
start_kit 1 "$E2E_WORK/received"
start_send "$port" --format hex
e2e_pick PROG
e2e_answer_echo N
e2e_answer_key_wait
e2e_expect_status 1
e2e_capture | tr -d '\n' |
  grep -qF "hex2kit: PROG.HEX: Illegal function call (not sent as Intel HEX records: it has defects (hex2kit --check PROG.HEX))" ||
  e2e_fail "no note of the defect below the frame"
kill $kit_pid 2>/dev/null
wait $kit_pid 2>/dev/null
kit_pid=
[ ! -s "$E2E_WORK/received" ] || e2e_fail "a file with a defect was sent"
echo "PASS"
