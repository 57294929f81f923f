"""hex2kit --send on a pseudo-terminal pair with a simulated kit on the far
side. Usage: send_port_test.py path/to/hex2kit"""

import fcntl
import os
import pty
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from send_cases import OnThisHost, SendCases, kit_text  # noqa: E402

HEX2KIT = None
DEADLINE = SendCases.deadline
MAKE_HEX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "make_hex.py")
# Every signal whose default is to end the process, but SIGKILL and SIGSTOP.
ENDING_SIGNALS = [signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGILL, signal.SIGTRAP, signal.SIGABRT,
                  signal.SIGBUS, signal.SIGFPE, signal.SIGUSR1, signal.SIGSEGV, signal.SIGUSR2, signal.SIGPIPE,
                  signal.SIGALRM, signal.SIGTERM, signal.SIGSTKFLT, signal.SIGXCPU, signal.SIGXFSZ,
                  signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO, signal.SIGPWR, signal.SIGSYS, signal.SIGRTMIN,
                  signal.SIGRTMAX]


def wait_until(condition, what, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while not condition():
        if time.monotonic() > end:
            raise AssertionError("no %s within %ss" % (what, deadline))
        time.sleep(0.005)


class SendTest(OnThisHost, SendCases, unittest.TestCase):
    def port_problems(self, kit):
        regular = self.kit_file(b"", "not-a-port")
        return [
            (["/dev/hex2kit-no-such-port"], "/dev/hex2kit-no-such-port: no such port"),
            (["/dev/null"], "/dev/null: not a serial port"),
            ([self.directory], "%s: not a serial port" % self.directory),
            ([regular], "%s: not a serial port" % regular),
            ([kit.port, "--frame", "7E1"], "%s: the port cannot use the frame 7E1" % kit.port),
        ]
    def test_a_kit_file_of_any_case_is_sent_as_it_is(self):
        data = b"$\r\n0000: 02 00 0C$"
        for name in ("a.kit", "b.Kit", "c.KIT"):
            with self.subTest(name=name):
                kit = self.kit()
                status, out, _ = self.send_and_take(kit, self.kit_file(data, name))
                self.assertEqual((status, bytes(kit.received)), (0, data))
                self.assertEqual(out, "SENT %d BYTES TO %s\n" % (len(data), kit.port))

    def test_usage_errors(self):
        path = self.kit_file(kit_text(2))
        kit = self.kit()
        cases = [["--baud", "fast"], ["--baud", "12345"], ["--frame", "9N1"], ["--frame", "8X1"], ["--flow", "yes"],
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
        self.assertEqual((status, out, err), (3, "", "hex2kit: %s: busy: another program is using the port: PID %d "
                                                 "(hex2kit)\n" % (kit.port, holder.pid)))
        kit.run(lambda k: time.sleep(0.05) or True)
        self.assertEqual(kit.got(), got, "the second sender reached the kit")
        holder.send_signal(signal.SIGINT)
        self.assertEqual(self.finish(holder)[0], 1)

    def test_permission_denied_says_why(self):
        path = self.kit_file(kit_text(2))
        kit = self.kit()
        before = kit.settings()
        if os.geteuid() == 0:
            # The pseudo-terminal is root's; its group (tty, or root) has no
            # read, or none at all: no group to join helps.
            # A copy the other user can reach wherever the build lives.
            program = os.path.join(self.directory, "hex2kit")
            shutil.copy(HEX2KIT, program)
            os.chmod(program, 0o755)
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program]
            import grp
            node = os.stat(kit.port)
            why = "only root may open it (root:%s, mode %o): " % (grp.getgrgid(node.st_gid).gr_name, node.st_mode & 0o777)
        else:
            os.chmod(kit.port, 0)
            command = [HEX2KIT]
            why = "it is yours but has mode 000: chmod u+rw %s" % kit.port
        result = subprocess.run(command + ["--send", kit.port, path], capture_output=True, text=True,
                                timeout=DEADLINE, cwd=self.directory)
        self.assertEqual(result.returncode, 3)
        self.assertTrue(result.stderr.startswith("hex2kit: %s: permission denied: %s" % (kit.port, why)), result.stderr)
        self.assertNotIn("usermod -aG tty", result.stderr)
        self.assertNotIn("usermod -aG root", result.stderr)
        self.expect_port_as_found(kit, before)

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

    def test_every_ending_signal_puts_the_port_and_the_terminal_back(self):
        subprocess.run([sys.executable, MAKE_HEX, os.path.join(self.directory, "PROG.HEX"), "200000"], check=True)
        for stop in ENDING_SIGNALS:
            with self.subTest(signal=stop.name):
                for name in os.listdir(self.directory):
                    if name != "PROG.HEX":
                        os.remove(os.path.join(self.directory, name))
                kit = self.kit()
                before = kit.settings()
                terminal, terminal_side = pty.openpty()
                terminal_before = termios.tcgetattr(terminal_side)

                def take_terminal():
                    os.setsid()
                    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
                    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core file left either

                kit.hold = True
                process = self.start("--send", kit.port, "--flow", "xon", "PROG.HEX", stdin=terminal_side,
                                     stderr=terminal_side, preexec_fn=take_terminal)
                try:
                    kit.run(lambda k: k.got() > 0 and k.stopped, deadline=DEADLINE)
                    process.send_signal(stop)
                    process.communicate(timeout=DEADLINE)
                    expected = 1 if stop in self.stop_signals else -stop
                    self.assertEqual(process.returncode, expected)
                    self.assertEqual(termios.tcgetattr(terminal_side), terminal_before)
                finally:
                    os.close(terminal_side)
                    os.close(terminal)
                self.expect_port_as_found(kit, before)
                self.assertEqual(sorted(os.listdir(self.directory)), ["PROG.HEX", "PROG.KIT"])


if __name__ == "__main__":
    HEX2KIT = os.path.abspath(sys.argv.pop(1))
    OnThisHost.binary = HEX2KIT
    unittest.main(verbosity=2)
