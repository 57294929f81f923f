#!/usr/bin/env bash
# Two screen runs in one directory, started together (two students, one
# shared folder): each lists both HEX files whole, the one that ends second
# finds the listing file gone (the first removed it) and still ends
# normally; each KIT file is the worked example's, and nothing is left
# behind. A few rounds, so that the two listings are written at about the
# same time.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

# One run: NAME is the file it picks (A first in the list, B second); it
# waits for the run named AFTER to end before it picks.
one_run() {
  local name=$1 after=$2
  E2E_RUN_NAME=.e2e.$name
  e2e_start 80 25
  e2e_wait_for "A        "
  e2e_wait_for "B        "
  if [ -n "$after" ]; then
    local end=$((SECONDS + E2E_DEADLINE))
    until [ -s "$E2E_DIR/.e2e.$after/status" ]; do
      [ $SECONDS -lt $end ] || e2e_fail "the run on $after did not end"
      sleep 0.05
    done
  fi
  [ "$name" = A ] || e2e_keys Down
  e2e_pick "$name"
  e2e_answer_echo N
  e2e_expect_end 0
  e2e_expect_worked_kit "$name.KIT"
}

for round in 1 2 3; do
  e2e_directory
  e2e_add_worked_example A.HEX
  e2e_add_worked_example B.HEX
  (one_run A "") >"$E2E_WORK/log.A" 2>&1 &
  first=$!
  (one_run B A) >"$E2E_WORK/log.B" 2>&1 &
  second=$!
  wait $first || e2e_fail "round $round, the run that ends first: $(cat "$E2E_WORK/log.A")"
  wait $second || e2e_fail "round $round, the run that ends second: $(cat "$E2E_WORK/log.B")"
  left=$(cd "$E2E_DIR" && ls -A | grep -vxE 'A\.HEX|B\.HEX|A\.KIT|B\.KIT|\.e2e\.[AB]')
  [ -z "$left" ] || e2e_fail "round $round: left behind: $left"
  echo "ok: round $round"
done
echo "PASS"
