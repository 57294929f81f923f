"""hex2kit.exe --send under wine64: a pseudo-terminal pair that wine maps as a
COM port (a link in the prefix's dosdevices), with the simulated kit of the
send tests on the far side, and their cases (tests/send/send_cases.py).
Skipped (77) when wine64 or the exe is missing.
A second open of a port is not refused under wine as it is on Windows, so
a busy port has no test here (exit_status_wine_test.py holds one the way a
program of this host does). Ctrl-C is typed in the console that wine
gives the program in a terminal (tmux); the other control events cannot be
raised under wine (its GenerateConsoleCtrlEvent fails, and closing the
terminal ends wine itself).
Usage: send_wine_test.py path/to/hex2kit.exe"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "send"))
from send_cases import SendCases, kit_text  # noqa: E402
sys.path.insert(0, HERE)
import wine_prefix  # noqa: E402
from wine_prefix import WINE, start_prefix  # noqa: E402

EXE = None
PROBE = None  # console_probe.exe beside the tests of the same build
PREFIX = None
# The names wine is given for the ports of these tests.
PORT = "COM37"
OTHER_PORT = "COM38"


def link_port(name, target):
    wine_prefix.link_port(PREFIX, name, target)


def unlink_port(name):
    wine_prefix.unlink_port(PREFIX, name)


def windows_path(path):
    return "Z:" + os.path.realpath(path).replace("/", "\\")


class TmuxConsole:
    """A shell COMMAND in a tmux pane of WIDTH x HEIGHT, on a server of its own."""

    def __init__(self, socket, command, width, height):
        # A server of this run's own: another run's kill-server must not end it.
        self.tmux = ["tmux", "-L", "%s-%d" % (socket, os.getpid())]
        subprocess.run(self.tmux + ["kill-server"], stderr=subprocess.DEVNULL)
        subprocess.run(self.tmux + ["new-session", "-d", "-s", "send", "-x", str(width), "-y", str(height),
                                    command], check=True)

    def pane(self):
        return subprocess.run(self.tmux + ["capture-pane", "-p", "-t", "send"], capture_output=True,
                              text=True).stdout

    def keys(self, *names):
        subprocess.run(self.tmux + ["send-keys", "-t", "send"] + list(names), check=True)

    def close(self):
        subprocess.run(self.tmux + ["kill-server"], stderr=subprocess.DEVNULL)


# What a DCB carries of a port's settings, as stty shows them.
DCB_SETTINGS = re.compile(r"speed \d+ baud|-?(?:parenb|parodd|cs[5-8]|cstopb|crtscts|ixon|ixoff)\b")


class OnWine:
    """The hooks of the cases for hex2kit.exe under wine, its kit's port
    linked as the COM port `port`."""
    port = PORT
    deadline = 60
    stop_within = 2.0

    def program(self):
        return [os.path.join(ROOT, "tools", "wine_run.sh"), PREFIX, EXE]

    def start(self, *arguments, **options):
        return super().start(*arguments, stdin=subprocess.DEVNULL, **options)

    def port_name(self, kit):
        return self.port

    def file_argument(self, path):
        return os.path.basename(path)

    def line_settings(self, kit):
        return DCB_SETTINGS.findall(kit.settings())


class OnLinkedPort(OnWine):
    """OnWine with each kit's port linked as `port`, and unlinked after."""

    def tearDown(self):
        unlink_port(self.port)
        super().tearDown()

    def prepare_port(self, kit):
        link_port(self.port, kit.port)


class WineSendTest(OnWine, SendCases, unittest.TestCase):
    in_flight = 0.2
    # SIGINT reaches the program as a Ctrl-C; SIGTERM and SIGHUP end wine
    # itself, before the program can put the port back.
    stop_signals = (signal.SIGINT,)

    def tearDown(self):
        for name in (PORT, OTHER_PORT):
            unlink_port(name)
        super().tearDown()

    def kit(self, **settings):
        kit = super().kit(**settings)
        # Settings that differ from any the sends below ask for, to be found
        # again afterwards.
        subprocess.run(["stty", "-F", kit.port, "19200", "-ixon", "cs8", "-parenb", "-cstopb"], check=True)
        link_port(PORT, kit.port)
        return kit

    def port_problems(self, kit):
        link_port(OTHER_PORT, "/dev/null")
        return [
            (["COM39"], "COM39: no such port"),
            ([OTHER_PORT], "%s: not a serial port" % OTHER_PORT),
            ([PORT, "--frame", "7E1"], "%s: the port cannot use the frame 7E1" % PORT),
        ]

    def test_the_ports_and_auto_without_a_usb_port(self):
        status, out, err = self.finish(self.start("--ports"))
        self.assertEqual((status, err), (0, ""))
        for line in out.splitlines():
            self.assertRegex(line, r"^(COM\d+: |  |no serial port found$)")
        status, out, err = self.finish(self.start("--send", "auto", self.file_argument(self.kit_file(kit_text(2)))))
        self.assertEqual((status, out), (3, ""))
        self.assertTrue(err.startswith("hex2kit: auto: no USB serial port found; "), err)
        self.assertEqual(err.count("\n"), 1)

    def test_a_port_named_with_its_colon(self):
        data = kit_text(3)
        path = self.kit_file(data)
        for name in (PORT + ":", PORT.lower() + ":"):
            with self.subTest(name=name):
                kit = self.kit()
                process = self.start("--send", name, self.file_argument(path))
                kit.run_until_done(process, deadline=self.deadline)
                status, out, err = self.finish(process)
                self.assertEqual((status, out, err, bytes(kit.received)),
                                 (0, "SENT %d BYTES TO %s\n" % (len(data), name), "", data))
        # One colon only, and only after a COM port's number.
        for name, message in ((PORT + "::", "no such port"), ("COMX:", "no such port")):
            with self.subTest(name=name):
                self.kit()
                status, out, err = self.finish(self.start("--send", name, self.file_argument(path)))
                self.assertEqual((status, out, err), (3, "", "hex2kit: %s: %s\n" % (name, message)))

    def test_ctrl_c_in_the_console_and_the_progress_line(self):
        if shutil.which("tmux") is None:
            self.skipTest("needs tmux")
        data = kit_text(4000)
        path = self.kit_file(data)
        kit = self.kit()
        before = self.line_settings(kit)
        kit.hold = True
        status_file = os.path.join(self.directory, "status")
        command = "cd %s && WINEPREFIX=%s WINEDEBUG=-all %s %s --send %s --flow xon %s; echo $? >%s; sleep 60" % (
            self.directory, PREFIX, WINE, EXE, PORT, os.path.basename(path), status_file)
        console = TmuxConsole("windows-send", command, 100, 10)
        pane = console.pane
        try:
            progress = r"\d+/%d bytes \d+/4001 lines \[[#.]+\]" % len(data)
            # The console host may be caught with the line half drawn over the
            # one before it: the pane is read again until the line is whole.
            kit.run(lambda k: k.got() > 0 and k.stopped and re.search(progress, pane()), deadline=self.deadline)
            self.assertRegex(pane(), progress)
            console.keys("C-c")
            kit.run(lambda k: os.path.exists(status_file) and os.path.getsize(status_file) > 0, deadline=self.deadline)
            with open(status_file) as file:
                self.assertEqual(file.read().strip(), "1")
            match = re.search(r"hex2kit: %s: interrupted after (\d+) of %d bytes" % (PORT, len(data)), pane())
            self.assertTrue(match, pane())
            self.assertGreaterEqual(int(match.group(1)), kit.got())
            self.assertEqual(self.line_settings(kit), before)
        finally:
            console.close()

    # hex2kit.exe under console_probe (tests/windows) in a console in tmux,
    # Ctrl-C typed once the kit holds the line. Returns the exit status and
    # the console's text.
    def break_in_console(self, kit, arguments, screen_run):
        status_file = os.path.join(self.directory, "..status")
        probe = [PROBE]
        command = "cd %s && WINEPREFIX=%s WINEDEBUG=-all %s %s; echo $? >%s; sleep 60" % (
            shlex.quote(self.directory), shlex.quote(PREFIX), WINE,
            " ".join(shlex.quote(part) for part in probe + [windows_path(EXE)] + arguments), status_file)
        console = TmuxConsole("windows-send-events", command, 80, 25)
        pane, keys = console.pane, console.keys
        try:
            if screen_run:
                kit.run(lambda k: "PROG" in pane(), deadline=self.deadline)
                keys("Enter")
                kit.run(lambda k: "(Y/N)=" in pane(), deadline=self.deadline)
                keys("N")
            shown = "SENDING TO" if screen_run else "bytes"
            kit.run(lambda k: k.got() > 0 and k.stopped and shown in pane(), deadline=self.deadline)
            keys("C-c")
            if screen_run:
                kit.run(lambda k: "Hit any key" in pane(), deadline=self.deadline)
            pressed = [0.0]

            def ended(k):
                if os.path.exists(status_file) and os.path.getsize(status_file) > 0:
                    return True
                # A key within the short pause before the key wait is dropped
                # as typed ahead: it is pressed again every half second.
                if screen_run and time.monotonic() - pressed[0] > 0.5:
                    keys("Space")
                    pressed[0] = time.monotonic()
                return False

            kit.run(ended, deadline=self.deadline)
            with open(status_file) as file:
                status = int(file.read().strip())
            os.remove(status_file)
            return status, pane()
        finally:
            console.close()

    def test_ctrl_c_during_a_send_puts_the_port_and_the_console_back(self):
        if shutil.which("tmux") is None or not os.path.isfile(PROBE):
            self.skipTest("needs tmux and %s" % PROBE)
        make_hex = os.path.join(ROOT, "bench", "make_hex.py")
        subprocess.run([sys.executable, make_hex, os.path.join(self.directory, "PROG.HEX"), "200000"], check=True)
        big_kit = self.kit_file(kit_text(4000), "BIG.KIT")
        cases = [("command line", ["--send", PORT, "--flow", "xon", "BIG.KIT"], False,
                  ["BIG.KIT", "PROG.HEX"], "hex2kit: %s: interrupted after " % PORT),
                 ("screen run", ["--send", PORT, "--flow", "xon"], True, ["BIG.KIT", "PROG.HEX", "PROG.KIT"], "*Break*")]
        for place, arguments, screen_run, files, message in cases:
            with self.subTest(place=place):
                kit = self.kit()
                kit.hold = True
                before = self.line_settings(kit)
                status, shown = self.break_in_console(kit, arguments, screen_run)
                self.assertEqual(status, 1, shown)
                self.assertIn(message, shown)
                self.assertIn("console put back:", shown)
                self.assertEqual(self.line_settings(kit), before)
                left = sorted(name for name in os.listdir(self.directory) if name != "DFL.TMP")
                self.assertEqual(left, files)
        self.assertEqual(os.path.getsize(big_kit), len(kit_text(4000)))


def take_exe_or_skip():
    """hex2kit.exe as the first argument names it, and its wine prefix
    started; the test skipped (77) without wine or the exe."""
    global EXE, PREFIX
    EXE = os.path.abspath(sys.argv.pop(1))
    if not os.access(WINE, os.X_OK) or not os.path.isfile(EXE):
        print("SKIP: needs %s and %s (cmake --workflow --preset windows)" % (WINE, EXE))
        sys.exit(77)
    PREFIX = start_prefix(EXE)


if __name__ == "__main__":
    take_exe_or_skip()
    PROBE = os.path.join(os.path.dirname(EXE), "tests", "console_probe.exe")
    unittest.main(verbosity=2)
