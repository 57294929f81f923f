"""What a user is told about a port that will not open, as the real binary
tells it: a user made for the test and removed after, a pseudo-terminal
whose group and mode the test sets, a program that holds the port; and
`auto` on this machine. Needs root (useradd, chown); skipped without it.
Usage: port_advice_test.py path/to/hex2kit"""

import grp
import os
import pty
import pwd
import shutil
import subprocess
import sys
import tempfile
import unittest

HEX2KIT = None
DEADLINE = 60
USER = "h2k-ports-%d" % os.getpid()


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=DEADLINE, **options)


def as_user(*arguments, groups="--init-groups"):
    """hex2kit run as the test's user; --clear-groups: as a login from
    before the user joined a group. The copy in the test's directory, which
    the user may reach wherever the build is."""
    return run(["setpriv", "--reuid=" + USER, "--regid=" + str(pwd.getpwnam(USER).pw_gid), groups,
                PortAdviceTest.program] + list(arguments))


class PortAdviceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        run(["useradd", "--no-create-home", "--no-user-group", "--gid", "users", "--shell", "/usr/sbin/nologin",
             USER]).check_returncode()
        cls.directory = tempfile.mkdtemp(prefix="hex2kit-ports-")
        os.chmod(cls.directory, 0o755)
        cls.kit = os.path.join(cls.directory, "P.KIT")
        with open(cls.kit, "wb") as kit:
            kit.write(b"$\r\n0000: 00$")
        os.chmod(cls.kit, 0o644)
        cls.program = os.path.join(cls.directory, "hex2kit")
        shutil.copy(HEX2KIT, cls.program)
        os.chmod(cls.program, 0o755)

    @classmethod
    def tearDownClass(cls):
        run(["userdel", USER])
        shutil.rmtree(cls.directory, ignore_errors=True)

    def setUp(self):
        self.master, self.slave = pty.openpty()
        self.port = os.ttyname(self.slave)

    def tearDown(self):
        os.close(self.master)
        os.close(self.slave)

    def set_node(self, group, mode):
        os.chown(self.port, 0, grp.getgrnam(group).gr_gid)
        os.chmod(self.port, mode)

    def test_a_user_outside_the_group_is_told_the_group_and_the_command(self):
        self.set_node("dialout", 0o660)
        result = as_user("--send", self.port, self.kit)
        self.assertEqual((result.returncode, result.stdout), (3, ""))
        self.assertEqual(result.stderr, "hex2kit: %s: permission denied: not in group dialout: sudo usermod -aG "
                         "dialout %s, then log in again\n" % (self.port, USER))

    def test_a_user_in_the_group_since_the_last_login_is_told_to_log_in_again(self):
        self.set_node("dialout", 0o660)
        run(["usermod", "-aG", "dialout", USER]).check_returncode()
        try:
            result = as_user("--send", self.port, self.kit, groups="--clear-groups")
        finally:
            run(["gpasswd", "-d", USER, "dialout"])
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stderr, "hex2kit: %s: permission denied: in group dialout only since you last "
                         "logged in: log in again (or run newgrp dialout)\n" % self.port)

    def test_a_port_of_root_alone_never_advises_joining_root(self):
        for group, mode in (("root", 0o600), ("root", 0o660), ("tty", 0o620)):
            with self.subTest(group=group, mode=oct(mode)):
                self.set_node(group, mode)
                result = as_user("--send", self.port, self.kit)
                self.assertEqual(result.returncode, 3)
                self.assertTrue(result.stderr.startswith(
                    "hex2kit: %s: permission denied: only root may open it (root:%s, mode %o): sudo chgrp dialout %s"
                    % (self.port, group, mode, self.port)), result.stderr)
                self.assertNotIn("usermod -aG root", result.stderr)
                self.assertNotIn("usermod -aG tty", result.stderr)

    def test_the_listing_as_a_user_never_advises_joining_root(self):
        result = as_user("--ports")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("-aG root", result.stdout)
        self.assertNotIn(self.port, result.stdout, "a pseudo-terminal is not a port of the machine")
        for line in result.stdout.splitlines():
            if line.endswith("you may not open it"):
                self.assertIn("only root may open it", result.stdout)

    def test_a_port_held_by_another_program_names_it(self):
        holder = subprocess.Popen([sys.executable, "-c", HOLDER, self.port], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        try:
            self.assertEqual(holder.stdout.readline(), "holding\n")
            result = run([HEX2KIT, "--send", self.port, self.kit])
        finally:
            holder.stdin.close()
            holder.wait(timeout=DEADLINE)
            holder.stdout.close()
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stderr, "hex2kit: %s: busy: another program is using the port: PID %d (kit-holder)\n"
                         % (self.port, holder.pid))

    def test_auto_finds_no_usb_port_here(self):
        if usb_ports_here():
            self.skipTest("this machine has a USB serial port")
        for arguments in (["--send", "auto", self.kit], ["--send", "auto"], ["--terminal", "auto"],
                          ["--send", "auto", self.kit, "--terminal"]):
            with self.subTest(arguments=arguments):
                result = run([HEX2KIT] + arguments, stdin=subprocess.DEVNULL)
                self.assertEqual((result.returncode, result.stdout), (3, ""))
                self.assertTrue(result.stderr.startswith("hex2kit: auto: no USB serial port found; "), result.stderr)
                self.assertEqual(result.stderr.count("\n"), 1)

    def test_a_usb_port_gone_says_what_is_there_now(self):
        if usb_ports_here():
            self.skipTest("this machine has a USB serial port")
        result = run([HEX2KIT, "--send", "/dev/ttyUSB63", self.kit])
        self.assertEqual(result.returncode, 3)
        self.assertTrue(result.stderr.startswith("hex2kit: /dev/ttyUSB63: no such port; no USB serial port is "
                                                 "plugged in"), result.stderr)


def usb_ports_here():
    return any(name.startswith(("ttyUSB", "ttyACM")) for name in os.listdir("/sys/class/tty"))


# Holds the port as a terminal program does, under a name of its own.
HOLDER = """
import ctypes, fcntl, os, sys
ctypes.CDLL(None).prctl(15, b"kit-holder", 0, 0, 0)
port = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
fcntl.flock(port, fcntl.LOCK_EX)
print("holding", flush=True)
sys.stdin.read()
"""


if __name__ == "__main__":
    HEX2KIT = os.path.abspath(sys.argv.pop(1))
    if os.geteuid() != 0 or not all(shutil.which(tool) for tool in ("useradd", "userdel", "setpriv", "usermod")):
        print("skipped: needs root, useradd and setpriv")
        sys.exit(77)
    try:
        grp.getgrnam("dialout")
    except KeyError:
        print("skipped: no dialout group here")
        sys.exit(77)
    unittest.main(verbosity=2)
