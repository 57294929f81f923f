#!/usr/bin/env bash
# Long-named HEX files sharing their first six characters are listed under
# aliases whose numbers shift when a file is added. Each entry picked gives
# the KIT file of its own host name, with its own bytes, and its host name
# shows on row 21 while the bar is on it. Case twins each convert their own
# file into a KIT file of their own.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

FLASH=':0300000002000CEF\r\n:05000C0075905580FE17\r\n:00000001FF\r\n'
EEPROM=':01002000419E\r\n:00000001FF\r\n'
OTHER=':02001000ABCD76\r\n:00000001FF\r\n'

# Columns 3-68 of row 21, trailing blanks dropped.
hint_row() {
  local row
  row=$(e2e_capture | sed -n 21p)
  row=${row:2:66}
  echo "${row%"${row##*[! ]}"}"
}

# Waits until row 21 holds exactly TEXT.
wait_for_hint() {
  local end=$((SECONDS + E2E_DEADLINE))
  until [ "$(hint_row)" = "$1" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "row 21 is |$(hint_row)|, expected |$1|"
    sleep 0.05
  done
}

# expect_kit KITNAME HEXBYTES: the KIT file holds what the HEX bytes give.
expect_kit() {
  printf "%b" "$2" >"$E2E_WORK/in.hex"
  "$E2E_PROGRAM" -o "$E2E_WORK/expected.kit" "$E2E_WORK/in.hex" >/dev/null || e2e_fail "no expected KIT"
  cmp -s "$E2E_DIR/$1" "$E2E_WORK/expected.kit" || e2e_fail "$1 differs: $(od -c "$E2E_DIR/$1")"
}

# pick DOWNS ECHO HOSTNAME KITNAME HEXBYTES: moves the bar down DOWNS times,
# checks the hint, converts, and compares the KIT file with what the HEX
# bytes give.
pick() {
  local downs=$1 echo=$2 host=$3 kit=$4 hex=$5
  e2e_start 80 25
  e2e_wait_for "AVR-BL~"
  local i
  for ((i = 0; i < downs; i++)); do e2e_keys Down; done
  wait_for_hint "$host"
  e2e_keys Enter
  e2e_wait_for "Do you want to see output on Screen (Y/N)="
  wait_for_hint ""  # cleared when the choice is made
  e2e_keys "$echo"
  e2e_wait_end
  e2e_expect_status 0
  e2e_expect_terminal_restored
  local row23
  row23=$(e2e_capture | sed -n 23p)
  [ "$row23" = "$(printf '║%-78s║' "OUTPUT IS IN THE FILE $kit")" ] || e2e_fail "row 23: |$row23|"
  expect_kit "$kit" "$hex"
  echo "ok: $host gives $kit"
}

e2e_directory "avr-blink328.hex=$FLASH" "avr-blink328-eeprom.hex=$EEPROM" "PLAIN.HEX=$OTHER"
pick 1 n avr-blink328.hex avr-blink328.KIT "$FLASH"
pick 0 y avr-blink328-eeprom.hex avr-blink328-eeprom.KIT "$EEPROM"

# A plain 8.3 entry shows nothing on row 21.
e2e_start 80 25
e2e_wait_for "PLAIN"
e2e_keys Down Down
e2e_wait_for "PLAIN"
sleep 0.3
[ "$(hint_row)" = "" ] || e2e_fail "a plain entry shows |$(hint_row)|"
kill -TERM "$(e2e_pid)"
e2e_wait_end
rm -f "$E2E_DIR/DFL.TMP"  # left by the stopped run

# A third file between two runs: AVR-BL~1 now stands for it, and the KIT
# files of the other two stay their own.
printf "%b" "$OTHER" >"$E2E_DIR/avr-bl-aaa.hex"
pick 0 n avr-bl-aaa.hex avr-bl-aaa.KIT "$OTHER"
pick 1 y avr-blink328-eeprom.hex avr-blink328-eeprom.KIT "$EEPROM"
expect_kit avr-blink328.KIT "$FLASH"  # untouched by the two runs since its own
pick 2 n avr-blink328.hex avr-blink328.KIT "$FLASH"
names=$(cd "$E2E_DIR" && ls | tr '\n' ' ')
[ "$names" = "PLAIN.HEX avr-bl-aaa.KIT avr-bl-aaa.hex avr-blink328-eeprom.KIT avr-blink328-eeprom.hex avr-blink328.KIT avr-blink328.hex " ] ||
  e2e_fail "files: $names"

# Case twins: PROG.HEX keeps the name, prog.hex is PROG~1; converted in
# either order, each KIT file has its own HEX file's bytes.
e2e_directory "PROG.HEX=$FLASH" "prog.hex=$EEPROM"
twin() {
  local downs=$1 host=$2 kit=$3 hex=$4
  e2e_start 80 25
  e2e_wait_for "PROG~1"
  [ "$downs" = 0 ] || e2e_keys Down
  wait_for_hint "$host"
  e2e_keys Enter
  e2e_wait_for "(Y/N)="
  e2e_keys n
  e2e_wait_end
  e2e_expect_status 0
  expect_kit "$kit" "$hex"
  echo "ok: twin $kit"
}
twin 1 prog.hex prog.KIT "$EEPROM"
twin 0 "" PROG.KIT "$FLASH"
twin 1 prog.hex prog.KIT "$EEPROM"
expect_kit PROG.KIT "$FLASH"
names=$(cd "$E2E_DIR" && ls | tr '\n' ' ')
[ "$names" = "PROG.HEX PROG.KIT prog.KIT prog.hex " ] || e2e_fail "files: $names"
echo "PASS"
