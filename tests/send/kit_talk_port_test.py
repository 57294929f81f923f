"""hex2kit --send talking with monitors as they are in the field, on a
pseudo-terminal pair (tests/send/kit_talk_cases.py).
Usage: kit_talk_port_test.py path/to/hex2kit"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit_talk_cases import KitTalkCases  # noqa: E402
from send_cases import OnThisHost  # noqa: E402


class KitTalkTest(OnThisHost, KitTalkCases, unittest.TestCase):
    def setUp(self):
        super().setUp()
        # No profile of the user's or of the machine's is found before the test's own.
        os.environ["XDG_CONFIG_HOME"] = self.directory


if __name__ == "__main__":
    OnThisHost.binary = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
