# The tmux harness of the end-to-end tests: a private tmux server, one
# session of a fixed size running hex2kit, keys sent in, the screen read back.
# Sourced by each tests/e2e/*_test.sh, which takes the path of hex2kit as $1.

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 0
fi

E2E_PROGRAM=$(realpath "$1")
E2E_DATA=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../data")
E2E_SOCKET_BASE="hex2kit-e2e-$$-$RANDOM"
E2E_SOCKET="$E2E_SOCKET_BASE-0"
E2E_STARTS=0
E2E_WORK=$(mktemp -d)
E2E_DEADLINE=${E2E_DEADLINE:-10}
export LC_ALL=C.UTF-8
unset NO_COLOR

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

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

# Fails unless the KIT file PATH (relative to $E2E_DIR) holds exactly the
# worked example's KIT bytes.
e2e_expect_worked_kit() {
  [ -f "$E2E_DIR/$1" ] || e2e_fail "$1 is missing"
  cmp -s "$E2E_DIR/$1" "$E2E_DATA/worked_example.kit" || e2e_fail "$1 differs: $(od -c "$E2E_DIR/$1")"
}

# Starts hex2kit in $E2E_DIR on a terminal of WIDTH x HEIGHT. A wrapper
# shell keeps the terminal's settings before (stty.before) and after
# (stty.after) the run, hex2kit's exit status (status), its pid (pid) and
# the time it ended (ended, seconds since the epoch).
# hex2kit runs in the foreground of the terminal, as from a shell.
e2e_start() {
  local width=$1 height=$2
  E2E_RUN="$E2E_DIR/.e2e"
  rm -rf "$E2E_RUN"  # a directory may serve several runs, one after another
  mkdir -p "$E2E_RUN"
  # Each run gets a server of its own: a server being killed may still hold
  # its socket, and a new session started on it would die with it.
  e2e_tmux kill-server >/dev/null 2>&1
  E2E_STARTS=$((E2E_STARTS + 1))
  E2E_SOCKET="$E2E_SOCKET_BASE-$BASHPID-$E2E_STARTS"  # unique in subshells too
  cat >"$E2E_RUN/wrapper" <<WRAPPER
trap 'true' INT
cd "$E2E_DIR"
stty -g >"$E2E_RUN/stty.before"
echo \$\$ >"$E2E_RUN/shell"
E2E_RUN="$E2E_RUN" ${E2E_LAUNCH:-} "$E2E_PROGRAM"
status=\$?
date +%s.%N >"$E2E_RUN/ended"
stty -g >"$E2E_RUN/stty.after"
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

# Waits for hex2kit to end, answering a "Hit any key" wait on the way.
e2e_wait_end() {
  local end=$((SECONDS + E2E_DEADLINE))
  until [ -s "$E2E_RUN/status" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "hex2kit did not end within ${E2E_DEADLINE}s"
    if e2e_capture | grep -qF "Hit any key"; then e2e_keys Space; fi
    sleep 0.05
  done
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

# Compares the screen with tests/golden/NAME.screen cell by cell, and the
# colours from capture-pane -e with NAME.attr ('N' 07h, 'H' 70h, '?' other;
# with a second argument --no-color, 'N' default colours, 'H' reverse video).
e2e_expect_golden() {
  local golden
  golden="$(dirname "${BASH_SOURCE[0]}")/../golden/$1"
  [ -f "$golden.screen" ] && [ -f "$golden.attr" ] || e2e_fail "no golden files $golden.screen/.attr"
  e2e_capture_colours >"$E2E_RUN/capture"
  python3 "$(dirname "${BASH_SOURCE[0]}")/capture_cells.py" "$E2E_RUN/capture" "$golden.screen" "$golden.attr" ${2:-} ||
    e2e_fail "screen differs from $1"
}
