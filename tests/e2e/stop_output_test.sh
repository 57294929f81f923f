#!/usr/bin/env bash
# What a stop leaves is the KIT text written before it, never the newest
# record's data, whose line end only the next record or the end decides:
# on standard output (a pipe, or a file read in blocks); the command
# line's and the screen run's KIT files are not left at all.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

# HEX file PATH: RECORDS usual data records, then an empty line (a stop).
make_stopping_hex() {
  python3 - "$1" "$2" <<'PY'
import sys
path, count = sys.argv[1], int(sys.argv[2])
def record(address, data):
    body = bytes([len(data), address >> 8, address & 0xFF, 0]) + data
    return ':' + body.hex().upper() + '%02X' % (-sum(body) & 0xFF)
lines = [record((n * 16) & 0xFFFF, bytes((n + i) & 0xFF for i in range(16))) for n in range(count)]
with open(path, 'w', newline='') as f:
    f.write('\r\n'.join(lines) + '\r\n\r\n:00000001FF\r\n')
PY
}

# The KIT text decided when the HEX file IN stops at its empty line: the
# KIT file of IN without the stop (written as OUT), up to the last line's
# address.
decided_text() {
  grep -av '^.$' "$1" >"$E2E_WORK/whole.hex"
  "$E2E_PROGRAM" -o "$E2E_WORK/whole.kit" "$E2E_WORK/whole.hex" >/dev/null 2>&1 || e2e_fail "no whole KIT file"
  python3 -c '
import sys
text = open(sys.argv[1], "rb").read()
sys.stdout.buffer.write(text[: text.rindex(b": ") + 2])' "$E2E_WORK/whole.kit" >"$2"
}

# Fails unless output file GOT holds exactly the text of file WANT.
expect_same() {
  cmp -s "$1" "$2" || e2e_fail "$3: $(tail -c 40 "$1" | od -c | head -3) where $(tail -c 40 "$2" | od -c | head -3)"
}

# One record: the address of its line, no data.
printf ':0100000041BE\r\n\r\n:00000001FF\r\n' | "$E2E_PROGRAM" - >"$E2E_WORK/one.out" 2>/dev/null
status=$?
[ $status = 1 ] || e2e_fail "one record: exit status $status"
printf '$\r\n0000: ' >"$E2E_WORK/one.want"
expect_same "$E2E_WORK/one.out" "$E2E_WORK/one.want" "one record"

# Few records (line by line) and many (a file on standard input, read in
# blocks): a pipe, a redirected file and -o -.
for count in 3 40000; do
  hex=$E2E_WORK/T$count.HEX
  make_stopping_hex "$hex" "$count"
  decided_text "$hex" "$E2E_WORK/want"
  "$E2E_PROGRAM" - <"$hex" >"$E2E_WORK/redirected.out" 2>/dev/null
  expect_same "$E2E_WORK/redirected.out" "$E2E_WORK/want" "$count records from a redirected file"
  cat "$hex" | "$E2E_PROGRAM" - >"$E2E_WORK/piped.out" 2>/dev/null
  expect_same "$E2E_WORK/piped.out" "$E2E_WORK/want" "$count records from a pipe"
  "$E2E_PROGRAM" -o - "$hex" >"$E2E_WORK/named.out" 2>/dev/null
  expect_same "$E2E_WORK/named.out" "$E2E_WORK/want" "$count records of a named file"
  # The command line's KIT file of a stopped run is not left at all.
  "$E2E_PROGRAM" -o "$E2E_WORK/T.KIT" "$hex" >/dev/null 2>&1
  [ ! -e "$E2E_WORK/T.KIT" ] || e2e_fail "$count records: the command line left a KIT file"
done

# Nor does the screen run leave one, nor anything else beside the HEX file.
e2e_directory
make_stopping_hex "$E2E_DIR/PROG.HEX" 3
e2e_start 80 25
e2e_pick PROG
e2e_answer_echo N
e2e_answer_key_wait
e2e_expect_status 1
left=$(cd "$E2E_DIR" && ls -A | grep -vxE 'PROG\.HEX|DFL\.TMP|\.e2e')
[ -z "$left" ] || e2e_fail "the screen run left: $left"
echo "PASS"
