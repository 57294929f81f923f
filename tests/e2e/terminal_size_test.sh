#!/usr/bin/env bash
# A terminal smaller than 80 x 24: the size needed and the size found, exit
# status 1, and nothing drawn. 80 x 24 runs the whole program: row 25 is
# never written, and at the end the frame moves up one row for the prompt.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

for size in "79 24" "80 23"; do
  e2e_directory
  e2e_start $size
  e2e_wait_end
  e2e_expect_status 1
  e2e_wait_for "hex2kit: the screen needs a terminal of at least 80x24; this one is ${size/ /x}"
  e2e_capture | grep -qF "═" && e2e_fail "drawn on a terminal of $size"
  e2e_expect_terminal_restored
done

golden="$(dirname "${BASH_SOURCE[0]}")/../golden"
e2e_cursor() { e2e_tmux display-message -p -t e2e '#{cursor_y},#{cursor_x}'; }

# The picker and a conversion with the echo on, as on 25 rows.
e2e_directory 'A.HEX=:0300000002000CEF\r\n:05000C0075905580FE17\r\n:00000001FF\r\n'
printf '$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$' >"$E2E_WORK/expected.kit"
e2e_start 80 24
expected=$(head -n 24 "$golden/picker_one.screen" | sed 's/ *$//')
end=$((SECONDS + E2E_DEADLINE))
until [ "$(e2e_capture)" = "$expected" ]; do
  [ $SECONDS -lt $end ] || e2e_fail "the picker on 24 rows differs from rows 1-24 of picker_one"
  sleep 0.05
done
e2e_keys Enter
e2e_answer_echo Y
e2e_expect_end 0
cmp -s "$E2E_DIR/A.KIT" "$E2E_WORK/expected.kit" || e2e_fail "A.KIT differs: $(od -c "$E2E_DIR/A.KIT")"
# Rows 2-24 of the last screen on rows 1-23, the cursor on row 24 below them.
expected=$(sed -n '2,24p' "$golden/final_echo_on.screen" | sed 's/ *$//')
[ "$(e2e_capture | head -n 23)" = "$expected" ] || e2e_fail "the last screen is not rows 2-24 of final_echo_on"
[ -z "$(e2e_capture | sed -n 24p | tr -d ' ')" ] || e2e_fail "row 24 is not free for the prompt"
[ "$(e2e_cursor)" = "23,0" ] || e2e_fail "cursor at $(e2e_cursor) (0-based), not at row 24, column 1"

# On 25 rows nothing moves: the prompt comes on row 25.
e2e_directory 'A.HEX=:00000001FF\r\n'
e2e_start 80 25
e2e_pick A
e2e_answer_echo N
e2e_wait_end
e2e_capture | head -n 1 | grep -qF "╔" || e2e_fail "the frame moved on 25 rows"
[ "$(e2e_cursor)" = "24,0" ] || e2e_fail "cursor at $(e2e_cursor) (0-based), not at row 25, column 1"
echo "PASS"
