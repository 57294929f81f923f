"""The exit status of each mode's failures (tests/scripts/exit_status_cases.py)
for hex2kit.exe under wine64, on a pseudo-terminal pair that wine maps as a
COM port (as send_wine_test.py does). Skipped (77) when wine64 or the exe
is missing.
A busy port under wine is one that a program of this host holds exclusive
(TIOCEXCL), as hex2kit here holds its own: wine refuses the open. Nothing
else makes it busy: wine keeps no Windows program from opening a COM port
another one has open, and takes no lock that a program here would see or
heed. Root opens an exclusive port all the same, so run as root the busy
cases are skipped.
Usage: exit_status_wine_test.py path/to/hex2kit.exe"""

import fcntl
import os
import sys
import termios
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "scripts"))
sys.path.insert(0, os.path.join(ROOT, "tests", "send"))
sys.path.insert(0, HERE)
import send_wine_test as wine  # noqa: E402
from exit_status_cases import ExitStatusCases  # noqa: E402

# Names of their own: the other wine tests, which may run at the same time
# in the same prefix, link theirs.
PORT = "COM45"
MISSING = "COM46"


class WineExitStatusTest(wine.OnLinkedPort, ExitStatusCases, unittest.TestCase):
    port = PORT
    missing_port = MISSING

    def hold(self, kit):
        """The kit's port held exclusive by a program of this host for the test's time."""
        if os.geteuid() == 0:
            self.skipTest("root opens a port held exclusive")
        holder = os.open(kit.port, os.O_RDWR | os.O_NOCTTY)
        self.addCleanup(os.close, holder)
        fcntl.ioctl(holder, termios.TIOCEXCL)
        return PORT


if __name__ == "__main__":
    wine.take_exe_or_skip()
    unittest.main(verbosity=2)
