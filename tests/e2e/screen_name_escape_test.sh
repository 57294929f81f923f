#!/usr/bin/env bash
# A HEX file whose name holds an escape sequence (OSC 0, which sets a
# terminal's title) is converted in the screen run: the note below the
# frame names it with its control characters shown, and the terminal's
# title stays as it was.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

name=$'\e]0;PWNED\a t.hex'
e2e_directory
# No end record: the checks warn, so the note below the frame names the file.
printf ':0300000002000CEF\r\n' >"$E2E_DIR/$name"
e2e_start 80 25
title=$(e2e_tmux display-message -p -t e2e '#{pane_title}')
e2e_wait_for "~1"
e2e_keys Enter
e2e_answer_echo N
e2e_expect_end 0
[ -f "$E2E_DIR/"$'\e]0;PWNED\a t.KIT' ] || e2e_fail "no KIT file: $(ls -A "$E2E_DIR")"
after=$(e2e_tmux display-message -p -t e2e '#{pane_title}')
[ "$after" = "$title" ] || e2e_fail "the pane title changed from |$title| to |$after|"
e2e_capture | grep -qF "^[]0;PWNED^G t.hex" || e2e_fail "the name is not shown visibly: $(e2e_capture | tail -n 3)"
echo "PASS"
