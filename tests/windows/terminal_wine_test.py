"""hex2kit.exe --terminal under wine64, in the console that wine gives it in
a tmux pane, as a user meets it. The kit monitor of tests/talk/ (the
simulated kit of tests/kit) sits on a
pseudo-terminal pair that wine takes for a COM port through a link in the
prefix's dosdevices; the monitor takes the link away and makes it again, as
an adapter pulled out and plugged in again does. console_probe starts the
program in the same console and compares the console's modes, cursor and
colours before and after.
Skipped (77) when wine64, tmux, the exe or the probe is missing.
Usage: terminal_wine_test.py path/to/hex2kit.exe path/to/console_probe.exe"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "talk"))
from terminal_test import MONITOR, wait_until  # noqa: E402
from simulated_kit import Kit, KitSetup  # noqa: E402
sys.path.insert(0, HERE)
from wine_prefix import WINE, port_link, start_prefix, unlink_port  # noqa: E402

EXE = None
PROBE = None
PREFIX = None
# Not the COM ports of the other wine tests: they may run at the same time.
PORT = "COM44"
# A start of a program under wine takes seconds, more on a busy machine.
DEADLINE = 40.0

# What a DCB carries of a port's settings, as stty shows them.
DCB_SETTINGS = re.compile(r"speed \d+ baud|-?(?:parenb|parodd|cs[5-8]|cstopb|crtscts|ixon|ixoff)\b")


class WineMonitor(Kit):
    """The monitor, its port's pseudo-terminal the controlling terminal of a
    session of the test's own. Else the first wine process to open it that
    has none, the wine server, takes it for its own, and its hang-up when
    the monitor pulls out would reach the server: a server started by
    another test then writes what it holds into that test's output."""

    def plug_in(self):
        super().plug_in()
        # A session leader that opens a terminal takes it as its own.
        self.session = subprocess.Popen(["sh", "-c", 'exec sleep 3600 < "$0"', self.port],
                                        start_new_session=True)
        wait_until(lambda: self.holds_port(), "the port's session", DEADLINE)

    def holds_port(self):
        shown = subprocess.run(["ps", "-o", "tty=", "-p", str(self.session.pid)], capture_output=True,
                               text=True).stdout.strip()
        return shown != "" and self.port.endswith(shown)

    def end_session(self):
        self.session.terminate()
        self.session.wait()

    def pull_out(self):
        self.end_session()
        super().pull_out()


def windows_path(path):
    return "Z:" + os.path.realpath(path).replace("/", "\\")


def dcb_settings(port):
    shown = subprocess.run(["stty", "-a", "-F", port], capture_output=True, text=True, check=True).stdout
    return DCB_SETTINGS.findall(shown)


class WineTerminalTest(KitSetup, unittest.TestCase):
    kit_class = WineMonitor

    def setUp(self):
        super().setUp()
        self.socket = "hex2kit-terminal-wine-%d-%s" % (os.getpid(), self._testMethodName)
        unlink_port(PREFIX, PORT)
        self.monitor = self.kit(link=port_link(PREFIX, PORT), **MONITOR).serve()
        # Settings that differ from the session's, to be found again after it.
        subprocess.run(["stty", "-F", self.monitor.port, "19200", "-ixon", "cs8", "-parenb", "-cstopb"],
                       check=True)
        self.status = os.path.join(self.directory, "status")

    def tearDown(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        super().tearDown()
        unlink_port(PREFIX, PORT)

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(arguments),
                              capture_output=True, text=True, check=True).stdout

    def start(self, *arguments):
        command = " ".join(shlex.quote(word) for word in [os.path.join(ROOT, "tools", "wine_run.sh"), PREFIX,
                                                           PROBE, windows_path(EXE)] + list(arguments))
        # The pane's terminal before and after; wine's console host gives the
        # terminal back a little after the program ends, so the settings
        # after are read once they are the same again, or after five seconds.
        script = ("cd {d}; stty -g > before; {c}; echo $? > status.tmp; "
                  "for i in $(seq 100); do [ \"$(stty -g)\" = \"$(cat before)\" ] && break; sleep 0.05; done; "
                  "stty -g > after; mv status.tmp status; sleep 60").format(d=self.directory, c=command)
        self.tmux("new-session", "-d", "-x", "100", "-y", "30", "bash", "--norc", "-c", script)

    def screen(self):
        return self.tmux("capture-pane", "-p")

    def expect(self, text):
        """Waits for text on the screen; fails at once when the run ends without it."""
        def shown():
            if text in self.screen():
                return True
            if os.path.exists(self.status) and text not in self.screen():
                raise AssertionError("no %r on the screen:\n%s" % (text, self.screen()))
            return False
        try:
            wait_until(shown, repr(text), DEADLINE)
        except AssertionError as failure:
            raise AssertionError("%s\n%s\nthe kit heard %r\nthe pane's terminal: %s" % (
                failure, self.screen(), bytes(self.monitor.heard), self.pane_terminal())) from None

    def type(self, *keys):
        self.tmux("send-keys", *keys)

    def pane_terminal(self):
        tty = self.tmux("display-message", "-p", "#{pane_tty}").strip()
        return subprocess.run(["stty", "-F", tty], capture_output=True, text=True).stdout

    def expect_connected(self):
        self.expect("Connected to %s, 9600 8N1; Ctrl-] leaves" % PORT)
        # The program sets the console's keys raw before the line shows, but
        # wine's console host may set its own terminal so a few milliseconds
        # later (after a send, as measured): until then the terminal would
        # echo a key and turn Enter into LF itself.
        wait_until(lambda: "-icanon" in self.pane_terminal(), "the pane's terminal raw", DEADLINE)

    def leave(self):
        """Ctrl-] ends the session with status 0, the console and the
        terminal as they were."""
        self.type("C-]")
        wait_until(lambda: os.path.exists(self.status), "end of hex2kit", DEADLINE)
        with open(self.status) as status:
            self.assertEqual(status.read().strip(), "0", self.screen())
        self.assertIn("console put back:", self.screen())
        with open(os.path.join(self.directory, "before")) as before, \
                open(os.path.join(self.directory, "after")) as after:
            self.assertEqual(before.read(), after.read())

    def test_a_command_and_its_answer_then_ctrl_bracket_leaves(self):
        settings = dcb_settings(self.monitor.port)
        self.start("--terminal", PORT)
        self.expect_connected()
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        self.assertIn(b"G 8000\r", self.monitor.heard)
        self.leave()
        self.assertEqual(dcb_settings(self.monitor.port), settings)

    def test_ctrl_c_goes_to_the_kit_and_the_session_goes_on(self):
        self.start("--terminal", PORT)
        self.expect_connected()
        self.type("C-c")
        wait_until(lambda: b"\x03" in self.monitor.heard, "Ctrl-C at the kit", DEADLINE)
        self.expect("BREAK")
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        self.leave()

    def test_escape_sequences_from_the_kit_are_shown_as_codes(self):
        self.start("--terminal", PORT)
        self.expect_connected()
        title = self.tmux("display-message", "-p", "#{pane_title}")
        self.type("E", "Enter")
        self.expect("NOISE <1B>[2J<1B>]2;PWNED END")
        self.assertIn("Connected to", self.screen())  # nothing cleared
        self.assertEqual(self.tmux("display-message", "-p", "#{pane_title}"), title)
        self.leave()

    def test_a_port_that_goes_away_is_waited_for_and_taken_again(self):
        settings = dcb_settings(self.monitor.port)
        self.start("--terminal", PORT)
        self.expect_connected()
        self.monitor.pull_out()
        self.expect("%s is gone; waiting for it (Ctrl-] leaves)" % PORT)
        time.sleep(0.5)  # a few looks find nothing
        self.monitor.plug_in()
        subprocess.run(["stty", "-F", self.monitor.port, "19200", "-ixon", "cs8", "-parenb", "-cstopb"],
                       check=True)
        wait_until(lambda: self.screen().count("Connected to") == 2, "the port taken again", DEADLINE)
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        self.leave()
        self.assertEqual(dcb_settings(self.monitor.port), settings)

    def test_ctrl_bracket_leaves_while_the_port_is_gone(self):
        self.start("--terminal", PORT)
        self.expect_connected()
        self.monitor.pull_out()
        self.expect("is gone; waiting for it")
        self.leave()
        self.monitor.plug_in()  # for tearDown

    def test_after_a_send_the_session_goes_on(self):
        with open(os.path.join(self.directory, "PROG.KIT"), "wb") as kit:
            kit.write(b"$\r\n8000: 01 02$\r\n")
        self.start("--send", PORT, "PROG.KIT", "--terminal")
        self.expect("SENT 17 BYTES TO %s" % PORT)
        self.expect_connected()
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        self.assertTrue(self.monitor.heard.startswith(b"$\r\n8000: 01 02$\r\n"))
        self.leave()

    def test_the_log_holds_what_the_kit_sent(self):
        log = os.path.join(self.directory, "kit.log")
        with open(log, "wb") as older:
            older.write(b"EARLIER\n")
        self.start("--terminal", "--log", "kit.log", PORT)
        self.expect_connected()
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        with open(log, "rb") as written:
            self.assertEqual(written.read(), b"EARLIER\nG 8000\r\nRUNNING AT 8000\r\n>")
        self.leave()


if __name__ == "__main__":
    PROBE = os.path.abspath(sys.argv.pop(2))
    EXE = os.path.abspath(sys.argv.pop(1))
    if shutil.which("tmux") is None or not os.access(WINE, os.X_OK) or not os.path.isfile(EXE) or \
            not os.path.isfile(PROBE):
        print("SKIP: needs tmux, %s, %s and %s (cmake --workflow --preset windows)" % (WINE, EXE, PROBE))
        sys.exit(77)
    PREFIX = start_prefix(EXE)
    unittest.main(verbosity=2)
