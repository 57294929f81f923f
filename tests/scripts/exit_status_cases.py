"""The exit status of each mode's failures, as a script sees it: 1 a file,
2 usage, 3 the port, 4 the kit, with the simulated kit of tests/kit on the
far side of a pseudo-terminal pair. A test class takes ExitStatusCases
beside unittest.TestCase and gives what differs by host:

  program(), prepare_port(kit)  how hex2kit starts, and what its host needs
                                done to a kit's port first (tests/kit)
  port_name(kit)                what the kit's port is called on the command line
  file_argument(path)           how a file in self.directory is named to the program
  missing_port                  a port name that is not there
  hold(kit)                     the kit's port name, the port held by another
                                program for the test's time
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from simulated_kit import KitSetup, kit_text  # noqa: E402

DUMP = ["--dump", "D {start} {end}\\r"]
# A monitor that loads a KIT text at "$", answers "D SSSS EEEE" with a dump,
# and gives its verdict.
MONITOR = {"echo": "crlf", "load_echo": False, "load_on_dollar": True, "prompt": b"\r\n> ",
           "memory": {address: address & 0xFF for address in range(0x40)}}
JUDGED = ["--success", "OK", "--failure", "ERR", "--reply-timeout", "500"]
RANGE = ["--range", "0000-003F", "--idle", "300"]


class ExitStatusCases(KitSetup):
    missing_port = None

    def start(self, *arguments, **options):
        # Nothing typed: no mode waits on its standard input.
        options.setdefault("stdin", subprocess.DEVNULL)
        return super().start(*arguments, **options)

    def files(self):
        """The files of the cases, as the program is to be given them."""
        named = {"kit": self.write_file("P.KIT", kit_text(2)),
                 "hex": self.write_file("P.HEX", b":0400000001020304F2\r\n:00000001FF\r\n"),
                 "bad": self.write_file("BAD.HEX", b":0400000001020304F3\r\n:00000001FF\r\n"),
                 "out": self.path("OUT.HEX"), "none": self.path("NONE.HEX")}
        return {key: self.file_argument(path) for key, path in named.items()}

    def status_of(self, kit, arguments):
        process = self.start(*arguments)
        if kit is not None:
            kit.run_until_done(process, deadline=self.deadline)
        status, _, err = self.finish(process)
        return status, err

    def cases(self, f):
        """(what, exit status, the kit's behaviours or None, the arguments made from its kit)"""
        missing = self.missing_port
        port = self.port_name
        return [
            ("a missing port, --send", 3, None, lambda k: ["--send", missing, f["kit"]]),
            ("a missing port, --receive", 3, None, lambda k: ["--receive", missing, f["out"]] + DUMP + RANGE),
            ("a missing port, --verify", 3, None, lambda k: ["--verify", missing, f["hex"]] + DUMP),
            ("a missing port, --terminal", 3, None, lambda k: ["--terminal", missing]),
            ("a busy port, --send", 3, {}, lambda k: ["--send", self.hold(k), f["kit"]]),
            ("a busy port, --receive", 3, {}, lambda k: ["--receive", self.hold(k), f["out"]] + DUMP + RANGE),
            ("a busy port, --verify", 3, {}, lambda k: ["--verify", self.hold(k), f["hex"]] + DUMP),
            ("a busy port, --terminal", 3, {}, lambda k: ["--terminal", self.hold(k)]),
            ("the kit's ERR", 4, dict(MONITOR, holds=((0x8000, 0x8FFF),)),
             lambda k: ["--send", port(k), f["kit"]] + JUDGED),
            ("a wrong echo", 4, {"loading": True, "echo": "exact", "garble_at": 9},
             lambda k: ["--send", port(k), "--pace", "echo", "--reply-timeout", "400", f["kit"]]),
            ("no answer to a send", 4, {"loading": True, "verdict": False},
             lambda k: ["--send", port(k), f["kit"]] + JUDGED),
            ("no answer to a dump", 4, {}, lambda k: ["--receive", port(k), f["out"]] + DUMP + RANGE),
            ("a short dump, --receive", 4, dict(MONITOR, short=8),
             lambda k: ["--receive", port(k), f["out"]] + DUMP + RANGE),
            ("a short dump, --verify", 4, dict(MONITOR, short=2), lambda k: ["--verify", port(k), f["hex"]] + DUMP),
            ("memory that differs", 4, dict(MONITOR, memory={0: 9}), lambda k: ["--verify", port(k), f["hex"]] + DUMP),
            ("a bad file, a conversion", 1, None, lambda k: ["--strict", f["bad"]]),
            ("a bad file, --check", 1, None, lambda k: ["--check", f["bad"]]),
            ("a missing file, --send", 1, {}, lambda k: ["--send", port(k), f["none"]]),
            ("a missing file, --verify", 1, {}, lambda k: ["--verify", port(k), f["none"]] + DUMP),
            ("a usage error, --send", 2, None, lambda k: ["--send", missing, f["kit"], f["hex"]]),
            ("a usage error, --check", 2, None, lambda k: ["--check"]),
            ("a usage error, an unknown option", 2, None, lambda k: ["--no-such-option", f["hex"]]),
        ]

    def test_each_failure_exits_with_its_kind(self):
        for what, expected, behaviours, arguments in self.cases(self.files()):
            with self.subTest(what=what):
                kit = None if behaviours is None else self.kit(**behaviours)
                status, err = self.status_of(kit, arguments(kit))
                self.assertEqual(status, expected, err)
                self.assertTrue(err.strip(), "nothing said")
