"""hex2kit.exe --send paced and judged by a kit's monitor under wine64: the
cases of tests/send/pace_cases.py on a pseudo-terminal pair that wine maps
as a COM port (as send_wine_test.py does), and the kit profiles found in
%APPDATA%\\hex2kit\\ and beside hex2kit.exe. Skipped (77) when wine64 or the
exe is missing.
Usage: pace_wine_test.py path/to/hex2kit.exe"""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "send"))
sys.path.insert(0, HERE)
import send_wine_test as wine  # noqa: E402
from pace_cases import PaceCases  # noqa: E402
from send_cases import kit_text  # noqa: E402
from wine_prefix import start_prefix  # noqa: E402

# A name of its own: the send tests, which may run at the same time in the
# same prefix, link theirs.
PORT = "COM43"


def windows_folder(variable):
    """The Unix path of a folder the Windows environment names, in the prefix."""
    shown = subprocess.run([os.path.join(ROOT, "tools", "wine_run.sh"), wine.PREFIX, "cmd", "/c", "echo",
                            "%" + variable + "%"], capture_output=True, text=True, check=True).stdout.strip()
    return subprocess.run([os.path.join(ROOT, "tools", "wine_run.sh"), wine.PREFIX, "winepath", "-u", shown],
                          capture_output=True, text=True, check=True).stdout.strip()


class WinePaceTest(wine.OnWine, PaceCases, unittest.TestCase):
    port = PORT

    def tearDown(self):
        wine.unlink_port(PORT)
        super().tearDown()

    def prepare_port(self, kit):
        wine.link_port(PORT, kit.port)

    def test_profiles_in_appdata_and_beside_the_exe(self):
        data = kit_text(3)
        path = self.kit_file(data)
        places = [os.path.join(windows_folder("APPDATA"), "hex2kit"), os.path.dirname(wine.EXE)]
        for place in places:
            with self.subTest(place=place):
                kit = self.monitor(loading=True, echo="crlf")
                os.makedirs(place, exist_ok=True)
                profile = os.path.join(place, "hex2kit.toml")
                # No default kit: the other tests that run in this prefix meanwhile find nothing to take.
                with open(profile, "w") as file:
                    file.write('[kit.wine]\nport = "%s"\npace = "echo"\nsuccess = "OK"\n' % PORT)
                try:
                    listed = self.finish(self.start("--kits"))
                    status, out, err = self.run_send(kit, "--kit", "wine", "--send", self.file_argument(path))
                finally:
                    os.remove(profile)
                self.assertEqual(listed[0], 0)
                self.assertIn("[kit.wine]", listed[1])
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(out, "SENT %d BYTES TO %s\nKIT: OK 48 BYTES\n" % (len(data), PORT))


if __name__ == "__main__":
    wine.EXE = os.path.abspath(sys.argv.pop(1))
    if not os.access(wine.WINE, os.X_OK) or not os.path.isfile(wine.EXE):
        print("SKIP: needs %s and %s (cmake --workflow --preset windows)" % (wine.WINE, wine.EXE))
        sys.exit(77)
    wine.PREFIX = start_prefix(wine.EXE)
    unittest.main(verbosity=2)
