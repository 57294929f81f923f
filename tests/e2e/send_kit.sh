# The set-up of the screen run's send tests, sourced after lib.sh: a
# simulated kit as a process of its own (tests/kit/kit_on_line.py) on a
# pseudo-terminal, and the screen run started with --send to its port.
# $real_program is hex2kit itself; E2E_PROGRAM becomes the launcher.

real_program=$E2E_PROGRAM
kit_pid=
trap '[ -z "$kit_pid" ] || kill $kit_pid 2>/dev/null; e2e_cleanup' EXIT

# start_kit BYTES RECEIVED [RELEASE]: a kit that takes BYTES bytes and keeps
# them in the file RECEIVED; with RELEASE it holds the line after its first
# bytes until the file RELEASE exists. Its port's name in $port.
start_kit() {
  rm -f "$E2E_WORK/port" "$2" ${3:+"$3"}
  python3 "$(dirname "${BASH_SOURCE[0]}")/../kit/kit_on_line.py" "$E2E_WORK/port" "$2" "$1" ${3:+"$3"} &
  kit_pid=$!
  local end=$((SECONDS + E2E_KIT_DEADLINE))
  until [ -s "$E2E_WORK/port" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "the kit did not start"
    sleep 0.02
  done
  port=$(cat "$E2E_WORK/port")
}

# start_send PORT [OPTION...]: hex2kit --send PORT --flow xon OPTION..., in
# an 80 x 25 session as the harness starts hex2kit.
start_send() {
  {
    printf '#!/bin/sh\nexec %q --send %q --flow xon' "$real_program" "$1"
    shift
    [ $# -eq 0 ] || printf ' %q' "$@"
    printf '\n'
  } >"$E2E_WORK/launch"
  chmod +x "$E2E_WORK/launch"
  E2E_PROGRAM="$E2E_WORK/launch"
  e2e_start 80 25
}
