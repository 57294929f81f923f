#!/usr/bin/env bash
# How long a new user waits for the first screen: ./run in a fresh clone of
# REPOSITORY (at REVISION, HEAD by default), in a tmux terminal of 80x25,
# timed until the frame shows; then ./run once more in the same clone, with
# nothing left to build. Prints both times and whether each said
# "Building". Usage: first_screen_bench.sh REPOSITORY [REVISION]
set -euo pipefail
repository=$(realpath "$1")
revision=${2:-HEAD}
work=$(mktemp -d)
socket="hex2kit-first-screen-$$"
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

git clone -q "$repository" "$work/clone"
git -C "$work/clone" checkout -q "$revision"

# Starts ./run in examples/, its standard error kept in LOG, and prints the
# seconds until the screen's title shows.
time_to_screen() {
  local log=$1 start end
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  start=$(date +%s%N)
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$work/clone/examples' && ../run 2>'$log'; sleep 600"
  until tmux -L "$socket" capture-pane -p | grep -q "HEX TO KIT FORMAT CONVERSION PROGRAM"; do
    if [ $(($(date +%s%N) - start)) -gt 900000000000 ]; then
      echo "no screen within 900 s" >&2
      exit 1
    fi
    sleep 0.05
  done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.1f", ns / 1e9 }'
}

said_building() { if grep -q Building "$1"; then echo "said Building"; else echo "said nothing"; fi; }

fresh=$(time_to_screen "$work/fresh.log")
again=$(time_to_screen "$work/again.log")
echo "fresh clone: ${fresh} s to the first screen ($(said_building "$work/fresh.log"))"
echo "second run:  ${again} s to the first screen ($(said_building "$work/again.log"))"
