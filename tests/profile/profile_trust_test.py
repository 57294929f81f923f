#!/usr/bin/env python3
"""A file of kit profiles is read only when it may be trusted: a stranger's
hex2kit.toml in a shared folder (mode 1777), one writable by others, and a
FIFO of that name are each refused with the reason, and the next place is
not read instead; nothing waits on the FIFO (the test's deadline would end it). Needs root (useradd, chown);
skipped without it."""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = ""
USER = "hex2kit-stranger-%d" % os.getpid()
PROFILE = '[kit.lab]\nport = "/dev/ttyS9"\nbefore = "ERASE ALL\\r"\n'
OWN_PROFILE = '[kit.mine]\nport = "/dev/ttyS8"\n'
DEADLINE = 20


def run(arguments, folder, config_home):
    environment = dict(os.environ, XDG_CONFIG_HOME=config_home, HOME=config_home, LC_ALL="C.UTF-8")
    return subprocess.run([PROGRAM] + arguments, cwd=folder, env=environment, capture_output=True,
                          text=True, timeout=DEADLINE, stdin=subprocess.DEVNULL)


class ProfileTrust(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        subprocess.run(["useradd", "--no-create-home", "--no-user-group", "--gid", "users", "--shell",
                        "/usr/sbin/nologin", USER], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["userdel", USER], capture_output=True)

    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        self.shared = os.path.join(self.scratch, "shared")
        os.mkdir(self.shared)
        os.chmod(self.shared, 0o1777)
        # The user's own profile, in the next place looked at.
        self.config_home = os.path.join(self.scratch, "home")
        os.makedirs(os.path.join(self.config_home, "hex2kit"))
        with open(os.path.join(self.config_home, "hex2kit", "hex2kit.toml"), "w") as own:
            own.write(OWN_PROFILE)
        self.profile = os.path.join(self.shared, "hex2kit.toml")

    def tearDown(self):
        shutil.rmtree(self.scratch)

    def write_profile(self, mode, owner=None):
        with open(self.profile, "w") as profile:
            profile.write(PROFILE)
        os.chmod(self.profile, mode)
        if owner is not None:
            os.chown(self.profile, pwd.getpwnam(owner).pw_uid, -1)

    def expect_refused(self, reason):
        result = run(["--kits"], self.shared, self.config_home)
        self.assertEqual(result.stderr.strip(), "hex2kit.toml: " + reason + ": not read")
        self.assertEqual(result.returncode, 2)
        for kit in ("lab", "mine"):
            self.assertNotIn(kit, result.stdout)

    def test_a_strangers_profile_is_refused_naming_its_owner(self):
        self.write_profile(0o644, USER)
        self.expect_refused("owned by " + USER)

    def test_a_profile_others_may_write_is_refused(self):
        for mode in (0o664, 0o646):
            with self.subTest(mode=oct(mode)):
                self.write_profile(mode)
                self.expect_refused("writable by others")

    def test_a_profile_of_the_user_or_root_is_read(self):
        self.write_profile(0o644)
        result = run(["--kits"], self.shared, self.config_home)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("lab", result.stdout)

    def test_a_fifo_is_refused_at_once_by_a_conversion_too(self):
        os.mkfifo(self.profile, 0o644)
        self.expect_refused("not a regular file")
        with open(os.path.join(self.shared, "T.HEX"), "w") as hex_file:
            hex_file.write(":0100000041BE\n:00000001FF\n")
        result = run(["T.HEX"], self.shared, self.config_home)
        self.assertEqual(result.stderr.strip(), "hex2kit.toml: not a regular file: not read")
        self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    PROGRAM = os.path.realpath(sys.argv.pop(1))
    if os.geteuid() != 0 or not all(shutil.which(tool) for tool in ("useradd", "userdel")):
        print("skipped: needs root, useradd and userdel")
        sys.exit(77)
    unittest.main()
