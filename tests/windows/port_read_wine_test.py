"""Reading the serial port under wine64: port_probe.exe on a pseudo-terminal
pair that wine maps as a COM port (a link in the prefix's dosdevices), with
the answering kit of port_read_cases.py on the far side.
Skipped (77) when wine64 or the probe is missing.
Usage: port_read_wine_test.py path/to/port_probe.exe"""

import os
import re
import signal
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "serial"))
from port_read_cases import ReadCases  # noqa: E402
sys.path.insert(0, HERE)
from wine_prefix import WINE, link_port, unlink_port  # noqa: E402

PROBE = None
PREFIX = None
PORT = "COM36"  # not the send tests' COM37 and COM38: the two may run at once

# What a DCB carries of a port's settings, as stty shows them.
DCB_SETTINGS = re.compile(r"speed \d+ baud|-?(?:parenb|parodd|cs[5-8]|cstopb|crtscts|ixon|ixoff)\b")


class WinePortReadTest(ReadCases, unittest.TestCase):
    # SIGINT reaches the program as a Ctrl-C; SIGTERM and SIGHUP end wine itself.
    stop_signals = (signal.SIGINT,)

    def probe_command(self):
        return [os.path.join(ROOT, "tools", "wine_run.sh"), PREFIX, PROBE]

    def port_name(self, kit):
        # Settings that differ from the ones the probe asks for, to be found again.
        subprocess.run(["stty", "-F", kit.port, "19200", "-ixon", "cs8", "-parenb", "-cstopb"], check=True)
        link_port(PREFIX, PORT, kit.port)
        self.before = self.line_settings(kit)
        return PORT

    def line_settings(self, kit):
        return DCB_SETTINGS.findall(kit.settings())

    def tearDown(self):
        super().tearDown()
        unlink_port(PREFIX, PORT)


if __name__ == "__main__":
    PROBE = os.path.abspath(sys.argv.pop(1))
    if not os.access(WINE, os.X_OK) or not os.path.isfile(PROBE):
        print("SKIP: needs %s and %s (cmake --workflow --preset windows)" % (WINE, PROBE))
        sys.exit(77)
    PREFIX = os.path.join(os.path.dirname(os.path.dirname(PROBE)), "wine")
    subprocess.run([os.path.join(ROOT, "tools", "wine_run.sh"), PREFIX, "cmd", "/c", "exit"],
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    unittest.main(verbosity=2)
