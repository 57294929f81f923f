#!/usr/bin/env bash
# The screen stays live while the input is slow: with a HEX file that blocks
# after its first record, "Please wait I am doing conversion..." (answer N)
# and the first echoed line (answer Y) are on the terminal while the input
# still blocks. The time from the answer to the screen is printed.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

FIRST_RECORD=':0300000002000CEF\r\n'
END_RECORD=':00000001FF\r\n'

now_ms() { date +%s%3N; }

# Polls the screen until it shows TEXT; prints how long that took.
shown_after() {
  local text=$1 start=$2 end=$((SECONDS + E2E_DEADLINE))
  until e2e_capture | grep -qF -- "$text"; do
    [ $SECONDS -lt $end ] || e2e_fail "\"$text\" not shown within ${E2E_DEADLINE}s while the input blocks"
  done
  echo $(($(now_ms) - start))
}

# A.HEX is a FIFO whose writer sends the first record, then waits for the
# file "more" before it sends the end record.
answered_while_blocked() {
  local answer=$1 text=$2 writer started
  e2e_directory
  mkfifo "$E2E_DIR/A.HEX"
  (
    printf "$FIRST_RECORD"
    until [ -e "$E2E_DIR/more" ]; do sleep 0.02; done
    printf "$END_RECORD"
  ) >"$E2E_DIR/A.HEX" &
  writer=$!
  e2e_start 80 25
  e2e_wait_for "A        "
  e2e_keys Enter
  e2e_wait_for "(Y/N)="
  started=$(now_ms)
  e2e_keys "$answer"
  echo "answer $answer: \"$text\" on screen after $(shown_after "$text" "$started") ms"
  [ ! -e "$E2E_DIR/A.KIT" ] || e2e_fail "the run ended before the input did"
  touch "$E2E_DIR/more"
  e2e_wait_end
  wait "$writer"
  e2e_expect_status 0
  e2e_expect_terminal_restored
}

answered_while_blocked N "Please wait I am doing conversion..."
answered_while_blocked Y "0000: "
echo "PASS"
