"""hex2kit --send on a pseudo-terminal pair with a simulated kit on the far
side. Usage: send_port_test.py path/to/hex2kit"""

import fcntl
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sim_kit import Kit, kit_text  # noqa: E402

HEX2KIT = None
DEADLINE = 20


def wait_until(condition, what, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while not condition():
        if time.monotonic() > end:
            raise AssertionError("no %s within %ss" % (what, deadline))
        time.sleep(0.005)


class SendTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="hex2kit-send-")
        os.chmod(self.directory, 0o755)
        self.kits = []

    def tearDown(self):
        for kit in self.kits:
            kit.close()
        shutil.rmtree(self.directory, ignore_errors=True)

    def kit(self, **settings):
        kit = Kit(**settings)
        self.kits.append(kit)
        return kit

    def kit_file(self, data, name="PROG.KIT"):
        path = os.path.join(self.directory, name)
        with open(path, "wb") as file:
            file.write(data)
        os.chmod(path, 0o644)
        return path

    def start(self, *arguments, **options):
        streams = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE, "cwd": self.directory}
        streams.update(options)
        return subprocess.Popen([HEX2KIT, *arguments], **streams)

    def finish(self, process):
        out, err = process.communicate(timeout=DEADLINE)
        return process.returncode, out.decode(), (err or b"").decode()

    def send_and_take(self, kit, path, *options):
        process = self.start("--send", kit.port, *options, path)
        kit.run_until_done(process)
        return self.finish(process)

    def expect_port_as_found(self, kit, before):
        self.assertEqual(kit.settings(), before)
        self.assertFalse(kit.exclusive(), "the port was left exclusive")

    # A kit that stops the line after the first bytes and never starts it again.
    def start_held(self, kit, path, *options, **popen):
        kit.hold = True
        process = self.start("--send", kit.port, "--flow", "xon", *options, path, **popen)
        kit.run(lambda k: k.got() > 0 and k.stopped)
        kit.run(lambda k: time.sleep(0.05) or True)  # what was in flight comes in
        return process

    def test_xon_flow_control_loses_no_byte(self):
        data = kit_text(6000)
        path = self.kit_file(data)
        kit = self.kit()
        before = kit.settings()
        status, out, err = self.send_and_take(kit, path, "--flow", "xon")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, "SENT %d BYTES TO %s\n" % (len(data), kit.port))
        self.assertGreaterEqual(kit.most_buffered, kit.capacity * 3 // 4, "the kit never had to stop the line")
        self.assertEqual(kit.lost, 0)
        self.assertEqual(bytes(kit.received), data)
        self.expect_port_as_found(kit, before)

    def test_the_same_kit_loses_bytes_without_flow_control(self):
        path = self.kit_file(kit_text(6000))
        kit = self.kit()
        status, _, _ = self.send_and_take(kit, path)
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
        hex_path = os.path.join(self.directory, "blink.hex")
        with open(hex_path, "wb") as file:
            file.write(b":0300000002000CEF\n:05000C0075905580FE17\n:00000001FF\n")
        kit = self.kit()
        status, out, err = self.send_and_take(kit, hex_path)
        kit_path = os.path.join(self.directory, "blink.KIT")
        with open(kit_path, "rb") as file:
            written = file.read()
        self.assertEqual(written, b"$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, "OUTPUT IS IN THE FILE %s\nSENT %d BYTES TO %s\n" % (kit_path, len(written), kit.port))
        self.assertEqual(bytes(kit.received), written)

    def test_a_kit_file_of_any_case_is_sent_as_it_is(self):
        data = b"$\r\n0000: 02 00 0C$"
        for name in ("a.kit", "b.Kit", "c.KIT"):
            with self.subTest(name=name):
                kit = self.kit()
                status, out, _ = self.send_and_take(kit, self.kit_file(data, name))
                self.assertEqual((status, bytes(kit.received)), (0, data))
                self.assertEqual(out, "SENT %d BYTES TO %s\n" % (len(data), kit.port))

    def test_port_problems_each_have_their_line(self):
        path = self.kit_file(kit_text(2))
        kit = self.kit()
        regular = self.kit_file(b"", "not-a-port")
        cases = [
            (["/dev/hex2kit-no-such-port"], "/dev/hex2kit-no-such-port: no such port"),
            (["/dev/null"], "/dev/null: not a serial port"),
            ([self.directory], "%s: not a serial port" % self.directory),
            ([regular], "%s: not a serial port" % regular),
            ([kit.port, "--baud", "12345"], "%s: unsupported rate 12345; the rates are 300, 600, 1200, 1800, 2400, "
                                            "4800, 9600, 19200, 38400, 57600 and 115200" % kit.port),
            ([kit.port, "--frame", "7E1"], "%s: the port cannot use the frame 7E1" % kit.port),
        ]
        before = kit.settings()
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.finish(self.start("--send", *arguments, path))
                self.assertEqual((status, out, err), (1, "", "hex2kit: %s\n" % message))
                self.expect_port_as_found(kit, before)

    def test_usage_errors(self):
        path = self.kit_file(kit_text(2))
        kit = self.kit()
        cases = [["--baud", "fast"], ["--frame", "9N1"], ["--frame", "8X1"], ["--flow", "yes"],
                 ["--line-delay", "-5"], ["--char-delay", "1.5"], ["-o", "-"], [path]]
        for extra in cases:
            with self.subTest(extra=extra):
                status, out, err = self.finish(self.start("--send", kit.port, *extra, path))
                self.assertEqual((status, out), (2, ""))
                self.assertTrue(err.startswith("hex2kit: "), err)
        self.assertEqual(kit.got(), 0)

    def test_a_busy_port_is_refused(self):
        path = self.kit_file(kit_text(4000))
        kit = self.kit()
        holder = self.start_held(kit, path)
        got = kit.got()
        status, out, err = self.finish(self.start("--send", kit.port, path))
        self.assertEqual((status, out, err), (1, "", "hex2kit: %s: busy: another program is using the port\n" % kit.port))
        kit.run(lambda k: time.sleep(0.05) or True)
        self.assertEqual(kit.got(), got, "the second sender reached the kit")
        holder.send_signal(signal.SIGINT)
        self.assertEqual(self.finish(holder)[0], 1)

    def test_permission_denied_names_the_group(self):
        path = self.kit_file(kit_text(2))
        kit = self.kit()
        before = kit.settings()
        if os.geteuid() == 0:
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", HEX2KIT]
        else:
            os.chmod(kit.port, 0)
            command = [HEX2KIT]
        import grp
        group = grp.getgrgid(os.stat(kit.port).st_gid).gr_name
        result = subprocess.run(command + ["--send", kit.port, path], capture_output=True, text=True,
                                timeout=DEADLINE, cwd=self.directory)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "hex2kit: %s: permission denied; you may need to be in the group that owns "
                         "the port, %s (sudo usermod -aG %s $USER, then log in again)\n" % (kit.port, group, group))
        self.expect_port_as_found(kit, before)

    def test_the_line_dropping_while_sending(self):
        data = kit_text(4000)
        path = self.kit_file(data)
        kit = self.kit()
        process = self.start_held(kit, path)
        kit.hang_up()
        status, out, err = self.finish(process)
        self.assertEqual((status, out), (1, ""))
        match = re.fullmatch(r"hex2kit: %s: the line was lost after (\d+) of (\d+) bytes \(.+\)\n" % kit.port, err)
        self.assertTrue(match, err)
        self.assertEqual(int(match.group(2)), len(data))
        self.assertGreaterEqual(int(match.group(1)), kit.got())

    def test_signals_stop_at_once_and_put_the_port_back(self):
        data = kit_text(4000)
        path = self.kit_file(data)
        for stop in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=stop.name):
                kit = self.kit()
                before = kit.settings()
                process = self.start_held(kit, path)
                stopped_at = time.monotonic()
                process.send_signal(stop)
                status, out, err = self.finish(process)
                self.assertLess(time.monotonic() - stopped_at, 1.0)
                self.expect_interrupted(kit, data, status, out, err)
                self.expect_port_as_found(kit, before)

    def expect_interrupted(self, kit, data, status, out, err):
        self.assertEqual((status, out), (1, ""))
        match = re.fullmatch(r"hex2kit: %s: interrupted after (\d+) of (\d+) bytes\n" % re.escape(kit.port), err)
        self.assertTrue(match, err)
        self.assertEqual(int(match.group(2)), len(data))
        self.assertGreaterEqual(int(match.group(1)), kit.got())
        self.assertLess(int(match.group(1)), len(data))

    def test_ctrl_c_on_the_terminal_and_the_progress_line(self):
        data = kit_text(4000)
        path = self.kit_file(data)
        kit = self.kit()
        before = kit.settings()
        terminal, terminal_side = pty.openpty()
        fcntl.ioctl(terminal_side, termios.TIOCSWINSZ, b"\x18\x00\x50\x00\x00\x00\x00\x00")  # 24 x 80

        def take_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        process = self.start_held(kit, path, stdin=terminal_side, stderr=terminal_side, preexec_fn=take_terminal)
        os.close(terminal_side)
        shown = bytearray()

        def read_terminal():
            while select.select([terminal], [], [], 0)[0]:
                try:
                    shown.extend(os.read(terminal, 4096))
                except OSError:
                    return

        wait_until(lambda: read_terminal() or b"lines" in shown, "progress line")
        os.write(terminal, b"\x03")
        out, _ = process.communicate(timeout=DEADLINE)
        read_terminal()
        os.close(terminal)
        text = shown.decode()
        self.assertRegex(text, r"\r\d+/%d bytes \d+/4001 lines \[[#.]+\] .+ left" % len(data))
        self.assertTrue(all(len(line) < 80 for line in re.split(r"\r|\x1b\[K", text)), repr(text))
        self.assertIn("hex2kit: %s: interrupted after " % kit.port, text)
        self.assertEqual((process.returncode, out), (1, b""))
        self.expect_port_as_found(kit, before)


if __name__ == "__main__":
    HEX2KIT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
