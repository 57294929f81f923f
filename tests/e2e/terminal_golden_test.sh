#!/usr/bin/env bash
# The first screen, frame and picker over one file A.HEX, as the terminal
# shows it: every cell and its colours as the model has them.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_directory 'A.HEX=:00000001FF\r\n'
e2e_start 80 25
e2e_wait_golden picker_one
e2e_wait_cursor "0 *"  # hidden: no line is being typed
kill -TERM "$(e2e_pid)"
e2e_wait_end
e2e_expect_terminal_restored
echo "PASS"
