#!/usr/bin/env bash
# Runs a Windows program under wine64 in a wine prefix of its own, made on
# the first run (wineboot takes a while, so only once) and shared by the
# runs after it, also by runs in parallel.
# Usage: tools/wine_run.sh PREFIX PROGRAM.exe [ARGUMENT...]
set -euo pipefail
prefix=$(realpath -m "${1:?usage: wine_run.sh PREFIX PROGRAM [ARGUMENT...]}")
shift
wine=${HEX2KIT_WINE64:-/usr/lib/wine/wine64}
[ -x "$wine" ] || { echo "SKIP: $wine is not installed" >&2; exit 77; }
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -e "$prefix/.hex2kit-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -e "$prefix/.hex2kit-ready" ]; then
      "$wine" wineboot --init >/dev/null 2>&1
      touch "$prefix/.hex2kit-ready"
    fi
  ) 9>"$prefix.lock"
fi
exec "$wine" "$@"
