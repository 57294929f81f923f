# Helpers of the bench scripts that time the real binary; sourced.

# Best of RUNS, in seconds; OUTPUT is removed before each run (before the
# clock starts), so that no run pays for freeing the previous run's output.
# /usr/bin/time counts only hundredths, too coarse.
best_time() {
  local runs=$1 output=$2 best="" start end seconds
  shift 2
  for _ in $(seq "$runs"); do
    rm -f "$output"
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
  done
  echo "$best"
}

# The peak resident memory of a run, in KiB.
peak_kib() { /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -n 1; }
