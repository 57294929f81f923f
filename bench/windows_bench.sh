#!/usr/bin/env bash
# hex2kit.exe under wine64 against the Linux build: the size of each program
# as handed out (stripped), and the time of the command-line conversion of a
# 64 MiB HEX file, best of five, with the time of a run that does nothing
# (--version) beside it, which is what wine adds to every start.
# Usage: bench/windows_bench.sh path/to/hex2kit path/to/hex2kit.exe
set -euo pipefail

linux=$(realpath "${1:?usage: windows_bench.sh hex2kit hex2kit.exe}")
exe=$(realpath "${2:?usage: windows_bench.sh hex2kit hex2kit.exe}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=("$here/../tools/wine_run.sh" "$(dirname "$exe")/wine")
scratch=$(mktemp -d "$(dirname "$exe")/windows-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cp "$linux" "$scratch/hex2kit" && strip "$scratch/hex2kit"
python3 "$here/make_hex.py" "$scratch/BIG.HEX" $((64 * 1024 * 1024))

# Best of five, in seconds; the KIT file removed before each clock starts.
best_time() {
  local best="" start end seconds
  for _ in 1 2 3 4 5; do
    rm -f "$scratch/BIG.KIT"
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "windows_bench: failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
  done
  echo "$best"
}

"${wine_run[@]}" "$exe" --version >/dev/null  # the prefix and its server ready
linux_convert=$(best_time "$linux" "$scratch/BIG.HEX")
cp "$scratch/BIG.KIT" "$scratch/LINUX.KIT"
windows_convert=$(best_time "${wine_run[@]}" "$exe" "$scratch/BIG.HEX")
cmp -s "$scratch/BIG.KIT" "$scratch/LINUX.KIT" || { echo "the two KIT files differ" >&2; exit 1; }
linux_start=$(best_time "$linux" --version)
windows_start=$(best_time "${wine_run[@]}" "$exe" --version)

printf "HEX file           %8.1f MiB\n" "$(awk -v b="$(stat -c %s "$scratch/BIG.HEX")" 'BEGIN { print b / 1048576 }')"
printf "size  hex2kit      %8d bytes (stripped)\n" "$(stat -c %s "$scratch/hex2kit")"
printf "size  hex2kit.exe  %8d bytes (static, stripped)\n" "$(stat -c %s "$exe")"
printf "convert  Linux     %8.3f s\n" "$linux_convert"
printf "convert  wine64    %8.3f s  (%.2fx)\n" "$windows_convert" \
  "$(awk -v w="$windows_convert" -v l="$linux_convert" 'BEGIN { print (l > 0 ? w / l : 0) }')"
printf "start    Linux     %8.3f s  (--version)\n" "$linux_start"
printf "start    wine64    %8.3f s  (--version)\n" "$windows_start"
