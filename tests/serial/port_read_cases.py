"""The cases of reading the serial port that hold wherever the program runs:
port_probe (tests/serial/port_probe.cpp) opens the slave side of a
pseudo-terminal pair and reads it a step at a time, while the simulated kit
of tests/kit, a bare line, says what each test gives it to say. A test
class takes ReadCases beside unittest.TestCase and gives what differs:

  probe_command()       the command that starts port_probe
  port_name(kit)        what the kit's port is called to the probe
  line_settings(kit)    what of the port's settings must be found again
  stop_signals          the signals that reach the probe as a stop
"""

import os
import select
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "kit"))
from simulated_kit import KitSetup  # noqa: E402

DEADLINE = 20  # s for any one answer


class Probe:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)

    def send(self, line):
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def answer(self, deadline=DEADLINE):
        ready = select.select([self.process.stdout], [], [], deadline)[0]
        if not ready:
            raise AssertionError("no answer from the probe within %ss" % deadline)
        return self.process.stdout.readline().decode().strip()

    def ask(self, line, deadline=DEADLINE):
        self.send(line)
        return self.answer(deadline)

    def end(self):
        self.process.stdin.close()
        status = self.process.wait(timeout=DEADLINE)
        self.process.stdout.close()
        self.process.stderr.close()
        return status


def hex_of(data):
    return data.hex().upper() or "-"


class ReadCases(KitSetup):
    stop_signals = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)

    def setUp(self):
        super().setUp()
        self.line = self.kit()
        self.before = self.line_settings(self.line)
        self.probe = Probe(self.probe_command())
        self.assertEqual(self.probe.ask("open %s 9600 8N1 none" % self.port_name(self.line)), "open")

    def tearDown(self):
        if self.probe.process.poll() is None:
            self.probe.ask("close")
            self.assertEqual(self.probe.end(), 0)
        if self.line.master is not None:  # a port whose far side is gone has no settings to read
            self.assertEqual(self.line_settings(self.line), self.before, "the port was not put back")
        super().tearDown()

    def test_bytes_are_read_as_they_come(self):
        self.line.say(b"HELLO\r\n")
        got = b""
        while len(got) < 7:  # what came may be read in more than one piece
            answer = self.probe.ask("read 64 %d" % (DEADLINE * 1000))
            self.assertTrue(answer.startswith("Bytes "), answer)
            got += bytes.fromhex(answer.split()[1])
        self.assertEqual(got, b"HELLO\r\n")

    def test_a_line_that_drops_ends_a_read(self):
        self.line.hang_up()
        self.assertTrue(self.probe.ask("read 64 -1").startswith("LineLost "))

    def test_a_read_waits_its_time_then_times_out(self):
        for millis in (0, 150):
            with self.subTest(millis=millis):
                start = time.monotonic()
                self.assertEqual(self.probe.ask("read 64 %d" % millis), "TimedOut")
                elapsed = time.monotonic() - start
                self.assertGreaterEqual(elapsed, millis / 1000)
                self.assertLess(elapsed, millis / 1000 + 5)

    def test_the_kit_answers_a_command(self):
        self.assertEqual(self.probe.ask("write %s" % hex_of(b"D 8000\r")), "written 7")
        self.line.hear(b"D 8000\r")
        self.line.say(b"D 8000\r\n8000: 01 02 03\r\n>")
        self.assertEqual(self.probe.ask("await %s %d" % (hex_of(b">"), DEADLINE * 1000)),
                         "Bytes " + hex_of(b"D 8000\r\n8000: 01 02 03\r\n>"))

    def test_a_text_cut_in_pieces_is_found_and_what_follows_is_kept(self):
        self.probe.send("await %s %d" % (hex_of(b"OK\r\n>"), DEADLINE * 1000))
        for piece in (b"LOADED 18 BYTES\r\nO", b"K\r", b"\n>EXTRA"):
            self.line.say(piece)
            time.sleep(0.05)  # each piece in a read of its own, as a slow kit sends them
        self.assertEqual(self.probe.answer(), "Bytes " + hex_of(b"LOADED 18 BYTES\r\nOK\r\n>"))
        self.assertEqual(self.probe.ask("byte 1000"), "Bytes " + hex_of(b"E"))
        self.assertEqual(self.probe.ask("await %s 1000" % hex_of(b"TRA")), "Bytes " + hex_of(b"XTRA"))

    def test_a_text_that_never_comes_times_out_and_loses_nothing(self):
        self.line.say(b"READY")
        answer = ""
        end = time.monotonic() + DEADLINE
        while answer != "TimedOut " + hex_of(b"READY") and time.monotonic() < end:
            answer = self.probe.ask("await %s 100" % hex_of(b"NEVER"))
        self.assertEqual(answer, "TimedOut " + hex_of(b"READY"))
        self.assertEqual(self.probe.ask("await %s 0" % hex_of(b"AD")), "Bytes " + hex_of(b"READ"))
        self.assertEqual(self.probe.ask("byte 0"), "Bytes " + hex_of(b"Y"))
        self.assertEqual(self.probe.ask("byte 0"), "TimedOut")

    def test_forgetting_drops_what_was_kept_and_unread(self):
        self.line.say(b"OLD1")
        self.assertEqual(self.probe.ask("await %s %d" % (hex_of(b"O"), DEADLINE * 1000)), "Bytes " + hex_of(b"O"))
        self.line.say(b"OLD2")
        self.assertTrue(self.probe.ask("await %s %d" % (hex_of(b"OLD2"), DEADLINE * 1000)).startswith("Bytes "))
        self.line.say(b"OLD3")
        self.assertEqual(self.probe.ask("await %s %d" % (hex_of(b"O"), DEADLINE * 1000)), "Bytes " + hex_of(b"O"))
        self.assertEqual(self.probe.ask("forget"), "forgotten")
        self.line.say(b"NEW")
        self.assertEqual(self.probe.ask("await %s %d" % (hex_of(b"W"), DEADLINE * 1000)), "Bytes " + hex_of(b"NEW"))

    def test_a_stop_signal_wakes_a_read_at_once(self):
        for stop in self.stop_signals:
            with self.subTest(signal=stop.name):
                self.probe.send("read 64 -1")
                time.sleep(0.2)  # the read is waiting (a stop before it would end it too)
                start = time.monotonic()
                self.probe.process.send_signal(stop)
                self.assertEqual(self.probe.answer(), "Stopped")
                self.assertLess(time.monotonic() - start, 2.0)
                self.assertEqual(self.probe.ask("rearm"), "rearmed")
                self.line.say(b"Z")
                self.assertEqual(self.probe.ask("byte %d" % (DEADLINE * 1000)), "Bytes " + hex_of(b"Z"))
