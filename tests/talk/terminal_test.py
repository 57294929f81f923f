"""hex2kit --terminal in tmux, as a user meets it, with a kit monitor of our
own on the far side of a pseudo-terminal pair. The port is named by a link
that the monitor can take away and make again, as an adapter pulled out and
plugged in again does. Usage: terminal_test.py path/to/hex2kit"""

import fcntl
import itertools
import os
import re
import shutil
import struct
import subprocess
import sys
import termios
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "kit"))
from simulated_kit import KitSetup  # noqa: E402

HEX2KIT = None
DEADLINE = 10.0
# A tmux server of its own for each test: one just killed may still hold
# its socket while the next test starts.
SERVERS = itertools.count()
# How long each blocked session took to leave, for the record.
LEAVE_TIMES = []
STAMP = rb"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} "


def wait_until(condition, what, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while not condition():
        if time.monotonic() > end:
            raise AssertionError("no %s within %ss" % (what, deadline))
        time.sleep(0.01)


def port_settings(path):
    return subprocess.run(["stty", "-a", "-F", path], capture_output=True, text=True, check=True).stdout


def queued_bytes(descriptor):
    return struct.unpack("i", fcntl.ioctl(descriptor, termios.FIONREAD, b"\0\0\0\0"))[0]


def pipe_is_full(descriptor):
    """Well filled and still for a while: the writer waits for room (pieces
    that came in short writes leave some of each page of the pipe free)."""
    before = queued_bytes(descriptor)
    time.sleep(0.3)
    return before >= 32768 and queued_bytes(descriptor) == before


# A kit's monitor: it echoes what is typed (a CR as CR LF) and answers a
# command at each CR: "G 8000" runs the program, "E" sends escape sequences
# by accident. Ctrl-C stops what runs and drops the line typed so far.
MONITOR = {"echo": "crlf", "prompt": b">", "go": b"RUNNING AT %04X\r\n",
           "answers": {b"E": b"NOISE \x1b[2J\x1b]2;PWNED\x07 END\r\n"}}


class TerminalTest(KitSetup, unittest.TestCase):
    def setUp(self):
        super().setUp()
        self.socket = "hex2kit-terminal-%d-%d" % (os.getpid(), next(SERVERS))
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
        try:
            wait_until(lambda: text in self.screen(), repr(text))
        except AssertionError:
            print(self.screen(), file=sys.stderr)
            raise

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

    def pid_of_hex2kit(self):
        pane = self.tmux("display-message", "-p", "#{pane_pid}").strip()
        return subprocess.run(["pgrep", "-P", pane, "-x", "hex2kit"], capture_output=True, text=True,
                              check=True).stdout.split()[0]

    def leave_blocked(self, how, where):
        """Ends a session whose output (`where`, read by no one) is full,
        by Ctrl-] or SIGTERM; the time it took is kept for the record."""
        pid = int(self.pid_of_hex2kit())
        began = time.monotonic()
        if how == "Ctrl-]":
            self.type("C-]")
        else:
            os.kill(pid, 15)
        status = self.exit_status()
        LEAVE_TIMES.append("%s, %s: %.3f s" % (where, how, time.monotonic() - began))
        return status

    def test_a_full_log_or_output_nobody_reads_is_left_at_once(self):
        for where, how in (("log", "Ctrl-]"), ("log", "SIGTERM"), ("output", "Ctrl-]"), ("output", "SIGTERM")):
            with self.subTest(where=where, how=how):
                self.socket = "hex2kit-terminal-%d-%d" % (os.getpid(), next(SERVERS))
                for name in ("status", "fifo"):
                    if os.path.exists(os.path.join(self.directory, name)):
                        os.unlink(os.path.join(self.directory, name))
                fifo = os.path.join(self.directory, "fifo")
                os.mkfifo(fifo)
                reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)  # open, never read
                try:
                    settings = port_settings(self.monitor.port)
                    into = ["--log", fifo] if where == "log" else [">", fifo]
                    self.start(["--terminal", self.link] + into)
                    if where == "log":
                        self.expect("Ctrl-] leaves")
                    else:
                        wait_until(lambda: queued_bytes(reader) > 0, "the banner in the pipe")
                    self.monitor.flood()
                    wait_until(lambda: pipe_is_full(reader), "a full pipe")
                    status = self.leave_blocked(how, where)
                    self.assertEqual(status, 0 if how == "Ctrl-]" else 1)
                    said = "bytes found no room" if where == "log" else "bytes from the kit were not shown"
                    joined = lambda: self.tmux("capture-pane", "-p", "-J")  # the message's wrapped lines as one
                    wait_until(lambda: said in joined(), said)
                    self.assertEqual(joined().count(said), 1)
                    self.assert_terminal_put_back()
                    self.assertEqual(port_settings(self.monitor.port), settings)
                finally:
                    self.monitor.quiet()
                    os.close(reader)

    def test_after_ctrl_z_and_fg_the_keys_are_raw_again(self):
        self.tmux("new-session", "-d", "-x", "100", "-y", "30", "env", "PS1=$ ", "bash", "--norc",
                  "--noprofile", "-i")
        self.type("stty -a > %s/before" % self.directory, "Enter")
        self.type("%s --terminal %s" % (HEX2KIT, self.link), "Enter")
        self.expect("Ctrl-] leaves")
        os.kill(int(self.pid_of_hex2kit()), 20)  # SIGTSTP, as from another terminal
        self.expect("Stopped")
        self.type("fg", "Enter")
        wait_until(lambda: "-icanon" in port_settings(self.tmux("display-message", "-p", "#{pane_tty}").strip()),
                   "raw keys again")
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        self.assertIn(b"G 8000\r", self.monitor.heard)
        self.type("C-c")  # the kit's, not a signal
        self.expect("BREAK")
        self.type("C-]")
        # The status whole or not at all, as the other sessions leave it.
        self.type("s=$?; stty -a > {d}/after; echo $s > {d}/status.tmp; mv {d}/status.tmp {d}/status"
                  .format(d=self.directory), "Enter")
        self.assertEqual(self.exit_status(), 0)
        self.assert_terminal_put_back()

    def test_names_with_control_characters_are_shown_visibly(self):
        title = "\x1b]0;PWNED\x07"
        port = os.path.join(self.directory, "tty" + title)
        log = os.path.join(self.directory, "log" + title)
        # A kit whose own link has that name: pulled out, the name goes before
        # the pair, so that it never leads to a pair made meanwhile under the
        # same number (another test's kit, which the waiting session would take).
        monitor = self.kit(link=port, **MONITOR).serve()
        os.symlink("/dev/full", log)  # every write fails: the log's message
        self.start(["--terminal", "--log", "'%s'" % log, "'%s'" % port])
        shown = "%s/tty^[]0;PWNED^G" % self.directory
        self.expect("Connected to %s, 9600 8N1" % shown)
        before = self.tmux("display-message", "-p", "#{pane_title}")
        self.type("G 8000", "Enter")
        self.expect("%s/log^[]0;PWNED^G: the log is not written any more" % self.directory)
        monitor.pull_out()
        self.expect("%s is gone; waiting for it" % shown)
        self.assertEqual(self.tmux("display-message", "-p", "#{pane_title}"), before)
        self.assertNotIn("PWNED", before)
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)

    def test_a_log_with_timestamps_and_the_hex_view(self):
        log = os.path.join(self.directory, "kit.log")
        self.start(["--terminal", "--log", log, "--timestamps", self.link])
        self.expect("Ctrl-] leaves; Ctrl-\\ hex view on/off")
        self.type("G 8000", "Enter")
        self.expect("RUNNING AT 8000")
        with open(log, "rb") as written:
            self.assertRegex(written.read(), re.compile(
                b"^" + STAMP + b"G 8000\r\n" + STAMP + b"RUNNING AT 8000\r\n" + STAMP + b">$"))
        self.type("C-\\")
        self.type("G 8000", "Enter")
        self.expect("52 55 4E 4E 49 4E 47 20 41 54 20 38 30 30 30 0D")  # RUNNING AT 8000
        self.type("C-\\")
        self.type("G 8000", "Enter")
        wait_until(lambda: self.screen().count("RUNNING AT 8000") == 2, "text again")
        self.type("C-]")
        self.assertEqual(self.exit_status(), 0)


if __name__ == "__main__":
    HEX2KIT = os.path.abspath(sys.argv.pop(1))
    if shutil.which("tmux") is None:
        print("SKIP: tmux is not installed")
        sys.exit(77)
    try:
        unittest.main()
    finally:
        for line in LEAVE_TIMES:
            print("left a blocked session: " + line, file=sys.stderr)
