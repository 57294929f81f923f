// The bash script: one function that reads the words before the cursor
// as the program reads them, then offers what may stand at the cursor.
#include <string>
#include <vector>

#include "completion/completion_scripts.h"
#include "completion/completion_words.h"

namespace {

// Template for CaseScript, which fills the @...@ marks. @SKIPS@ and @VALUES@ stand at the start of
// a line because their clauses bring their own indentation and newlines, and each may be empty.
// The loop's case takes the first match: -- comes first, then the filled clauses, and -?* must
// stay below them or it would swallow options whose value has to be stepped over. The SH delimiter
// is needed since the text itself holds a parenthesis followed by a quote.
constexpr std::string_view Script = R"SH(# bash completion for hex2kit, made by `hex2kit --completion bash`

# The serial ports hex2kit lists, else the USB serial devices; and auto.
_hex2kit_ports() {
  local line found=
  while IFS= read -r line; do
    case $line in
      /dev/*:* | COM*:*) printf '%s\n' "${line%%:*}"; found=1 ;;
    esac
  done < <(command "$1" --ports 2>/dev/null)
  [[ -n $found ]] || compgen -G '/dev/ttyUSB*' ; [[ -n $found ]] || compgen -G '/dev/ttyACM*'
  printf '%s\n' auto
}

# The kits of the file of kit profiles, as hex2kit --kits lists them.
_hex2kit_kits() {
  local line
  local -a config=()
  [[ -n $2 ]] && config=(@CONFIG@ "$2")
  while IFS= read -r line; do
    [[ $line == '[kit.'*']'* ]] || continue
    line=${line#'[kit.'}
    printf '%s\n' "${line%%]*}"
  done < <(command "$1" --kits "${config[@]}" 2>/dev/null)
}

# The HEX and KIT files, and the directories that may hold them.
_hex2kit_program_files() {
  local name
  while IFS= read -r name; do
    if [[ -d $name ]]; then
      printf '%s\n' "$name"
    else
      case ${name,,} in *.hex | *.ihx | *.kit) printf '%s\n' "$name" ;; esac
    fi
  done < <(compgen -f -- "$1")
}

_hex2kit() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} program=${COMP_WORDS[0]}
  local config= port_known= port_argument= arguments=0 ended= i word
  COMPREPLY=()
  # What the words before say: the file of kit profiles, a port named
  # already, a mode whose first argument is its PORT, the arguments so far.
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -n $ended ]]; then
      arguments=$((arguments + 1))
      continue
    fi
    case $word in
      --) ended=1 ;;
@SKIPS@      -?*) ;;
      *) arguments=$((arguments + 1)) ;;
    esac
  done
  if [[ -z $ended ]]; then
    case $prev in
@VALUES@    esac
    if [[ $cur == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W '@OPTIONS@' -- "$cur")
      return
    fi
  fi
  compopt -o filenames 2>/dev/null
  if [[ -n $port_argument && -z $port_known && $arguments -eq 0 ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_hex2kit_ports "$program")" -- "$cur"; _hex2kit_program_files "$cur")
  else
    mapfile -t COMPREPLY < <(_hex2kit_program_files "$cur")
  fi
}

complete -F _hex2kit hex2kit
)SH";

// In the order of the LoopWords fields. Both tests demand i + 1 below COMP_CWORD, so an optional
// value still being typed is not stepped over: with the cursor at word 3 and the option at word 2,
// 3 < 3 fails and i stays.
constexpr LoopWords BashLoop{
    "${COMP_WORDS[i + 1]}", "i=$((i + 1))", "[[ $((i + 1)) -lt $COMP_CWORD && ${COMP_WORDS[i + 1]} != -* ]]",
    "[[ $((i + 1)) -lt $COMP_CWORD && ${COMP_WORDS[i + 1]} =~ ^[0-9A-Fa-f]{1,8}$ ]]"};

// What an option's value may be, as the words offered.
std::string Offered(const CompletedOption& option) {
  // The shell expands this inside _hex2kit, whose locals program and cur it uses.
  const std::string ports = R"SH(compgen -W "$(_hex2kit_ports "$program")" -- "$cur")SH";
  // Each action ends in return, or the script would run on to the offers for options and files
  // below its case. ValueClauses compares these texts to group options, so the same offer must
  // give the same text.
  switch (option.offers) {
    case Offers::Nothing:
      return "return";
    case Offers::Choices:
      // The choices land in a single-quoted word list that bash splits at spaces, so a choice may
      // hold neither a space nor a single quote.
      return "mapfile -t COMPREPLY < <(compgen -W '" + ChoicesOf(option, " ") + "' -- \"$cur\"); return";
    case Offers::Ports:
      return "mapfile -t COMPREPLY < <(" + ports + "); return";
    case Offers::Kits:
      // config is what the loop gathered from the words before; while it is empty, _hex2kit_kits
      // leaves the option out.
      return R"SH(mapfile -t COMPREPLY < <(compgen -W "$(_hex2kit_kits "$program" "$config")" -- "$cur"); return)SH";
    case Offers::AnyFile:
      return R"SH(compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return)SH";
    case Offers::ProgramFiles:
      return R"SH(compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(_hex2kit_program_files "$cur"); return)SH";
    case Offers::PortOrFile:
      return "compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(" + ports +
             R"SH(; _hex2kit_program_files "$cur"); return)SH";
  }
  // Reached only by a value outside the enumerators.
  return "return";
}

}  // namespace

std::string BashCompletion(const CompletionTable& table) {
  return CaseScript(Script, table, BashLoop, Offered);
}
