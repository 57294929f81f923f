// The parts of the usage after the modes' own lines.
#include "driver/helpers/usage_text.h"

#include <string>
#include <string_view>

namespace {

// The line options shared by the four modes named in its heading. It has to come before
// TalkUsageText, which refers to these options as "above". Like the other parts it ends in \n,
// because UsageText joins them with nothing between.
constexpr std::string_view SendUsageText =
    "The serial line of --send, --terminal, --receive and --verify (an error\n"
    "without them):\n"
    "  --baud N             300, 600, 1200, 1800, 2400, 4800, 9600 (default), 19200,\n"
    "                       38400, 57600 or 115200\n"
    "  --frame 8N1          data bits 7 or 8, parity N, E or O, stop bits 1 or 2\n"
    "  --flow none|xon|rts  no flow control (default), XON/XOFF or RTS/CTS\n"
    "  --char-delay MS      a pause after each byte\n"
    "  --line-delay MS      a pause after each line (--send, --terminal)\n"
    "A kit that drops characters: try --flow xon, then --line-delay 20.\n";

// Adds to the one line of the --ports row in the mode table: what a listed line holds, and the
// word auto, which can stand for PORT in the other modes.
constexpr std::string_view PortsUsageText =
    "Finding the port:\n"
    "  --ports              a line per serial port: the name to give, what it is,\n"
    "                       its driver, whether you may open it and, if not, the fix\n"
    "  auto as PORT         the only USB serial port there is (every PORT)\n";

// The --to-hex, --receive and --verify rows have an empty usage in the mode table, so their
// command lines are given here. The doubled backslash in \\r prints as \r, the two characters the
// user types, not a carriage return.
constexpr std::string_view ReceiveUsageText =
    "The program back from the kit:\n"
    "  hex2kit --to-hex FILE.KIT [-o OUT]\n"
    "                       the KIT text back into Intel HEX (standard output\n"
    "                       unless -o)\n"
    "  hex2kit --receive [PORT] OUT.HEX\n"
    "                       the kit's dump (KIT lines or Intel HEX records; other\n"
    "                       lines skipped) into the Intel HEX file OUT.HEX\n"
    "  hex2kit --verify [PORT] FILE\n"
    "                       dump each range of FILE (HEX or KIT) from the kit and\n"
    "                       compare; --send PORT FILE --verify sends, then verifies\n"
    "  --dump TEXT          what makes the kit dump, \\r for CR: 'D {start} {end}\\r'\n"
    "  --range START-END    what --receive dumps, in hex: --range 8000-80FF\n"
    "  --idle MS            silence after data that ends a dump (default 2000)\n"
    "Without --dump (or without --range for a dump text that needs one) hex2kit\n"
    "listens for a dump started at the kit. A dump ends at its closing $, an end\n"
    "record, the idle time, or Ctrl-C (nothing written).\n";

// Lists only what a session adds; the line settings are left to SendUsageText, which UsageText
// puts earlier.
constexpr std::string_view TalkUsageText =
    "A terminal session (--terminal PORT, or --send PORT FILE --terminal after the\n"
    "send, on the port still open) takes the serial line options above too, and:\n"
    "  --enter cr|lf|crlf   what Enter sends (default cr)\n"
    "  --log FILE           what the kit sends, appended to FILE as it comes\n"
    "  --raw                the kit's bytes shown as they are; else control codes\n"
    "                       and escape sequences show as <1B> and the like\n"
    "  --timestamps         each line in the log begins with its local time\n"
    "                       (2027-01-04 18:20:01.123); in the session Ctrl-\\ turns\n"
    "                       a hex view of the kit's bytes on and off\n";

// Each profile key is also a flag, but some of those flags are described elsewhere: baud, frame,
// flow, char-delay and line-delay in SendUsageText, dump in ReceiveUsageText and memory in
// CheckUsageText. A new key therefore needs its name in the list below as well as a line for its
// flag. The go key holds a text while --go takes an address, so its line explains both. The --kits
// row has no usage in the mode table, so its command line stands here.
constexpr std::string_view KitUsageText =
    "The kit's replies with --send (each an error without --send):\n"
    "  --pace none|echo|prompt  send blind (default), or wait for the echo of each\n"
    "                       byte, or for the prompt after each line\n"
    "  --prompt TEXT        the kit's prompt after a line, for --pace prompt\n"
    "  --reply-timeout MS   the longest wait for any reply (default 2000)\n"
    "  --before TEXT        typed first: the kit's load command, such as 'L\\r'\n"
    "  --ready TEXT         awaited after --before, before the file\n"
    "  --success TEXT       the kit's words for a good load: exit 0, its line shown\n"
    "  --failure TEXT       and for a bad one: exit 4\n"
    "  --go [ADDR]          after a good load, the kit's go text (go = 'G {addr}\\r'\n"
    "                       in its profile) with ADDR, else the file's start; the\n"
    "                       one key whose flag is an action\n"
    "  -q, --quiet          no progress line (it shows only on a terminal anyway)\n"
    "  --format kit|hex|srec  what goes to the kit (default kit)\n"
    "  --echo-window N      bytes sent ahead of their echo with --pace echo (1)\n"
    "Texts take the escapes \\r, \\n, \\t, \\xHH and \\\\.\n"
    "Kit profiles: hex2kit.toml in ., ~/.config/hex2kit/ or /etc/hex2kit/ (Windows:\n"
    "., %APPDATA%\\hex2kit\\, beside hex2kit.exe), [kit.NAME] tables of the keys\n"
    "port, baud, frame, flow, char-delay, line-delay, pace, prompt, before, ready,\n"
    "success, failure, reply-timeout, memory, dump, go, format and echo-window;\n"
    "default = \"NAME\".\n"
    "Each key is also a flag (--port PORT, --baud N, ...), and a flag beats it.\n"
    "  hex2kit --kits       list the kits, the file they come from, their settings;\n"
    "                       every bad value of every kit at once (exit 2); with\n"
    "                       --kit NAME, where each of its settings comes from\n"
    "  --kit NAME           the kit NAME instead of the default\n"
    "  --config FILE        FILE instead of the first hex2kit.toml found\n"
    "  hex2kit --send PROG.HEX  with the port of the default kit\n";

constexpr std::string_view NamesUsageText =
    "The KIT file of FILE is FILE with its extension replaced by \".KIT\" (\".KIT\"\n"
    "added when it has none), in FILE's own directory: prog.hex gives prog.KIT.\n";

// The end record in the example is a whole Intel HEX record: 00 data bytes, address 0000, type 01,
// checksum FF. Its bytes add up to 0x100, whose low byte is 0, as a good checksum requires.
constexpr std::string_view CheckUsageText =
    "The checks report each defect and warning as FILE:LINE: message on standard\n"
    "error; --check then prints a summary line per FILE (its records, data bytes\n"
    "and address ranges), and exits with 1 when a FILE has a defect:\n"
    "  $ hex2kit --check PROG.HEX\n"
    "  PROG.HEX:2: checksum is C1, should be C0\n"
    "  PROG.HEX:3: no end record (:00000001FF)\n"
    "A conversion runs the same checks and shows their findings as warnings; the\n"
    "KIT bytes and the exit status stay as they were. With --strict a defect fails\n"
    "the FILE (exit 1). --memory 8000-9FFF[,...] names the kit's memory: KIT data\n"
    "outside it is a defect, and --send sends nothing.\n";

// The full list of exit statuses; the parts above quote single values from it, such as 1 for
// --check, 2 for --kits and 4 for --failure, and have to change with it.
constexpr std::string_view ScriptsUsageText =
    "For scripts: --json puts JSON Lines on standard output in place of the words\n"
    "(an object a line; a failure as {\"error\",\"cause\",\"exit\"}) for a conversion,\n"
    "--check, --send FILE, --receive, --verify, --ports, --kits and --to-hex.\n"
    "Exit status: 0 done, 1 a file, conversion or check, 2 usage, 3 the port could\n"
    "not be used, 4 the kit refused or did not answer.\n";

}  // namespace

// modeLines goes in as it is, so each of its lines must bring its own \n and seven leading spaces,
// the width of "Usage: ", to line up under the first hex2kit.
std::string UsageText(std::string_view modeLines) {
  std::string text = "Usage: hex2kit               the full-screen converter (needs a terminal)\n";
  text += modeLines;
  // A part is printed only if it is named in this list, and in this order.
  for (std::string_view part : {SendUsageText, PortsUsageText, ReceiveUsageText, TalkUsageText, KitUsageText,
                                NamesUsageText, CheckUsageText, ScriptsUsageText})
    text += part;
  return text;
}
