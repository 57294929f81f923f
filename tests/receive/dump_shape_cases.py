"""The cases of hex2kit --receive and --verify over dumps of other shapes
(the simulated kit's dump behaviours) and dumps that give less, or more, than they should: a dump
short of --range, one that gives an address two different bytes,
S-records, and data past FFFFFFFF. They hold wherever the program runs; a
test class takes DumpShapeCases beside ReceiveCases (receive_cases.py),
which gives the set-up.
"""

import shutil

from receive_cases import DUMP, SOURCE
from simulated_kit import hex_record, read_hex

# A 04 FFFF record, then 16 bytes from FFF8: the last 8 past FFFFFFFF.
WRAPPING_DUMP = b"".join((line + "\r\n").encode() for line in (
    hex_record(4, 0, b"\xff\xff"), hex_record(0, 0xFFF8, bytes(range(16))), ":00000001FF"))


class DumpShapeCases:
    def test_a_dump_short_of_the_range_fails_naming_what_it_left_out(self):
        cases = [("D {start} 20FF\\r", "2100-21FF (256"), ("D 2080 {end}\\r", "2000-207F (128")]
        for dump, missing in cases:
            with self.subTest(dump=dump):
                monitor = self.monitor()
                self.older_file()
                status, out, err = self.receive(monitor, "--dump", dump, "--range", "2000-21FF")
                self.assertEqual((status, out), (4, ""))
                self.assertEqual(err, "hex2kit: %s: the dump did not give %s of the 512 bytes of --range 2000-21FF); "
                                      "nothing written\n" % (self.port_name(monitor), missing))
                self.assert_older_file_kept()

    def test_verify_fails_on_a_dump_that_gives_one_address_two_bytes(self):
        shutil.copy(SOURCE, self.path("P.HEX"))
        source = read_hex(SOURCE)
        for form in ("kit", "hex"):
            with self.subTest(form=form):
                # The first two rows come twice, first with every byte one higher.
                monitor = self.monitor(dump=form, resent_rows=2)
                status, out, err = self.run_program("--verify", self.port_name(monitor), "P.HEX", *DUMP)
                self.assertEqual(status, 4)
                self.assertEqual(out, "".join("%04X: the kit's dump gave %02X, then %02X\n"
                                              % (address, (source[address] + 1) & 0xFF, source[address])
                                              for address in range(20)))
                self.assertEqual(err, "hex2kit: %s: the dump gave 32 addresses two different bytes (the first 20 "
                                      "shown); not verified\n" % self.port_name(monitor))

    def test_a_dump_in_s_records_comes_back_the_same(self):
        for data_type in (1, 2, 3):
            with self.subTest(data_type=data_type):
                monitor = self.monitor(dump="s%d" % data_type)
                status, out, err = self.receive(monitor, *DUMP, "--range", "0000-012B")
                self.assertEqual((status, err), (0, ""))
                self.assertTrue(out.startswith("RECEIVED 300 BYTES AT 0000-012B FROM "), out)
                self.assertTrue(self.same_memory(self.path("OUT.HEX"), SOURCE))

    def test_an_s_record_with_a_wrong_checksum_fails_at_its_line(self):
        monitor = self.monitor(dump="s1", bad_record=3)
        self.older_file()
        status, out, err = self.receive(monitor, *DUMP, "--range", "0000-012B")
        self.assertEqual((status, out), (1, ""))
        # Line 1 is the echoed command, line 2 the header.
        self.assertRegex(err, r"^hex2kit: %s: line 5 of the dump: checksum is [0-9A-F]{2}, should be [0-9A-F]{2}: "
                              r"S1130020[0-9A-F]+; nothing written\n$" % self.port_name(monitor))
        self.assert_older_file_kept()

    def test_data_past_ffffffff_goes_on_at_0_with_a_warning(self):
        monitor = self.monitor(answers={b"D 0000 0000": WRAPPING_DUMP})
        status, out, err = self.receive(monitor, "--dump", "D 0000 0000\\r")
        self.assertEqual(status, 0, err)
        self.assertEqual(err, "hex2kit: %s: warning: line 3 of the dump runs past FFFFFFFF: 8 bytes went on at "
                              "00000000\n" % self.port_name(monitor))
        self.assertTrue(out.startswith("RECEIVED 16 BYTES AT 0000-0007 FFFFFFF8-FFFFFFFF FROM "), out)
