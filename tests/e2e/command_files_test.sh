#!/usr/bin/env bash
# The files the command line writes, where the host has more than plain
# files: -o onto a FIFO (with a reader, and one that comes later), a
# pseudo-terminal's slave side and a character device made in a private
# mount namespace, each written into and kept as it is; a directory, a
# block device and a socket refused with the cause; the leftover of a run
# killed at the rename removed by the next run in that directory, but not
# that of a live run; the named temporary file (no unnamed files: /proc's fd
# folder hidden) removed by a signal right after it is made; permission bits kept
# only from the user's own file, never the write bits for others that the
# umask takes away (two users in a sticky directory); the causes of access
# errors as another user meets them.
set -u
E2E_WITHOUT_TERMINAL=1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
ulimit -c 0

PROGRAM=$E2E_PROGRAM
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
HEX=$E2E_DATA/worked_example.hex
EXPECTED=$E2E_WORK/expected.KIT
"$PROGRAM" -o "$EXPECTED" "$HEX" >/dev/null || e2e_fail "the worked example does not convert"
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# A fresh directory holding A.HEX.
fresh() {
  DIR=$(mktemp -d "$E2E_WORK/case.XXXX")
  cp "$HEX" "$DIR/A.HEX"
}

# Runs the program in DIR; its status in STATUS, its output in OUT and ERR.
run_in() {
  (cd "$DIR" && "$@" >"$DIR/.out" 2>"$DIR/.err")
  STATUS=$?
  OUT=$(cat "$DIR/.out")
  ERR=$(cat "$DIR/.err")
  rm -f "$DIR/.out" "$DIR/.err"
}

expect_run() {
  local what=$1 status=$2 out=$3 err=$4
  [ "$STATUS" = "$status" ] || fail "$what: exit status $STATUS, expected $status (stderr: $ERR)"
  [ "$OUT" = "$out" ] || fail "$what: stdout: $OUT"
  [ "$ERR" = "$err" ] || fail "$what: stderr: $ERR"
}

# Only these names are in DIR.
expect_names() {
  local what=$1 names
  shift
  names=$(cd "$DIR" && ls -A | tr '\n' ' ')
  [ "$names" = "$* " ] || fail "$what: the directory holds $names, expected $*"
}

# Waits until process $1 is blocked opening a file (openat, or open), so a
# signal sent now finds the program's own handling in place, however slowly
# the program started.
await_open_wait() {
  local waited=0
  until read -r call _ 2>/dev/null <"/proc/$1/syscall" && { [ "$call" = 257 ] || [ "$call" = 2 ]; }; do
    kill -0 "$1" 2>/dev/null || return 0
    [ "$waited" -lt $((E2E_DEADLINE * 20)) ] || return 0
    sleep 0.05
    waited=$((waited + 1))
  done
}

# ---- -o onto what is not a plain file --------------------------------------

fresh
mkfifo "$DIR/out.fifo"
timeout "$E2E_DEADLINE" cat "$DIR/out.fifo" >"$DIR/got" &
reader=$!
run_in "$PROGRAM" -o out.fifo A.HEX
wait $reader
expect_run "FIFO with a reader" 0 "OUTPUT IS IN THE FILE out.fifo" ""
[ -p "$DIR/out.fifo" ] || fail "FIFO with a reader: out.fifo is no longer a FIFO"
cmp -s "$DIR/got" "$EXPECTED" || fail "FIFO with a reader: the reader got other bytes"
echo "ok: -o FIFO with a reader"

# A FIFO whose reader comes later is waited for, as a shell's redirection
# waits; a break ends the wait.
fresh
mkfifo "$DIR/out.fifo"
(cd "$DIR" && exec "$PROGRAM" -o out.fifo A.HEX >/dev/null 2>"$DIR/err") &
pid=$!
await_open_wait $pid
kill -0 $pid 2>/dev/null || fail "FIFO without a reader: the program did not wait"
timeout "$E2E_DEADLINE" cat "$DIR/out.fifo" >"$DIR/got"
wait $pid
STATUS=$?
[ "$STATUS" = 0 ] && cmp -s "$DIR/got" "$EXPECTED" || fail "FIFO with a late reader: status $STATUS"
(cd "$DIR" && exec "$PROGRAM" -o out.fifo A.HEX >/dev/null 2>"$DIR/err") &
pid=$!
await_open_wait $pid
e2e_await_caught $pid TERM || fail "FIFO without a reader: SIGTERM is not caught"
kill -TERM $pid
wait $pid
STATUS=$?
[ "$STATUS" = 1 ] && [ "$(cat "$DIR/err")" = "hex2kit: A.HEX: interrupted" ] ||
  fail "FIFO without a reader, SIGTERM: status $STATUS, stderr $(cat "$DIR/err")"
echo "ok: -o FIFO whose reader comes later; SIGTERM while waiting"

# WHAT: COMMAND run with a fresh pseudo-terminal (tests/e2e/pty_output.py):
# it ends well and the terminal gets the KIT bytes.
onto_terminal() {
  local what=$1
  shift
  python3 "$HERE/pty_output.py" "$DIR/got" "$@" >/dev/null 2>"$DIR/err"
  STATUS=$?
  [ "$STATUS" = 0 ] || fail "$what: status $STATUS, stderr $(cat "$DIR/err")"
  cmp -s "$DIR/got" "$EXPECTED" || fail "$what: the terminal got other bytes"
  echo "ok: -o $what"
}

fresh
onto_terminal "the slave side of a pseudo-terminal" "$PROGRAM" -o @SLAVE@ "$DIR/A.HEX"

# A character device node of the test's own (/dev/tty's numbers, so the
# command's controlling terminal, the pseudo-terminal) in a tmpfs of a
# private mount namespace: the node stays, the bytes arrive.
fresh
mkdir "$DIR/dev"
if unshare -m mount -t tmpfs tmpfs "$DIR/dev" 2>/dev/null; then
  onto_terminal "a character device node (the node kept)" unshare -m sh -c \
    'mount -t tmpfs tmpfs "$1" && mknod "$1/kit" c 5 0 && "$2" -o "$1/kit" "$3" >/dev/null && test -c "$1/kit"' \
    sh "$DIR/dev" "$PROGRAM" "$DIR/A.HEX"
else
  echo "skip: -o a character device: no private mount namespace here"
fi

fresh
mkdir "$DIR/sub"
run_in "$PROGRAM" -o sub A.HEX
expect_run "-o a directory" 1 "" "hex2kit: A.HEX: Path/File access error (sub: is a directory)"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$DIR/sock"
run_in "$PROGRAM" -o sock A.HEX
expect_run "-o a socket" 1 "" "hex2kit: A.HEX: Path/File access error (sock: is a socket)"
[ -S "$DIR/sock" ] || fail "-o a socket: the socket is gone"
echo "ok: -o a directory, a socket refused"
# A block device node of the test's own, in a tmpfs of a private mount
# namespace, so that nothing of the host's can be touched.
mkdir "$DIR/dev"
if unshare -m mount -t tmpfs tmpfs "$DIR/dev" 2>/dev/null; then
  run_in unshare -m sh -c \
    'mount -t tmpfs tmpfs dev && mknod dev/disk b 7 0 && "$0" -o dev/disk A.HEX; status=$?; test -b dev/disk || status=9
     exit $status' "$PROGRAM"
  expect_run "-o a block device" 1 "" "hex2kit: A.HEX: Path/File access error (dev/disk: is a block device)"
  echo "ok: -o a block device refused (the node kept)"
fi

# ---- temporary files ---------------------------------------------------------

if command -v strace >/dev/null && strace -f -qq -o /dev/null true 2>/dev/null; then
  # Killed at the rename: the complete file under its temporary name stays
  # behind, and the next run into that directory removes it.
  fresh
  echo OLD >"$DIR/A.KIT"
  (cd "$DIR" && strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
    -e inject=rename,renameat,renameat2:signal=SIGKILL "$PROGRAM" A.HEX >/dev/null 2>&1) 2>/dev/null
  left=$(cd "$DIR" && ls -A | grep -E '^\.hex2kit-[0-9]+-[0-9]+\.tmp$')
  [ -n "$left" ] || fail "killed at the rename: no temporary file was left to remove"
  : >"$DIR/.hex2kit-$$-7.tmp" # a live run's
  cp "$HEX" "$DIR/B.HEX"
  run_in "$PROGRAM" B.HEX
  expect_run "the run after the kill" 0 "OUTPUT IS IN THE FILE B.KIT" ""
  expect_names "the run after the kill" ".hex2kit-$$-7.tmp" A.HEX A.KIT B.HEX B.KIT
  [ "$(cat "$DIR/A.KIT")" = OLD ] || fail "killed at the rename: the older A.KIT changed"
  echo "ok: a leftover of a run killed at the rename removed by the next run ($left)"

  # No unnamed files that can be named (the program's /proc/PID/fd hidden
  # in a mount namespace of its own, the sanitizers still see /proc): the
  # named temporary file is removed by an ending signal that comes right
  # after it is made.
  if unshare -m sh -c 'mount -t tmpfs tmpfs /proc/$$/fd' 2>/dev/null; then
    for signal in QUIT USR1 ALRM SEGV; do
      fresh
      echo OLD >"$DIR/A.KIT"
      (cd "$DIR" && strace -f -qq -o /dev/null -e trace=fchmod -e inject=fchmod:signal=SIG$signal \
        unshare -m sh -c 'mount -t tmpfs tmpfs /proc/$$/fd && exec "$0" A.HEX' "$PROGRAM" >/dev/null 2>&1) 2>/dev/null
      STATUS=$?
      [ "$STATUS" = $((128 + $(kill -l $signal))) ] || fail "fallback SIG$signal: exit status $STATUS"
      expect_names "fallback SIG$signal" A.HEX A.KIT
      [ "$(cat "$DIR/A.KIT")" = OLD ] || fail "fallback SIG$signal: the older A.KIT changed"
    done
    fresh
    run_in unshare -m sh -c 'mount -t tmpfs tmpfs /proc/$$/fd && exec "$0" A.HEX' "$PROGRAM"
    expect_run "fallback" 0 "OUTPUT IS IN THE FILE A.KIT" ""
    cmp -s "$DIR/A.KIT" "$EXPECTED" || fail "fallback: other KIT bytes"
    echo "ok: the named temporary file: removed by SIGQUIT, SIGUSR1, SIGALRM, SIGSEGV right after it is made"
  else
    echo "skip: the named temporary file: no private mount namespace here"
  fi
else
  echo "skip: temporary files: strace cannot trace here"
fi

# ---- permission bits ---------------------------------------------------------

# The umask's bits for others are never added back; the owner's are kept.
fresh
for entry in 666:022:644 600:022:600 755:022:755 664:002:664 666:000:666; do
  IFS=: read -r old mask new <<<"$entry"
  cp "$EXPECTED" "$DIR/A.KIT"
  chmod "$old" "$DIR/A.KIT"
  (cd "$DIR" && umask "$mask" && exec "$PROGRAM" A.HEX >/dev/null)
  bits=$(stat -c %a "$DIR/A.KIT")
  [ "$bits" = "$new" ] || fail "own file of mode $old, umask $mask: mode $bits, expected $new"
done
echo "ok: the user's own file keeps its bits, less write bits for others the umask takes away"

# Another user, for the tests that need two.
OTHER=""
cleanup_other() {
  [ -n "$OTHER" ] && userdel "$OTHER" >/dev/null 2>&1
  [ -n "${STICKY:-}" ] && rm -rf "$STICKY"
}
trap 'cleanup_other; e2e_cleanup' EXIT
if [ "$(id -u)" = 0 ] && command -v useradd >/dev/null && command -v setpriv >/dev/null; then
  OTHER=h2k-test-$$
  useradd -M -N -r -s /bin/false "$OTHER" >/dev/null 2>&1 || OTHER=""
fi
as_other() { setpriv --reuid="$OTHER" --regid="$(id -g "$OTHER")" --clear-groups "$@"; }

if [ -n "$OTHER" ]; then
  STICKY=$(mktemp -d /tmp/hex2kit-sticky.XXXX)
  chmod 1777 "$STICKY"
  DIR=$STICKY
  cp "$HEX" "$DIR/X.HEX"
  chmod 644 "$DIR/X.HEX"
  as_other sh -c 'umask 0; echo THEIRS >"$1/X.KIT"; chmod 666 "$1/X.KIT"' sh "$DIR"
  run_in sh -c 'umask 022; exec "$0" X.HEX' "$PROGRAM"
  expect_run "over another user's file" 0 "OUTPUT IS IN THE FILE X.KIT" ""
  [ "$(stat -c '%a %U' "$DIR/X.KIT")" = "644 root" ] ||
    fail "over another user's file: X.KIT is $(stat -c '%a %U' "$DIR/X.KIT"), expected 644 root"
  as_other sh -c 'echo AGAIN >"$1/X.KIT"' sh "$DIR" 2>/dev/null
  cmp -s "$DIR/X.KIT" "$EXPECTED" || fail "over another user's file: the other user rewrote X.KIT"
  echo "ok: another user's file in a sticky directory gives none of its bits"

  # The causes of access errors, as the other user meets them.
  cp "$HEX" "$DIR/secret.hex"
  chmod 600 "$DIR/secret.hex"
  run_in as_other "$PROGRAM" secret.hex
  expect_run "unreadable HEX file" 1 "" "hex2kit: secret.hex: Path/File access error (permission denied)"
  run_in as_other "$PROGRAM" X.HEX
  expect_run "another user's KIT file" 1 "" "hex2kit: X.HEX: Path/File access error (X.KIT: permission denied)"
  mkdir "$DIR/closed"
  cp "$HEX" "$DIR/closed/C.HEX"
  chmod 755 "$DIR/closed"
  chmod 644 "$DIR/closed/C.HEX"
  run_in as_other "$PROGRAM" closed/C.HEX
  expect_run "unwritable directory" 1 "" \
    "hex2kit: closed/C.HEX: Path/File access error (cannot write in closed)"
  [ -z "$(ls -A "$DIR/closed" | grep -v C.HEX)" ] || fail "unwritable directory: something was left"
  echo "ok: the causes: permission denied, cannot write in DIR"

  # A leftover of this user's ended run is removed; another user's stays.
  DIR=$(mktemp -d "$STICKY/left.XXXX")
  chmod 1777 "$DIR"
  cp "$HEX" "$DIR/A.HEX"
  : >"$DIR/.hex2kit-999999999-1.tmp"
  as_other sh -c ': >"$1/.hex2kit-999999998-1.tmp"' sh "$DIR"
  run_in "$PROGRAM" A.HEX
  expect_names "leftovers of two users" .hex2kit-999999998-1.tmp A.HEX A.KIT
  echo "ok: only the user's own leftovers are removed"
else
  echo "skip: two users: needs root, useradd and setpriv"
fi

[ $failed = 0 ] || exit 1
echo "PASS"
