"""hex2kit --terminal in tmux, as a user meets it, with a kit monitor of our
own on the far side of a pseudo-terminal pair. The port is named by a link
that the monitor can take away and make again, as an adapter pulled out and
plugged in again does. Usage: terminal_test.py path/to/hex2kit"""

import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "kit"))
from simulated_kit import KitSetup  # noqa: E402

HEX2KIT = None
DEADLINE = 10.0


def wait_until(condition, what, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while not condition():
        if time.monotonic() > end:
            raise AssertionError("no %s within %ss" % (what, deadline))
        time.sleep(0.01)


def port_settings(path):
    return subprocess.run(["stty", "-a", "-F", path], capture_output=True, text=True, check=True).stdout


# A kit's monitor: it echoes what is typed (a CR as CR LF) and answers a
# command at each CR: "G 8000" runs the program, "E" sends escape sequences
# by accident. Ctrl-C stops what runs and drops the line typed so far.
MONITOR = {"echo": "crlf", "prompt": b">", "go": b"RUNNING AT %04X\r\n",
           "answers": {b"E": b"NOISE \x1b[2J\x1b]2;PWNED\x07 END\r\n"}}


class TerminalTest(KitSetup, unittest.TestCase):
    def setUp(self):
        super().setUp()
        # A server of each test's own: one being killed may still hold its socket.
        self.socket = "hex2kit-terminal-%d-%s" % (os.getpid(), self._testMethodName)
        self.link = os.path.join(self.directory, "ttyKIT")
        self.monitor = self.kit(link=self.link, **MONITOR).serve()
        self.status = os.path.join(self.directory, "status")

    def tearDown(self):
        for socket in self.sockets:
            subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
        super().tearDown()

    @property
    def socket(self):
        return self._socket

    @socket.setter
    def socket(self, name):
        self._socket = name
        self.sockets = getattr(self, "sockets", []) + [name]

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(arguments),
                              capture_output=True, text=True, check=True).stdout

    def start(self, arguments):
        command = " ".join([HEX2KIT] + arguments)
        # The pane's own terminal settings, before and after the session.
        script = ("stty -a > {d}/before; {c}; echo $? > {d}/status.tmp; stty -a > {d}/after; "
                  "mv {d}/status.tmp {d}/status; sleep 60").format(d=self.directory, c=command)
        self.tmux("new-session", "-d", "-x", "100", "-y", "30", "bash", "--norc", "-c", script)

    def screen(self):
        return self.tmux("capture-pane", "-p")

    def expect(self, text):
        wait_until(lambda: text in self.screen(), repr(text))

    def type(self, *keys):
        self.tmux("send-keys", *keys)

    def exit_status(self):
        wait_until(lambda: os.path.exists(self.status), "end of hex2kit")
        with open(self.status) as status:
            return int(status.read())

    def assert_terminal_put_back(self):
        with open(os.path.join(self.directory, "before")) as before, \
                open(os.path.join(self.directory, "after")) as after:
            self.assertEqual(before.read(), after.read())

    def test_a_command_and_its_answer_then_ctrl_bracket_leaves(self):
        settings = port_settings(self.monitor.port)
        self.start(["--terminal", self.link])
        self.expect("Connected to %s, 9600 8N1; Ctrl-] leaves" % self.link)
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        self.assertIn(b"G 8000\r", self.monitor.heard)
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)
        self.assert_terminal_put_back()
        self.assertEqual(port_settings(self.monitor.port), settings)

    def test_ctrl_c_goes_to_the_kit(self):
        self.start(["--terminal", self.link])
        self.expect("Ctrl-] leaves")
        self.type("C-c")
        wait_until(lambda: b"\x03" in self.monitor.heard, "Ctrl-C at the kit")
        self.expect("BREAK")
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)

    def test_enter_as_crlf(self):
        self.start(["--terminal", "--enter", "crlf", self.link])
        self.expect("Ctrl-] leaves")
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        self.assertIn(b"G 8000\r\n", self.monitor.heard)
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)

    def test_escape_sequences_from_the_kit_are_shown_as_codes(self):
        self.start(["--terminal", self.link])
        self.expect("Ctrl-] leaves")
        title = self.tmux("display-message", "-p", "#{pane_title}")
        self.type("E", "Enter")
        self.expect("NOISE <1B>[2J<1B>]2;PWNED END")  # BEL rings, as it would
        self.assertEqual(self.tmux("display-message", "-p", "#{pane_title}"), title)
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)

    def test_the_log_holds_what_the_kit_sent(self):
        log = os.path.join(self.directory, "kit.log")
        with open(log, "wb") as older:
            older.write(b"EARLIER\n")
        self.start(["--terminal", "--log", log, self.link])
        self.expect("Ctrl-] leaves")
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        with open(log, "rb") as written:
            self.assertEqual(written.read(), b"EARLIER\nG 8000\r\nRUNNING AT 8000\r\n>")
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)

    def test_a_port_that_goes_away_is_waited_for_and_taken_again(self):
        self.start(["--terminal", self.link])
        self.expect("Ctrl-] leaves")
        self.monitor.pull_out()
        self.expect("%s is gone; waiting for it (Ctrl-] leaves)" % self.link)
        time.sleep(0.5)  # a few looks find nothing
        self.monitor.plug_in()
        wait_until(lambda: self.screen().count("Connected to") == 2, "the port taken again")
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)
        self.assert_terminal_put_back()

    def test_ctrl_bracket_leaves_while_the_port_is_gone(self):
        self.start(["--terminal", self.link])
        self.expect("Ctrl-] leaves")
        self.monitor.pull_out()
        self.expect("is gone; waiting for it")
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)
        self.assert_terminal_put_back()
        self.monitor.plug_in()  # for tearDown

    def test_sigterm_ends_the_session_cleanly(self):
        settings = port_settings(self.monitor.port)
        self.start(["--terminal", self.link])
        self.expect("Ctrl-] leaves")
        pid = self.tmux("display-message", "-p", "#{pane_pid}").strip()
        subprocess.run(["pkill", "-TERM", "-P", pid, "-x", "hex2kit"], check=True)
        self.assertEqual(self.exit_status(), 1)
        self.expect("%s: interrupted" % self.link)
        self.assert_terminal_put_back()
        self.assertEqual(port_settings(self.monitor.port), settings)

    def test_every_ending_signal_puts_the_terminal_and_the_port_back(self):
        settings = port_settings(self.monitor.port)
        for name, number in (("QUIT", 3), ("USR1", 10), ("ALRM", 14), ("SEGV", 11)):
            with self.subTest(signal=name):
                if os.path.exists(self.status):
                    os.unlink(self.status)
                self.socket = "hex2kit-terminal-%d-%s" % (os.getpid(), name)
                self.start(["--terminal", self.link])
                self.expect("Ctrl-] leaves")
                pid = self.tmux("display-message", "-p", "#{pane_pid}").strip()
                subprocess.run(["pkill", "-" + name, "-P", pid, "-x", "hex2kit"], check=True)
                self.assertEqual(self.exit_status(), 128 + number)
                self.assert_terminal_put_back()
                self.assertEqual(port_settings(self.monitor.port), settings)

    def test_after_a_send_the_session_goes_on(self):
        kit_file = os.path.join(self.directory, "PROG.KIT")
        with open(kit_file, "wb") as kit:
            kit.write(b"$\r\n8000: 01 02$\r\n")
        self.start(["--send", self.link, kit_file, "--terminal"])
        self.expect("SENT 17 BYTES TO %s" % self.link)
        self.expect("Ctrl-] leaves")
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)
        self.assertTrue(self.monitor.heard.startswith(b"$\r\n8000: 01 02$\r\n"))

    def test_a_port_that_is_not_there(self):
        self.start(["--terminal", os.path.join(self.directory, "nothing")])
        self.assertEqual(self.exit_status(), 3)
        self.expect("nothing: no such port")


if __name__ == "__main__":
    HEX2KIT = os.path.abspath(sys.argv.pop(1))
    if shutil.which("tmux") is None:
        print("SKIP: tmux is not installed")
        sys.exit(77)
    unittest.main()
