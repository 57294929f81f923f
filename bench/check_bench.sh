#!/usr/bin/env bash
# Times hex2kit --check on a 64 MiB HEX file against srec_info on the same
# file, and the conversion, which runs the checks, against cp (context); measures the
# peak memory of both at that size and at an eighth of it. Given a second
# binary built without the checks (an older hex2kit), it times that one's
# conversion too, for the share of the time the checks take.
# Usage: bench/check_bench.sh path/to/hex2kit [path/to/older/hex2kit]
set -euo pipefail

binary=$(realpath "${1:?usage: check_bench.sh path/to/hex2kit}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v srec_info >/dev/null || { echo "check_bench: srec_info (package srecord) is not installed" >&2; exit 1; }
size=$((64 * 1024 * 1024))
scratch=$(mktemp -d "$(dirname "$binary")/check-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

echo "generating a HEX file of about $((size / 1024 / 1024)) MiB in $scratch"
python3 "$here/make_hex.py" "$scratch/BIG.HEX" "$size"
python3 "$here/make_hex.py" "$scratch/SMALL.HEX" $((size / 8))

source "$here/lib.sh"

"$binary" --check "$scratch/BIG.HEX" >/dev/null 2>&1 || { echo "check_bench: the generated file has a defect" >&2; exit 1; }
sync
check=$(best_time 5 "$scratch/none" "$binary" --check "$scratch/BIG.HEX")
srec=$(best_time 3 "$scratch/none" srec_info "$scratch/BIG.HEX" -intel)
copy=$(best_time 5 "$scratch/COPY.HEX" cp "$scratch/BIG.HEX" "$scratch/COPY.HEX")
convert=$(best_time 5 "$scratch/BIG.KIT" "$binary" "$scratch/BIG.HEX")
older=0
[ -z "${2:-}" ] || older=$(best_time 5 "$scratch/BIG.KIT" "$(realpath "$2")" "$scratch/BIG.HEX")
check_peak=$(peak_kib "$binary" --check "$scratch/BIG.HEX")
check_small_peak=$(peak_kib "$binary" --check "$scratch/SMALL.HEX")
convert_peak=$(peak_kib "$binary" "$scratch/BIG.HEX")
convert_small_peak=$(peak_kib "$binary" "$scratch/SMALL.HEX")

awk -v hex="$(stat -c %s "$scratch/BIG.HEX")" -v check="$check" -v srec="$srec" -v copy="$copy" \
  -v convert="$convert" -v older="$older" -v cpk="$check_peak" -v cps="$check_small_peak" -v vpk="$convert_peak" \
  -v vps="$convert_small_peak" '
function verdict(ok) { return ok ? "ok" : "MISSED" }
BEGIN {
  faster = check > 0 ? srec / check : 0
  ratio = copy > 0 ? convert / copy : 0
  printf "HEX file          %9.1f MiB\n", hex / 1048576
  printf "hex2kit --check   %9.4f s (best of 5), %.0f MiB/s\n", check, (check > 0 ? hex / 1048576 / check : 0)
  printf "srec_info         %9.4f s (best of 3); --check is %.1fx faster (goal >= 20)  %s\n", srec, faster,
         verdict(faster >= 20)
  printf "cp                %9.4f s (best of 5)\n", copy
  printf "hex2kit FILE      %9.4f s (best of 5), with its checks; %.2fx cp (bench/convert_bench.sh holds it to\n", convert, ratio
  printf "                  the I/O floor of the job)\n"
  if (older > 0)
    printf "without checks    %9.4f s (best of 5), %.2fx cp; the checks add %.0f%%\n", older, older / copy,
           (convert / older - 1) * 100
  printf "peak RSS --check  %9.1f MiB, %.1f MiB at an eighth of the size (goal < 8)  %s\n", cpk / 1024,
         cps / 1024, verdict(cpk < 8192 && cps < 8192)
  printf "peak RSS FILE     %9.1f MiB, %.1f MiB at an eighth of the size (goal < 8)  %s\n", vpk / 1024,
         vps / 1024, verdict(vpk < 8192 && vps < 8192)
  exit !(faster >= 20 && cpk < 8192 && cps < 8192 && vpk < 8192 && vps < 8192)
}'
