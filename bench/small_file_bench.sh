#!/usr/bin/env bash
# Times the conversion of a small kit program (a few hundred bytes, as most
# are) against cat of the same file into a file, and against true, in
# alternating pairs of batches (one run is about a millisecond, too short to
# time alone).
# Usage: bench/small_file_bench.sh path/to/hex2kit [PAIRS [RUNS-PER-BATCH]]
set -euo pipefail

binary=$(realpath "${1:?usage: small_file_bench.sh path/to/hex2kit [PAIRS [RUNS-PER-BATCH]]}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
pairs=${2:-21}
runs=${3:-100}
scratch=$(mktemp -d "$(dirname "$binary")/small-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
source "$here/lib.sh"

# A real program of 428 bytes, as an assembler left it.
cp "$here/../tests/data/tools/sdcc-count.hex" "$scratch/PROG.HEX"
"$binary" "$scratch/PROG.HEX" >/dev/null 2>&1 || { echo "small_file_bench: $binary failed" >&2; exit 1; }

batch() {  # COMMAND...: RUNS runs of it
  for _ in $(seq "$runs"); do "$@"; done
}
convert_batch() { batch "$binary" "$scratch/PROG.HEX"; }
true_batch() { batch /bin/true; }
cat_one() { cat "$scratch/PROG.HEX" >"$scratch/COPY.HEX"; }
cat_batch() { batch cat_one; }

echo "$(stat -c %s "$scratch/PROG.HEX")-byte HEX file, $runs runs a batch"
echo "hex2kit / cat into a file: $(paired_times "$pairs" "$scratch/none" convert_batch -- "$scratch/none" cat_batch | ratio_summary) (goal <= 1.2)"
echo "hex2kit / true:            $(paired_times "$pairs" "$scratch/none" convert_batch -- "$scratch/none" true_batch | ratio_summary)"
