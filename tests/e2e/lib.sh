# The tmux harness of the end-to-end tests: a private tmux server, one
# session of a fixed size running hex2kit, keys sent in, the screen read back.
# Sourced by each tests/e2e/*_test.sh, which takes the path of hex2kit as $1.

# A script that needs no terminal sets E2E_WITHOUT_TERMINAL=1 before it
# sources this file; every other one needs tmux.

# Exits with the skip code (77, which ctest shows as skipped) unless every
# TOOL named is on PATH.
e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}
[ -n "${E2E_WITHOUT_TERMINAL:-}" ] || e2e_require tmux

E2E_PROGRAM=$(realpath "$1")
E2E_DATA=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../data")
# A Windows build (hex2kit.exe) runs under wine64, in a wine prefix beside it
# that the tests of that build share; wine's own start takes its time.
E2E_RUNNER=""
E2E_HOST=linux
if [[ $E2E_PROGRAM == *.exe ]]; then
  if [ ! -x "${HEX2KIT_WINE64:-/usr/lib/wine/wine64}" ]; then
    echo "SKIP: wine64 is not installed"
    exit 77
  fi
  E2E_HOST=wine
  E2E_RUNNER="bash $(realpath "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine_run.sh")"
  E2E_RUNNER+=" ${E2E_WINEPREFIX:-$(dirname "$E2E_PROGRAM")/wine}"
  E2E_DEADLINE=${E2E_DEADLINE:-30}
fi
E2E_SOCKET_BASE="hex2kit-e2e-$$-$RANDOM"
E2E_SOCKET="$E2E_SOCKET_BASE-0"
E2E_STARTS=0
E2E_WORK=$(mktemp -d)
E2E_DEADLINE=${E2E_DEADLINE:-10}
# The wait for a simulated kit of tests/kit to give its port: a Python start
# on a busy machine takes seconds, several at once longer.
E2E_KIT_DEADLINE=${E2E_KIT_DEADLINE:-60}
export LC_ALL=C.UTF-8
unset NO_COLOR

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

# Waits until process PID has its own handling of SIGNAL (INT, TERM, HUP)
# in place, as /proc shows its caught signals: a signal sent before that
# would end it the default way, however slowly it started (a sanitizer's
# build reads much and takes long before main). False after the deadline.
e2e_await_caught() {
  local pid=$1 number mask end=$((SECONDS + E2E_DEADLINE))
  case $2 in KILL | STOP) return 0 ;; esac  # caught by no one
  number=$(kill -l "$2")
  while :; do
    mask=$(awk '$1 == "SigCgt:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [ -n "$mask" ] && (((16#$mask >> (number - 1)) & 1)) && return 0
    [ $SECONDS -lt $end ] || return 1
    sleep 0.01
  done
}

# Every server this script started, from subshells too, and its socket.
e2e_cleanup() {
  local socket
  for socket in "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET_BASE"-*; do
    [ -e "$socket" ] || continue
    tmux -L "$(basename "$socket")" kill-server >/dev/null 2>&1
    rm -f "$socket"
  done
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_RUN:-}" ]; then
    [ ! -s "$E2E_RUN/status" ] || echo "--- ended with status $(cat "$E2E_RUN/status")" >&2
    echo "--- screen:" >&2
    e2e_capture >&2
  fi
  exit 1
}

# A fresh directory for one run, with the files named: NAME=CONTENT ...
e2e_directory() {
  E2E_DIR=$(mktemp -d "$E2E_WORK/run.XXXX")
  local entry
  for entry in "$@"; do printf "%b" "${entry#*=}" >"$E2E_DIR/${entry%%=*}"; done
}

# The worked example of tests/data (two data records and the end record) as
# the HEX file PATH (relative to $E2E_DIR).
e2e_add_worked_example() {
  cp "$E2E_DATA/worked_example.hex" "$E2E_DIR/$1"
}

# The KIT file the command line makes of the HEX file IN, written as OUT:
# by the Linux build named in HEX2KIT_REFERENCE when there is one, so that a
# Windows build's KIT files are held to the Linux build's bytes; else by the
# program under test.
e2e_reference_kit() {
  if [ -n "${HEX2KIT_REFERENCE:-}" ]; then
    "$HEX2KIT_REFERENCE" -o "$2" "$1" >/dev/null
  else
    $E2E_RUNNER "$E2E_PROGRAM" -o "$2" "$1" >/dev/null
  fi
}

# Fails unless the KIT file PATH (relative to $E2E_DIR) holds exactly the
# worked example's KIT bytes.
e2e_expect_worked_kit() {
  [ -f "$E2E_DIR/$1" ] || e2e_fail "$1 is missing"
  cmp -s "$E2E_DIR/$1" "$E2E_DATA/worked_example.kit" || e2e_fail "$1 differs: $(od -c "$E2E_DIR/$1")"
}

# Starts hex2kit (with the one argument E2E_ARGUMENT, if set) in $E2E_DIR on
# a terminal of WIDTH x HEIGHT. A wrapper shell keeps the terminal's
# settings before (stty.before) and after (stty.after) the run, hex2kit's
# exit status (status), its pid (pid) and the time it ended (ended, seconds
# since the epoch).
# hex2kit runs in the foreground of the terminal, as from a shell.
e2e_start() {
  local width=$1 height=$2
  # E2E_RUN_NAME tells apart runs in one directory at the same time.
  E2E_RUN="$E2E_DIR/${E2E_RUN_NAME:-.e2e}"
  rm -rf "$E2E_RUN"  # a directory may serve several runs, one after another
  mkdir -p "$E2E_RUN"
  # Each run gets a server of its own: a server being killed may still hold
  # its socket, and a new session started on it would die with it.
  e2e_tmux kill-server >/dev/null 2>&1
  E2E_STARTS=$((E2E_STARTS + 1))
  E2E_SOCKET="$E2E_SOCKET_BASE-$BASHPID-$E2E_STARTS"  # unique in subshells too
  # Under wine the terminal is given back by wine's console host, a process
  # of its own that may end a little after hex2kit: the settings are read
  # once it has, or after a few seconds.
  local settle=""
  [ "$E2E_HOST" != wine ] ||
    settle='for i in $(seq 100); do [ "$(stty -g)" = "$(cat "'"$E2E_RUN"'/stty.before")" ] && break; sleep 0.05; done'
  cat >"$E2E_RUN/wrapper" <<WRAPPER
trap 'true' INT
cd "$E2E_DIR"
stty -g >"$E2E_RUN/stty.before"
echo \$\$ >"$E2E_RUN/shell"
E2E_RUN="$E2E_RUN" ${E2E_LAUNCH:-} $E2E_RUNNER "$E2E_PROGRAM" ${E2E_ARGUMENT:+$(printf '%q' "$E2E_ARGUMENT")}
status=\$?
$settle
stty -g >"$E2E_RUN/stty.after"
stty -echo  # a key sent as the program ended leaves no mark on the screen
date +%s.%N >"$E2E_RUN/ended"
echo \$status >"$E2E_RUN/status"
exec sleep 600
WRAPPER
  e2e_tmux new-session -d -s e2e -x "$width" -y "$height" "bash --norc --noprofile $E2E_RUN/wrapper"
  e2e_wait_file shell
  [ -z "${E2E_LAUNCH:-}" ] || e2e_wait_file pid
  local end=$((SECONDS + E2E_DEADLINE))
  until [ -n "${E2E_LAUNCH:-}" ] || pgrep -P "$(cat "$E2E_RUN/shell")" >"$E2E_RUN/pid"; do
    [ -s "$E2E_RUN/status" ] && return  # ended already
    [ $SECONDS -lt $end ] || e2e_fail "hex2kit did not start"
    sleep 0.02
  done
}

e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
e2e_capture() { e2e_tmux capture-pane -p -N -t e2e; }
e2e_capture_colours() { e2e_tmux capture-pane -p -N -e -t e2e; }
e2e_pid() { cat "$E2E_RUN/pid"; }
e2e_pane_tty() { e2e_tmux display-message -p -t e2e '#{pane_tty}'; }

# Polls until FILE exists in the run's directory; fails after the deadline.
e2e_wait_file() {
  local end=$((SECONDS + E2E_DEADLINE))
  until [ -s "$E2E_RUN/$1" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "no $1 within ${E2E_DEADLINE}s"
    sleep 0.05
  done
}

# Polls the screen until it shows TEXT; fails after the deadline.
e2e_wait_for() {
  local end=$((SECONDS + E2E_DEADLINE))
  until e2e_capture | grep -qF -- "$1"; do
    [ $SECONDS -lt $end ] || e2e_fail "\"$1\" not shown within ${E2E_DEADLINE}s"
    sleep 0.05
  done
}

# Polls up to half a second for the end; false while hex2kit still runs.
e2e_ended_soon() {
  local tries
  for tries in {1..10}; do
    [ -s "$E2E_RUN/status" ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits for hex2kit to end, answering a "Hit any key" wait on the way. A
# key sent within the short pause before that wait is dropped as typed
# ahead, so it is sent again, every half second, until the program ends.
e2e_wait_end() {
  local end=$((SECONDS + E2E_DEADLINE))
  until [ -s "$E2E_RUN/status" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "hex2kit did not end within ${E2E_DEADLINE}s"
    if e2e_capture | grep -qF "Hit any key"; then
      e2e_keys Space
      e2e_ended_soon && return
    fi
    sleep 0.05
  done
}

# Answers "Hit any key to return to system", shown while hex2kit still
# runs, and waits for the end.
e2e_answer_key_wait() {
  e2e_wait_for "Hit any key to return to system"
  [ ! -s "$E2E_RUN/status" ] || e2e_fail "ended before the key was pressed"
  e2e_wait_end
}

# Picks NAME in the picker (its column 9 wide) with Enter.
e2e_pick() {
  e2e_wait_for "$(printf '%-9s' "$1")"
  e2e_keys Enter
}

# Answers the echo question with ANSWER (Y or N).
e2e_answer_echo() {
  e2e_wait_for "Do you want to see output on Screen (Y/N)="
  e2e_keys "$1"
}

e2e_status() { cat "$E2E_RUN/status"; }

e2e_expect_status() {
  local status
  status=$(e2e_status)
  [ "$status" = "$1" ] || e2e_fail "exit status $status, expected $1"
}

# Row N (1-25) of the screen as tmux shows it.
e2e_row() { e2e_capture | sed -n "$1p"; }

# The rows of the frame as they read: TEXT in the work panel from column 2
# (filled to column 69, the side panel blank), or across the whole width.
e2e_work_row() { printf '║%-68s║         ║' "$1"; }
e2e_full_row() { printf '║%-78s║' "$1"; }

# Fails unless row N of the screen reads TEXT exactly.
e2e_expect_row() {
  local row
  row=$(e2e_row "$1")
  [ "$row" = "$2" ] || e2e_fail "row $1: |$row|, expected |$2|"
}

e2e_expect_terminal_restored() {
  cmp -s "$E2E_RUN/stty.before" "$E2E_RUN/stty.after" ||
    e2e_fail "terminal settings changed: $(cat "$E2E_RUN/stty.before") -> $(cat "$E2E_RUN/stty.after")"
}

# Waits for the end; fails unless hex2kit ended with STATUS and left the
# terminal's settings as it found them.
e2e_expect_end() {
  e2e_wait_end
  e2e_expect_status "$1"
  e2e_expect_terminal_restored
}

# After a run on A.HEX that was broken off: the older A.KIT (made by
# e2e_directory "A.KIT=OLD") unchanged and nothing left beside it.
e2e_expect_older_kit_kept() {
  [ "$(cat "$E2E_DIR/A.KIT")" = OLD ] || e2e_fail "the older A.KIT changed"
  local left
  left=$(cd "$E2E_DIR" && ls -A | grep -vxE 'A\.HEX|A\.KIT|DFL\.TMP|\.e2e')
  [ -z "$left" ] || e2e_fail "left behind: $left"
}

# The cursor as "SHOWN ROW COLUMN": 1 or 0, then row and column from 0.
e2e_cursor_state() { e2e_tmux display-message -p -t e2e '#{cursor_flag} #{cursor_y} #{cursor_x}'; }

e2e_expect_cursor_shown() {
  [ "$(e2e_tmux display-message -p -t e2e '#{cursor_flag}')" = 1 ] || e2e_fail "the cursor is hidden"
}

# Sends SIGNAL to the screen run and waits for the end that signal gives:
# SIGINT is a break ("*Break*", status 1), any other ends the run with the
# signal's own status; the cursor is shown again either way.
e2e_end_by_signal() {
  local signal=$1 status
  kill "-$signal" "$(e2e_pid)"
  if [ "$signal" = INT ]; then
    e2e_wait_for "*Break*"
    status=1
  else
    status=$((128 + $(kill -l "$signal")))
  fi
  e2e_expect_end $status
  e2e_expect_cursor_shown
}

# Polls until the cursor state matches the pattern STATE ("1 12 48": shown
# on row 13, column 49; "0 *": hidden).
e2e_wait_cursor() {
  local end=$((SECONDS + E2E_DEADLINE))
  until [[ "$(e2e_cursor_state)" == $1 ]]; do
    [ $SECONDS -lt $end ] || e2e_fail "cursor (shown, row, column from 0) is $(e2e_cursor_state), expected $1"
    sleep 0.05
  done
}

# After the end: the cursor shown, at column 1 of the row under the frame
# (row 25), where the shell's prompt is to come.
e2e_expect_cursor_under_frame() {
  [ "$(e2e_cursor_state)" = "1 24 0" ] ||
    e2e_fail "cursor (shown, row, column from 0) is $(e2e_cursor_state), expected 1 24 0"
}

# Compares the screen with tests/golden/NAME.screen cell by cell, and the
# colours from capture-pane -e with NAME.attr ('N' 07h, 'H' 70h, '?' other;
# with a second argument --no-color, 'N' default colours, 'H' reverse video).
# Under wine, whose console host shows 07h as the terminal's default colours,
# those count as 'N' too.
e2e_golden_matches() {
  local golden mode=${2:-}
  golden="$(dirname "${BASH_SOURCE[0]}")/../golden/$1"
  [ -f "$golden.screen" ] && [ -f "$golden.attr" ] || e2e_fail "no golden files $golden.screen/.attr"
  [ -n "$mode" ] || [ "$E2E_HOST" != wine ] || mode=--normal-as-default
  e2e_capture_colours >"$E2E_RUN/capture"
  python3 "$(dirname "${BASH_SOURCE[0]}")/capture_cells.py" "$E2E_RUN/capture" "$golden.screen" "$golden.attr" \
    $mode >"$E2E_RUN/golden.diff"
}

e2e_expect_golden() {
  e2e_golden_matches "$@" || e2e_fail "screen differs from $1: $(cat "$E2E_RUN/golden.diff")"
}

# Polls until the screen matches the golden NAME; fails after the deadline.
e2e_wait_golden() {
  local end=$((SECONDS + E2E_DEADLINE))
  until e2e_golden_matches "$@"; do
    [ $SECONDS -lt $end ] || e2e_fail "screen not $1 within ${E2E_DEADLINE}s: $(cat "$E2E_RUN/golden.diff")"
    sleep 0.05
  done
}
