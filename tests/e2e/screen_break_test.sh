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
  e2e_wait_for "A        "
  e2e_keys Enter
  e2e_wait_for "(Y/N)="
  e2e_keys N
  e2e_wait_for "Please wait I am doing conversion..."
}

expect_nothing_left() {
  [ "$(cat "$E2E_DIR/A.KIT")" = OLD ] || e2e_fail "the older A.KIT changed"
  local left
  left=$(cd "$E2E_DIR" && ls -A | grep -vxE 'A\.HEX|A\.KIT|DFL\.TMP|\.e2e')
  [ -z "$left" ] || e2e_fail "left behind: $left"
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
  e2e_wait_end
  e2e_expect_status $status
  e2e_expect_terminal_restored
  [ "$(e2e_tmux display-message -p -t e2e '#{cursor_flag}')" = 1 ] || e2e_fail "the cursor is hidden"
  expect_nothing_left
  if [ -n "$WRITER" ]; then kill "$WRITER" 2>/dev/null; wait "$WRITER" 2>/dev/null; WRITER=""; fi
}

for input in zero blocked no_writer; do
  for how in ctrl_c sigint sigterm sighup; do
    ended_by $input $how
    echo "ok: $input $how"
  done
done
echo "PASS"
