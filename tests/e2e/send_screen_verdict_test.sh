#!/usr/bin/env bash
# The screen run and a kit's monitor: `hex2kit` alone, with a default kit
# profile that names the port, paces the send by the kit's echo and shows
# the kit's verdict on row 13; a wrong echo is a run-time stop (57) that
# keeps the complete KIT file, its place on row 13.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

e2e_directory
e2e_add_worked_example A.HEX
e2e_reference_kit "$E2E_DIR/A.HEX" "$E2E_WORK/reference.kit"
kit_pid=
trap '[ -z "$kit_pid" ] || kill $kit_pid 2>/dev/null; e2e_cleanup' EXIT

# The monitor on its line; "$@": what to garble.
start_monitor() {
  rm -f "$E2E_WORK/port" "$E2E_WORK/done"*
  python3 "$here/../kit/monitor_on_line.py" "$E2E_WORK/port" "$E2E_WORK/done" "$@" &
  kit_pid=$!
  local end=$((SECONDS + E2E_KIT_DEADLINE))
  until [ -s "$E2E_WORK/port" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "the monitor did not start"
    sleep 0.02
  done
  port=$(cat "$E2E_WORK/port")
  printf 'default = "lab"\n[kit.lab]\nport = "%s"\npace = "echo"\nsuccess = "OK"\nfailure = "ERR"\n' "$port" \
    >"$E2E_DIR/hex2kit.toml"
}

stop_monitor() {
  touch "$E2E_WORK/done"
  wait $kit_pid || e2e_fail "the monitor failed"
  kit_pid=
}

start_monitor
e2e_start 80 25
e2e_pick A
e2e_answer_echo N
e2e_wait_for "SENT "
e2e_expect_end 0
total=$(stat -c %s "$E2E_WORK/reference.kit")
row=$(e2e_capture | grep -F "SENT $total BYTES TO $port")
[[ "$row" == *"SENT $total BYTES TO $port  KIT: OK "*" BYTES"* ]] || e2e_fail "no verdict on row 13: |$row|"
stop_monitor
cmp -s "$E2E_WORK/done.received" "$E2E_WORK/reference.kit" || e2e_fail "the kit's bytes differ from A.KIT"

# The byte at index 10 garbled: line 2, column 8 of the KIT file.
rm -rf "$E2E_DIR/A.KIT" "$E2E_DIR/.e2e"
start_monitor 10
e2e_start 80 25
e2e_pick A
e2e_answer_echo N
e2e_wait_for "Device I/O error in module TRALUP   at address 1F4B:4004"
e2e_capture | grep -qF "line 2, column 8: sent " || e2e_fail "no place of the wrong echo: $(e2e_capture)"
e2e_expect_end 1
stop_monitor
cmp -s "$E2E_DIR/A.KIT" "$E2E_WORK/reference.kit" || e2e_fail "the complete KIT file was not kept"
[ "$(stat -c %s "$E2E_WORK/done.received")" = 11 ] || e2e_fail "bytes went out after the wrong echo"
echo "PASS"
