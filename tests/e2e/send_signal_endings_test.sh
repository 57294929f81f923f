#!/usr/bin/env bash
# Every signal whose default is to end the process, sent to the screen run
# while it sends the KIT file to a kit that holds the line (XOFF): the port's
# settings as before, the terminal's too, the cursor shown, the complete KIT
# file kept and no temporary file left, and the process ended as the signal
# ends it. SIGINT is the break ("*Break*", exit status 1); SIGTERM and SIGHUP
# stop the send and then end the process as they do anywhere in the screen
# run. The runs go in parallel sessions, each with a kit of its own.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
real_program=$E2E_PROGRAM
ulimit -c 0  # a signal that dumps core leaves no core file here

SIGNALS=(HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM TERM STKFLT XCPU XFSZ VTALRM PROF IO PWR SYS
  RTMIN RTMAX)
PARALLEL=6

python3 "$here/../../bench/make_hex.py" "$E2E_WORK/PROG.HEX" 200000
(cd "$E2E_WORK" && "$real_program" PROG.HEX >/dev/null) || e2e_fail "the conversion failed"
mv "$E2E_WORK/PROG.KIT" "$E2E_WORK/expected.kit"
total=$(stat -c %s "$E2E_WORK/expected.kit")

# A kit of the run's own in $E2E_DIR that stops the line after the first
# bytes and never starts it again; its port's name in $port.
start_held_kit() {
  python3 "$here/../kit/kit_on_line.py" "$E2E_DIR.port" "$E2E_DIR.received" "$total" "$E2E_DIR.never" \
    2>/dev/null &
  kit_pid=$!
  local end=$((SECONDS + E2E_KIT_DEADLINE))
  until [ -s "$E2E_DIR.port" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "the kit did not start"
    sleep 0.02
  done
  port=$(cat "$E2E_DIR.port")
}

one_ending() {
  local signal=$1
  e2e_directory
  cp "$E2E_WORK/PROG.HEX" "$E2E_DIR/PROG.HEX"
  start_held_kit
  trap 'kill $kit_pid 2>/dev/null' EXIT
  stty -a -F "$port" >"$E2E_DIR.port.before"
  printf '#!/bin/sh\nexec "%s" --send "%s" --flow xon\n' "$real_program" "$port" >"$E2E_DIR.launch"
  chmod +x "$E2E_DIR.launch"
  E2E_PROGRAM="$E2E_DIR.launch"
  e2e_start 80 25
  e2e_pick PROG
  e2e_answer_echo N
  e2e_wait_for "SENDING TO $port"
  e2e_end_by_signal "$signal"
  stty -a -F "$port" >"$E2E_DIR.port.after"
  cmp -s "$E2E_DIR.port.before" "$E2E_DIR.port.after" ||
    e2e_fail "the port's settings changed: $(diff "$E2E_DIR.port.before" "$E2E_DIR.port.after")"
  cmp -s "$E2E_DIR/PROG.KIT" "$E2E_WORK/expected.kit" || e2e_fail "the complete KIT file was not kept"
  local left
  left=$(cd "$E2E_DIR" && ls -A | grep -vxE 'PROG\.HEX|PROG\.KIT|DFL\.TMP|\.e2e')
  [ -z "$left" ] || e2e_fail "left behind: $left"
  echo "ok: SIG$signal"
}

failures="$E2E_WORK/failures"
: >"$failures"
running=0
for signal in "${SIGNALS[@]}"; do
  # e2e_fail ends the subshell: the failure is noted outside it.
  { (one_ending "$signal" >"$E2E_WORK/log.$signal" 2>&1) || echo "SIG$signal" >>"$failures"; } &
  running=$((running + 1))
  if [ $running -ge $PARALLEL ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
cat "$E2E_WORK"/log.*
[ ! -s "$failures" ] || e2e_fail "failed: $(tr '\n' ' ' <"$failures")"
echo "PASS"
