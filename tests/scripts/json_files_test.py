"""--json for the modes that work on files and on this machine: --check, a
conversion, --to-hex, --kits and --ports. Every line of standard output
must parse as a JSON object; standard error carries no JSON; the exit
status is that of the same run without --json.
Usage: json_files_test.py path/to/hex2kit
       json_files_test.py --wine path/to/hex2kit.exe   (a part, under wine64;
       skipped, 77, when wine64 or the exe is missing)"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# The program as a command: hex2kit, or wine64 and hex2kit.exe.
PROGRAM = []
# What runs under wine: each mode once, and the ports from the host's own listing.
WINE_TESTS = ["JsonFilesTest.test_check_summary_of_each_file", "JsonFilesTest.test_check_findings_with_their_columns",
              "JsonFilesTest.test_conversion_of_several_files_one_failing", "JsonFilesTest.test_to_hex",
              "JsonFilesTest.test_kits_each_with_every_key_and_its_origin", "JsonFilesTest.test_ports_one_object_each"]

CLEAN = b":0400000001020304F2\r\n:0400100005060708D2\r\n:00000001FF\r\n"
# A start address, which the conversion turns into KIT data: a warning.
START = b":0400000001020304F2\r\n:0400000300001234B3\r\n:00000001FF\r\n"
# Line 2: a bad checksum; line 3: "G" at column 13; line 4: trailing blanks.
DEFECTS = (b":0400000001020304F2\r\n:0300100005060700\r\n:03002000050G0700\r\n"
           b":01003000428D  \r\n:00000001FF\r\n")
# Two ranges above FFFF, set by an 04 record (which the conversion turns
# into KIT data: a warning).
HIGH = b":020000040001F9\r\n:0200000011AA43\r\n:0200100022BB11\r\n:00000001FF\r\n"
# More defects than the findings kept with their text.
MANY = b"".join(b":0100%02X0001FF\r\n" % line for line in range(30)) + b":00000001FF\r\n"


def record(address, data):
    fields = [len(data), address >> 8, address & 0xFF, 0] + data
    return b":%s%02X\r\n" % ("".join("%02X" % x for x in fields).encode(), -sum(fields) & 0xFF)


# More separate ranges than the check keeps, in rising order: counted exactly.
SPREAD = b"".join(record(address, [1]) for address in range(0, 2 * 16400, 2)) + b":00000001FF\r\n"
# An empty line: the conversion stops on it.
STOPS = b":0400000001020304F2\r\n\r\n:00000001FF\r\n"

PROFILE = b"""default = "b"

[kit.a]
baud = 1200
memory = ["8000-9FFF", "C000-C7FF"]

[kit.b]
baud = 300
before = 'L\\r'
"""
KEYS = ["port", "baud", "frame", "flow", "char-delay", "line-delay", "pace", "prompt", "before", "ready",
        "success", "failure", "reply-timeout", "memory", "dump", "go", "format", "echo-window"]


class JsonFilesTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="hex2kit-json-")
        self.addCleanup(shutil.rmtree, self.directory)

    def write(self, name, data):
        with open(os.path.join(self.directory, name), "wb") as file:
            file.write(data)
        return name

    def exists(self, name):
        return os.path.exists(os.path.join(self.directory, name))

    def run_program(self, *arguments):
        """(status, standard output as text, standard error as text)"""
        environment = dict(os.environ, HOME=self.directory, XDG_CONFIG_HOME=self.directory)
        process = subprocess.run(PROGRAM + list(arguments), cwd=self.directory, stdin=subprocess.DEVNULL,
                                 capture_output=True, timeout=60, env=environment)
        return process.returncode, process.stdout.decode(), process.stderr.decode()

    def run_json(self, *arguments):
        """(status, the objects of standard output, standard error): each line
        an object, nothing that looks like JSON on standard error, and the
        same status as the run without --json."""
        status, out, err = self.run_program("--json", *arguments)
        objects = []
        for line in out.splitlines():
            try:
                objects.append(json.loads(line))
            except ValueError:
                self.fail("not JSON on standard output: %r" % line)
            self.assertIsInstance(objects[-1], dict, line)
        self.assertFalse(any(line.lstrip().startswith("{") for line in err.splitlines()), err)
        self.assertEqual(self.run_program(*arguments)[0], status, arguments)
        return status, objects, err

    def findings(self, objects):
        return [o for o in objects if "severity" in o]

    # --check

    def test_check_summary_of_each_file(self):
        self.write("CLEAN.HEX", CLEAN)
        self.write("START.HEX", START)
        self.write("HIGH.HEX", HIGH)
        span = lambda start, end: {"start": start, "end": end}  # noqa: E731
        cases = [
            ("CLEAN.HEX", 0, {"records": 3, "converted_lines": 2, "data_bytes": 8, "span": span("0000", "0013"),
                              "ranges": [span("0000", "0003"), span("0010", "0013")], "ranges_count": 2,
                              "ranges_count_exact": True, "record_types": ["00", "01"], "defects": 0,
                              "warnings": 0}),
            ("START.HEX", 1, {"records": 3, "converted_lines": 2, "data_bytes": 4, "span": span("0000", "0003"),
                              "ranges": [span("0000", "0003")], "ranges_count": 1, "ranges_count_exact": True,
                              "start_address": "0000:1234", "record_types": ["00", "01", "03"], "defects": 0,
                              "warnings": 1}),
            ("HIGH.HEX", 1, {"records": 4, "converted_lines": 3, "data_bytes": 4,
                             "span": span("00010000", "00010011"),
                             "ranges": [span("00010000", "00010001"), span("00010010", "00010011")],
                             "ranges_count": 2, "ranges_count_exact": True, "record_types": ["00", "01", "04"],
                             "defects": 0, "warnings": 1}),
        ]
        for name, warnings, summary in cases:
            with self.subTest(file=name):
                status, objects, err = self.run_json("--check", name)
                self.assertEqual(status, 0, objects)
                self.assertEqual([f["severity"] for f in self.findings(objects)], ["warning"] * warnings)
                self.assertEqual(objects[-1], {"file": name, "summary": summary})
                self.assertEqual(len(objects), warnings + 1)
                self.assertEqual(err, "")

    def test_check_findings_with_their_columns(self):
        self.write("BAD.HEX", DEFECTS)
        status, objects, err = self.run_json("--check", "BAD.HEX")
        self.assertEqual(status, 1)
        self.assertEqual(err, "")
        expected = [(2, None, "defect", "checksum is 00, should be DB"),
                    (3, 13, "defect", "'G' at column 13 is not a hex digit"),
                    (4, None, "warning", "trailing blanks")]
        found = self.findings(objects)
        self.assertEqual([(f["line"], f.get("column"), f["severity"]) for f in found],
                         [(line, column, severity) for line, column, severity, _ in expected])
        for finding, (_, _, _, message) in zip(found, expected):
            self.assertTrue(finding["message"].startswith(message), finding)
            self.assertEqual(finding["file"], "BAD.HEX")
        summary = objects[-1]["summary"]
        self.assertEqual((summary["defects"], summary["warnings"]), (2, 1))
        # The same findings as the words, line for line.
        _, _, words = self.run_program("--check", "BAD.HEX")
        for finding in found:
            kind = "warning: " if finding["severity"] == "warning" else ""
            self.assertIn("BAD.HEX:%d: %s%s\n" % (finding["line"], kind, finding["message"]), words)

    def test_check_a_nul_at_its_column_and_a_file_of_no_data(self):
        self.write("ZERO.HEX", b":04000000010\x000304F2\r\n:00000001FF\r\n")
        status, objects, _ = self.run_json("--check", "ZERO.HEX")
        self.assertEqual(status, 1)
        self.assertEqual(objects[0], {"file": "ZERO.HEX", "line": 1, "column": 13, "severity": "defect",
                                      "message": "byte 00h (NUL) at column 13 is not a hex digit"})
        summary = objects[1]["summary"]
        self.assertEqual((summary["span"], summary["ranges"], summary["ranges_count"], summary["data_bytes"]),
                         (None, [], 0, 0))
        self.assertNotIn("start_address", summary)

    def test_check_ranges_past_those_kept(self):
        self.write("SPREAD.HEX", SPREAD)
        _, objects, _ = self.run_json("--check", "SPREAD.HEX")
        summary = objects[-1]["summary"]
        self.assertEqual((summary["ranges_count"], summary["ranges_count_exact"]), (16400, True))
        self.assertEqual(summary["span"], {"start": "0000", "end": "801E"})
        # The ranges kept and sure, lowest first, the words' eight among them.
        self.assertEqual(len(summary["ranges"]), 16384)
        self.assertEqual(summary["ranges"][8], {"start": "0010", "end": "0010"})
        _, words, _ = self.run_program("--check", "SPREAD.HEX")
        listed = " ".join("%s-%s" % (r["start"], r["end"]) for r in summary["ranges"][:8])
        self.assertIn("in 16400 ranges: %s and 16392 more" % listed, words)

    def test_check_counts_the_findings_not_shown(self):
        self.write("MANY.HEX", MANY)
        status, objects, _ = self.run_json("--check", "MANY.HEX")
        self.assertEqual(status, 1)
        self.assertEqual(len(self.findings(objects)), 20)
        self.assertEqual(objects[-2], {"file": "MANY.HEX", "not_shown": 10, "defects": 10, "warnings": 0})
        self.assertEqual(objects[-1]["summary"]["defects"], 30)

    def test_check_of_a_file_that_cannot_be_read_among_others(self):
        self.write("CLEAN.HEX", CLEAN)
        status, objects, _ = self.run_json("--check", "NONE.HEX", "CLEAN.HEX")
        self.assertEqual(status, 1)
        self.assertEqual(objects[0], {"file": "NONE.HEX", "error": "File not found", "cause": "file", "exit": 1})
        self.assertEqual(objects[1]["file"], "CLEAN.HEX")
        self.assertIn("summary", objects[1])

    # A conversion and --to-hex

    def test_conversion_of_several_files_one_failing(self):
        self.write("A.HEX", CLEAN)
        self.write("B.HEX", DEFECTS)
        self.write("S.HEX", STOPS)
        status, objects, err = self.run_json("A.HEX", "NONE.HEX", "S.HEX", "B.HEX")
        self.assertEqual(status, 1)
        self.assertEqual(err, "")
        results = [o for o in objects if "kit" in o]
        errors = [o for o in objects if "error" in o]
        self.assertEqual(results, [{"file": "A.HEX", "kit": "A.KIT", "lines": 2},
                                   {"file": "B.HEX", "kit": "B.KIT", "lines": 4}])
        self.assertEqual(errors, [
            {"file": "NONE.HEX", "error": "File not found", "cause": "file", "exit": 1},
            {"file": "S.HEX", "line": 2, "error": "Illegal function call (empty line)", "cause": "file", "exit": 1}])
        # The findings of a conversion that goes on, before its result.
        self.assertEqual([(f["file"], f["line"]) for f in self.findings(objects)],
                         [("B.HEX", 2), ("B.HEX", 3), ("B.HEX", 4)])
        self.assertLess(objects.index(self.findings(objects)[-1]), objects.index(results[-1]))
        self.assertTrue(self.exists("A.KIT") and self.exists("B.KIT"))
        self.assertFalse(self.exists("S.KIT"))

    def test_strict_refuses_with_the_findings_as_objects(self):
        self.write("B.HEX", DEFECTS)
        status, objects, _ = self.run_json("--strict", "B.HEX")
        self.assertEqual(status, 1)
        self.assertEqual([f["severity"] for f in self.findings(objects)], ["defect", "defect", "warning"])
        self.assertEqual(objects[-1], {"file": "B.HEX", "error": "not converted: it has defects (--strict)",
                                       "cause": "file", "exit": 1})
        self.assertFalse(self.exists("B.KIT"))

    def test_to_hex(self):
        self.write("P.KIT", b"$\r\n0000: 01 02 03 04\r\n0010: 05 06 07$")
        self.write("CUT.KIT", b"$\r\n8000: 01 02\r\n")
        self.write("BAD.KIT", b"$\r\nzz\r\n")
        cases = [
            ("P.KIT", 0, [{"file": "P.KIT", "hex": "OUT.HEX", "data_bytes": 7,
                           "ranges": [{"start": "0000", "end": "0003"}, {"start": "0010", "end": "0012"}]}]),
            ("CUT.KIT", 0, [{"file": "CUT.KIT", "line": 2,
                             "warning": "no closing $: the file may have been cut short"},
                            {"file": "CUT.KIT", "hex": "OUT.HEX", "data_bytes": 2,
                             "ranges": [{"start": "8000", "end": "8001"}]}]),
            ("BAD.KIT", 1, [{"file": "BAD.KIT", "line": 2, "error": "not a KIT line (AAAA: BB BB ...): zz",
                             "cause": "file", "exit": 1}]),
        ]
        for name, expected_status, expected in cases:
            with self.subTest(file=name):
                status, objects, err = self.run_json("--to-hex", name, "-o", "OUT.HEX")
                self.assertEqual((status, objects, err), (expected_status, expected, ""))

    # --kits

    def test_kits_each_with_every_key_and_its_origin(self):
        self.write("kits.toml", PROFILE)
        cases = [
            ((), [("a", False), ("b", True)]),
            (("--kit", "a"), [("a", False)]),
        ]
        for options, kits in cases:
            with self.subTest(options=options):
                status, objects, _ = self.run_json("--kits", "--config", "kits.toml", "--pace", "echo", *options)
                self.assertEqual(status, 0)
                self.assertEqual([(o["kit"], o["default"]) for o in objects], kits)
                for kit in objects:
                    self.assertEqual(kit["file"], "kits.toml")
                    self.assertEqual(list(kit["settings"]), KEYS)
                    self.assertEqual(kit["settings"]["pace"], {"value": "echo", "origin": "--pace"})
                    self.assertEqual(kit["settings"]["frame"], {"value": "8N1", "origin": "default"})
        _, objects, _ = self.run_json("--kits", "--config", "kits.toml")
        a, b = (kit["settings"] for kit in objects)
        self.assertEqual(a["baud"], {"value": 1200, "origin": "kits.toml:4"})
        self.assertEqual(a["memory"], {"value": ["8000-9FFF", "C000-C7FF"], "origin": "kits.toml:5"})
        self.assertEqual(b["baud"], {"value": 300, "origin": "kits.toml:8"})
        self.assertEqual(b["before"], {"value": "L\r", "origin": "kits.toml:9"})
        self.assertEqual(b["memory"], {"value": [], "origin": "default"})

    def test_kits_without_a_file_of_kit_profiles(self):
        status, objects, _ = self.run_json("--kits", "--baud", "4800")
        self.assertEqual(status, 0)
        self.assertEqual(len(objects), 1)
        self.assertEqual((objects[0]["kit"], objects[0]["file"]), (None, None))
        self.assertEqual(objects[0]["settings"]["baud"], {"value": 4800, "origin": "--baud"})

    def test_kits_problems_are_error_objects(self):
        self.write("kits.toml", PROFILE)
        self.write("bad.toml", b'[kit.a]\nbaud = "fast"\nframe = 12\n')
        cases = [
            (("--config", "bad.toml"), ["bad.toml:2: ", "bad.toml:3: "]),
            (("--config", "kits.toml", "--kit", "zz"), ["kits.toml has no kit zz; its kits: a, b"]),
            (("--config", "none.toml"), ["none.toml: "]),
        ]
        for options, starts in cases:
            with self.subTest(options=options):
                status, objects, _ = self.run_json("--kits", *options)
                self.assertEqual(status, 2)
                self.assertEqual(len(objects), len(starts), objects)
                for error, start in zip(objects, starts):
                    self.assertTrue(error["error"].startswith(start), error)
                    self.assertEqual((error["cause"], error["exit"]), ("usage", 2))

    # --ports

    def test_ports_one_object_each(self):
        status, objects, err = self.run_json("--ports")
        self.assertEqual(status, 0, err)
        ports = [o for o in objects if "port" in o]
        for port in ports:
            with self.subTest(port=port["port"]):
                self.assertEqual(list(port), [key for key in ["port", "device", "note", "kind", "usb", "detail",
                                                              "driver", "access", "holders", "hints"]
                                              if key in port or key != "note"])
                self.assertIn(port["kind"], ["usb", "bluetooth", "built_in", "other"])
                self.assertEqual(port["usb"] is None, port["kind"] != "usb")
                if port["usb"] is not None:
                    self.assertRegex(port["usb"]["vendor"], "^[0-9a-fA-F]{4}$")
                if port["access"] is not None:
                    self.assertIsInstance(port["access"]["may_open"], bool)
        for other in objects:
            if "port" not in other:
                self.assertEqual(list(other), ["hint"])
        # A port the words name is a port of the objects.
        _, words, _ = self.run_program("--ports")
        for port in ports:
            self.assertIn(port["device"], words)


def wine_program(exe):
    sys.path.insert(0, os.path.join(HERE, "..", "windows"))
    from wine_prefix import WINE, start_prefix
    if not (os.access(WINE, os.X_OK) and os.path.exists(exe)):
        print("SKIP: wine64 or %s is missing" % exe)
        sys.exit(77)
    return [os.path.join(HERE, "..", "..", "tools", "wine_run.sh"), start_prefix(exe), exe]


if __name__ == "__main__":
    if sys.argv[1] == "--wine":
        PROGRAM = wine_program(os.path.abspath(sys.argv[2]))
        sys.argv[1:] = WINE_TESTS
    else:
        PROGRAM = [os.path.abspath(sys.argv.pop(1))]
    unittest.main()
