"""Dumps that kits out there give, on the simulated monitor of sim_monitor:
each a Monitor whose answer to "D SSSS EEEE" is shaped otherwise, kept
apart from the monitor itself so that each shape is one small class.

  SRecordMonitor     Motorola S-records: a header, S1 (or S2/S3) data, a
                     count and the end record of its width
  DoubledMonitor     gives the first rows twice, the first time wrong
  EndlessHexMonitor  never ends: Intel HEX with a new 04 record every 64 KiB
  WrappingHexMonitor a 04 FFFF record, then data from FFF8 on past FFFF
"""

from sim_monitor import Monitor, record


def s_record(kind, address, payload):
    """One S-record of type `kind` (0-9) with its checksum."""
    width = {0: 2, 1: 2, 2: 3, 3: 4, 5: 2, 6: 3, 7: 4, 8: 3, 9: 2}[kind]
    body = bytes([width + len(payload) + 1]) + address.to_bytes(width, "big") + bytes(payload)
    return "S%d" % kind + (body + bytes([~sum(body) & 0xFF])).hex().upper()


class SRecordMonitor(Monitor):
    """data_type 1, 2 or 3: S1, S2 or S3 data records, and the end record
    of their width (S9, S8, S7)."""

    def __init__(self, memory=None, data_type=1, **settings):
        super().__init__(memory, **settings)
        self.data_type = data_type

    def _lines(self, first, last):
        rows = list(self._rows(first, last))
        lines = [s_record(0, 0, b"HEX2KIT")]
        lines += [s_record(self.data_type, address, data) for address, data in rows]
        lines.append(s_record(5, len(rows), b""))
        lines.append(s_record(10 - self.data_type, 0, b""))
        if self.bad_record is not None:
            broken = lines[self.bad_record]
            lines[self.bad_record] = broken[:-2] + "%02X" % ((int(broken[-2:], 16) + 1) & 0xFF)
        return [line.encode() + b"\r\n" for line in lines]


class DoubledMonitor(Monitor):
    """The first `rows` rows come twice: first with every byte one higher,
    then as the memory holds them (a kit that repeats a garbled stretch)."""

    def __init__(self, memory=None, rows=2, **settings):
        super().__init__(memory, **settings)
        self.rows = rows

    def _lines(self, first, last):
        lines = super()._lines(first, last)
        memory = self.memory
        self.memory = {address: (byte + 1) & 0xFF for address, byte in memory.items()}
        wrong = super()._lines(first, last)
        self.memory = memory
        return wrong[: 1 + self.rows] + lines[1:] if self.form == "kit" else wrong[: self.rows] + lines


class EndlessHexMonitor(Monitor):
    """Intel HEX of 32-byte records that never ends: each 64 KiB of data
    under a 04 record of its own, the upper address counting up."""

    def __init__(self, memory=None, **settings):
        super().__init__({}, **settings)
        self.segments = 0
        self._segment = "".join(record(0, offset, bytes(range(32))) + "\r\n"
                                for offset in range(0, 0x10000, 32)).encode()

    def _lines(self, first, last):
        while not self._stop.is_set():
            yield (record(4, 0, (self.segments & 0xFFFF).to_bytes(2, "big")) + "\r\n").encode()
            yield self._segment
            self.segments += 1


class WrappingHexMonitor(Monitor):
    """A 04 FFFF record, then 16 bytes from FFF8: the last 8 past FFFFFFFF."""

    def _lines(self, first, last):
        return [(line + "\r\n").encode()
                for line in (record(4, 0, b"\xff\xff"), record(0, 0xFFF8, bytes(range(16))), ":00000001FF")]
