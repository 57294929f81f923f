#!/usr/bin/env bash
# tools/check_layers.sh on small source trees of its own: it fails on a
# layer below including one above and on two files that include each
# other's headers, and passes a header with its sources and host sides.
# Usage: check_layers_test.sh path/to/check_layers.sh
set -euo pipefail
checker=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# tree NAME FILE:INCLUDED... makes $scratch/NAME with each FILE including
# the headers after its colon (comma-separated).
tree() {
  local root=$scratch/$1
  shift
  mkdir -p "$root"
  for entry in "$@"; do
    local file=${entry%%:*} included=${entry#*:}
    mkdir -p "$(dirname "$root/$file")"
    : >"$root/$file"
    local header
    for header in ${included//,/ }; do echo "#include \"$header\"" >>"$root/$file"; done
  done
  echo "$root"
}

expect() {
  local want=$1 name=$2 pattern=$3 root=$4 status=0
  bash "$checker" "$root" 2>"$scratch/$name.err" || status=$?
  if [ "$want" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL: $name: exit $status, expected 0: $(cat "$scratch/$name.err")"
    failures=$((failures + 1))
  elif [ "$want" = fail ] && { [ $status -eq 0 ] || ! grep -q -- "$pattern" "$scratch/$name.err"; }; then
    echo "FAIL: $name: exit $status, expected a failure naming '$pattern': $(cat "$scratch/$name.err")"
    failures=$((failures + 1))
  fi
}

expect pass one_unit "" "$(tree one_unit serial/port.h: serial/port.cpp:serial/port.h \
  serial/port_posix.cpp:serial/port.h,console/wait.h serial/port_windows.cpp:serial/port.h console/wait.h:)"
expect pass one_way "" "$(tree one_way send/loop.h:send/view.h send/loop.cpp:send/loop.h,send/view.h \
  send/view.h: send/row.cpp:send/view.h,send/loop.h)"
expect fail pair "send/loop and send/row include each other's headers" \
  "$(tree pair send/loop.h: send/loop.cpp:send/loop.h,send/row.h send/row.h: send/row.cpp:send/row.h,send/loop.h)"
expect fail host_pair "serial/port and serial/reader include each other's headers" \
  "$(tree host_pair serial/port.h: serial/port_posix.cpp:serial/port.h,serial/reader.h \
    serial/reader.h:serial/port.h)"
expect fail upward "console/wait.cpp includes \"send/loop.h\"" \
  "$(tree upward console/wait.cpp:send/loop.h send/loop.h:)"

[ $failures -eq 0 ] && echo "check_layers: all cases hold"
exit $((failures > 0))
