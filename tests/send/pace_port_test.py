"""hex2kit --send paced and judged by a kit's monitor on a pseudo-terminal
pair (tests/send/pace_cases.py). Usage: pace_port_test.py path/to/hex2kit"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pace_cases import PaceCases  # noqa: E402

HEX2KIT = None


class PaceTest(PaceCases, unittest.TestCase):
    def setUp(self):
        super().setUp()
        # No profile of the user's or of the machine's is found before the test's own.
        os.environ["XDG_CONFIG_HOME"] = self.directory

    def program(self):
        return [HEX2KIT]

    def port_name(self, kit):
        return kit.port

    def file_argument(self, path):
        return path

    def line_settings(self, kit):
        return kit.settings()


if __name__ == "__main__":
    HEX2KIT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
