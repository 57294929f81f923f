#!/usr/bin/env bash
# The module under node as the command line: every fixture's and example's
# KIT bytes, written to standard output, equal the native build's.
# node_module_test.sh BUILD_WEB NATIVE_HEX2KIT SOURCE_DIR
set -uo pipefail
module=$1/hex2kit.js native=$2 source=$3
command -v node >/dev/null || { echo "SKIP: no node"; exit 77; }
[ -x "$native" ] || { echo "SKIP: no native build at $native to compare with"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0
while IFS= read -r file; do
  name=$(basename "$file")
  cp "$file" "$scratch/$name"
  (cd "$scratch" && node "$module" -o - "$name" >"$scratch/web.kit" 2>"$scratch/web.err"; echo $? >"$scratch/web.status")
  (cd "$scratch" && "$native" -o - "$name" >"$scratch/native.kit" 2>"$scratch/native.err"; echo $? >"$scratch/native.status")
  if cmp -s "$scratch/web.kit" "$scratch/native.kit" && cmp -s "$scratch/web.err" "$scratch/native.err" &&
     cmp -s "$scratch/web.status" "$scratch/native.status"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name: the module's output or status differs from the native build's"
  fi
done < <(find "$source/examples" "$source/tests/data" -iname '*.hex' | sort)
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
