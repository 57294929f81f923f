#!/usr/bin/env bash
# Checks that no source file includes a header of a layer above its own.
# Each folder of src/ may include only the folders listed for it.
# Usage: tools/check_layers.sh [source root]
set -euo pipefail
src=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)}

declare -A allowed=(
  [state]="state"
  [console]="console"
  [convert]="convert check console state"
  [select]="select console state"
  [serial]="serial console"
  [send]="send serial console state"
  [check]="check console state"
  [driver]="driver select convert send serial check console state"
)

status=0
while IFS= read -r file; do
  relative=${file#"$src"/}
  layer=${relative%%/*}
  [ "$layer" = "$relative" ] && continue  # main.cpp stands above every layer
  while IFS= read -r included; do
    target=${included%%/*}
    if [[ " ${allowed[$layer]:-} " != *" $target "* ]]; then
      echo "$relative includes \"$included\": $layer/ may include only ${allowed[$layer]:-nothing}/" >&2
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -name '*.cpp' -o -name '*.h')
exit $status
