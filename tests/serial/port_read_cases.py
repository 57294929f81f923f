"""The cases of reading the serial port that hold wherever the program runs:
port_probe (tests/serial/port_probe.cpp) opens the slave side of a
pseudo-terminal pair and reads it a step at a time, while a simulated kit
monitor on the master side answers what it is sent. A test class takes
ReadCases beside unittest.TestCase and gives what differs:

  probe_command()       the command that starts port_probe
  port_name(kit)        what the kit's port is called to the probe
  line_settings(kit)    what of the port's settings must be found again
  stop_signals          the signals that reach the probe as a stop
"""

import os
import pty
import select
import signal
import subprocess
import time

DEADLINE = 20  # s for any one answer


class AnsweringKit:
    """The master side of a pseudo-terminal pair: a kit monitor that
    hears what is sent to it and says what a test gives it to say."""

    def __init__(self):
        self.master, self.holder = pty.openpty()  # holder: the port exists for the whole test
        self.port = os.ttyname(self.holder)
        self.heard = bytearray()
        self.closed = False

    def settings(self):
        return subprocess.run(["stty", "-a", "-F", self.port], capture_output=True, text=True, check=True).stdout

    def say(self, data):
        os.write(self.master, data)

    def hear(self, data, deadline=DEADLINE):
        """Waits until `data` has come from the port; returns all heard."""
        end = time.monotonic() + deadline
        while data not in self.heard:
            left = end - time.monotonic()
            if left <= 0:
                raise AssertionError("the kit never heard %r (heard %r)" % (data, bytes(self.heard)))
            if select.select([self.master], [], [], left)[0]:
                self.heard += os.read(self.master, 4096)
        return bytes(self.heard)

    def hang_up(self):
        os.close(self.master)
        self.closed = True

    def close(self):
        if not self.closed:
            os.close(self.master)
        os.close(self.holder)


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


class ReadCases:
    stop_signals = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)

    def setUp(self):
        self.kit = AnsweringKit()
        self.before = self.line_settings(self.kit)
        self.probe = Probe(self.probe_command())
        self.assertEqual(self.probe.ask("open %s 9600 8N1 none" % self.port_name(self.kit)), "open")

    def tearDown(self):
        if self.probe.process.poll() is None:
            self.probe.ask("close")
            self.assertEqual(self.probe.end(), 0)
        if not self.kit.closed:  # a port whose far side is gone has no settings to read
            self.assertEqual(self.line_settings(self.kit), self.before, "the port was not put back")
        self.kit.close()

    def test_bytes_are_read_as_they_come(self):
        self.kit.say(b"HELLO\r\n")
        got = b""
        while len(got) < 7:  # what came may be read in more than one piece
            answer = self.probe.ask("read 64 %d" % (DEADLINE * 1000))
            self.assertTrue(answer.startswith("Bytes "), answer)
            got += bytes.fromhex(answer.split()[1])
        self.assertEqual(got, b"HELLO\r\n")

    def test_a_line_that_drops_ends_a_read(self):
        self.kit.hang_up()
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
        self.kit.hear(b"D 8000\r")
        self.kit.say(b"D 8000\r\n8000: 01 02 03\r\n>")
        self.assertEqual(self.probe.ask("await %s %d" % (hex_of(b">"), DEADLINE * 1000)),
                         "Bytes " + hex_of(b"D 8000\r\n8000: 01 02 03\r\n>"))

    def test_a_text_cut_in_pieces_is_found_and_what_follows_is_kept(self):
        self.probe.send("await %s %d" % (hex_of(b"OK\r\n>"), DEADLINE * 1000))
        for piece in (b"LOADED 18 BYTES\r\nO", b"K\r", b"\n>EXTRA"):
            self.kit.say(piece)
            time.sleep(0.05)  # each piece in a read of its own, as a slow kit sends them
        self.assertEqual(self.probe.answer(), "Bytes " + hex_of(b"LOADED 18 BYTES\r\nOK\r\n>"))
        self.assertEqual(self.probe.ask("byte 1000"), "Bytes " + hex_of(b"E"))
        self.assertEqual(self.probe.ask("await %s 1000" % hex_of(b"TRA")), "Bytes " + hex_of(b"XTRA"))

    def test_a_text_that_never_comes_times_out_and_loses_nothing(self):
        self.kit.say(b"READY")
        answer = ""
        end = time.monotonic() + DEADLINE
        while answer != "TimedOut " + hex_of(b"READY") and time.monotonic() < end:
            answer = self.probe.ask("await %s 100" % hex_of(b"NEVER"))
        self.assertEqual(answer, "TimedOut " + hex_of(b"READY"))
        self.assertEqual(self.probe.ask("await %s 0" % hex_of(b"AD")), "Bytes " + hex_of(b"READ"))
        self.assertEqual(self.probe.ask("byte 0"), "Bytes " + hex_of(b"Y"))
        self.assertEqual(self.probe.ask("byte 0"), "TimedOut")

    def test_forgetting_drops_what_was_kept_and_unread(self):
        self.kit.say(b"OLD1")
        self.assertEqual(self.probe.ask("await %s %d" % (hex_of(b"O"), DEADLINE * 1000)), "Bytes " + hex_of(b"O"))
        self.kit.say(b"OLD2")
        self.assertTrue(self.probe.ask("await %s %d" % (hex_of(b"OLD2"), DEADLINE * 1000)).startswith("Bytes "))
        self.kit.say(b"OLD3")
        self.assertEqual(self.probe.ask("await %s %d" % (hex_of(b"O"), DEADLINE * 1000)), "Bytes " + hex_of(b"O"))
        self.assertEqual(self.probe.ask("forget"), "forgotten")
        self.kit.say(b"NEW")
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
                self.kit.say(b"Z")
                self.assertEqual(self.probe.ask("byte %d" % (DEADLINE * 1000)), "Bytes " + hex_of(b"Z"))
