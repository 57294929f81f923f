"""The simulated kit itself, met as a program on its port meets it: the test
opens the port (the slave side) raw and types to the kit, which serves in
its own thread. Each behaviour the other tests lean on, once.
Usage: simulated_kit_test.py"""

import os
import select
import sys
import time
import tty
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from simulated_kit import Kit, KitSetup, hex_record, kit_text  # noqa: E402

DEADLINE = 10


def s_record(kind, address, data, width):
    body = bytes([width + len(data) + 1]) + address.to_bytes(width, "big") + bytes(data)
    return ("S%s%s%02X" % (kind, body.hex().upper(), ~sum(body) & 0xFF)).encode()


class SimulatedKitTest(KitSetup, unittest.TestCase):
    def open_port(self, kit):
        port = os.open(kit.port, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(port)
        self.addCleanup(os.close, port)
        return port

    def read_until(self, port, ending, deadline=DEADLINE):
        got = b""
        end = time.monotonic() + deadline
        while ending not in got:
            left = end - time.monotonic()
            if left <= 0 or not select.select([port], [], [], left)[0]:
                raise AssertionError("no %r; came %r" % (ending, got))
            got += os.read(port, 4096)
        return got

    def read_quiet(self, port, quiet=0.3):
        """What comes until the line has been quiet for `quiet` s."""
        got = b""
        while select.select([port], [], [], quiet)[0]:
            got += os.read(port, 4096)
        return got

    def talk(self, kit, typed, ending):
        port = self.open_port(kit.serve())
        os.write(port, typed)
        return self.read_until(port, ending)

    def test_echo_exact_and_crlf(self):
        cases = [("exact", b"AB\rC\n", b"AB\rC\n"), ("crlf", b"AB\rC\n", b"AB\r\nC")]
        for echo, typed, echoed in cases:
            with self.subTest(echo=echo):
                kit = self.kit(echo=echo)
                self.assertEqual(self.talk(kit, typed, echoed[-1:]), echoed)

    def test_loads_of_each_text_give_the_same_memory_and_verdict(self):
        data = bytes(range(0x30, 0x40)) + b"\x01\x02"
        kit_form = b"$\r\n8000: " + b" ".join(b"%02X" % b for b in data[:16]) + b"\r\n8010: 01 02$"
        hex_form = b"\r\n".join([hex_record(0, 0x8000, data[:16]).encode(), hex_record(0, 0x8010, data[16:]).encode(),
                                 b":00000001FF"]) + b"\r\n"
        s_form = b"\r\n".join([s_record("1", 0x8000, data[:16], 2), s_record("1", 0x8010, data[16:], 2),
                               s_record("9", 0x8000, b"", 2)]) + b"\r\n"
        for name, text in (("kit", kit_form), ("intel hex", hex_form), ("s-records", s_form)):
            with self.subTest(form=name):
                kit = self.kit(loading=True, prompt=b">")
                self.assertEqual(self.talk(kit, text, b">"), b"OK 18 BYTES\r\n>")
                self.assertEqual(kit.memory, {0x8000 + index: value for index, value in enumerate(data)})

    def test_a_load_command_its_ready_line_a_line_prompt_and_an_error_verdict_with_counts(self):
        kit = self.kit(load_command=b"L", prompt=b"> ", line_prompt=b"*", holds=((0x8000, 0x8FFF),),
                       err=b"Errors:\r\n %(errors)d  bad checksums\r\n")
        port = self.open_port(kit.serve())
        os.write(port, b"L\r")
        self.assertEqual(self.read_until(port, b"READY\r\n"), b"READY\r\n")
        os.write(port, b"$\r\n8000: 01\r\n0000: 02\r\n:0100000001FF\r\n8001: 03$")
        self.assertEqual(self.read_until(port, b"> "), b"****Errors:\r\n 2  bad checksums\r\n> ")
        self.assertEqual(kit.memory, {0x8000: 1, 0x8001: 3})
        kit = self.kit(loading=True, prompt=b">", ok=b"OK\r\n %(lines)d lines\r\n")
        self.assertEqual(self.talk(kit, kit_text(3), b">"), b"OK\r\n 3 lines\r\n>")

    def test_a_verdict_that_never_comes(self):
        kit = self.kit(loading=True, prompt=b">", verdict=False)
        port = self.open_port(kit.serve())
        os.write(port, kit_text(2))
        kit.run(lambda k: k.loads == 1, DEADLINE)
        self.assertEqual(self.read_quiet(port), b"")

    def test_the_shapes_of_a_dump(self):
        memory = {0x8000 + index: 0x41 + index for index in range(20)}
        cases = [({"dump": "kit"}, b"D 8002 8012\r",
                  b"$\r\n8002: 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50\r\n8010: 51 52 53$\r\n> "),
                 ({"dump": "kit", "round_rows": True, "closing_mark": False}, b"D 8010 8010\r",
                  b"$\r\n8010: 51 52 53 54 FF FF FF FF FF FF FF FF FF FF FF FF\r\n\r\n> "),
                 ({"dump": "ascii"}, b"D 8010 8011\r", b"$\r\n8010: 51 52" + b"   " * 14 + b"  QR$\r\n> "),
                 ({"dump": "hex"}, b"D 8000 8001\r", b":028000004142FB\r\n:00000001FF\r\n\r\n> "),
                 ({"dump": "kit", "short": 1}, b"D 8000 8002\r", b"$\r\n8000: 41 42$\r\n> "),
                 ({"dump": "kit", "twice_at": 0x8001}, b"D 8000 8001\r", b"$\r\n8000: 41 42\r\n8000: 41 BD$\r\n> "),
                 ({"dump": "hex", "resent_rows": 1}, b"D 8000 8001\r",
                  b":028000004243F9\r\n:028000004142FB\r\n:00000001FF\r\n\r\n> "),
                 ({"dump": "s1", "bad_record": 1}, b"D 8000 8001\r",
                  b"S00A0000484558324B4954F6\r\nS10580004142F8\r\nS5030001FB\r\nS9030000FC\r\n\r\n> "),
                 ({"dump": "s3"}, b"D 8000 8001\r",
                  b"S00A0000484558324B4954F6\r\nS307000080004142F5\r\nS5030001FB\r\nS70500000000FA\r\n\r\n> "),
                 ({"dump": "hex", "answers": {b"D 8000 8001": b"MINE\r\n"}}, b"D 8000 8001\r", b"MINE\r\n\r\n> ")]
        for settings, typed, dumped in cases:
            with self.subTest(**settings):
                kit = self.kit(memory=memory, prompt=b"\r\n> ", **settings)
                self.assertEqual(self.talk(kit, typed, b"> "), dumped)
                self.assertEqual(kit.commands, [typed[:-1]])

    def test_an_endless_dump_and_one_that_stalls(self):
        kit = self.kit(prompt=b">", endless=True)
        port = self.open_port(kit.serve())
        os.write(port, b"D FFF0 FFFF\r")
        self.assertIn(b"\r\n0000: FF", self.read_until(port, b"\r\n0100: "))
        kit = self.kit(prompt=b">", stall_after=2)
        row = b"0000: " + b"FF " * 15 + b"FF\r\n"
        port = self.open_port(kit.serve())
        os.write(port, b"D 0000 002F\r")
        self.assertEqual(self.read_until(port, row) + self.read_quiet(port), b"$\r\n" + row)
        self.assertEqual(kit.sent_lines, 2)
        kit = self.kit(prompt=b">", dump="hex", endless=True)
        port = self.open_port(kit.serve())
        os.write(port, b"D 0000 0000\r")
        self.assertIn(b":020000040001F9\r\n:20000000FF", self.read_until(port, b":020000040002F8\r\n"))
        kit.run(lambda k: k.segments >= 2, DEADLINE)

    def test_a_flood_with_answers_between_then_quiet(self):
        kit = self.kit(prompt=b">", answers={b"E": b"EARLIER\r\n"})
        port = self.open_port(kit.serve())
        kit.flood()
        self.assertTrue(self.read_until(port, b"DEF\r\n").startswith(b"0123456789ABCDEF" * 4 + b"\r\n"))
        os.write(port, b"E\r")
        self.assertIn(b"\r\nEARLIER\r\n>0123", self.read_until(port, b"EARLIER\r\n>0123"))
        kit.quiet()
        self.assertEqual(self.read_quiet(port), b"")

    def test_go_answers_and_a_break(self):
        kit = self.kit(echo="crlf", prompt=b">", go=b"RUNNING AT %04X\r\n", answers={b"E": b"NOISE\r\n"})
        port = self.open_port(kit.serve())
        for typed, answer in ((b"G 8000\r", b"G 8000\r\nRUNNING AT 8000\r\n>"), (b"E\r", b"E\r\nNOISE\r\n>"),
                              (b"X\r", b"X\r\n?\r\n>"), (b"AB\x03", b"AB\r\nBREAK\r\n>")):
            os.write(port, typed)
            self.assertEqual(self.read_until(port, b">"), answer)
        self.assertEqual(kit.went, 0x8000)

    def test_faults_of_a_slow_kit(self):
        kit = self.kit(echo="exact", garble_at=1, lose_at=3)
        self.assertEqual(self.talk(kit, b"ABCDE", b"E"), b"ACCE")
        self.assertEqual((bytes(kit.received), kit.lost), (b"ACCE", 1))
        kit = self.kit(capacity=8, wire_rate=1e6, process_rate=1)
        port = self.open_port(kit)
        os.write(port, b"X" * 64)
        kit.run(lambda k: k.got() == 64, DEADLINE)
        self.assertEqual((len(kit.buffer) + len(kit.received), kit.lost), (8, 56))

    def test_no_input_buffer_drops_what_comes_while_it_prints(self):
        kit = self.kit(answers={b"P": b"-" * 200}, prompt=b">", print_rate=20)  # 10 s of printing
        port = self.open_port(kit.serve())
        os.write(port, b"P\r")
        self.assertLess(len(self.read_until(port, b"-")), 20, "printed at once")
        os.write(port, b"LOST\r")
        kit.run(lambda k: k.dropped == 5, DEADLINE)
        self.assertEqual(kit.commands, [b"P"])

    def test_flow_control_and_a_hold(self):
        kit = self.kit(flow=True, capacity=16, wire_rate=1e6, process_rate=1)
        port = self.open_port(kit)
        os.write(port, b"X" * 12)
        kit.run(lambda k: k.stopped, DEADLINE)
        self.assertEqual(self.read_until(port, b"\x13"), b"\x13")

    def test_the_port_read_back_pulled_out_and_plugged_in_and_hung_up(self):
        link = self.path("ttyKIT")
        kit = self.kit(link=link)
        self.assertIn("speed 19200 baud", kit.settings())
        self.assertEqual(os.readlink(link), kit.port)
        self.assertFalse(kit.exclusive())
        kit.pull_out()
        self.assertFalse(os.path.lexists(link))
        kit.plug_in()
        port = self.open_port(kit)
        kit.say(b"HELLO")
        self.assertEqual(self.read_until(port, b"HELLO"), b"HELLO")
        os.write(port, b"D 8000\r")
        self.assertEqual(kit.hear(b"D 8000\r"), b"D 8000\r")
        kit.hang_up()
        try:
            after = os.read(port, 1)
        except OSError:  # EIO: the far side is gone
            after = b""
        self.assertEqual(after, b"")


if __name__ == "__main__":
    unittest.main(verbosity=2)
