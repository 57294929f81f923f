#!/usr/bin/env bash
# A terminal that cannot move its cursor (TERM=dumb) is refused as no
# terminal is: one line on standard error, exit status 2, nothing drawn.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

cat >"$E2E_WORK/dumb" <<DUMB
#!/usr/bin/env bash
TERM=dumb exec "$E2E_PROGRAM"
DUMB
chmod +x "$E2E_WORK/dumb"
E2E_PROGRAM="$E2E_WORK/dumb"

e2e_directory 'A.HEX=:00000001FF\r\n'
e2e_start 80 25
e2e_wait_end
e2e_expect_status 2
e2e_wait_for "hex2kit: TERM=dumb cannot show the screen; give a FILE, or see hex2kit --help"
e2e_capture | grep -qF "═" && e2e_fail "drawn with TERM=dumb"
[ "$(e2e_capture | grep -c .)" = 1 ] || e2e_fail "more than one line: $(e2e_capture)"
e2e_expect_terminal_restored
[ ! -e "$E2E_DIR/DFL.TMP" ] || e2e_fail "DFL.TMP made"
echo "PASS"
