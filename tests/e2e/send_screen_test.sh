#!/usr/bin/env bash
# The screen run with --send: the KIT file goes to a simulated kit on a
# pseudo-terminal after the completion line, its progress on row 13; a port
# that is not there is a run-time stop that keeps the complete KIT file.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
real_program=$E2E_PROGRAM

e2e_directory
python3 "$here/../../bench/make_hex.py" "$E2E_DIR/PROG.HEX" 200000
"$real_program" "$E2E_DIR/PROG.HEX" >/dev/null || e2e_fail "the conversion failed"
mv "$E2E_DIR/PROG.KIT" "$E2E_WORK/expected.kit"
total=$(stat -c %s "$E2E_WORK/expected.kit")

# A kit that holds the line after its first bytes until told to go on.
start_kit() {
  rm -f "$E2E_WORK/port" "$E2E_WORK/release" "$E2E_WORK/received"
  python3 "$here/../send/kit_on_line.py" "$E2E_WORK/port" "$E2E_WORK/received" "$total" "$E2E_WORK/release" &
  kit_pid=$!
  local end=$((SECONDS + E2E_DEADLINE))
  until [ -s "$E2E_WORK/port" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "the kit did not start"
    sleep 0.02
  done
  port=$(cat "$E2E_WORK/port")
}
kit_pid=
trap '[ -z "$kit_pid" ] || kill $kit_pid 2>/dev/null; e2e_cleanup' EXIT
start_kit

# hex2kit --send PORT --flow xon, started as the harness starts hex2kit,
# PROG picked and the echo off.
send_prog() {
  printf '#!/bin/sh\nexec "%s" --send "%s" --flow xon\n' "$real_program" "$1" >"$E2E_WORK/launch"
  chmod +x "$E2E_WORK/launch"
  E2E_PROGRAM="$E2E_WORK/launch"
  e2e_start 80 25
  e2e_pick PROG
  e2e_answer_echo N
}

send_prog "$port"
e2e_wait_for "OUTPUT IS IN THE FILE PROG.KIT"
e2e_wait_for "SENDING TO $port"
row13=$(e2e_capture | sed -n 13p)
[[ "$row13" =~ ^║\ SENDING\ TO\ $port\ \ ([0-9]+)\ OF\ $total\ BYTES\ +║ ]] || e2e_fail "row 13 while held: |$row13|"
[ "${BASH_REMATCH[1]}" -gt 0 ] && [ "${BASH_REMATCH[1]}" -lt "$total" ] || e2e_fail "bytes sent while held: ${BASH_REMATCH[1]}"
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

# A port that is not there: the run-time stop after the completion line.
rm -rf "$E2E_DIR/PROG.KIT" "$E2E_DIR/.e2e"
send_prog /dev/hex2kit-no-such-port
e2e_wait_for "Device unavailable in module TRALUP   at address 1F4B:4001"
e2e_expect_end 1
cmp -s "$E2E_DIR/PROG.KIT" "$E2E_WORK/expected.kit" || e2e_fail "the complete KIT file was not kept"

# Ctrl-C while the kit holds the line: the break, the port as it was found.
rm -rf "$E2E_DIR/.e2e"
start_kit
stty -a -F "$port" >"$E2E_WORK/port.before"
send_prog "$port"
e2e_wait_for "SENDING TO $port"
e2e_keys C-c
e2e_wait_for "*Break*"
e2e_expect_end 1
stty -a -F "$port" >"$E2E_WORK/port.after"
cmp -s "$E2E_WORK/port.before" "$E2E_WORK/port.after" || e2e_fail "the port's settings changed"
cmp -s "$E2E_DIR/PROG.KIT" "$E2E_WORK/expected.kit" || e2e_fail "the complete KIT file was not kept"
echo "PASS"
