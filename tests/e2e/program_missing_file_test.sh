#!/usr/bin/env bash
# A typed name that does not exist: the run-time stop, a key, exit status 1.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_directory 'NOTES.TXT=not a HEX file\n'
e2e_start 80 25
e2e_wait_for "ENTER THE FILE NAME WITH .HEX EXTENSION="
e2e_keys -l 'NOPE'
e2e_keys Enter
e2e_wait_for "File not found in module TRALUP   at address "
e2e_answer_key_wait

e2e_expect_status 1
e2e_expect_terminal_restored
[ -e "$E2E_DIR/DFL.TMP" ] || e2e_fail "DFL.TMP should stay behind after a stop"
[ ! -e "$E2E_DIR/NOPE.KIT" ] || e2e_fail "NOPE.KIT was written"
echo "PASS"
