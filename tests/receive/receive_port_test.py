"""hex2kit --receive and --verify on a pseudo-terminal pair with a simulated
kit monitor on the far side. Skipped (77) when srec_cmp is not installed.
Usage: receive_port_test.py path/to/hex2kit"""

import os
import shutil
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dump_shape_cases import DumpShapeCases  # noqa: E402
from receive_cases import LISTENING, ReceiveCases  # noqa: E402

HEX2KIT = None
ENDLESS_DEADLINE = 120  # s: 16 MiB of Intel HEX through a pty and a Python monitor


def without_privilege():
    """The command prefix that takes away what lets root write anywhere."""
    if os.geteuid() != 0:
        return []
    return ["setpriv", "--bounding-set=-all", "--inh-caps=-all"]


class ReceiveTest(DumpShapeCases, ReceiveCases, unittest.TestCase):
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

    def test_a_folder_one_may_not_write_is_named_as_the_cause(self):
        if os.geteuid() == 0 and shutil.which("setpriv") is None:
            self.skipTest("needs setpriv to write as root may not")
        os.mkdir(self.path("ro"), 0o555)
        with open(self.path("K.KIT"), "w") as file:
            file.write("$\r\n0000: 03 0A$")
        monitor = self.monitor()
        runs = {"--receive": [monitor.port, "ro/OUT.HEX", "--dump", "D {start} {end}\\r", "--range", "0000-0001"],
                "--to-hex": ["K.KIT", "-o", "ro/OUT.HEX"]}
        for mode, arguments in runs.items():
            with self.subTest(mode=mode):
                result = subprocess.run(without_privilege() + [HEX2KIT, mode] + arguments, capture_output=True,
                                        text=True, timeout=self.deadline, cwd=self.directory)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, "", "hex2kit: ro/OUT.HEX: Path/File access error (cannot write in ro)\n"))
                self.assertEqual(os.listdir(self.path("ro")), [])

    def run_measured(self, process):
        """Its status, output and peak memory in KiB, read from the process
        itself as it runs (a forked child's own count starts at its parent's
        peak); killed after ENDLESS_DEADLINE."""
        peak = [0]

        def watch():
            while process.poll() is None:
                try:
                    with open("/proc/%d/status" % process.pid) as status:
                        for line in status:
                            if line.startswith("VmHWM:"):
                                peak[0] = max(peak[0], int(line.split()[1]))
                except OSError:
                    return
                time.sleep(0.01)

        watcher = threading.Thread(target=watch)
        watcher.start()
        try:
            out, err = process.communicate(timeout=ENDLESS_DEADLINE)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate()
        watcher.join()
        return process.returncode, out.decode(), err.decode(), peak[0]

    def test_an_endless_dump_is_stopped_within_its_bound(self):
        """Kept: what --range asks, else everything; a dump that gives more
        than 16 MiB fails there. The peak memory stays well below what the
        dump gave. Not run under the sanitizers: their own memory grows
        with the run, and 16 MiB through them outlasts the deadline."""
        if os.environ.get("HEX2KIT_SANITIZED"):
            self.skipTest("under the sanitizers")
        cases = [([], 40), (["--dump", "D {start} {end}\\r", "--range", "0000-00FF"], 8)]
        for extra, most_mib in cases:
            with self.subTest(extra=extra):
                monitor = self.monitor(dump="hex", endless=True)
                process = self.start("--receive", monitor.port, self.path("OUT.HEX"), *extra)
                if not extra:
                    monitor.await_reader()
                    threading.Thread(target=monitor.dump_now, args=(0, 0), daemon=True).start()
                status, out, err, peak = self.run_measured(process)
                said = "hex2kit: %s: the dump gave more than 16777216 bytes (16 MiB), more than any kit's memory; " \
                       "nothing written\n" % monitor.port
                self.assertEqual((status, out, err), (4, "", (LISTENING % monitor.port if not extra else "") + said))
                self.assertGreaterEqual(monitor.segments, 256)
                self.assertFalse(os.path.exists(self.path("OUT.HEX")))
                self.assertLess(peak, most_mib * 1024, "KiB at the peak")

    def test_port_problems(self):
        status, out, err = self.run_program("--receive", "/dev/hex2kit-no-such-port", self.path("O.HEX"))
        self.assertEqual((status, out, err), (3, "", "hex2kit: /dev/hex2kit-no-such-port: no such port\n"))
        self.assertFalse(os.path.exists(self.path("O.HEX")))


if __name__ == "__main__":
    HEX2KIT = sys.argv.pop(1)
    if shutil.which("srec_cmp") is None:
        print("srec_cmp is not installed")
        sys.exit(77)
    unittest.main(verbosity=2)
