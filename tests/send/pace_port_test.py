"""hex2kit --send paced and judged by a kit's monitor on a pseudo-terminal
pair (tests/send/pace_cases.py). Usage: pace_port_test.py path/to/hex2kit"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pace_cases import PaceCases  # noqa: E402
from send_cases import OnThisHost  # noqa: E402


class PaceTest(OnThisHost, PaceCases, unittest.TestCase):
    def setUp(self):
        super().setUp()
        # No profile of the user's or of the machine's is found before the test's own.
        os.environ["XDG_CONFIG_HOME"] = self.directory


if __name__ == "__main__":
    OnThisHost.binary = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
