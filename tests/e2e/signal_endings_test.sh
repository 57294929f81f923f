#!/usr/bin/env bash
# Every signal whose default is to end the process, sent to the screen run at
# the picker and in the middle of a conversion (KIT text written, the
# program busy reading): the terminal's settings as before, the cursor
# shown, no temporary file left, the older KIT file unchanged, and the
# process ended as the signal ends it (SIGINT is the break: "*Break*", exit
# status 1). The runs go in parallel sessions.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
ulimit -c 0  # a signal that dumps core leaves no core file here

SIGNALS=(HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM TERM STKFLT XCPU XFSZ VTALRM PROF IO PWR SYS
  RTMIN RTMAX)
PARALLEL=6
TINY_HEX=':0300000002000CEF\r\n:00000001FF\r\n'
# Records enough for a few flushes of the KIT file, then a line that never
# ends: the conversion is caught while it works.
PART="$E2E_WORK/part.hex"
python3 "$(dirname "${BASH_SOURCE[0]}")/../../bench/make_hex.py" "$PART" $((3 * 1024 * 1024))
sed -i '$d' "$PART"  # no end record

# Polls until the program has written at least BYTES (the KIT text).
wait_written() {
  local pid=$1 bytes=$2 end=$((SECONDS + E2E_DEADLINE)) written
  while :; do
    written=$(awk '/^wchar:/ { print $2 }' "/proc/$pid/io" 2>/dev/null || echo 0)
    [ "${written:-0}" -ge "$bytes" ] && return
    [ $SECONDS -lt $end ] || e2e_fail "no KIT text written within ${E2E_DEADLINE}s"
    sleep 0.02
  done
}

at_picker() {
  e2e_directory "A.HEX=$TINY_HEX" "A.KIT=OLD"
  e2e_start 80 25
  e2e_wait_for "A        "
}

in_conversion() {
  e2e_directory "A.KIT=OLD"
  mkfifo "$E2E_DIR/A.HEX"
  (cat "$PART" && exec cat /dev/zero) >"$E2E_DIR/A.HEX" 2>/dev/null &
  e2e_start 80 25
  e2e_pick A
  e2e_answer_echo N
  e2e_wait_for "Please wait I am doing conversion..."
  wait_written "$(e2e_pid)" $((2 * 1024 * 1024))
}

one_ending() {
  local place=$1 signal=$2
  $place
  e2e_end_by_signal "$signal"
  e2e_expect_older_kit_kept
  echo "ok: SIG$signal $place"
}

failures="$E2E_WORK/failures"
: >"$failures"
running=0
for place in at_picker in_conversion; do
  for signal in "${SIGNALS[@]}"; do
    # e2e_fail ends the subshell: the failure is noted outside it.
    { (one_ending $place "$signal" >"$E2E_WORK/log.$place.$signal" 2>&1) ||
      echo "SIG$signal $place" >>"$failures"; } &
    running=$((running + 1))
    if [ $running -ge $PARALLEL ]; then
      wait -n
      running=$((running - 1))
    fi
  done
done
wait
cat "$E2E_WORK"/log.*
[ ! -s "$failures" ] || e2e_fail "failed: $(tr '\n' ' ' <"$failures")"
echo "PASS"
