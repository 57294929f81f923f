"""hex2kit.exe --send paced and judged by a kit's monitor under wine64: the
cases of tests/send/pace_cases.py and tests/send/kit_talk_cases.py, and
those of the formats and the typed texts below, on a pseudo-terminal pair
that wine maps as a COM port (as send_wine_test.py does), and the kit
profiles found in %APPDATA%\\hex2kit\\ and beside hex2kit.exe. Skipped (77)
when wine64 or the exe is missing.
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
from kit_talk_cases import KitTalkCases  # noqa: E402
from pace_cases import PaceCases, errors  # noqa: E402
from send_cases import kit_text  # noqa: E402
from simulated_kit import read_hex  # noqa: E402

# A name of its own: the send tests, which may run at the same time in the
# same prefix, link theirs.
PORT = "COM43"


def windows_folder(variable):
    """The Unix path of a folder the Windows environment names, in the prefix."""
    shown = subprocess.run([os.path.join(ROOT, "tools", "wine_run.sh"), wine.PREFIX, "cmd", "/c", "echo",
                            "%" + variable + "%"], capture_output=True, text=True, check=True).stdout.strip()
    return subprocess.run([os.path.join(ROOT, "tools", "wine_run.sh"), wine.PREFIX, "winepath", "-u", shown],
                          capture_output=True, text=True, check=True).stdout.strip()


class FieldCases:
    """What a send does for the kits in the field, held to the same bytes
    under wine: a HEX file sent as its own records or as S-records, and the
    texts typed one character at a time."""

    def test_hex_and_s_records_load_paced_by_echo_with_the_go(self):
        path = self.tool_file("sdcc-count.hex")
        want = read_hex(path)
        for form in ("hex", "srec"):
            with self.subTest(format=form):
                kit = self.monitor(echo="crlf", go=b"RUNNING AT %04X\r\n")
                self.write_profile(kit, *self.LOAD, "go = 'G {addr}\\r'")
                status, out, err = self.run_send(kit, "--send", "--format", form, "--go", self.file_argument(path))
                self.assertEqual((status, errors(err)), (0, []), out)
                self.assertEqual((kit.lost, kit.memory), (0, want))
                self.assertEqual(kit.went, min(want))
                self.assertEqual(kit.commands, [b"L", b"G %04X" % min(want)])

    def test_typed_texts_go_one_character_at_a_time(self):
        path = self.kit_file(kit_text(3).replace(b"\n00", b"\n80"))
        kit = self.monitor(echo="exact", go=b"RUNNING AT %04X\r\n")
        self.write_profile(kit, *self.LOAD, "go = 'G {addr}\\r'")
        status, out, err = self.run_send(kit, "--send", self.file_argument(path), "--go")
        self.assertEqual((status, errors(err)), (0, []), out)
        self.assertEqual((kit.commands, kit.went), ([b"L", b"G 8000"], 0x8000))
        # Each character of the texts before and after the load came alone.
        chunks = [chunk for _, _, chunk in kit.arrivals]
        marks = [at for at, chunk in enumerate(chunks) if b"$" in chunk]
        typed = chunks[:marks[0]] + chunks[marks[-1] + 1:]
        self.assertEqual(b"".join(typed), b"L\rG 8000\r")
        self.assertEqual([len(chunk) for chunk in typed], [1] * len(typed))


class WinePaceTest(wine.OnLinkedPort, FieldCases, KitTalkCases, PaceCases, unittest.TestCase):
    port = PORT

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
    wine.take_exe_or_skip()
    unittest.main(verbosity=2)
