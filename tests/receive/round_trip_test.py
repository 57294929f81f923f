#!/usr/bin/env python3
"""A HEX file written by a real tool (tests/data/tools), turned into its KIT
file and back with --to-hex, is the same memory to srec_cmp. A KIT line has
a 16-bit address and no record type: records of types 02 to 05 become data
at their own address fields, and data under them keeps its address field
alone. For those files the HEX file that comes back is compared with the
memory so made, and srec_cmp also finds it differs from the source. Skipped
(77) when srec_cmp is not installed.
Usage: round_trip_test.py path/to/hex2kit"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parent.parent / "data" / "tools"
HEX2KIT = None


def records(path):
    for line in path.read_text().splitlines():
        line = line.strip()
        if not line.startswith(":"):
            continue
        data = bytes.fromhex(line[1:])
        yield data[3], (data[1] << 8) | data[2], data[4:-1]


def kit_memory(path):
    """What the KIT file of `path` loads: each record's bytes at its 16-bit
    address field, whatever its type, up to the first of byte count 0."""
    memory = {}
    for _, offset, data in records(path):
        if not data:
            break
        for index, byte in enumerate(data):
            memory[(offset + index) & 0xFFFF] = byte
    return memory


def hex_text(memory):
    lines = []
    for address in sorted(memory):
        body = bytes([1, address >> 8, address & 0xFF, 0, memory[address]])
        lines.append(":" + (body + bytes([-sum(body) & 0xFF])).hex().upper())
    return "\n".join(lines + [":00000001FF", ""])


def same_memory(first, second):
    run = subprocess.run(["srec_cmp", str(first), "-intel", str(second), "-intel"], capture_output=True, text=True)
    return run.returncode == 0


class RoundTripTest(unittest.TestCase):
    def setUp(self):
        self.directory = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.directory)

    def round_trip(self, source):
        kit = self.directory / (source.stem + ".KIT")
        back = self.directory / (source.stem + ".back.hex")
        subprocess.run([HEX2KIT, str(source), "-o", str(kit)], check=True, capture_output=True)
        run = subprocess.run([HEX2KIT, "--to-hex", str(kit), "-o", str(back)], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        return back

    def test_every_tool_file_comes_back(self):
        files = sorted(TOOLS.glob("*.hex"))
        self.assertTrue(files)
        for source in files:
            types = {record_type for record_type, _, _ in records(source)}
            with self.subTest(file=source.name, types=sorted(types)):
                back = self.round_trip(source)
                if types <= {0, 1}:
                    self.assertTrue(same_memory(back, source))
                    continue
                # The KIT format's own difference, and only it.
                expected = self.directory / (source.stem + ".expected.hex")
                expected.write_text(hex_text(kit_memory(source)))
                self.assertTrue(same_memory(back, expected))
                self.assertFalse(same_memory(back, source))

    def test_records_of_16_bytes_with_crlf_and_an_end_record(self):
        source = TOOLS / "srec_cat-crlf.hex"
        text = self.round_trip(source).read_bytes()
        lines = text.split(b"\r\n")
        self.assertEqual(lines[-2:], [b":00000001FF", b""])
        self.assertNotIn(b"\n", b"".join(lines))
        self.assertTrue(all(int(line[1:3], 16) <= 16 for line in lines[:-1]))


if __name__ == "__main__":
    HEX2KIT = sys.argv.pop(1)
    if shutil.which("srec_cmp") is None:
        print("srec_cmp is not installed")
        sys.exit(77)
    unittest.main()
