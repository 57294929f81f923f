#!/usr/bin/env bash
# Stopped (Ctrl-Z, SIGTSTP), hex2kit gives the terminal back; continued, it
# takes it again and draws the whole screen.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

settings_now() { stty -g -F "$(e2e_pane_tty)"; }

e2e_directory
E2E_LAUNCH="python3 $(realpath "$(dirname "${BASH_SOURCE[0]}")")/job_control.py"
e2e_start 80 25
e2e_wait_for "═"
raw=$(settings_now)
[ "$raw" != "$(cat "$E2E_RUN/stty.before")" ] || e2e_fail "the terminal was not taken over"

kill -TSTP "$(e2e_pid)"
end=$((SECONDS + E2E_DEADLINE))
until [ "$(settings_now)" = "$(cat "$E2E_RUN/stty.before")" ]; do
  [ $SECONDS -lt $end ] || e2e_fail "terminal not given back while stopped"
  sleep 0.05
done

# The screen wiped while stopped, so only a redraw brings the frame back.
printf '\033[2J' >"$(e2e_pane_tty)"
e2e_capture | grep -qF "HEX TO KIT" && e2e_fail "the screen was not wiped"
touch "$E2E_RUN/continue"
e2e_wait_for "HEX TO KIT FORMAT CONVERSION PROGRAM"
end=$((SECONDS + E2E_DEADLINE))
until [ "$(settings_now)" = "$raw" ]; do
  [ $SECONDS -lt $end ] || e2e_fail "raw mode not taken again after SIGCONT"
  sleep 0.05
done

kill -TERM "$(e2e_pid)"
e2e_wait_end
e2e_expect_terminal_restored
echo "PASS"
