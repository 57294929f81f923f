"""Reading the serial port on a pseudo-terminal pair, with a simulated kit
monitor that answers on the far side (port_read_cases.py).
Usage: port_read_test.py path/to/port_probe"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from port_read_cases import ReadCases  # noqa: E402

PROBE = None


class PortReadTest(ReadCases, unittest.TestCase):
    def probe_command(self):
        return [PROBE]

    def port_name(self, kit):
        return kit.port

    def line_settings(self, kit):
        return kit.settings()


if __name__ == "__main__":
    PROBE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
