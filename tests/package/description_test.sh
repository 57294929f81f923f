#!/usr/bin/env bash
# The Debian package made from this build, as dpkg-deb shows it: its
# description reads as written, with no ";" where CMake would join a list,
# and names the terminal size the screen needs. Usage: description_test.sh
# BUILD_DIRECTORY
set -u
build=$(realpath "$1")
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(echo "$work"/hex2kit_*.deb)
description=$(dpkg-deb -f "$deb" Description)
fail() { echo "FAIL: $*"; echo "--- Description:"; echo "$description"; exit 1; }
[ "$(echo "$description" | head -n 1)" = "Intel HEX to KIT file converter" ] || fail "the summary line"
[ "$(echo "$description" | wc -l)" -eq 4 ] || fail "not a summary and three lines"
[[ $description != *";"* ]] || fail "a ; in the description"
[[ $description == *"80x24"* ]] || fail "no 80x24"
[[ $description != *"80 by 25"* ]] || fail "80 by 25"
# The shells' completion scripts, where each shell looks.
contents=$(dpkg-deb -c "$deb")
for script in bash-completion/completions/hex2kit zsh/vendor-completions/_hex2kit fish/vendor_completions.d/hex2kit.fish; do
  [[ $contents == *"./usr/share/$script"* ]] || fail "no /usr/share/$script in the package"
done
echo "PASS"
