# Helpers of the bench scripts that time the real binary; sourced.

# A run's output before the next run: only a plain file is removed, never a
# device such as /dev/null given as the output.
remove_output() {
  if [ -f "$1" ]; then rm -f "$1"; fi
}

# Best of RUNS, in seconds; OUTPUT is removed and the disk synced before
# each run (before the clock starts), so that no run pays for freeing the
# previous run's output or for writing it back.
# /usr/bin/time counts only hundredths, too coarse.
best_time() {
  local runs=$1 output=$2 best="" start end seconds
  shift 2
  for _ in $(seq "$runs"); do
    remove_output "$output"
    sync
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

# The time of one run in seconds; OUTPUT removed and the disk synced
# before the clock starts.
one_time() {
  local output=$1 start end
  shift
  remove_output "$output"
  sync
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.5f", ns / 1e9 }'
}

# PAIRS runs of A then B (the order swapped every other pair), so that both
# see the same state of a noisy machine. Prints one line per pair: the time
# of A, the time of B. A and B are given as two commands separated by "--",
# each with its output file first.
paired_times() {
  local pairs=$1 a=() b=() ta tb
  shift
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  for pair in $(seq "$pairs"); do
    if [ $((pair % 2)) -eq 0 ]; then
      ta=$(one_time "${a[@]}"); tb=$(one_time "${b[@]}")
    else
      tb=$(one_time "${b[@]}"); ta=$(one_time "${a[@]}")
    fi
    echo "$ta $tb"
  done
}

# Reads "A B" pairs and prints the median of A/B, its range, and, where the
# machine was in two states (B's slowest a third above its fastest), the
# median ratio within each state (split at B's median).
ratio_summary() {
  sort -n -k2 | awk '
    { a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2 }
    function median(lo, hi,   n, i, v, t) {
      n = 0
      for (i = lo; i <= hi; i++) v[++n] = r[i]
      for (i = 1; i <= n; i++) for (t = i + 1; t <= n; t++) if (v[t] < v[i]) { x = v[i]; v[i] = v[t]; v[t] = x }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {
      lo = hi = r[1]
      for (i = 1; i <= NR; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
      printf "median %.2f (%.2f-%.2f over %d pairs)", median(1, NR), lo, hi, NR
      if (b[NR] > 1.33 * b[1]) printf "; fast state %.2f, slow state %.2f", median(1, int(NR / 2)), median(int(NR / 2) + 1, NR)
      printf "\n"
    }'
}
