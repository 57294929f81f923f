"""--json with a kit on the line: --send's progress events, its verdict, the
go answer and the sent event; --receive's and --verify's one object; each
failure's error object and exit status. Every line of standard output must
parse as JSON, and standard error carries no JSON. Ports are
pseudo-terminal pairs with the simulated kit of tests/kit on the far side.
Usage: json_kit_test.py path/to/hex2kit"""

import json
import os
import pty
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from simulated_kit import KitSetup, hex_record, kit_text, read_to_end  # noqa: E402

MISSING = "/dev/hex2kit-no-such-port"
DUMP = ["--dump", "D {start} {end}\\r"]
# A monitor that loads a KIT text at "$", answers "D SSSS EEEE" with a dump
# of what it holds, and gives its verdict.
HELD = {address: address & 0xFF for address in range(0x40)}
MONITOR = {"echo": "crlf", "load_echo": False, "load_on_dollar": True, "prompt": b"\r\n> ", "memory": HELD}
JUDGED = ["--success", "OK", "--failure", "Errors:", "--reply-timeout", "500"]
# Its verdict's reasons follow on lines of their own.
COUNTING = {"ok": b"OK %(bytes)d BYTES\r\n", "err": b"Errors:\r\n 1  bad lines\r\n"}
ERROR_KEYS = ["port", "error", "cause", "exit"]
PROGRESS_KEYS = ["event", "port", "sent", "total", "lines_sent", "lines_total"]


def hex_file(address, data):
    """An Intel HEX file of `data` at `address`, 16 bytes a record."""
    records = [hex_record(0, address + at, data[at:at + 16]) for at in range(0, len(data), 16)]
    return ("\r\n".join(records + [hex_record(1, 0, b"")]) + "\r\n").encode("ascii")


class JsonKitTest(KitSetup, unittest.TestCase):
    def run_json(self, kit, *arguments, **streams):
        """(status, the objects of standard output, standard error, seconds
        the run took); a line of standard output that is no JSON fails."""
        started = time.monotonic()
        process = self.start("--json", *arguments, stdin=subprocess.DEVNULL, **streams)
        if kit is not None:
            kit.run_until_done(process, deadline=self.deadline)
        status, out, err = self.finish(process)
        seconds = time.monotonic() - started
        objects = []
        for line in out.splitlines():
            try:
                objects.append(json.loads(line))
            except ValueError:
                self.fail("not a JSON line on standard output: %r" % line)
        self.assertTrue(out == "" or out.endswith("\n"), repr(out))
        self.assertFalse([line for line in err.splitlines() if line.lstrip().startswith("{")], err)
        return status, objects, err, seconds

    def events(self, objects, name):
        return [item for item in objects if item.get("event") == name]

    def assert_error_last(self, objects, port, cause, status):
        self.assertEqual(list(objects[-1]), ERROR_KEYS, objects)
        self.assertEqual((objects[-1]["port"], objects[-1]["cause"], objects[-1]["exit"]), (port, cause, status))

    def assert_progress_runs(self, progress, total, lines):
        """From nothing sent up, never back; `total` and `lines` in each."""
        for event in progress:
            self.assertEqual(list(event), PROGRESS_KEYS)
            self.assertEqual((event["total"], event["lines_total"]), (total, lines))
        self.assertEqual((progress[0]["sent"], progress[0]["lines_sent"]), (0, 0))
        sent = [event["sent"] for event in progress]
        self.assertEqual(sent, sorted(sent))
        self.assertEqual(len(set(sent)), len(sent), "an event said twice")

    def test_a_good_send_reports_its_progress_at_most_ten_times_a_second(self):
        data = kit_text(200)  # about 11 kB, 201 lines
        path = self.write_file("BIG.KIT", data)
        rate = 8000  # bytes a second off the line: a send of over a second
        kit = self.kit(loading=True, echo="crlf", wire_rate=rate, **COUNTING)
        status, objects, err, seconds = self.run_json(kit, "--send", kit.port, "--pace", "echo", *JUDGED, path)
        self.assertEqual((status, err), (0, ""))
        progress = self.events(objects, "progress")
        self.assertEqual(objects[:len(progress)], progress, "progress first")
        self.assert_progress_runs(progress, len(data), 201)
        self.assertEqual((progress[-1]["sent"], progress[-1]["lines_sent"]), (len(data), 201))
        # Every byte is a step of the send; the events keep to ten a second
        # over however long it took, and the send took at least its bytes
        # over the line's rate.
        self.assertLessEqual(len(progress), 10 * seconds + 2)
        self.assertGreaterEqual(len(progress), 3)
        self.assertEqual(objects[len(progress):], [
            {"event": "sent", "port": kit.port, "bytes": len(data)},
            {"event": "verdict", "port": kit.port, "ok": True, "text": "OK %d BYTES" % (200 * 16), "lines": []}])

    def test_progress_is_left_out_with_quiet_and_never_drawn_on_standard_error(self):
        path = self.write_file("P.KIT", kit_text(50))
        for options, shown in (((), True), (("-q",), False)):
            with self.subTest(options=options):
                kit = self.kit()
                terminal, terminal_side = pty.openpty()
                status, objects, _, _ = self.run_json(kit, "--send", kit.port, *options, path, stderr=terminal_side)
                os.close(terminal_side)
                drawn = read_to_end(terminal)
                self.assertEqual((status, drawn), (0, b""))
                self.assertEqual(bool(self.events(objects, "progress")), shown)
                self.assertEqual(objects[-1], {"event": "sent", "port": kit.port, "bytes": len(kit_text(50))})

    def test_each_failed_send_ends_with_its_error_object(self):
        low = self.write_file("LOW.KIT", kit_text(3))  # at 0000, outside the kit's memory
        cases = [
            # (what, exit status, cause, the kit's behaviours or None, port, options, the verdict event)
            ("a missing port", 3, "port", None, MISSING, [], None),
            ("the kit's failure text", 4, "kit", dict(MONITOR, holds=((0x8000, 0x8FFF),), **COUNTING), None,
             JUDGED, {"ok": False, "text": "Errors:", "lines": [" 1  bad lines"]}),
            ("a wrong echo", 4, "kit", {"loading": True, "echo": "exact", "garble_at": 9}, None,
             ["--pace", "echo", "--reply-timeout", "400"], None),
            ("no answer", 4, "kit", {"loading": True, "verdict": False}, None, JUDGED, None),
        ]
        for what, expected, cause, behaviours, port, options, verdict in cases:
            with self.subTest(what=what):
                kit = None if behaviours is None else self.kit(**behaviours)
                port = port or kit.port
                status, objects, err, _ = self.run_json(kit, "--send", port, *options, low)
                self.assertEqual((status, err), (expected, ""))
                self.assert_error_last(objects, port, cause, expected)
                progress = self.events(objects, "progress")
                self.assertEqual(objects[:len(progress)], progress)
                if kit is None:
                    self.assertEqual(len(objects), 1, objects)  # nothing sent: no progress
                else:
                    self.assert_progress_runs(progress, len(kit_text(3)), 4)
                self.assertEqual(self.events(objects, "sent"), [])
                shown = [dict(verdict, event="verdict", port=port)] if verdict else []
                self.assertEqual(self.events(objects, "verdict"), shown)
                self.assertEqual(len(objects), len(progress) + len(shown) + 1, objects)
                if what == "a wrong echo":
                    self.assertIn("line 2, column 7", objects[-1]["error"])

    def test_a_go_reports_the_kits_answer(self):
        data = kit_text(3).replace(b"\n00", b"\n80")  # at 8000, 8010, 8020
        path = self.write_file("P.KIT", data)
        kit = self.kit(loading=True, echo="crlf", go=b"HELLO FROM %04X\r\n")
        with open(self.path("hex2kit.toml"), "w") as profile:
            profile.write('default = "lab"\n\n[kit.lab]\nport = "%s"\npace = "echo"\nsuccess = "OK"\n'
                          "go = 'G {addr}\\r'\n" % kit.port)
        status, objects, err, _ = self.run_json(kit, "-q", "--send", path, "--go")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(objects, [
            {"event": "sent", "port": kit.port, "bytes": len(data)},
            {"event": "verdict", "port": kit.port, "ok": True, "text": "OK 48 BYTES", "lines": []},
            {"event": "go", "port": kit.port, "text": "G 8000\r", "answer": ["HELLO FROM 8000"]}])
        self.assertEqual(kit.went, 0x8000)

    def test_a_receive_is_one_object_of_its_ranges(self):
        out = self.path("BACK.HEX")
        kit = self.kit(**MONITOR)
        status, objects, err, _ = self.run_json(kit, "--receive", kit.port, out, *DUMP, "--range", "0000-003F")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(len(objects), 1, objects)
        self.assertEqual(list(objects[0]), ["port", "file", "bytes", "ranges", "skipped_lines"])
        self.assertEqual(objects[0]["ranges"], [{"start": "0000", "end": "003F"}])
        self.assertEqual((objects[0]["port"], objects[0]["file"], objects[0]["bytes"]), (kit.port, out, 64))
        self.assertTrue(os.path.exists(out))

    def test_a_short_receive_is_a_kit_failure(self):
        kit = self.kit(**dict(MONITOR, short=8))
        status, objects, err, _ = self.run_json(kit, "--receive", kit.port, self.path("BACK.HEX"), *DUMP,
                                                "--range", "0000-003F", "--idle", "300")
        self.assertEqual((status, err, len(objects)), (4, "", 1))
        self.assert_error_last(objects, kit.port, "kit", 4)
        self.assertIn("0038-003F", objects[0]["error"])

    def verify_cases(self):
        """(what, the kit's behaviours, exit status, differences, their count, missing)"""
        changed = {**HELD, 0x05: 0x55, 0x0A: 0xAA}
        return [
            ("the same", MONITOR, 0, [], 0, []),
            ("two bytes differ", dict(MONITOR, memory=changed), 4,
             [{"address": "0005", "expected": "05", "found": "55"},
              {"address": "000A", "expected": "0A", "found": "AA"}], 2, []),
            ("a short dump", dict(MONITOR, short=2), 4,
             [{"address": "000E", "expected": "0E", "found": None},
              {"address": "000F", "expected": "0F", "found": None}], 2, [{"start": "000E", "end": "000F"}]),
        ]

    def test_a_verify_is_one_object_of_what_differs(self):
        path = self.write_file("P.HEX", hex_file(0, bytes(range(16))))
        for what, behaviours, expected, differences, count, missing in self.verify_cases():
            with self.subTest(what=what):
                kit = self.kit(**behaviours)
                status, objects, err, _ = self.run_json(kit, "--verify", kit.port, path, *DUMP, "--idle", "300")
                self.assertEqual((status, err), (expected, ""))
                self.assertEqual(objects[0], {"port": kit.port, "file": path, "bytes": 16, "verified": expected == 0,
                                              "differences": differences, "differences_count": count,
                                              "missing": missing})
                if expected == 0:
                    self.assertEqual(len(objects), 1)
                else:
                    self.assertEqual(len(objects), 2)
                    self.assert_error_last(objects, kit.port, "kit", 4)

    def test_a_dump_that_contradicts_itself_is_not_compared(self):
        path = self.write_file("P.HEX", hex_file(0, bytes(range(16))))
        kit = self.kit(**dict(MONITOR, twice_at=0x0003))
        status, objects, err, _ = self.run_json(kit, "--verify", kit.port, path, *DUMP, "--idle", "300")
        self.assertEqual((status, err, len(objects)), (4, "", 2))
        self.assertEqual(objects[0], {"port": kit.port, "file": path, "bytes": 16, "verified": False,
                                      "conflicts": [{"address": "0003", "first": "03", "then": "FC"}],
                                      "conflicts_count": 1})
        self.assert_error_last(objects, kit.port, "kit", 4)

    def test_a_send_then_its_verify(self):
        data = kit_text(2)
        path = self.write_file("P.KIT", data)
        kit = self.kit(**MONITOR)
        status, objects, err, _ = self.run_json(kit, "-q", "--send", kit.port, path, "--verify", *DUMP,
                                                "--idle", "300")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(objects[0], {"event": "sent", "port": kit.port, "bytes": len(data)})
        self.assertEqual(objects[1:], [{"port": kit.port, "file": path, "bytes": 32, "verified": True,
                                        "differences": [], "differences_count": 0, "missing": []}])

    def test_a_hex_file_gives_its_conversion_before_the_send(self):
        path = self.write_file("P.HEX", hex_file(0x0000, bytes(range(32))))
        kit = self.kit(**MONITOR)
        status, objects, err, _ = self.run_json(kit, "-q", "--send", kit.port, path)
        self.assertEqual((status, err), (0, ""))
        kit_path = os.path.join(self.directory, "P.KIT")
        with open(kit_path, "rb") as written:
            sent = len(written.read())
        self.assertEqual(objects, [{"file": path, "kit": kit_path, "lines": 2},
                                   {"event": "sent", "port": kit.port, "bytes": sent}])


if __name__ == "__main__":
    KitSetup.binary = os.path.abspath(sys.argv.pop(1))
    unittest.main()
