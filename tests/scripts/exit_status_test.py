"""The exit status of each mode's failures, as a script sees it: 1 a file,
2 usage, 3 the port, 4 the kit. Ports are pseudo-terminal pairs with the
simulated kit of tests/kit on the far side.
Usage: exit_status_test.py path/to/hex2kit"""

import fcntl
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from simulated_kit import KitSetup, kit_text  # noqa: E402

MISSING = "/dev/hex2kit-no-such-port"
DUMP = ["--dump", "D {start} {end}\\r"]
# A monitor that loads a KIT text at "$", answers "D SSSS EEEE" with a dump,
# and gives its verdict.
MONITOR = {"echo": "crlf", "load_echo": False, "load_on_dollar": True, "prompt": b"\r\n> ",
           "memory": {address: address & 0xFF for address in range(0x40)}}
JUDGED = ["--success", "OK", "--failure", "ERR", "--reply-timeout", "500"]
RANGE = ["--range", "0000-003F", "--idle", "300"]


class ExitStatusTest(KitSetup, unittest.TestCase):
    def files(self):
        return {"kit": self.write_file("P.KIT", kit_text(2)),
                "hex": self.write_file("P.HEX", b":0400000001020304F2\r\n:00000001FF\r\n"),
                "bad": self.write_file("BAD.HEX", b":0400000001020304F3\r\n:00000001FF\r\n"),
                "out": self.path("OUT.HEX")}

    def held(self, kit):
        """The kit's port held by another program's lock for the test's time."""
        holder = os.open(kit.port, os.O_RDWR | os.O_NOCTTY)
        fcntl.flock(holder, fcntl.LOCK_EX)
        self.addCleanup(os.close, holder)
        return kit.port

    def status_of(self, kit, arguments):
        process = self.start(*arguments, stdin=subprocess.DEVNULL)
        if kit is not None:
            kit.run_until_done(process, deadline=self.deadline)
        status, _, err = self.finish(process)
        return status, err

    def cases(self, f):
        """(what, exit status, the kit's behaviours or None, the arguments made from its port)"""
        return [
            ("a missing port, --send", 3, None, lambda p: ["--send", MISSING, f["kit"]]),
            ("a missing port, --receive", 3, None, lambda p: ["--receive", MISSING, f["out"]] + DUMP + RANGE),
            ("a missing port, --verify", 3, None, lambda p: ["--verify", MISSING, f["hex"]] + DUMP),
            ("a missing port, --terminal", 3, None, lambda p: ["--terminal", MISSING]),
            ("a busy port, --send", 3, {}, lambda p: ["--send", self.held(p), f["kit"]]),
            ("a busy port, --receive", 3, {}, lambda p: ["--receive", self.held(p), f["out"]] + DUMP + RANGE),
            ("a busy port, --verify", 3, {}, lambda p: ["--verify", self.held(p), f["hex"]] + DUMP),
            ("a busy port, --terminal", 3, {}, lambda p: ["--terminal", self.held(p)]),
            ("the kit's ERR", 4, dict(MONITOR, holds=((0x8000, 0x8FFF),)),
             lambda p: ["--send", p.port, f["kit"]] + JUDGED),
            ("a wrong echo", 4, {"loading": True, "echo": "exact", "garble_at": 9},
             lambda p: ["--send", p.port, "--pace", "echo", "--reply-timeout", "400", f["kit"]]),
            ("no answer to a send", 4, {"loading": True, "verdict": False},
             lambda p: ["--send", p.port, f["kit"]] + JUDGED),
            ("no answer to a dump", 4, {}, lambda p: ["--receive", p.port, f["out"]] + DUMP + RANGE),
            ("a short dump, --receive", 4, dict(MONITOR, short=8),
             lambda p: ["--receive", p.port, f["out"]] + DUMP + RANGE),
            ("a short dump, --verify", 4, dict(MONITOR, short=2), lambda p: ["--verify", p.port, f["hex"]] + DUMP),
            ("memory that differs", 4, dict(MONITOR, memory={0: 9}), lambda p: ["--verify", p.port, f["hex"]] + DUMP),
            ("a bad file, a conversion", 1, None, lambda p: ["--strict", f["bad"]]),
            ("a bad file, --check", 1, None, lambda p: ["--check", f["bad"]]),
            ("a missing file, --send", 1, {}, lambda p: ["--send", p.port, self.path("NONE.HEX")]),
            ("a missing file, --verify", 1, {}, lambda p: ["--verify", p.port, self.path("NONE.HEX")] + DUMP),
            ("a usage error, --send", 2, None, lambda p: ["--send", MISSING, f["kit"], f["hex"]]),
            ("a usage error, --check", 2, None, lambda p: ["--check"]),
            ("a usage error, an unknown option", 2, None, lambda p: ["--no-such-option", f["hex"]]),
        ]

    def test_each_failure_exits_with_its_kind(self):
        for what, expected, behaviours, arguments in self.cases(self.files()):
            with self.subTest(what=what):
                kit = None if behaviours is None else self.kit(**behaviours)
                status, err = self.status_of(kit, arguments(kit))
                self.assertEqual(status, expected, err)
                self.assertTrue(err.strip(), "nothing said")


if __name__ == "__main__":
    KitSetup.binary = os.path.abspath(sys.argv.pop(1))
    unittest.main()
