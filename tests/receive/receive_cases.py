"""The cases of hex2kit --receive and --verify that hold wherever the
program runs, with the simulated kit of tests/kit as a kit's monitor on the
far side of a pseudo-terminal pair. A test class takes ReceiveCases beside
unittest.TestCase and gives what differs:

  program()            the command that starts hex2kit
  port_name(monitor)   what the monitor's port is called on the command line
  file_argument(path)  how a file in self.directory is named to the program
  deadline             s for a run of the program
"""

import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "kit"))
from simulated_kit import KitSetup, read_hex  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(os.path.dirname(HERE), "data", "tools", "objcopy-plain.hex")  # 300 bytes at 0000-012B
DUMP = ["--dump", "D {start} {end}\\r"]
# A monitor that echoes what is typed, a CR as CR LF, answers "D SSSS EEEE"
# with a dump of its memory, and takes in a KIT text typed at its prompt.
MONITOR = {"echo": "crlf", "load_echo": False, "load_on_dollar": True, "prompt": b"\r\n> ", "ok": b"\r\nLOADED"}
LISTENING = "hex2kit: %s: waiting for the kit's dump; Ctrl-C stops\n"  # said once before a wait with no limit


class ReceiveCases(KitSetup):
    deadline = 30

    def monitor(self, **settings):
        for key, value in MONITOR.items():
            settings.setdefault(key, value)
        return self.kit(memory=read_hex(SOURCE), **settings).serve()

    def receive(self, monitor, *extra, out="OUT.HEX"):
        return self.run_program("--receive", self.port_name(monitor), self.file_argument(self.path(out)), *extra)

    def same_memory(self, first, second):
        return subprocess.run(["srec_cmp", first, "-intel", second, "-intel"], capture_output=True).returncode == 0

    def older_file(self, name="OUT.HEX"):
        with open(self.path(name), "w") as file:
            file.write("older\n")

    def assert_older_file_kept(self, name="OUT.HEX"):
        with open(self.path(name)) as file:
            self.assertEqual(file.read(), "older\n")
        self.assertEqual(sorted(os.listdir(self.directory)), [name])

    # -- --receive ------------------------------------------------------------

    def test_a_dump_among_noise_comes_back_the_same(self):
        forms = [{"dump": "kit"}, {"dump": "ascii"}, {"dump": "hex"}]
        for form in forms:
            with self.subTest(**form):
                monitor = self.monitor(**form)
                status, out, err = self.receive(monitor, *DUMP, "--range", "0000-012B")
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(monitor.commands, [b"D 0000 012B"])
                self.assertRegex(out, r"^RECEIVED 300 BYTES AT 0000-012B FROM %s INTO .*OUT.HEX "
                                      r"\(\d+ OTHER LINES? SKIPPED\)\n$" % self.port_name(monitor))
                self.assertTrue(self.same_memory(self.path("OUT.HEX"), SOURCE))

    def test_a_dump_started_at_the_kit_is_listened_for(self):
        monitor = self.monitor()
        process = self.start("--receive", self.port_name(monitor), self.file_argument(self.path("OUT.HEX")))
        monitor.await_reader()
        monitor.dump_now(0x0000, 0x012B)
        status, out, err = self.finish(process)
        self.assertEqual((status, err, monitor.commands), (0, LISTENING % self.port_name(monitor), []))
        self.assertTrue(self.same_memory(self.path("OUT.HEX"), SOURCE))

    def test_silence_after_the_data_ends_a_dump_without_its_mark(self):
        monitor = self.monitor(closing_mark=False)
        status, out, err = self.receive(monitor, *DUMP, "--range", "0000-012B", "--idle", "300")
        self.assertEqual(status, 0, err)
        self.assertTrue(self.same_memory(self.path("OUT.HEX"), SOURCE))

    def test_bytes_outside_the_range_are_left_out_with_a_warning(self):
        monitor = self.monitor(round_rows=True)
        status, out, err = self.receive(monitor, *DUMP, "--range", "0004-0011")
        self.assertEqual(status, 0)
        self.assertEqual(err, "hex2kit: %s: warning: 18 bytes at 0000-0003 0012-001F are outside --range 0004-0011; "
                              "they are not kept\n" % self.port_name(monitor))
        self.assertIn("RECEIVED 14 BYTES AT 0004-0011", out)

    def test_a_bad_checksum_fails_with_its_line_and_writes_nothing(self):
        monitor = self.monitor(dump="hex", bad_record=3)
        self.older_file()
        status, out, err = self.receive(monitor, *DUMP, "--range", "0000-012B")
        self.assertEqual((status, out), (1, ""))
        # The echoed command is line 1 of what came back.
        self.assertRegex(err, r"^hex2kit: %s: line 5 of the dump: checksum is [0-9A-F]{2}, should be [0-9A-F]{2}: "
                              r":10003000[0-9A-F]+; nothing written\n$" % self.port_name(monitor))
        self.assert_older_file_kept()

    def test_ctrl_c_mid_dump_leaves_nothing(self):
        monitor = self.monitor(stall_after=6)
        self.older_file()
        process = self.start("--receive", self.port_name(monitor), self.file_argument(self.path("OUT.HEX")),
                             *DUMP, "--range", "0000-012B", "--idle", "60000")
        monitor.await_sent_read(6)
        process.send_signal(signal.SIGINT)
        status, out, err = self.finish(process)
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, "hex2kit: %s: interrupted; nothing written\n" % self.port_name(monitor))
        self.assert_older_file_kept()

    def test_no_answer_to_the_dump_text(self):
        monitor = self.monitor()
        status, out, err = self.receive(monitor, "--dump", "X {start}\\r", "--range", "8000-8001", "--idle", "300")
        self.assertEqual((status, out), (4, ""))
        self.assertIn("no dump came within 300 ms of typing 'X 8000\\x0D'; nothing written", err)

    # -- --verify ---------------------------------------------------------------

    def test_verify_passes_on_the_same_memory(self):
        shutil.copy(SOURCE, self.path("P.HEX"))
        subprocess.run(self.program() + ["P.HEX", "-o", "P.KIT"], check=True, capture_output=True, cwd=self.directory)
        for name in ("P.HEX", "P.KIT"):
            with self.subTest(file=name):
                monitor = self.monitor(dump="hex")
                status, out, err = self.run_program("--verify", self.port_name(monitor), name, *DUMP)
                self.assertEqual((status, out, err), (0, "VERIFIED 300 BYTES ON %s\n" % self.port_name(monitor), ""))
                self.assertEqual(monitor.commands, [b"D 0000 012B"])

    def test_verify_listens_without_a_dump_text(self):
        monitor = self.monitor()
        shutil.copy(SOURCE, self.path("P.HEX"))
        process = self.start("--verify", self.port_name(monitor), "P.HEX")
        monitor.await_reader()
        monitor.dump_now(0x0000, 0x00FF)
        status, out, err = self.finish(process)
        self.assertEqual(status, 4)
        self.assertEqual(out.splitlines()[0], "0100: the kit's dump did not hold it, P.HEX has %02X"
                         % read_hex(SOURCE)[0x100])
        self.assertEqual(err, LISTENING % self.port_name(monitor) +
                         "hex2kit: %s: 44 of 300 bytes differ (the first 20 shown)\n" % self.port_name(monitor))

    def test_verify_names_each_changed_address(self):
        monitor = self.monitor()
        for address in (0x0005, 0x0100, 0x012B):
            monitor.memory[address] ^= 0xFF
        shutil.copy(SOURCE, self.path("P.HEX"))
        status, out, err = self.run_program("--verify", self.port_name(monitor), "P.HEX", *DUMP)
        source = read_hex(SOURCE)
        self.assertEqual(status, 4)
        self.assertEqual(out, "".join("%04X: the kit holds %02X, P.HEX has %02X\n" % (a, source[a] ^ 0xFF, source[a])
                                      for a in (0x0005, 0x0100, 0x012B)))
        self.assertEqual(err, "hex2kit: %s: 3 of 300 bytes differ\n" % self.port_name(monitor))

    def test_verify_shows_the_first_twenty_then_a_count(self):
        monitor = self.monitor()
        for address in range(0x40, 0x80):
            monitor.memory[address] ^= 0x01
        shutil.copy(SOURCE, self.path("P.HEX"))
        status, out, err = self.run_program("--verify", self.port_name(monitor), "P.HEX", *DUMP)
        self.assertEqual(status, 4)
        self.assertEqual(len(out.splitlines()), 20)
        self.assertTrue(out.startswith("0040: the kit holds "))
        self.assertEqual(err, "hex2kit: %s: 64 of 300 bytes differ (the first 20 shown)\n" % self.port_name(monitor))

    def test_verify_dumps_each_range_of_the_file(self):
        monitor = self.monitor()
        path = self.path("TWO.KIT")
        with open(path, "w") as file:
            file.write("$\r\n0000: 03 0A\r\n8000: 11 22$")
        monitor.memory[0x8000], monitor.memory[0x8001] = 0x11, 0x22
        status, out, err = self.run_program("--verify", self.port_name(monitor), "TWO.KIT", *DUMP)
        self.assertEqual((status, err), (0, ""), out)
        self.assertEqual(monitor.commands, [b"D 0000 0001", b"D 8000 8001"])

    def test_send_then_verify(self):
        monitor = self.monitor()
        monitor.memory.clear()
        shutil.copy(SOURCE, self.path("P.HEX"))
        status, out, err = self.run_program("--send", self.port_name(monitor), "P.HEX", "--verify", *DUMP)
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(monitor.loads, 1)
        self.assertTrue(out.endswith("VERIFIED 300 BYTES ON %s\n" % self.port_name(monitor)), out)

