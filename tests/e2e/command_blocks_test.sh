#!/usr/bin/env bash
# A long file converted by the real program in blocks on worker threads
# (named, or a file on standard input) gives what its line-by-line
# conversion gives (from a pipe, which is never read in blocks, and on one
# processor): the same KIT bytes, messages and
# exit status, for usual files and for files whose unusual lines (an end
# record with data, a bad checksum, a NUL, a line past any record's length,
# a stop) come after many blocks; and where the host gives the program no
# thread to start, or only one.
set -u
E2E_WITHOUT_TERMINAL=1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

PROGRAM=$E2E_PROGRAM
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# FILE with LINE put in after its first AT records: 2 MiB of them.
make_hex() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
path, extra, at = sys.argv[1], sys.argv[2].encode().decode('unicode_escape'), int(sys.argv[3])
def record(count, address, kind, data):
    body = bytes([count, address >> 8, address & 0xFF, kind]) + data
    return ':' + body.hex().upper() + '%02X' % (-sum(body) & 0xFF)
lines = []
for n in range(48000):
    if n == at:
        lines.append(extra)
    if n % 4096 == 0:
        lines.append(record(2, 0, 4, bytes([0, n >> 12])))
    lines.append(record(16, (n * 16) & 0xFFFF, 0, bytes((n + i) & 0xFF for i in range(16))))
lines.append(':00000001FF')
with open(path, 'w', newline='') as f:
    f.write('\r\n'.join(lines) + '\r\n')
PY
}

# The same bytes, or both missing (a run that stops leaves no KIT file).
same_file() {
  if [ -e "$1" ] || [ -e "$2" ]; then cmp -s "$1" "$2"; fi
}

# The messages name the input: "-" from the pipe, the file otherwise.
check_case() {
  local name=$1 extra=$2 at=$3 work=$E2E_WORK/$1
  mkdir -p "$work"
  make_hex "$work/T.HEX" "$extra" "$at"
  "$PROGRAM" -o "$work/blocks.KIT" "$work/T.HEX" >"$work/blocks.out" 2>"$work/blocks.err"
  local blocks=$?
  cat "$work/T.HEX" | "$PROGRAM" -o "$work/pipe.KIT" - >"$work/pipe.out" 2>"$work/pipe.err"
  local piped=$?
  "$PROGRAM" -o "$work/stdin.KIT" - <"$work/T.HEX" >"$work/stdin.out" 2>"$work/stdin.err"
  local redirected=$?
  taskset -c 0 "$PROGRAM" -o "$work/one.KIT" "$work/T.HEX" >"$work/one.out" 2>"$work/one.err"
  local one=$?
  [ "$blocks $redirected $one" = "$piped $piped $piped" ] ||
    fail "$name: exit $blocks in blocks, $redirected from a file on standard input, $piped from a pipe, $one on one processor"
  for other in stdin pipe one; do
    same_file "$work/blocks.KIT" "$work/$other.KIT" || fail "$name: the KIT file differs from the $other run's"
  done
  sed "s|$work/T.HEX|-|g" "$work/blocks.err" | cmp -s - "$work/pipe.err" || fail "$name: the messages differ from the pipe's"
  cmp -s "$work/stdin.err" "$work/pipe.err" || fail "$name: the messages of standard input differ from the pipe's"
  cmp -s "$work/blocks.err" "$work/one.err" || fail "$name: the messages differ from one processor's"
}

check_case usual "" -1
check_case end-record-with-data ":01000001AAEA" 40000
check_case bad-checksum ":10800000000102030405060708090A0B0C0D0E0F00" 30000
check_case nul ":10800000\x000102030405060708090A0B0C0D0E0F00" 45000
check_case long-line ":FF800000$(printf 'A%.0s' $(seq 5000))" 20000
check_case stop ":1" 47000

# A host that gives no thread, or one: run as another user, whose process
# count is held to 1 or 2 (the limit does not hold root), the conversion
# takes the workers it gets, or none, and gives the same.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  # Outside the work folder and the build, which the other user may not
  # enter (a clone in a private folder): the program is copied there too.
  limited=$(mktemp -d)
  chmod 777 "$limited"
  cp "$E2E_WORK/usual/T.HEX" "$limited/T.HEX" && chmod 644 "$limited/T.HEX"
  cp "$PROGRAM" "$limited/hex2kit" && chmod 755 "$limited/hex2kit"
  # LeakSanitizer (a sanitizer build) needs a thread of its own at the end.
  for processes in 1 2; do
    ASAN_OPTIONS=detect_leaks=0 setpriv --reuid=65534 --regid=65534 --clear-groups \
      bash -c "ulimit -u $processes && exec \"\$0\" -o \"\$1\" \"\$2\"" \
      "$limited/hex2kit" "$limited/T$processes.KIT" "$limited/T.HEX" >/dev/null 2>"$limited/err"
    status=$?
    [ "$status" = 0 ] || fail "at most $processes processes: exit $status, $(tail -n 2 "$limited/err")"
    same_file "$E2E_WORK/usual/blocks.KIT" "$limited/T$processes.KIT" ||
      fail "at most $processes processes: the KIT file differs"
  done
  rm -rf "$limited"
fi

# Where memory cannot be had (an address space of 10 MB), an 8 MiB file is
# converted as one processor converts it, or the run stops saying so, exit
# 1: never an abort. A sanitizer's build needs far more address space than
# that to start, and is left out.
if ! grep -qa -e __asan_init -e __tsan_init "$PROGRAM"; then
  low=$E2E_WORK/low-memory
  mkdir -p "$low"
  python3 "$(dirname "${BASH_SOURCE[0]}")/../../bench/make_hex.py" "$low/T.HEX" $((8 * 1024 * 1024))
  taskset -c 0 "$PROGRAM" -o "$low/one.KIT" "$low/T.HEX" >/dev/null 2>&1
  (ulimit -v 10240 && exec "$PROGRAM" -o "$low/T.KIT" "$low/T.HEX") >/dev/null 2>"$low/err"
  status=$?
  if [ "$status" = 0 ]; then
    same_file "$low/one.KIT" "$low/T.KIT" || fail "in 10 MB: the KIT file differs from one processor's"
  elif [ "$status" != 1 ] || ! grep -q "Out of memory" "$low/err"; then
    fail "in 10 MB: exit $status, $(tail -n 2 "$low/err")"
  fi
fi

[ "$failed" = 0 ] && echo "PASS: a conversion in blocks gives what the line-by-line one gives"
exit "$failed"
