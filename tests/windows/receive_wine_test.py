"""hex2kit.exe --receive and --verify under wine64: a pseudo-terminal pair
that wine maps as a COM port (a link in the prefix's dosdevices), with the
simulated kit of tests/kit as the receive tests' monitor on the far side, and their cases
(tests/receive/receive_cases.py). Skipped (77) when wine64, the exe or
srec_cmp is missing.
Usage: receive_wine_test.py path/to/hex2kit.exe"""

import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "receive"))
from dump_shape_cases import DumpShapeCases  # noqa: E402
from receive_cases import ReceiveCases  # noqa: E402
sys.path.insert(0, HERE)
from wine_prefix import WINE, link_port, start_prefix, unlink_port  # noqa: E402

EXE = None
PREFIX = None
PORT = "COM41"  # the name wine is given for the port of these tests


class WineReceiveTest(DumpShapeCases, ReceiveCases, unittest.TestCase):
    deadline = 60

    def tearDown(self):
        unlink_port(PREFIX, PORT)
        super().tearDown()

    def prepare_port(self, kit):
        link_port(PREFIX, PORT, kit.port)

    def program(self):
        return [os.path.join(ROOT, "tools", "wine_run.sh"), PREFIX, EXE]

    def start(self, *arguments, **options):
        return super().start(*arguments, stdin=subprocess.DEVNULL, **options)

    def port_name(self, monitor):
        return PORT

    def file_argument(self, path):
        return os.path.basename(path)

    def test_no_such_port(self):
        status, out, err = self.run_program("--receive", "COM42", "O.HEX")
        self.assertEqual((status, out, err), (3, "", "hex2kit: COM42: no such port\n"))
        self.assertFalse(os.path.exists(self.path("O.HEX")))


if __name__ == "__main__":
    EXE = os.path.abspath(sys.argv.pop(1))
    if not os.access(WINE, os.X_OK) or not os.path.isfile(EXE) or shutil.which("srec_cmp") is None:
        print("SKIP: needs %s, %s (cmake --workflow --preset windows) and srec_cmp" % (WINE, EXE))
        sys.exit(77)
    PREFIX = start_prefix(EXE)
    unittest.main(verbosity=2)
