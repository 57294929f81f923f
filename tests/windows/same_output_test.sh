#!/usr/bin/env bash
# The command line of hex2kit.exe under wine64 against the Linux build's on
# the same inputs: the KIT bytes, standard output, standard error and the
# exit status all identical. Skipped (77) when wine64 or the exe is missing.
# Usage: same_output_test.sh path/to/hex2kit path/to/hex2kit.exe
set -euo pipefail

linux=$(realpath "${1:?usage: same_output_test.sh hex2kit hex2kit.exe}")
exe=${2:?usage: same_output_test.sh hex2kit hex2kit.exe}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
wine=${HEX2KIT_WINE64:-/usr/lib/wine/wine64}
if [ ! -x "$wine" ] || [ ! -f "$exe" ]; then
  echo "SKIP: needs $wine and $exe (cmake --workflow --preset windows)"
  exit 77
fi
exe=$(realpath "$exe")
# The prefix the Windows build's tests use, made there or here on first use.
wine_run=("$root/tools/wine_run.sh" "$(dirname "$exe")/wine")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"

# The fixtures of the tests, and files that reach the paths where hosts
# differ: LF or CR alone, the end mark, a read buffer's edge, no end record,
# a bad record, long and odd names.
find "$root/tests/data" -type f \( -iname '*.hex' -o -iname '*.ihx' -o -iname '*.ihex' \) -exec cp {} "$work/in/" \;
python3 "$root/bench/make_hex.py" "$work/in/BIG.HEX" $((3 * 1024 * 1024 / 2))
python3 - "$work/in" <<'PYTHON'
import pathlib, sys
place = pathlib.Path(sys.argv[1])
example = (place / "worked_example.hex").read_bytes()
(place / "lf_only.hex").write_bytes(example.replace(b"\r\n", b"\n"))
(place / "cr_only.hex").write_bytes(example.replace(b"\r\n", b"\r"))
(place / "end_mark.hex").write_bytes(example + b"\x1a:0100000055AA\r\n")
(place / "no_end.hex").write_bytes(b":0300000002000CEF\r\n")
(place / "bad_record.hex").write_bytes(b":0300000002000CEF\r\n:1\r\n")
(place / "empty.hex").write_bytes(b"")
(place / "a long name with blanks.hex").write_bytes(example)
(place / "x.y.hex").write_bytes(example)
(place / "noext").write_bytes(example)
lines = b"".join(b":01%04X00%02X%02X\r\n" % (a, a & 0xFF, (-(1 + (a >> 8) + (a & 0xFF) + (a & 0xFF))) & 0xFF)
                 for a in range(0, 8000))
(place / "short_lines.hex").write_bytes(lines + b":00000001FF\r\n")
PYTHON

# One run of each build in a copy of the inputs, standard input from $stdin; what it printed, its exit
# status, and every file it left, in one listing to compare.
run_one() {
  local name=$1 place=$2
  shift 2
  rm -rf "$place" && cp -r "$work/in" "$place"
  local status=0
  (cd "$place" && "$@" <"${stdin:-/dev/null}" >"../$name.out" 2>"../$name.err") || status=$?
  {
    echo "status $status"
    echo "--- stdout"; cat "$work/$name.out"
    echo "--- stderr"; cat "$work/$name.err"
    echo "--- files"
    (cd "$place" && find . -type f | LC_ALL=C sort | while IFS= read -r file; do
      printf '%s %s\n' "$(sha256sum <"$file" | cut -c1-64)" "$file"
    done)
  } >"$work/$name.report"
}

failures=0
compare() {
  local what=$1
  shift
  run_one linux "$work/linux" "$linux" "$@"
  run_one windows "$work/windows" "${wine_run[@]}" "$exe" "$@"
  if ! cmp -s "$work/linux.report" "$work/windows.report"; then
    echo "FAIL: $what: the two builds differ" >&2
    diff "$work/linux.report" "$work/windows.report" | head -40 >&2 || true
    failures=$((failures + 1))
  else
    echo "same: $what"
  fi
}

mapfile -t inputs < <(cd "$work/in" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
for input in "${inputs[@]}"; do compare "$input" "$input"; done
compare "all files in one run" "${inputs[@]}"
compare "a missing file" missing.hex
stdin=$work/in/worked_example.hex compare "standard input" -
compare "-o" -o out.kit worked_example.hex
# --help differs on purpose: on Windows it also shows the manual page.
compare "--version" --version
compare "an unknown option" --bogus
if "$linux" --check "$work/in/worked_example.hex" >/dev/null 2>&1; then
  for input in "${inputs[@]}"; do compare "--check $input" --check "$input"; done
  compare "--check, all files in one run" --check "${inputs[@]}"
  compare "--strict, all files in one run" --strict "${inputs[@]}"
fi
[ "$failures" -eq 0 ] || exit 1
