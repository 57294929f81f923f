"""-q, --quiet: no progress line on a terminal, where it shows without it.
Usage: quiet_test.py path/to/hex2kit"""

import os
import pty
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from simulated_kit import KitSetup, kit_text, read_to_end  # noqa: E402


class QuietTest(KitSetup, unittest.TestCase):
    def send_on_a_terminal(self, *options):
        """(status, standard output, what standard error, a terminal, showed)"""
        path = self.write_file("P.KIT", kit_text(50))
        kit = self.kit()
        terminal, terminal_side = pty.openpty()
        process = self.start("--send", kit.port, *options, path, stdin=subprocess.DEVNULL, stderr=terminal_side)
        os.close(terminal_side)
        kit.run_until_done(process, deadline=self.deadline)
        out, _ = process.communicate(timeout=self.deadline)
        return process.returncode, out.decode(), read_to_end(terminal).decode()

    def test_the_progress_line_shows_on_a_terminal_but_with_quiet(self):
        for options, progress in (((), True), (("-q",), False), (("--quiet",), False)):
            with self.subTest(options=options):
                status, out, shown = self.send_on_a_terminal(*options)
                self.assertEqual(status, 0, shown)
                self.assertTrue(out.startswith("SENT "), out)
                self.assertEqual("lines" in shown, progress, repr(shown))
                if not progress:
                    self.assertEqual(shown, "")

    def test_quiet_does_nothing_without_a_send(self):
        path = self.write_file("P.HEX", b":00000001FF\r\n")
        status, _, err = self.run_program("-q", "--check", path)
        self.assertEqual(status, 2, err)


if __name__ == "__main__":
    KitSetup.binary = os.path.abspath(sys.argv.pop(1))
    unittest.main()
