#!/usr/bin/env bash
# The completion scripts of `hex2kit --completion bash|zsh|fish`, each
# loaded into its shell: a partial option completes (--pa to --pace), an
# option's value completes to its choices (--pace echo|prompt|none), --kit
# to the kits of the profile file, and a FILE to the HEX and KIT files.
# A shell that is not installed is left out; none at all: exit 77.
# Usage: completion_test.sh HEX2KIT
set -u
program=$(realpath "$1")
work=$(mktemp -d)
trap 'tmux -L "hex2kit-completion-$$" kill-server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/project/sub"
ln -s "$program" "$work/bin/hex2kit"
export PATH="$work/bin:$PATH"
cd "$work/project" || exit 1
: >PROG.HEX
: >other.kit
: >notes.txt
printf '[kit.trainer]\nport = "/dev/ttyUSB0"\n\n[kit.bench-board]\nbaud = 19200\n' >kits.toml
status=0
ran=0
fail() {
  echo "FAIL: $*"
  status=1
}
expect() {  # what, wanted, got
  [ "$2" = "$3" ] || fail "$1: wanted [$2], got [$3]"
}

for shell in bash zsh fish; do
  hex2kit --completion "$shell" >"$work/$shell.script" || fail "--completion $shell"
done
hex2kit --completion tcsh >/dev/null 2>&1
expect "an unknown shell" 2 $?

# bash: the completion function called as bash calls it, on COMP_WORDS.
bash_complete() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _hex2kit
           printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "' _ "$work/bash.script" hex2kit "$@"
}
ran=$((ran + 1))
expect "bash --pa" "--pace" "$(bash_complete --pa)"
expect "bash --pace" "echo none prompt" "$(bash_complete --pace '')"
expect "bash --format" "hex kit srec" "$(bash_complete --send /dev/ttyS0 --format '')"
expect "bash --kit" "bench-board trainer" "$(bash_complete --config kits.toml --kit '')"
expect "bash FILE" "PROG.HEX other.kit sub" "$(bash_complete --check '')"
expect "bash after a value" "PROG.HEX other.kit sub" "$(bash_complete --pace echo --send /dev/ttyS0 '')"

# fish: its own `complete -C` gives what a Tab would offer.
if command -v fish >/dev/null; then
  ran=$((ran + 1))
  fish_complete() {
    fish --no-config -c "source $work/fish.script; complete -C '$1'" | cut -f1 | sort | paste -sd " "
  }
  expect "fish --pa" "--pace" "$(fish_complete 'hex2kit --pa')"
  expect "fish --pace" "echo none prompt" "$(fish_complete 'hex2kit --pace ')"
  expect "fish --kit" "bench-board trainer" "$(fish_complete 'hex2kit --config kits.toml --kit ')"
  expect "fish FILE" "PROG.HEX other.kit sub/" "$(fish_complete 'hex2kit --check ')"
else
  echo "note: no fish"
fi

# zsh: an interactive zsh in tmux with the script on its fpath, as the
# package installs it, and a Tab typed.
if command -v zsh >/dev/null && command -v tmux >/dev/null; then
  ran=$((ran + 1))
  mkdir -p "$work/zfunctions"
  cp "$work/zsh.script" "$work/zfunctions/_hex2kit"
  printf 'PS1="> "\nfpath=(%s $fpath)\nautoload -Uz compinit\ncompinit -u -d %s/zcompdump\n' \
    "$work/zfunctions" "$work" >"$work/.zshrc"
  tmux_() { tmux -L "hex2kit-completion-$$" "$@"; }
  tmux_ new-session -d -x 200 -y 20 "cd '$work/project' && ZDOTDIR='$work' PATH='$PATH' zsh -i"
  for _ in $(seq 100); do
    tmux_ capture-pane -p | grep -q '^> ' && break
    sleep 0.1
  done
  zsh_complete() {  # the typed line, then the Tab; prints the screen once the line changed
    tmux_ send-keys C-u
    tmux_ send-keys -l "$1"
    tmux_ send-keys Tab
    for _ in $(seq 100); do
      [ "$(tmux_ capture-pane -p | grep '^> ' | tail -n 1)" != "> ${1% }" ] && break
      sleep 0.1
    done
    tmux_ capture-pane -p
  }
  screen=$(zsh_complete 'hex2kit --pa')
  [[ $screen == *"> hex2kit --pace"* ]] || fail "zsh --pa: $screen"
  screen=$(zsh_complete 'hex2kit --pace ')
  [[ $screen == *echo*none*prompt* || $screen == *"--pace "[enp]* ]] || fail "zsh --pace: $screen"
  screen=$(zsh_complete 'hex2kit --config kits.toml --kit t')
  [[ $screen == *"--kit trainer"* ]] || fail "zsh --kit: $screen"
else
  echo "note: no zsh or no tmux"
fi

[ "$ran" -gt 0 ] || { echo "SKIP: no shell"; exit 77; }
[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
