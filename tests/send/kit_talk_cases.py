"""The cases of a send's talk with a monitor as they are in the field: a
ready line ending in CR LF under echo pacing, a verdict whose reasons
follow on the next lines, texts typed to a kit with no input buffer, a go
that runs, and bytes sent ahead of their echoes. A test class takes
KitTalkCases and gives SendCases' hooks and unittest.TestCase."""

import os

from pace_cases import PaceCases, errors, place_of
from send_cases import SendSetup, kit_text

GO = "G {addr}\\r"
# Its verdict's counts follow on the lines after it.
COUNTING = {"ok": b"OK %(bytes)d BYTES\r\n %(lines)d lines\r\n", "err": b"Errors:\r\n 1  bad lines\r\n"}


def at_8000(data):
    return data.replace(b"\n00", b"\n80")


class KitTalkCases(SendSetup):
    # The pace cases' ways with a monitor, without their tests.
    monitor = PaceCases.monitor
    run_send = PaceCases.run_send
    write_profile = PaceCases.write_profile

    def test_what_the_kit_said_before_a_byte_went_out_is_not_its_echo(self):
        data = kit_text(3)
        path = self.kit_file(data)
        cases = [("exact", b"READY\r\n"), ("crlf", b"READY\r\n"), ("exact", b"READY\r\n> "),
                 ("crlf", b"READY\r\nLOAD> ")]
        for echo, ready in cases:
            with self.subTest(echo=echo, ready=ready):
                kit = self.monitor(echo=echo, ready=ready)
                status, out, err = self.run_send(kit, "--send", self.port_name(kit), "--before", "L\\r", "--ready",
                                                 "READY", "--pace", "echo", "--success", "OK",
                                                 self.file_argument(path))
                self.assertEqual((status, errors(err)), (0, []))
                self.assertEqual(out, "SENT %d BYTES TO %s\nKIT: OK 48 BYTES\n" % (len(data), self.port_name(kit)))
                self.assertEqual(bytes(kit.received), b"L\r" + data)

    def test_the_verdicts_reasons_on_the_next_lines_are_shown(self):
        good = self.kit_file(at_8000(kit_text(3)), "GOOD.KIT")
        bad = self.kit_file(kit_text(3), "BAD.KIT")  # at 0000, outside the kit's memory
        for path, status, stream, lines in [(good, 0, 1, ["KIT: OK 48 BYTES", "KIT:  3 lines"]),
                                            (bad, 4, 2, ["KIT: Errors:", "KIT:  1  bad lines"])]:
            with self.subTest(path=path):
                kit = self.monitor(loading=True, echo="exact", holds=((0x8000, 0x8FFF),), **COUNTING)
                result = self.run_send(kit, "--send", self.port_name(kit), "--pace", "echo", "--success", "OK",
                                       "--failure", "Errors:", self.file_argument(path))
                self.assertEqual(result[0], status)
                prefix = "" if status == 0 else "hex2kit: %s: " % self.port_name(kit)
                shown = "".join(prefix + line + "\n" for line in lines)
                self.assertTrue(result[stream].endswith(shown), result)

    def test_every_text_reaches_a_kit_without_an_input_buffer_whole(self):
        data = at_8000(kit_text(3))
        path = self.kit_file(data)
        # No input buffer: a byte that comes while it prints (its echo, its
        # words) is dropped.
        kit = self.monitor(echo="exact", print_rate=2000)
        self.write_profile(kit, 'pace = "echo"', "before = 'L\\r'", "ready = 'READY\\r\\n'", 'success = "OK"',
                           "go = '%s'" % GO, "dump = 'D {start} {end}\\r'")
        status, out, err = self.run_send(kit, "--send", self.file_argument(path), "--go")
        self.assertEqual((status, errors(err)), (0, []), out)
        out_path = os.path.join(self.directory, "BACK.HEX")
        status, _, err = self.run_send(kit, "--receive", out_path, "--range", "8000-802F")
        self.assertEqual((status, errors(err)), (0, []))
        self.assertEqual(kit.commands, [b"L", b"G 8000", b"D 8000 802F"])
        self.assertEqual((kit.dropped, kit.went), (0, 0x8000))

    def test_a_go_that_runs_reports_the_kits_answer(self):
        path = self.kit_file(at_8000(kit_text(3)))
        # A program it runs prints a line, then the prompt comes.
        kit = self.monitor(loading=True, echo="crlf", go=b"HELLO FROM %04X\r\n")
        self.write_profile(kit, 'pace = "echo"', 'success = "OK"', "go = '%s'" % GO)
        status, out, err = self.run_send(kit, "--send", self.file_argument(path), "--go")
        self.assertEqual((status, errors(err)), (0, []))
        self.assertTrue(out.endswith("KIT: OK 48 BYTES\nKIT: HELLO FROM 8000\n"), out)
        self.assertEqual(kit.went, 0x8000)

    def test_a_go_text_the_kit_did_not_take_fails(self):
        path = self.kit_file(at_8000(kit_text(3)))
        kit = self.monitor(loading=True, echo=None, prompt=None, capacity=4096)
        self.write_profile(kit, 'success = "OK"', "go = '%s'" % GO, "reply-timeout = 500")
        status, out, err = self.run_send(kit, "--send", self.file_argument(path), "--go")
        self.assertEqual(status, 4)
        self.assertEqual(errors(err), ["hex2kit: %s: the kit did not take the go text 'G 8000\\r': no echo and no "
                                       "answer within 500 ms" % self.port_name(kit)])

    def test_bytes_ahead_of_their_echoes_all_arrive_and_a_garbled_one_is_caught(self):
        data = kit_text(8)
        path = self.kit_file(data)
        kit = self.monitor(loading=True, echo="crlf", capacity=4096)
        status, _, err = self.run_send(kit, "--send", self.port_name(kit), "--pace", "echo", "--echo-window", "32",
                                       "--success", "OK", self.file_argument(path))
        self.assertEqual((status, errors(err)), (0, []))
        self.assertEqual((kit.lost, bytes(kit.received)), (0, data))
        index = data.index(b"\n", 40) + 9
        for window in (1, 8):
            with self.subTest(window=window):
                kit = self.monitor(loading=True, echo="exact", garble_at=index, capacity=4096)
                status, out, err = self.run_send(kit, "--send", self.port_name(kit), "--pace", "echo",
                                                 "--echo-window", str(window), "--reply-timeout", "400",
                                                 self.file_argument(path))
                line, column = place_of(data, index)
                ahead = "" if window == 1 else "; %d bytes after it were already sent" % (window - 1)
                self.assertEqual((status, out), (4, ""))
                self.assertEqual(err, "hex2kit: %s: line %d, column %d: sent '%s', the kit echoed '%s'%s\n"
                                 % (self.port_name(kit), line, column, chr(data[index]), chr(data[index] ^ 1), ahead))
                self.assertEqual(kit.got(), index + window)
