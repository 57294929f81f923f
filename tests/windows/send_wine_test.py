"""hex2kit.exe --send under wine64: a pseudo-terminal pair that wine maps as a
COM port (a link in the prefix's dosdevices), with the simulated kit of the
send tests on the far side. Skipped (77) when wine64 or the exe is missing.
A second open of a port is not refused under wine as it is on Windows, so
a busy port has no test here. Ctrl-C is typed in the console that wine
gives the program in a terminal (tmux).
Usage: send_wine_test.py path/to/hex2kit.exe"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "send"))
from sim_kit import Kit, kit_text  # noqa: E402

WINE = os.environ.get("HEX2KIT_WINE64", "/usr/lib/wine/wine64")
EXE = None
PREFIX = None
DEADLINE = 60
# The names wine is given for the ports of these tests.
PORT = "COM37"
OTHER_PORT = "COM38"


def port_link(name):
    return os.path.join(PREFIX, "dosdevices", name.lower())


def link_port(name, target):
    link = port_link(name)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(target, link)


def unlink_port(name):
    if os.path.lexists(port_link(name)):
        os.remove(port_link(name))


# What a DCB carries of a port's settings, as stty shows them.
DCB_SETTINGS = re.compile(r"speed \d+ baud|-?(?:parenb|parodd|cs[5-8]|cstopb|crtscts|ixon|ixoff)\b")


def line_settings(kit):
    return DCB_SETTINGS.findall(kit.settings())


class WineSendTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="hex2kit-wine-send-")
        self.kits = []

    def tearDown(self):
        for name in (PORT, OTHER_PORT):
            unlink_port(name)
        for kit in self.kits:
            kit.close()
        shutil.rmtree(self.directory, ignore_errors=True)

    def kit(self, **settings):
        kit = Kit(**settings)
        self.kits.append(kit)
        # Settings that differ from any the sends below ask for, to be found
        # again afterwards.
        subprocess.run(["stty", "-F", kit.port, "19200", "-ixon", "cs8", "-parenb", "-cstopb"], check=True)
        link_port(PORT, kit.port)
        return kit

    def kit_file(self, data, name="PROG.KIT"):
        path = os.path.join(self.directory, name)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def start(self, *arguments):
        return subprocess.Popen([os.path.join(ROOT, "tools", "wine_run.sh"), PREFIX, EXE, *arguments],
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                cwd=self.directory)

    def finish(self, process):
        out, err = process.communicate(timeout=DEADLINE)
        return process.returncode, out.decode(), err.decode()

    def send_and_take(self, kit, path, *options):
        process = self.start("--send", PORT, *options, os.path.basename(path))
        kit.run_until_done(process, deadline=DEADLINE)
        return self.finish(process)

    # A kit that stops the line after the first bytes and never starts it again.
    def start_held(self, kit, path):
        kit.hold = True
        process = self.start("--send", PORT, "--flow", "xon", os.path.basename(path))
        kit.run(lambda k: k.got() > 0 and k.stopped, deadline=DEADLINE)
        kit.run(lambda k: time.sleep(0.2) or True)  # what was in flight comes in
        return process

    def test_xon_flow_control_loses_no_byte_and_the_port_is_put_back(self):
        data = kit_text(6000)
        path = self.kit_file(data)
        kit = self.kit()
        before = line_settings(kit)
        status, out, err = self.send_and_take(kit, path, "--flow", "xon")
        self.assertEqual((status, out, err), (0, "SENT %d BYTES TO %s\n" % (len(data), PORT), ""))
        self.assertGreaterEqual(kit.most_buffered, kit.capacity * 3 // 4, "the kit never had to stop the line")
        self.assertEqual(kit.lost, 0)
        self.assertEqual(bytes(kit.received), data)
        self.assertEqual(line_settings(kit), before)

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
                # before it may have come to when the byte after it was read.
                gaps = [(latest[index + 1] - earliest[index]) * 1000 for index in range(len(data) - 1)
                        if paused_after(data, index)]
                self.assertTrue(gaps)
                self.assertGreaterEqual(min(gaps), delay, "gaps in ms: %s" % gaps)

    def test_hex_file_is_converted_then_sent(self):
        path = self.kit_file(b":0300000002000CEF\r\n:05000C0075905580FE17\r\n:00000001FF\r\n", "blink.hex")
        kit = self.kit()
        status, out, err = self.send_and_take(kit, path, "--baud", "115200", "--frame", "8N2")
        written = b"$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$"
        with open(os.path.join(self.directory, "blink.KIT"), "rb") as file:
            self.assertEqual(file.read(), written)
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, "OUTPUT IS IN THE FILE blink.KIT\nSENT %d BYTES TO %s\n" % (len(written), PORT))
        self.assertEqual(bytes(kit.received), written)

    def test_port_problems_each_have_their_line(self):
        path = self.kit_file(kit_text(2))
        kit = self.kit()
        link_port(OTHER_PORT, "/dev/null")
        before = line_settings(kit)
        cases = [
            (["COM39"], "COM39: no such port"),
            ([OTHER_PORT], "%s: not a serial port" % OTHER_PORT),
            ([PORT, "--frame", "7E1"], "%s: the port cannot use the frame 7E1" % PORT),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.finish(self.start("--send", *arguments, os.path.basename(path)))
                self.assertEqual((status, out, err), (1, "", "hex2kit: %s\n" % message))
                self.assertEqual(line_settings(kit), before)
        self.assertEqual(kit.got(), 0)

    def test_ctrl_c_stops_at_once_and_puts_the_port_back(self):
        data = kit_text(4000)
        path = self.kit_file(data)
        kit = self.kit()
        before = line_settings(kit)
        process = self.start_held(kit, path)
        stopped_at = time.monotonic()
        process.send_signal(signal.SIGINT)
        status, out, err = self.finish(process)
        self.assertLess(time.monotonic() - stopped_at, 2.0)
        self.assertEqual((status, out), (1, ""))
        match = re.fullmatch(r"hex2kit: %s: interrupted after (\d+) of (\d+) bytes\n" % PORT, err)
        self.assertTrue(match, err)
        self.assertEqual(int(match.group(2)), len(data))
        self.assertGreaterEqual(int(match.group(1)), kit.got())
        self.assertLess(int(match.group(1)), len(data))
        self.assertEqual(line_settings(kit), before)

    def test_ctrl_c_in_the_console_and_the_progress_line(self):
        if shutil.which("tmux") is None:
            self.skipTest("needs tmux")
        data = kit_text(4000)
        path = self.kit_file(data)
        kit = self.kit()
        before = line_settings(kit)
        kit.hold = True
        status_file = os.path.join(self.directory, "status")
        command = "cd %s && WINEPREFIX=%s WINEDEBUG=-all %s %s --send %s --flow xon %s; echo $? >%s; sleep 60" % (
            self.directory, PREFIX, WINE, EXE, PORT, os.path.basename(path), status_file)
        tmux = ["tmux", "-L", "windows-send"]
        subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)
        subprocess.run(tmux + ["new-session", "-d", "-s", "send", "-x", "100", "-y", "10", command], check=True)
        try:
            def pane():
                return subprocess.run(tmux + ["capture-pane", "-p", "-t", "send"], capture_output=True,
                                      text=True).stdout
            kit.run(lambda k: k.got() > 0 and k.stopped and "bytes" in pane(), deadline=DEADLINE)
            self.assertRegex(pane(), r"\d+/%d bytes \d+/4001 lines \[[#.]+\]" % len(data))
            subprocess.run(tmux + ["send-keys", "-t", "send", "C-c"], check=True)
            kit.run(lambda k: os.path.exists(status_file) and os.path.getsize(status_file) > 0, deadline=DEADLINE)
            with open(status_file) as file:
                self.assertEqual(file.read().strip(), "1")
            match = re.search(r"hex2kit: %s: interrupted after (\d+) of %d bytes" % (PORT, len(data)), pane())
            self.assertTrue(match, pane())
            self.assertGreaterEqual(int(match.group(1)), kit.got())
            self.assertEqual(line_settings(kit), before)
        finally:
            subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)

    def test_the_line_dropping_while_sending(self):
        data = kit_text(4000)
        path = self.kit_file(data)
        kit = self.kit()
        process = self.start_held(kit, path)
        kit.hang_up()
        status, out, err = self.finish(process)
        self.assertEqual((status, out), (1, ""))
        match = re.fullmatch(r"hex2kit: %s: the line was lost after (\d+) of (\d+) bytes \(.+\)\n" % PORT, err)
        self.assertTrue(match, err)
        self.assertEqual(int(match.group(2)), len(data))


if __name__ == "__main__":
    EXE = os.path.abspath(sys.argv.pop(1))
    if not os.access(WINE, os.X_OK) or not os.path.isfile(EXE):
        print("SKIP: needs %s and %s (cmake --workflow --preset windows)" % (WINE, EXE))
        sys.exit(77)
    PREFIX = os.path.join(os.path.dirname(EXE), "wine")
    # The prefix is made on the first run of a program in it; its server,
    # started here, keeps quiet and stays for the runs of the tests.
    server_environment = dict(os.environ, WINEPREFIX=PREFIX)
    subprocess.run([os.path.join(os.path.dirname(WINE), "wineserver"), "-p5"], env=server_environment,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    subprocess.run([os.path.join(ROOT, "tools", "wine_run.sh"), PREFIX, EXE, "--version"],
                   check=True, stdout=subprocess.DEVNULL)
    unittest.main(verbosity=2)
