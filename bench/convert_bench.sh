#!/usr/bin/env bash
# Times the command-line conversion of a HEX file (64 MiB unless SIZE-MIB
# says) against the I/O floor of the same job (bench/io_floor.cpp: the same
# reads and as many bytes written, nothing computed), in alternating pairs,
# with cp and dd as context; measures the conversion's peak memory.
# Usage: bench/convert_bench.sh path/to/hex2kit [SIZE-MIB [PAIRS]]
set -euo pipefail

binary=$(realpath "${1:?usage: convert_bench.sh path/to/hex2kit [SIZE-MIB [PAIRS]]}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
size=$((${2:-64} * 1024 * 1024))
pairs=${3:-21}
floor=$(dirname "$binary")/bench/io_floor
[ -x "$floor" ] || { echo "convert_bench: no $floor (build the benchmarks)" >&2; exit 1; }
scratch=$(mktemp -d "$(dirname "$binary")/convert-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

echo "generating a HEX file of about $((size / 1024 / 1024)) MiB in $scratch"
python3 "$here/make_hex.py" "$scratch/BIG.HEX" "$size"

source "$here/lib.sh"

# Its type 04 records draw warnings from the checks, shown only on a failure.
if ! "$binary" "$scratch/BIG.HEX" >/dev/null 2>"$scratch/errors"; then
  echo "convert_bench: $binary failed on the generated file: $(tail -n 3 "$scratch/errors")" >&2
  exit 1
fi
sync
copy=$(best_time 5 "$scratch/COPY.HEX" cp "$scratch/BIG.HEX" "$scratch/COPY.HEX")
# cp (and cat) may copy inside the kernel; dd reads and writes every byte
# through user space, as the conversion does.
stream=$(best_time 5 "$scratch/DD.HEX" dd if="$scratch/BIG.HEX" of="$scratch/DD.HEX" bs=64k status=none)
convert=$(best_time 5 "$scratch/BIG.KIT" "$binary" "$scratch/BIG.HEX")
kit_bytes=$(stat -c %s "$scratch/BIG.KIT")
floor_ratio=$(paired_times "$pairs" "$scratch/BIG.KIT" "$binary" "$scratch/BIG.HEX" -- \
  "$scratch/FLOOR.KIT" "$floor" "$scratch/BIG.HEX" "$scratch/FLOOR.KIT" "$kit_bytes" | ratio_summary)
big_peak_kib=$(peak_kib "$binary" "$scratch/BIG.HEX")
# The peak does not grow with the file: an eighth of it needs as much.
python3 "$here/make_hex.py" "$scratch/SMALL.HEX" $((size / 8))
small_peak_kib=$(peak_kib "$binary" "$scratch/SMALL.HEX")

hex_bytes=$(stat -c %s "$scratch/BIG.HEX")
copy_seconds=$copy
stream_seconds=$stream
convert_seconds=$convert

awk -v hex="$hex_bytes" -v kit="$kit_bytes" -v cs="$copy_seconds" -v ss="$stream_seconds" -v vs="$convert_seconds" -v rss="$big_peak_kib" -v small="$small_peak_kib" '
function verdict(ok) { return ok ? "ok" : "MISSED" }
BEGIN {
  ratio = cs > 0 ? vs / cs : 0
  growth = kit / hex
  printf "HEX file     %10.1f MiB\n", hex / 1048576
  printf "KIT file     %10.1f MiB  (%.3fx the HEX file; expected about 1.2x)  %s\n", kit / 1048576, growth,
         verdict(growth > 1.15 && growth < 1.30)
  printf "cp           %10.4f s (best of 5)\n", cs
  printf "dd bs=64k    %10.4f s (best of 5); hex2kit takes %.2fx this\n", ss, (ss > 0 ? vs / ss : 0)
  printf "hex2kit      %10.4f s (best of 5), %.0f MiB/s\n", vs, (vs > 0 ? hex / 1048576 / vs : 0)
  printf "ratio to cp  %10.2f    (context: cp may copy inside the kernel)\n", ratio
  printf "peak RSS     %10.1f MiB (goal < 8 MiB)  %s; %.1f MiB for a file of an eighth the size\n", rss / 1024,
         verdict(rss < 8192), small / 1024
  exit !(growth > 1.15 && growth < 1.30)
}'
echo "hex2kit / I/O floor, in alternating pairs: $floor_ratio (goal <= 1.5)"
