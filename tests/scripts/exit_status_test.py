"""The exit status of each mode's failures (tests/scripts/exit_status_cases.py)
for the program of this host, on the kit's own pseudo-terminal.
Usage: exit_status_test.py path/to/hex2kit"""

import fcntl
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from exit_status_cases import ExitStatusCases  # noqa: E402


class ExitStatusTest(ExitStatusCases, unittest.TestCase):
    missing_port = "/dev/hex2kit-no-such-port"

    def port_name(self, kit):
        return kit.port

    def file_argument(self, path):
        return path

    def hold(self, kit):
        """The kit's port held by another program's lock for the test's time."""
        holder = os.open(kit.port, os.O_RDWR | os.O_NOCTTY)
        fcntl.flock(holder, fcntl.LOCK_EX)
        self.addCleanup(os.close, holder)
        return kit.port


if __name__ == "__main__":
    ExitStatusTest.binary = os.path.abspath(sys.argv.pop(1))
    unittest.main()
