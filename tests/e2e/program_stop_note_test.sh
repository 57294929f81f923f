#!/usr/bin/env bash
# After a run-time stop and its key, one line below the frame names what the
# stop was about and its message, as the command line would; its line end
# moves the frame up one row, as after a normal end with a note.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

bottom_border="╚$(printf '═%.0s' $(seq 78))╝"

# Row N without the blanks the terminal keeps after the text.
expect_text_row() {
  local row
  row=$(e2e_row "$1" | sed 's/ *$//')
  [ "$row" = "$2" ] || e2e_fail "row $1: |$row|, expected |$2|"
}

# Types NAME at the file name question of a directory without HEX files,
# answers the stop's key and expects NOTE on the row below the frame.
expect_note_after_typing() {
  local name=$1 note=$2
  e2e_start 80 25
  e2e_wait_for "ENTER THE FILE NAME WITH .HEX EXTENSION="
  e2e_keys -l "$name"
  e2e_keys Enter
  e2e_wait_for " in module TRALUP   at address "
  e2e_answer_key_wait
  e2e_expect_status 1
  e2e_expect_terminal_restored
  e2e_expect_row 23 "$bottom_border"
  expect_text_row 24 "$note"
}

e2e_directory 'NOTES.TXT=not a HEX file\n'
expect_note_after_typing NOPE "hex2kit: NOPE.HEX: File not found"
[ ! -e "$E2E_DIR/NOPE.KIT" ] || e2e_fail "NOPE.KIT was written"

e2e_directory 'NOTES.TXT=not a HEX file\n'
expect_note_after_typing 'GONE\PROG' 'hex2kit: GONE\PROG.HEX: Path not found'

# A KIT file that may not be replaced: the stop names it and why, as the
# command line does, and it stays.
e2e_directory 'NOTES.TXT=not a HEX file\n' 'PROG.KIT=OLD'
e2e_add_worked_example PROG.HEX
chmod a-w "$E2E_DIR/PROG.KIT"
mv "$E2E_DIR/PROG.HEX" "$E2E_DIR/PROG.SRC"  # typed, not picked: no HEX file is listed
e2e_start 80 25
e2e_wait_for "ENTER THE FILE NAME WITH .HEX EXTENSION="
mv "$E2E_DIR/PROG.SRC" "$E2E_DIR/PROG.HEX"
e2e_keys -l PROG
e2e_keys Enter
e2e_wait_for "Path/File access error in module TRALUP"
e2e_answer_key_wait
e2e_expect_status 1
expect_text_row 24 "hex2kit: PROG.KIT: Path/File access error (permission denied)"
[ "$(cat "$E2E_DIR/PROG.KIT")" = OLD ] || e2e_fail "PROG.KIT changed"

# A normal end leaves no stop note: the frame stays where it is.
e2e_directory
e2e_add_worked_example PROG.HEX
e2e_start 80 25
e2e_pick PROG
e2e_answer_echo N
e2e_expect_end 0
e2e_expect_row 24 "$bottom_border"
[ -z "$(e2e_row 25 | tr -d ' ')" ] || e2e_fail "a note after a normal end: |$(e2e_row 25)|"
echo "PASS"
