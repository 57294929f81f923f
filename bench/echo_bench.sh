#!/usr/bin/env bash
# Times a conversion of 10,000 records of 16 bytes in a real terminal (tmux),
# with the echo on and with it off, from the answer key to the completion
# line, and prints both times and their ratio.
# Usage: bench/echo_bench.sh path/to/hex2kit
set -u
E2E_DEADLINE=${E2E_DEADLINE:-300}
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib.sh" "$1"

RECORDS=10000

# Intel HEX data records of 16 bytes each with valid checksums, then the end record.
write_big_hex() {
  awk -v records="$RECORDS" 'BEGIN {
    for (r = 0; r < records; r++) {
      address = (r * 16) % 65536
      sum = 16 + int(address / 256) + address % 256
      line = sprintf(":10%04X00", address)
      for (i = 0; i < 16; i++) { byte = (r * 7 + i * 13) % 256; sum += byte; line = line sprintf("%02X", byte) }
      printf "%s%02X\r\n", line, (256 - sum % 256) % 256
    }
    printf ":00000001FF\r\n"
  }' >"$1"
}

now() { date +%s.%N; }

# One run answering the echo question with $1; prints the seconds from the
# answer to the end of hex2kit, which comes right after the completion line.
time_conversion() {
  e2e_directory
  write_big_hex "$E2E_DIR/BIG.HEX"
  e2e_start 80 25
  e2e_wait_for "BIG      "
  e2e_keys Enter
  e2e_wait_for "Do you want to see output on Screen (Y/N)="
  local start
  start=$(now)
  e2e_keys "$1"
  e2e_wait_end
  e2e_expect_status 0
  e2e_capture | grep -qF -- "OUTPUT IS IN THE FILE BIG.KIT" || e2e_fail "no completion line"
  [ "$(grep -c '' "$E2E_DIR/BIG.KIT")" -eq $((RECORDS + 1)) ] || e2e_fail "BIG.KIT has the wrong number of lines"
  awk -v s="$start" -v e="$(cat "$E2E_RUN/ended")" 'BEGIN { printf "%.4f", e - s }'
}

# The best of five runs, against the noise of a shared machine.
best_of_five() {
  local best="" seconds
  for _ in 1 2 3 4 5; do
    seconds=$(time_conversion "$1")
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
  done
  echo "$best"
}

on=$(best_of_five Y)
off=$(best_of_five N)
awk -v on="$on" -v off="$off" -v n="$RECORDS" 'BEGIN {
  printf "records: %d of 16 bytes\n", n
  printf "echo on:  %7.4f s (best of 5)\n", on
  printf "echo off: %7.4f s (best of 5)\n", off
  printf "ratio on/off: %.2f (goal <= 3)\n", (off > 0 ? on / off : 0)
}'
