#!/usr/bin/env bash
# The screen run with --send: the KIT file goes to a simulated kit on a
# pseudo-terminal after the completion line, its progress on row 13, or
# with the echo on below the echoed text; a port that is not there is
# refused before the screen, one lost by the time of the send is a run-time
# stop that keeps the complete KIT file and is named below the frame.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/send_kit.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

e2e_directory
python3 "$here/../../bench/make_hex.py" "$E2E_DIR/PROG.HEX" 200000
"$real_program" "$E2E_DIR/PROG.HEX" >/dev/null || e2e_fail "the conversion failed"
mv "$E2E_DIR/PROG.KIT" "$E2E_WORK/expected.kit"
total=$(stat -c %s "$E2E_WORK/expected.kit")

# A kit that takes all of PROG.KIT and holds the line after its first bytes
# until told to go on.
start_held_kit() {
  start_kit "$total" "$E2E_WORK/received" "$E2E_WORK/release"
}
start_held_kit

# The same, PROG picked and the echo answered (N unless given).
send_prog() {
  start_send "$1"
  e2e_pick PROG
  e2e_answer_echo "${2:-N}"
}

send_prog "$port"
e2e_wait_for "OUTPUT IS IN THE FILE PROG.KIT"
e2e_wait_for "SENDING TO $port"
row13=$(e2e_capture | sed -n 13p)
[[ "$row13" =~ ^║\ SENDING\ TO\ $port\ \ ([0-9]+)\ OF\ $total\ BYTES\ +║ ]] || e2e_fail "row 13 while held: |$row13|"
[ "${BASH_REMATCH[1]}" -gt 0 ] && [ "${BASH_REMATCH[1]}" -lt "$total" ] || e2e_fail "bytes sent while held: ${BASH_REMATCH[1]}"
# A window change while the send waits on the port is no stop: the send
# goes on to the end below.
kill -WINCH "$(e2e_pid)"
touch "$E2E_WORK/release"
e2e_wait_for "SENT $total BYTES TO $port"
e2e_expect_end 0
screen=$(e2e_capture)
expect_row() {
  [ "$(sed -n "$1p" <<<"$screen")" = "$2" ] || e2e_fail "row $1: |$(sed -n "$1p" <<<"$screen")|"
}
# The checks' note on the type 04 records of PROG.HEX, below the frame,
# lifts the frame by one row.
expect_row 12 "$(printf '║ %-67s║         ║' "SENT $total BYTES TO $port")"
expect_row 22 "$(printf '║%-78s║' 'OUTPUT IS IN THE FILE PROG.KIT')"
[[ "$(sed -n 24p <<<"$screen")" == *" warnings; line 1: type 04 address record"*" (hex2kit --check PROG.HEX)"* ]] ||
  e2e_fail "no note below the frame: |$(sed -n 24p <<<"$screen")|"
wait $kit_pid || e2e_fail "the kit lost bytes or gave up"
cmp -s "$E2E_WORK/received" "$E2E_WORK/expected.kit" || e2e_fail "the kit's bytes differ from PROG.KIT"
cmp -s "$E2E_DIR/PROG.KIT" "$E2E_WORK/expected.kit" || e2e_fail "PROG.KIT differs"
[ ! -e "$E2E_DIR/DFL.TMP" ] || e2e_fail "DFL.TMP left behind"

# A port that is not there: said in plain words before the screen starts,
# nothing converted.
rm -rf "$E2E_DIR/PROG.KIT" "$E2E_DIR/.e2e"
start_send /dev/hex2kit-no-such-port
e2e_wait_file status
e2e_expect_status 3
e2e_expect_terminal_restored
[ "$(e2e_row 1 | sed 's/ *$//')" = "hex2kit: /dev/hex2kit-no-such-port: no such port" ] ||
  e2e_fail "row 1: |$(e2e_row 1)|"
e2e_capture | grep -qF "HEX TO KIT" && e2e_fail "the screen was shown"
[ ! -e "$E2E_DIR/PROG.KIT" ] || e2e_fail "PROG.KIT was written"

# A port there at the start and gone by the send (a cable pulled): the
# run-time stop after the completion line, the complete KIT file kept, and
# below the frame what became of the port.
rm -rf "$E2E_DIR/.e2e"
start_held_kit
ln -s "$port" "$E2E_WORK/kit-link"
start_send "$E2E_WORK/kit-link"
e2e_pick PROG
rm "$E2E_WORK/kit-link"
e2e_answer_echo N
e2e_wait_for "Device unavailable in module TRALUP   at address 1F4B:4001"
e2e_answer_key_wait
e2e_expect_status 1
e2e_expect_terminal_restored
cmp -s "$E2E_DIR/PROG.KIT" "$E2E_WORK/expected.kit" || e2e_fail "the complete KIT file was not kept"
[ "$(e2e_row 24 | sed 's/ *$//')" = "hex2kit: $E2E_WORK/kit-link: no such port" ] || e2e_fail "row 24: |$(e2e_row 24)|"
kill $kit_pid 2>/dev/null
wait $kit_pid 2>/dev/null

# Ctrl-C while the kit holds the line: the break, the port as it was found.
rm -rf "$E2E_DIR/.e2e"
start_held_kit
stty -a -F "$port" >"$E2E_WORK/port.before"
send_prog "$port"
e2e_wait_for "SENDING TO $port"
# Once the kit has held the line, the send waits on the port.
end=$((SECONDS + E2E_DEADLINE))
until [ "$(e2e_row 13 | sed -n 's/.*  \([0-9]*\) OF .*/\1/p')" -gt 0 ] 2>/dev/null; do
  [ $SECONDS -lt $end ] || e2e_fail "no bytes sent: |$(e2e_row 13)|"
  sleep 0.05
done
e2e_keys C-c
e2e_wait_for "*Break*"
# The key wait waits, as after every other stop: still there half a second on.
e2e_wait_for "Hit any key to return to system"
! e2e_ended_soon || e2e_fail "the key wait after the break did not wait"
e2e_answer_key_wait
e2e_expect_status 1
e2e_expect_terminal_restored
stty -a -F "$port" >"$E2E_WORK/port.after"
cmp -s "$E2E_WORK/port.before" "$E2E_WORK/port.after" || e2e_fail "the port's settings changed"
cmp -s "$E2E_DIR/PROG.KIT" "$E2E_WORK/expected.kit" || e2e_fail "the complete KIT file was not kept"
kill $kit_pid 2>/dev/null
wait $kit_pid 2>/dev/null

# With the echo on, the progress and SENT come below the echoed text, as
# its next line: every echoed line is still there, one row higher.
e2e_directory
e2e_add_worked_example PROG.HEX
small_total=$(stat -c %s "$E2E_DATA/worked_example.kit")
start_kit "$small_total" "$E2E_WORK/received"
send_prog "$port" Y
e2e_wait_for "SENT $small_total BYTES TO $port"
e2e_expect_end 0
wait $kit_pid || e2e_fail "the small kit lost bytes or gave up"
kit_pid=
cmp -s "$E2E_WORK/received" "$E2E_DATA/worked_example.kit" || e2e_fail "the kit's bytes differ from PROG.KIT"
screen=$(e2e_capture)
row=$((21 - $(grep -c '' "$E2E_DATA/worked_example.kit")))
while IFS= read -r line || [ -n "$line" ]; do
  expect_row "$row" "$(printf '║ %-67s║         ║' "${line%$'\r'}")"
  row=$((row + 1))
done <"$E2E_DATA/worked_example.kit"
expect_row 21 "$(printf '║ %-67s║         ║' "SENT $small_total BYTES TO $port")"
echo "PASS"
