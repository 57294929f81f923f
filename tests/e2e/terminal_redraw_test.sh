#!/usr/bin/env bash
# What the terminal shows besides the first drawing: the highlight as reverse
# video under NO_COLOR, and the whole screen drawn again after a resize.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

no_color() {
  e2e_directory 'A.HEX=:00000001FF\r\n'
  export NO_COLOR=1
  e2e_start 80 25
  unset NO_COLOR
  e2e_wait_for "A "
  # The Windows console shows the swapped colours as colours: under wine,
  # its own 07h as the terminal's default and the highlight as 70h.
  if [ "$E2E_HOST" = wine ]; then e2e_wait_golden picker_one; else e2e_wait_golden picker_one --no-color; fi
}

# The terminal is wiped behind hex2kit's back; the resize signal must bring
# back every cell and colour, not only those that changed since.
redrawn_after_resize() {
  e2e_directory 'A.HEX=:00000001FF\r\n'
  e2e_start 80 25
  e2e_wait_golden picker_one
  e2e_keys -R
  e2e_tmux clear-history -t e2e
  e2e_capture | grep -qF "═" && e2e_fail "the pane was not wiped"
  kill -WINCH "$(e2e_pid)"
  e2e_wait_golden picker_one
}

# Under wine the console host stands between hex2kit and the terminal: it
# keeps its own copy of what the terminal shows and sends only what differs
# from that, so a terminal wiped behind its back is not hex2kit's to redraw.
ways=(no_color redrawn_after_resize)
[ "$E2E_HOST" != wine ] || ways=(no_color)
for way in "${ways[@]}"; do
  $way
  kill -TERM "$(e2e_pid)"
  e2e_wait_end
  e2e_expect_terminal_restored
  echo "ok: $way"
done
echo "PASS"
