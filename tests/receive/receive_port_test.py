"""hex2kit --receive and --verify on a pseudo-terminal pair with a simulated
kit monitor on the far side. Skipped (77) when srec_cmp is not installed.
Usage: receive_port_test.py path/to/hex2kit"""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from receive_cases import ReceiveCases  # noqa: E402

HEX2KIT = None


class ReceiveTest(ReceiveCases, unittest.TestCase):
    def program(self):
        return [HEX2KIT]

    def port_name(self, monitor):
        return monitor.port

    def file_argument(self, path):
        return path

    def test_usage_errors(self):
        monitor = self.monitor()
        cases = [["--receive"], ["--receive", "a", "b", "c"], ["--receive", monitor.port, "O.HEX", "--range", "9-8"],
                 ["--receive", monitor.port, "O.HEX", "--range", "8000"], ["--receive", monitor.port, "O.HEX", "--idle", "0"],
                 ["--receive", monitor.port, "O.HEX", "--dump", "D\\q"], ["--receive", monitor.port, "O.HEX", "-o", "X"],
                 ["--verify", monitor.port], ["--verify", monitor.port, "P.HEX", "--range", "0-1"],
                 ["--verify", "--check", "P.HEX"], ["--receive", "O.HEX"]]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.run_program(*arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertTrue(err.startswith("hex2kit: "), err)
        self.assertEqual(monitor.commands, [])

    def test_standard_output_carries_the_hex_text_alone(self):
        monitor = self.monitor()
        status, out, err = self.run_program("--receive", monitor.port, "-", "--dump", "D {start} {end}\\r",
                                            "--range", "0000-000F")
        self.assertEqual(status, 0)
        self.assertEqual(out, ":10000000030A11181F262D343B424950575E656C78\r\n:00000001FF\r\n")
        self.assertTrue(err.startswith("RECEIVED 16 BYTES AT 0000-000F FROM "), err)

    def test_port_problems(self):
        status, out, err = self.run_program("--receive", "/dev/hex2kit-no-such-port", self.path("O.HEX"))
        self.assertEqual((status, out, err), (1, "", "hex2kit: /dev/hex2kit-no-such-port: no such port\n"))
        self.assertFalse(os.path.exists(self.path("O.HEX")))


if __name__ == "__main__":
    HEX2KIT = sys.argv.pop(1)
    if shutil.which("srec_cmp") is None:
        print("srec_cmp is not installed")
        sys.exit(77)
    unittest.main(verbosity=2)
