"""The cases of hex2kit --send that hold wherever the program runs, with the
simulated kit of tests/kit on the far side of a pseudo-terminal pair. A test
class takes SendCases beside unittest.TestCase and gives what differs:

  program()            the command that starts hex2kit
  port_name(kit)       what the kit's port is called on the command line
  file_argument(path)  how a file in self.directory is named to the program
  line_settings(kit)   what of the port's settings must be found again
  port_problems(kit)   (arguments, message) for ports that cannot be used
  deadline, in_flight, stop_signals, stop_within  (below)
"""

import os
import re
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "kit"))
from simulated_kit import KitSetup, kit_text  # noqa: E402


class SendSetup(KitSetup):
    """The kit's set-up for sending: a kit with flow control unless told
    otherwise, its files and the program's runs."""
    deadline = 20  # s for a run of the program
    in_flight = 0.05  # s the bytes on their way take to come in after the kit stopped the line
    stop_signals = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
    stop_within = 1.0  # s from the signal to the end of the program

    def kit(self, **settings):
        settings.setdefault("flow", True)
        return super().kit(**settings)

    def kit_file(self, data, name="PROG.KIT"):
        return self.write_file(name, data)

    def send_and_take(self, kit, path, *options):
        process = self.start("--send", self.port_name(kit), *options, self.file_argument(path))
        kit.run_until_done(process, deadline=self.deadline)
        return self.finish(process)

    def expect_port_as_found(self, kit, before):
        self.assertEqual(self.line_settings(kit), before)
        self.assertFalse(kit.exclusive(), "the port was left exclusive")


class OnThisHost:
    """The hooks of the cases for the program of this host on the kit's own
    pseudo-terminal: `binary` is set before the tests run."""
    binary = None

    def program(self):
        return [self.binary]

    def port_name(self, kit):
        return kit.port

    def file_argument(self, path):
        return path

    def line_settings(self, kit):
        return kit.settings()


class OnThisHostTestProfileOnly(OnThisHost):
    """OnThisHost, where no profile of the user's or of the machine's is
    found before the test's own (in self.directory)."""

    def setUp(self):
        super().setUp()
        os.environ["XDG_CONFIG_HOME"] = self.directory


def run_on_this_host():
    """The tests of the module run as a script: the first argument is hex2kit."""
    OnThisHost.binary = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)


class SendCases(SendSetup):
    # A kit that stops the line after the first bytes and never starts it again.
    def start_held(self, kit, path, **popen):
        kit.hold = True
        process = self.start("--send", self.port_name(kit), "--flow", "xon", self.file_argument(path), **popen)
        kit.run(lambda k: k.got() > 0 and k.stopped, deadline=self.deadline)
        kit.run(lambda k: time.sleep(self.in_flight) or True)  # what was in flight comes in
        return process

    def test_xon_flow_control_loses_no_byte_and_the_port_is_put_back(self):
        data = kit_text(6000)
        path = self.kit_file(data)
        kit = self.kit()
        before = self.line_settings(kit)
        status, out, err = self.send_and_take(kit, path, "--flow", "xon")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, "SENT %d BYTES TO %s\n" % (len(data), self.port_name(kit)))
        self.assertGreaterEqual(kit.most_buffered, kit.capacity * 3 // 4, "the kit never had to stop the line")
        self.assertEqual(kit.lost, 0)
        self.assertEqual(bytes(kit.received), data)
        self.expect_port_as_found(kit, before)

    def test_the_same_kit_loses_bytes_without_flow_control(self):
        path = self.kit_file(kit_text(6000))
        # A kit far slower than any line, so that it loses bytes however the
        # machine's load spaces its looks at the line: the pseudo-terminal
        # holds back a program that writes ahead, and a kit that looks
        # seldom takes in little more than it works off.
        kit = self.kit(capacity=4096, process_rate=2e4)
        process = self.start("--send", self.port_name(kit), self.file_argument(path))
        # The kit's pace counts from the first byte: the wait for the program
        # to start (long under wine) would otherwise be time the kit had
        # for working, and could let it keep up.
        kit.run(lambda k: k.got() > 0, deadline=self.deadline)
        kit.run_until_done(process, deadline=self.deadline)
        status, _, _ = self.finish(process)
        self.assertEqual(status, 0)
        self.assertGreater(kit.lost, 0)

    def test_pacing_leaves_at_least_the_delay_after_each_line_or_byte(self):
        cases = [("--line-delay", 30, kit_text(6, 4), lambda data, index: data[index] == 0x0A),
                 ("--char-delay", 10, kit_text(1, 2), lambda data, index: True)]
        for option, delay, data, paused_after in cases:
            with self.subTest(option=option):
                path = self.kit_file(data)
                kit = self.kit(wire_rate=1e12, process_rate=1e12, flow=False)
                status, _, err = self.send_and_take(kit, path, option, str(delay))
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(bytes(kit.received), data)
                earliest = [early for early, _, chunk in kit.arrivals for _ in chunk]
                latest = [late for _, late, chunk in kit.arrivals for _ in chunk]
                # The longest each gap can have been, from when the byte
                # before it may have come to when the byte after it was read:
                # a pause shorter than the delay shows here whenever the kit
                # looked at the line in time, and a late look only lengthens it.
                gaps = [(latest[index + 1] - earliest[index]) * 1000 for index in range(len(data) - 1)
                        if paused_after(data, index)]
                self.assertTrue(gaps)
                self.assertGreaterEqual(min(gaps), delay, "gaps in ms: %s" % gaps)
                self.assertGreaterEqual((latest[-1] - earliest[0]) * 1000, delay * len(gaps), "gaps in ms: %s" % gaps)

    def test_hex_file_is_converted_then_sent(self):
        written = b"$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$"
        cases = [(b"\n", []), (b"\r\n", ["--baud", "115200", "--frame", "8N2"])]
        for ending, options in cases:
            with self.subTest(ending=ending, options=options):
                records = (b":0300000002000CEF", b":05000C0075905580FE17", b":00000001FF", b"")
                path = self.kit_file(ending.join(records), "blink.hex")
                kit = self.kit()
                status, out, err = self.send_and_take(kit, path, *options)
                with open(os.path.join(self.directory, "blink.KIT"), "rb") as file:
                    self.assertEqual(file.read(), written)
                self.assertEqual((status, err), (0, ""))
                kit_path = os.path.join(os.path.dirname(self.file_argument(path)), "blink.KIT")
                self.assertEqual(out, "OUTPUT IS IN THE FILE %s\nSENT %d BYTES TO %s\n"
                                 % (kit_path, len(written), self.port_name(kit)))
                self.assertEqual(bytes(kit.received), written)

    def test_port_problems_each_have_their_line(self):
        path = self.kit_file(kit_text(2))
        kit = self.kit()
        cases = self.port_problems(kit)
        before = self.line_settings(kit)
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.finish(self.start("--send", *arguments, self.file_argument(path)))
                self.assertEqual((status, out, err), (3, "", "hex2kit: %s\n" % message))
                self.expect_port_as_found(kit, before)
        self.assertEqual(kit.got(), 0)

    def test_the_line_dropping_while_sending(self):
        data = kit_text(4000)
        path = self.kit_file(data)
        kit = self.kit()
        process = self.start_held(kit, path)
        kit.hang_up()
        self.expect_stopped_part_way(kit, data, self.finish(process), r"the line was lost after %s \(.+\)", 3)

    def test_signals_stop_at_once_and_put_the_port_back(self):
        data = kit_text(4000)
        path = self.kit_file(data)
        for stop in self.stop_signals:
            with self.subTest(signal=stop.name):
                kit = self.kit()
                before = self.line_settings(kit)
                process = self.start_held(kit, path)
                stopped_at = time.monotonic()
                process.send_signal(stop)
                result = self.finish(process)
                self.assertLess(time.monotonic() - stopped_at, self.stop_within)
                self.expect_stopped_part_way(kit, data, result, "interrupted after %s")
                self.expect_port_as_found(kit, before)

    # Exit status 1 and the one line of MESSAGE (a pattern, with %s where
    # "N of ALL bytes" stands), N at least what reached the kit and short of ALL.
    def expect_stopped_part_way(self, kit, data, result, message, expected_status=1):
        status, out, err = result
        self.assertEqual((status, out), (expected_status, ""))
        pattern = r"hex2kit: %s: %s\n" % (re.escape(self.port_name(kit)), message % r"(\d+) of (\d+) bytes")
        match = re.fullmatch(pattern, err)
        self.assertTrue(match, err)
        self.assertEqual(int(match.group(2)), len(data))
        self.assertGreaterEqual(int(match.group(1)), kit.got())
        self.assertLess(int(match.group(1)), len(data))
