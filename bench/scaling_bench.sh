#!/usr/bin/env bash
# How the command-line conversion (checks on) grows with the file: HEX files
# of 1 MiB to 1 GiB, each converted in alternating pairs with the I/O floor
# of the same job (bench/io_floor.cpp), with its peak memory. Time per MiB
# that stays level from size to size is linear growth. CPUS, a list for
# taskset (0,1: two cores), runs both programs on those processors alone.
# Usage: bench/scaling_bench.sh path/to/hex2kit [CPUS [PAIRS [LARGEST-MIB]]]
set -euo pipefail

binary=$(realpath "${1:?usage: scaling_bench.sh path/to/hex2kit [CPUS [PAIRS [LARGEST-MIB]]]}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cpus=${2:-all}
pairs=${3:-11}
largest=${4:-1024}
floor=$(dirname "$binary")/bench/io_floor
[ -x "$floor" ] || { echo "scaling_bench: no $floor (build the benchmarks)" >&2; exit 1; }
scratch=$(mktemp -d "$(dirname "$binary")/scaling-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
source "$here/lib.sh"

on_cpus=()
[ "$cpus" = all ] || on_cpus=(taskset -c "$cpus")

# Reads "A B" pairs: the median of A, and the median of A/B.
medians() {
  awk '
    function median(v, n,   i, j, x) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { x = v[i]; v[i] = v[j]; v[j] = x }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    { a[NR] = $1; r[NR] = $1 / $2 }
    END { printf "%.5f %.2f\n", median(a, NR), median(r, NR) }'
}

echo "processors: $cpus; $pairs pairs a size; load: $(uptime | sed 's/.*load average: //')"
printf "%9s %10s %9s %12s %14s %10s\n" "HEX MiB" "hex2kit s" "MiB/s" "ms per MiB" "/ I/O floor" "peak MiB"
size_mib=1
while [ "$size_mib" -le "$largest" ]; do
  hex="$scratch/IN.HEX"
  python3 "$here/make_hex.py" "$hex" $((size_mib * 1024 * 1024))
  "$binary" -o "$scratch/OUT.KIT" "$hex" >/dev/null 2>&1 || { echo "scaling_bench: $binary failed" >&2; exit 1; }
  kit_bytes=$(stat -c %s "$scratch/OUT.KIT")
  hex_mib=$(awk -v b="$(stat -c %s "$hex")" 'BEGIN { printf "%.2f", b / 1048576 }')
  read -r seconds ratio < <(paired_times "$pairs" "$scratch/OUT.KIT" "${on_cpus[@]}" "$binary" -o "$scratch/OUT.KIT" "$hex" -- \
    "$scratch/FLOOR.KIT" "${on_cpus[@]}" "$floor" "$hex" "$scratch/FLOOR.KIT" "$kit_bytes" | medians)
  peak=$(peak_kib "${on_cpus[@]}" "$binary" -o "$scratch/OUT.KIT" "$hex")
  awk -v mib="$hex_mib" -v s="$seconds" -v r="$ratio" -v peak="$peak" \
    'BEGIN { printf "%9.1f %10.4f %9.0f %12.3f %14.2f %10.1f\n", mib, s, mib / s, s * 1000 / mib, r, peak / 1024 }'
  rm -f "$hex" "$scratch/OUT.KIT" "$scratch/FLOOR.KIT"
  size_mib=$((size_mib * 4))
done
