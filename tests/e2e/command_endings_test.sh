#!/usr/bin/env bash
# The command line on every way out that is not a normal end: SIGINT, SIGTERM
# and SIGHUP end it at once with "interrupted", also inside a read that
# never ends or blocks; every other ending signal, SIGKILL too, leaves no
# temporary file (on the file systems found here: the work directory's and
# a tmpfs); a file size limit, a full standard output and a closed pipe are
# write errors with a message. Always exit status 1 or the signal's own,
# the older KIT file unchanged and nothing left beside it.
set -u
E2E_WITHOUT_TERMINAL=1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
ulimit -c 0

PROGRAM=$E2E_PROGRAM
FIRST_RECORD=':0300000002000CEF\r\n'
PART="$E2E_WORK/part.hex"
python3 "$(dirname "${BASH_SOURCE[0]}")/../../bench/make_hex.py" "$PART" $((3 * 1024 * 1024))
sed -i '$d' "$PART"  # no end record
WRITER=""
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

now_ms() { date +%s%3N; }

# A fresh directory DIR/case.N holding an older A.KIT.
fresh_directory() {
  CASE_DIR=$(mktemp -d "$1/case.XXXX")
  echo OLD >"$CASE_DIR/A.KIT"
}

# A.HEX of each kind, with its writer started where it has one.
make_input() {
  case $1 in
    zero) ln -s /dev/zero "$CASE_DIR/A.HEX" ;;
    blocked | busy | no_writer) mkfifo "$CASE_DIR/A.HEX" ;;
  esac
  case $1 in
    blocked) (printf "$FIRST_RECORD" && exec sleep 600) >"$CASE_DIR/A.HEX" & ;;
    busy) (cat "$PART" && exec cat /dev/zero) >"$CASE_DIR/A.HEX" 2>/dev/null & ;;
    *) return ;;
  esac
  WRITER=$!
}

stop_writer() {
  [ -z "$WRITER" ] && return
  kill "$WRITER" 2>/dev/null
  wait "$WRITER" 2>/dev/null
  WRITER=""
}

# Waits until the program has read (reads BYTES) or written (writes BYTES).
wait_io() {
  local pid=$1 field=$2 bytes=$3 end=$((SECONDS + E2E_DEADLINE)) count
  [ "$field" = reads ] && field=rchar || field=wchar
  while :; do
    count=$(awk -v f="$field:" '$1 == f { print $2 }' "/proc/$pid/io" 2>/dev/null)
    [ "${count:-0}" -ge "$bytes" ] && return 0
    [ $SECONDS -lt $end ] || return 1
    sleep 0.01
  done
}

# Waits until the program has FILE open (its signals are caught by then).
wait_open() {
  local pid=$1 file=$2 end=$((SECONDS + E2E_DEADLINE))
  until find "/proc/$pid/fd" -lname "*/$file" 2>/dev/null | grep -q .; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.01
  done
}

# Waits for the process, at most the deadline; its status in STATUS.
wait_end() {
  local pid=$1 end=$((SECONDS + E2E_DEADLINE))
  while kill -0 "$pid" 2>/dev/null && [ -z "$(ps -o stat= -p "$pid" | grep Z)" ]; do
    if [ $SECONDS -ge $end ]; then
      kill -KILL "$pid"
      wait "$pid"
      STATUS=timeout
      return
    fi
    sleep 0.005
  done
  wait "$pid" 2>/dev/null
  STATUS=$?
}

expect_nothing_left() {
  local what=$1 left
  [ "$(cat "$CASE_DIR/A.KIT")" = OLD ] || fail "$what: the older A.KIT changed"
  left=$(cd "$CASE_DIR" && ls -A | grep -vxE 'A\.HEX|A\.KIT|out|err')
  [ -z "$left" ] || fail "$what: left behind: $left"
}

# The program on A.HEX of kind INPUT, SIGNAL sent once it is reading.
signalled() {
  local input=$1 signal=$2 expected=$3 root=${4:-$E2E_WORK} pid started what
  what="$input SIG$signal"
  fresh_directory "$root"
  make_input "$input"
  (cd "$CASE_DIR" && exec "$PROGRAM" A.HEX >out 2>err) &
  pid=$!
  case $input in
    busy) wait_io "$pid" writes $((2 * 1024 * 1024)) || fail "$what: no KIT text written" ;;
    blocked) wait_io "$pid" reads 19 || fail "$what: the first record was not read" ;;
    zero) wait_io "$pid" reads $((8 * 1024 * 1024)) || fail "$what: /dev/zero was not read" ;;
    no_writer) wait_open "$pid" A.HEX || fail "$what: A.HEX was not opened" ;;
  esac
  e2e_await_caught "$pid" "$signal" || fail "$what: SIG$signal is not caught"
  [ "$input" = zero ] || [ "$input" = busy ] || sleep 0.1  # let the read block
  started=$(now_ms)
  kill "-$signal" "$pid"
  wait_end "$pid" 2>/dev/null
  local took=$(($(now_ms) - started))
  stop_writer
  [ "$STATUS" = "$expected" ] || fail "$what: exit status $STATUS, expected $expected"
  if [ "$expected" = 1 ]; then
    [ "$(cat "$CASE_DIR/err")" = "hex2kit: A.HEX: interrupted" ] || fail "$what: stderr: $(cat "$CASE_DIR/err")"
  fi
  [ ! -s "$CASE_DIR/out" ] || fail "$what: stdout: $(cat "$CASE_DIR/out")"
  expect_nothing_left "$what"
  echo "ok: $what: ended after $took ms"
}

for input in zero blocked no_writer busy; do
  for signal in INT TERM HUP; do signalled $input $signal 1; done
done

# Standard input that blocks, for hex2kit -.
for signal in INT TERM HUP; do
  fresh_directory "$E2E_WORK"
  mkfifo "$CASE_DIR/in"
  (printf "$FIRST_RECORD" && exec sleep 600) >"$CASE_DIR/in" &
  WRITER=$!
  (exec "$PROGRAM" - <"$CASE_DIR/in" >"$CASE_DIR/out" 2>"$CASE_DIR/err") &
  pid=$!
  wait_io "$pid" reads 19 || fail "stdin SIG$signal: the first record was not read"
  e2e_await_caught "$pid" "$signal" || fail "stdin SIG$signal: SIG$signal is not caught"
  sleep 0.1
  kill "-$signal" "$pid"
  wait_end "$pid" 2>/dev/null
  stop_writer
  [ "$STATUS" = 1 ] && [ "$(cat "$CASE_DIR/err")" = "hex2kit: -: interrupted" ] ||
    fail "stdin SIG$signal: status $STATUS, stderr $(cat "$CASE_DIR/err")"
  echo "ok: - SIG$signal"
done

# A write into a full pipe that nobody reads: the signal cuts the blocked
# write short and the break ends the run there, long before the reader goes
# away; the same for the KIT text of hex2kit - and for a FIFO named by -o.
# A reader that never reads and goes once the writer has gone.
IDLE_READER=(python3 -c 'import select; p = select.poll(); p.register(0, 0); p.poll(600000)')
blocked_writer() {
  local how=$1 signal=$2 what pid started
  what="full pipe ($how) SIG$signal"
  fresh_directory "$E2E_WORK"
  cp "$PART" "$CASE_DIR/A.HEX"
  case $how in
    -o-) (cd "$CASE_DIR" && exec "$PROGRAM" -o - A.HEX > >(exec "${IDLE_READER[@]}") 2>err) & ;;
    stdin) (cd "$CASE_DIR" && exec "$PROGRAM" - <A.HEX > >(exec "${IDLE_READER[@]}") 2>err) & ;;
    fifo)
      mkfifo "$CASE_DIR/out.fifo"
      ("${IDLE_READER[@]}" <"$CASE_DIR/out.fifo") &
      WRITER=$!
      (cd "$CASE_DIR" && exec "$PROGRAM" -o out.fifo A.HEX >out 2>err) &
      ;;
  esac
  pid=$!
  # Full: the pipe's 64 KiB hold less room than one piece of a write
  # (4096 bytes), wherever the pieces began.
  wait_io "$pid" writes $((65536 - 4095)) || fail "$what: the pipe was not filled"
  e2e_await_caught "$pid" "$signal" || fail "$what: SIG$signal is not caught"
  sleep 0.1  # let the write block
  started=$(now_ms)
  kill "-$signal" "$pid"
  wait_end "$pid" 2>/dev/null
  local took=$(($(now_ms) - started))
  stop_writer
  [ "$STATUS" = 1 ] || fail "$what: exit status $STATUS, expected 1"
  local name=A.HEX
  [ "$how" = stdin ] && name=-
  [ "$(cat "$CASE_DIR/err")" = "hex2kit: $name: interrupted" ] || fail "$what: stderr: $(cat "$CASE_DIR/err")"
  rm -f "$CASE_DIR/out.fifo"
  expect_nothing_left "$what"
  echo "ok: $what: ended after $took ms"
}
for how in -o- stdin fifo; do
  for signal in INT TERM HUP; do blocked_writer $how $signal; done
done

# The other ending signals, and SIGKILL, in the middle of the conversion.
tmpfs=$(mktemp -d /dev/shm/hex2kit-e2e.XXXX 2>/dev/null) || tmpfs=""
for signal in QUIT USR1 USR2 ALRM PIPE XFSZ XCPU VTALRM PROF IO PWR SYS TRAP RTMIN; do
  signalled busy $signal $((128 + $(kill -l $signal)))
done
for root in "$E2E_WORK" $tmpfs; do
  echo "SIGKILL on $(df --output=fstype "$root" | tail -n 1) ($root)"
  signalled busy KILL 137 "$root"
done
[ -z "$tmpfs" ] || rm -rf "$tmpfs"

# Write errors: a file size limit below the KIT file's size, a full
# standard output, a pipe that is closed.
fresh_directory "$E2E_WORK"
cp "$PART" "$CASE_DIR/A.HEX"
(cd "$CASE_DIR" && ulimit -f 1024 && exec "$PROGRAM" A.HEX >out 2>err)
STATUS=$?
[ "$STATUS" = 1 ] && [ "$(cat "$CASE_DIR/err")" = "hex2kit: A.HEX: Disk full" ] ||
  fail "ulimit -f: status $STATUS, stderr $(cat "$CASE_DIR/err")"
expect_nothing_left "ulimit -f"
echo "ok: ulimit -f"

printf "$FIRST_RECORD:00000001FF\r\n" >"$CASE_DIR/B.HEX"
(cd "$CASE_DIR" && exec "$PROGRAM" B.HEX >/dev/full 2>err)
STATUS=$?
[ "$STATUS" = 1 ] && [ "$(cat "$CASE_DIR/err")" = "hex2kit: standard output: Disk full" ] ||
  fail ">/dev/full: status $STATUS, stderr $(cat "$CASE_DIR/err")"
echo "ok: >/dev/full"

"$PROGRAM" - <"$PART" 2>"$CASE_DIR/err" | head -c 1 >/dev/null
STATUS=${PIPESTATUS[0]}
[ "$STATUS" = 1 ] && [ "$(cat "$CASE_DIR/err")" = "hex2kit: -: Disk full" ] ||
  fail "closed pipe: status $STATUS, stderr $(cat "$CASE_DIR/err")"
echo "ok: closed pipe"

[ $failed = 0 ] || exit 1
echo "PASS"
