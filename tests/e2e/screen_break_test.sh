#!/usr/bin/env bash
# The screen run ends at once on Ctrl-C (and SIGINT) with "*Break*", and on
# SIGTERM and SIGHUP as those signals do, also while the conversion reads a HEX file that
# never ends (a link to /dev/zero), that blocks after its first record (a
# FIFO whose writer stays), or that has no writer at all: the terminal as it
# was, exit status 1 (143 for SIGTERM, 129 for SIGHUP), the older KIT file unchanged and
# nothing left beside it.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

FIRST_RECORD=':0300000002000CEF\r\n'
WRITER=""

# The HEX file A.HEX of each kind, with its writer started where it has one.
make_input() {
  case $1 in
    zero) ln -s /dev/zero "$E2E_DIR/A.HEX" ;;
    blocked)
      mkfifo "$E2E_DIR/A.HEX"
      (printf "$FIRST_RECORD" && exec sleep 600) >"$E2E_DIR/A.HEX" &
      WRITER=$!
      ;;
    no_writer) mkfifo "$E2E_DIR/A.HEX" ;;
  esac
}

# Starts the conversion of A.HEX with the echo off and waits until it runs.
start_conversion() {
  e2e_directory "A.KIT=OLD"
  make_input "$1"
  e2e_start 80 25
  e2e_pick A
  e2e_answer_echo N
  e2e_wait_for "Please wait I am doing conversion..."
}

ended_by() {
  local input=$1 how=$2 status
  start_conversion "$input"
  case $how in
    ctrl_c) e2e_keys C-c ;;
    sigint) kill -INT "$(e2e_pid)" ;;
    sigterm) kill -TERM "$(e2e_pid)" ;;
    sighup) kill -HUP "$(e2e_pid)" ;;
  esac
  case $how in
    sigterm) status=143 ;;
    sighup) status=129 ;;
    *) status=1 ;;
  esac
  if [ $status = 1 ]; then
    e2e_wait_for "*Break*"
    e2e_wait_for "Hit any key to return to system"
  fi
  e2e_expect_end $status
  e2e_expect_cursor_shown
  e2e_expect_older_kit_kept
  if [ -n "$WRITER" ]; then kill "$WRITER" 2>/dev/null; wait "$WRITER" 2>/dev/null; WRITER=""; fi
}

inputs=(zero blocked no_writer)
ways=(ctrl_c sigint sigterm sighup)
# hex2kit.exe under wine: Ctrl-C (and SIGINT, which wine turns into Ctrl-C)
# while it converts a file that never ends. Windows has neither SIGTERM nor
# SIGHUP, and a FIFO is no Windows file.
if [ "$E2E_HOST" = wine ]; then
  inputs=(zero)
  ways=(ctrl_c sigint)
fi
for input in "${inputs[@]}"; do
  for how in "${ways[@]}"; do
    ended_by $input $how
    echo "ok: $input $how"
  done
done
echo "PASS"
