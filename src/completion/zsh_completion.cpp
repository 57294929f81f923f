// The zsh script: the words before the cursor read as the program reads
// them, then what may stand at the cursor offered with compadd and _files.
#include <string>
#include <vector>

#include "completion/completion_scripts.h"
#include "completion/completion_words.h"

namespace {

// Builds the zsh completion script from a fixed template whose @...@ marks stand where the text
// that depends on the option table belongs. ZshCompletion hands CaseScript the template, the
// table, the zsh look-ahead expressions and Offered, which turns an option's kind of value into
// shell code. When run, the script first scans the words before the cursor, then completes an
// option's value, an option name, or a port or file.
constexpr std::string_view Script = R"SH(#compdef hex2kit
# zsh completion for hex2kit, made by `hex2kit --completion zsh`

# The serial ports hex2kit lists, else the USB serial devices; and auto.
_hex2kit_ports() {
  local -a lines names
  lines=(${(f)"$(command $1 --ports 2>/dev/null)"})
  names=(${${(M)lines:#(/dev/|COM)*:*}%%:*})
  (( $#names )) || names=(/dev/ttyUSB*(N) /dev/ttyACM*(N))
  compadd -- $names auto
}

# The kits of the file of kit profiles, as hex2kit --kits lists them.
_hex2kit_kits() {
  local -a lines config names
  [[ -n $2 ]] && config=(@CONFIG@ $2)
  lines=(${(f)"$(command $1 --kits $config 2>/dev/null)"})
  names=(${${${(M)lines:#\[kit.*\]*}#\[kit.}%%\]*})
  compadd -- $names
}

# The HEX and KIT files, and the directories that may hold them.
_hex2kit_program_files() {
  _files -g '(#i)*.(hex|ihx|kit)'
}

_hex2kit() {
  local program=$words[1] config= port_known= port_argument= ended= word
  local -i i arguments=0
  # What the words before say: the file of kit profiles, a port named
  # already, a mode whose first argument is its PORT, the arguments so far.
  for (( i = 2; i < CURRENT; i++ )); do
    word=$words[i]
    if [[ -n $ended ]]; then
      arguments+=1
      continue
    fi
    case $word in
      --) ended=1 ;;
@SKIPS@      -?*) ;;
      *) arguments+=1 ;;
    esac
  done
  if [[ -z $ended ]]; then
    case $words[CURRENT-1] in
@VALUES@    esac
    if [[ $PREFIX == -* ]]; then
      compadd -- @OPTIONS@
      return
    fi
  fi
  if [[ -n $port_argument && -z $port_known ]] && (( arguments == 0 )); then
    _hex2kit_ports $program
  fi
  _hex2kit_program_files
}

if [[ $funcstack[1] == _hex2kit ]]; then
  _hex2kit "$@"
else
  compdef _hex2kit hex2kit
fi
)SH";

// The bound i + 1 < CURRENT keeps the look-ahead off the word being typed: with CURRENT at 4, i =
// 2 may take word 3, but i = 3 takes nothing. i+=1 adds only because the script declares i with
// local -i; on a string it would append.
constexpr LoopWords ZshLoop{"$words[i+1]", "i+=1", "(( i + 1 < CURRENT )) && [[ $words[i+1] != -* ]]",
                            "(( i + 1 < CURRENT )) && [[ $words[i+1] =~ '^[0-9A-Fa-f]{1,8}$' ]]"};

// The returned code uses $program and $config, locals of _hex2kit, so it must run inside that
// function. Its return keeps the general file completion from following.
std::string Offered(const CompletedOption& option) {
  switch (option.offers) {
    case Offers::Nothing:
      return "return 1";
    case Offers::Choices:
      return "compadd -- " + ChoicesOf(option, " ") + "; return";
    case Offers::Ports:
      return "_hex2kit_ports $program; return";
    case Offers::Kits:
      // An empty $config disappears as an unquoted word, so _hex2kit_kits then sees no second
      // argument.
      return "_hex2kit_kits $program $config; return";
    case Offers::AnyFile:
      return "_files; return";
    case Offers::ProgramFiles:
      return "_hex2kit_program_files; return";
    case Offers::PortOrFile:
      // Both helpers run before the return, so ports and files are offered together.
      return "_hex2kit_ports $program; _hex2kit_program_files; return";
  }
  // Reached only by a value outside the cases above; it offers nothing.
  return "return 1";
}

}  // namespace

std::string ZshCompletion(const CompletionTable& table) {
  return CaseScript(Script, table, ZshLoop, Offered);
}
