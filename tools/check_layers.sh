#!/usr/bin/env bash
# Checks that no source file includes a header of a layer above its own,
# and that no two files include each other's headers. Each folder of src/
# may include only the folders listed for it. A file's unit is its path
# without the extension and without a host's suffix (_posix, _windows), so
# a header, its sources and their host sides count as one.
# Usage: tools/check_layers.sh [source root]
set -euo pipefail
src=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)}

declare -A allowed=(
  [state]="state"
  [console]="console"
  [convert]="convert check console state"
  [select]="select console state"
  [serial]="serial ports console"
  [send]="send serial profile console state"
  [formats]="formats console state"
  [talk]="talk serial console"
  [check]="check console state"
  [profile]="profile check console"
  [ports]="ports console"
  [receive]="receive serial console state"
  [completion]="completion"
  [driver]="driver completion select convert formats send serial talk check profile ports receive console state"
  # The browser's host: its entry point and the seams in place of the host
  # sides, as main.cpp and the *_posix.cpp files stand.
  [web]="web driver completion select convert formats send serial talk check profile ports receive console state"
)

# Pairs that are being parted in changes of their own; each leaves this
# list with the change that parts it.
still_paired=()

unit_of() {
  local path=${1%.*}
  path=${path%_posix}
  path=${path%_linux}
  path=${path%_web}
  echo "${path%_windows}"
}

status=0
declare -A includes=()  # "unit included-unit" for each unit that includes another's header
while IFS= read -r file; do
  relative=${file#"$src"/}
  layer=${relative%%/*}
  unit=$(unit_of "$relative")
  while IFS= read -r included; do
    target=${included%%/*}
    included_unit=$(unit_of "$included")
    [ "$included_unit" != "$unit" ] && includes["$unit $included_unit"]=1
    [ "$layer" = "$relative" ] && continue  # main.cpp stands above every layer
    if [[ " ${allowed[$layer]:-} " != *" $target "* ]]; then
      echo "$relative includes \"$included\": $layer/ may include only ${allowed[$layer]:-nothing}/" >&2
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -name '*.cpp' -o -name '*.h' | sort)

# A reader can take neither file of such a pair on its own.
for pair in "${!includes[@]}"; do
  read -r first second <<<"$pair"
  if [[ "$first" < "$second" && -n "${includes["$second $first"]:-}" ]]; then
    if [[ " ${still_paired[*]/%/,} " == *" $first $second, "* ]]; then
      echo "note: $first and $second still include each other's headers" >&2
      continue
    fi
    echo "$first and $second include each other's headers" >&2
    status=1
  fi
done
exit $status
