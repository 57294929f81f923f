// The fish script: a `complete` line per option, the positional words
// offered by functions that read the words before as the program does.
#include <string>

#include "completion/completion_scripts.h"
#include "completion/completion_words.h"

namespace {

// Skips and the config option fill this in. In __hex2kit_wants_port, words[1] is the program, so
// the walk starts at 2; a plain word means the first argument has already come and returns 1. The
// filled cases must stay above '-?*', since switch runs the first match. The first complete line
// turns file names off for the command, which is why the file function offers them itself.
constexpr std::string_view Functions = R"SH(# fish completion for hex2kit, made by `hex2kit --completion fish`

# The serial ports hex2kit lists, else the USB serial devices; and auto.
function __hex2kit_ports
    set -l program (commandline -opc)[1]
    set -l names
    for line in (command $program --ports 2>/dev/null)
        string match -qr '^(/dev/|COM)[^:]*:' -- $line
        and set -a names (string replace -r ':.*' '' -- $line)
    end
    test (count $names) -gt 0
    or set names /dev/ttyUSB* /dev/ttyACM*
    printf '%s\n' $names auto
end

# The kits of the file of kit profiles, as hex2kit --kits lists them.
function __hex2kit_kits
    set -l words (commandline -opc)
    set -l config
    if set -l index (contains -i -- @CONFIG@ $words)
        set config @CONFIG@ $words[(math $index + 1)]
    end
    for line in (command $words[1] --kits $config 2>/dev/null)
        string replace -rf '^\[kit\.([^]]*)\].*' '$1' -- $line
    end
end

# The HEX and KIT files, and the directories that may hold them.
function __hex2kit_program_files
    set -l token (commandline -ct)
    for name in $token*
        if test -d $name
            echo $name/
        else if string match -qir '\.(hex|ihx|kit)$' -- $name
            echo $name
        end
    end
end

# Whether the first argument is still to come after an option whose first
# argument is its PORT, with no port named already.
function __hex2kit_wants_port
    set -l words (commandline -opc)
    set -l port_argument 0
    set -l i 2
    while test $i -le (count $words)
        set -l next $words[(math $i + 1)]
        switch $words[$i]
@SKIPS@            case '-?*'
            case '*'
                return 1
        end
        set i (math $i + 1)
    end
    test $port_argument = 1
end

complete -c hex2kit -f
complete -c hex2kit -n __hex2kit_wants_port -a '(__hex2kit_ports)'
complete -c hex2kit -a '(__hex2kit_program_files)'
)SH";

// The patterns arrive joined by a quote, a space and a quote, and the outer quotes here close the
// list: -p and --port become case '-p' '--port'. An empty list gives no clause, as case '' would
// match an empty word.
std::string Clause(const std::string& patterns, std::string_view action) {
  if (patterns.empty()) return {};
  return "            case '" + patterns + "'\n                " + std::string(action) + "\n";
}

// Port options come before the value clauses because they match there too: once a port is named,
// no port argument is wanted and the walk can end at once, with no step needed. The config option
// needs no clause of its own, since __hex2kit_kits looks it up in the words itself.
std::string Skips(const CompletionTable& table) {
  std::string clauses = Clause("--", "return 1");
  clauses += Clause(NamesOf(table, NamesPort, "' '"), "return 1");
  clauses += Clause(NamesOf(table, TakesValue, "' '"), "set i (math $i + 1)");
  // Here the step runs when the match fails, that is when the next word does not begin with a
  // dash; for an address below, it runs when the match succeeds.
  clauses +=
      Clause(NamesOf(table, MaybeTakesValue, "' '"), "string match -q -- '-*' $next; or set i (math $i + 1)");
  clauses += Clause(NamesOf(table, MaybeTakesAddress, "' '"),
                    "string match -qr '^[0-9A-Fa-f]{1,8}$' -- $next; and set i (math $i + 1)");
  clauses += Clause(Joined(table.portArgumentOptions, "' '"), "set port_argument 1");
  return clauses;
}

// -x asks for a value and offers no files, while -r -F asks for one and brings back the file names
// that the script turns off for the command. The single quotes keep the parenthesized calls from
// running when the script is loaded; fish runs them at each completion.
std::string Offered(const CompletedOption& option) {
  switch (option.offers) {
    case Offers::Nothing:
      return " -x";
    case Offers::Choices:
      return " -x -a '" + ChoicesOf(option, " ") + "'";
    case Offers::Ports:
      return " -x -a '(__hex2kit_ports)'";
    case Offers::Kits:
      return " -x -a '(__hex2kit_kits)'";
    case Offers::AnyFile:
      return " -r -F";
    case Offers::ProgramFiles:
      return " -x -a '(__hex2kit_program_files)'";
    case Offers::PortOrFile:
      return " -x -a '(__hex2kit_ports) (__hex2kit_program_files)'";
  }
  return " -x";
}

// fish takes names without their dashes, so -p and --port offering ports become -s p -l port -x -a
// '(__hex2kit_ports)'. A long name must have at least its two dashes, or substr throws. An option
// that may take an address gets its names only, as -x would make the value required.
std::string OptionLine(const CompletedOption& option) {
  std::string line = "complete -c hex2kit";
  if (!option.shortName.empty()) line += " -s " + std::string(option.shortName.substr(1));
  line += " -l " + std::string(option.longName.substr(2));
  if (option.follows == Follows::Value || option.follows == Follows::MaybeValue) line += Offered(option);
  return line + "\n";
}

}  // namespace

// The option lines can be appended directly because the template ends in a newline.
std::string FishCompletion(const CompletionTable& table) {
  std::string script =
      Filled(Functions, {{"@SKIPS@", Skips(table)}, {"@CONFIG@", std::string(table.configOption)}});
  for (const CompletedOption& option : table.options) script += OptionLine(option);
  return script;
}
