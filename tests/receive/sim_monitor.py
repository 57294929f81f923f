"""A trainer kit's monitor program on the far side of a pseudo-terminal pair.

The slave side is the serial port hex2kit is given; the monitor works the
master side in a thread of its own. It echoes what is typed, a CR as CR LF,
and answers a line "D SSSS EEEE" with a dump of its memory, then its
prompt. The dump is KIT lines (16 bytes a row, the first line "$", the
closing "$" after the last byte), optionally with an ASCII column, or
Intel HEX records of 16 bytes ending in an end record. A KIT text sent to
it ("$" ... "$") is loaded into its memory.
"""

import array
import fcntl
import os
import pty
import select
import termios
import threading
import time
import tty

PROMPT = b"> "


def read_hex(path):
    """The memory a HEX file loads: data records only, 02/04 applied."""
    memory, base = {}, 0
    with open(path) as file:
        for line in file:
            line = line.strip()
            if not line.startswith(":"):
                continue
            data = bytes.fromhex(line[1:])
            kind, offset, payload = data[3], (data[1] << 8) | data[2], data[4:-1]
            if kind == 0:
                for index, byte in enumerate(payload):
                    memory[base + offset + index] = byte
            elif kind == 2:
                base = int.from_bytes(payload, "big") << 4
            elif kind == 4:
                base = int.from_bytes(payload, "big") << 16
            elif kind == 1:
                break
    return memory


def record(kind, offset, payload):
    body = bytes([len(payload), offset >> 8 & 0xFF, offset & 0xFF, kind]) + bytes(payload)
    return ":" + (body + bytes([-sum(body) & 0xFF])).hex().upper()


class Monitor:
    def __init__(self, memory=None, form="kit", ascii_column=False, round_rows=False):
        self.master, self.holder = pty.openpty()  # holder: the port exists for the whole test
        tty.setraw(self.holder)
        fcntl.fcntl(self.master, fcntl.F_SETFL, fcntl.fcntl(self.master, fcntl.F_GETFL) | os.O_NONBLOCK)
        attributes = termios.tcgetattr(self.holder)
        attributes[4] = attributes[5] = termios.B19200  # hex2kit's open sets its own rate
        termios.tcsetattr(self.holder, termios.TCSANOW, attributes)
        self.port = os.ttyname(self.holder)
        self.memory = dict(memory or {})
        self.form = form  # "kit" or "hex"
        self.ascii_column = ascii_column
        self.round_rows = round_rows
        self.bad_record = None  # the index of the dumped line whose checksum is made wrong
        self.stall_after = None  # the dump stops after this many lines and never goes on
        self.closing_mark = True  # KIT lines end with "$"
        self.commands = []
        self.loads = 0
        self.sent_lines = 0
        self._typed = bytearray()
        self._load = None
        self._stop = threading.Event()
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    # -- what the tests look at --------------------------------------------

    def unread(self):
        """Bytes sent that the program on the port has not read yet."""
        count = array.array("i", [0])
        fcntl.ioctl(self.holder, termios.FIONREAD, count)
        return count[0]

    def rate_changed(self):
        return termios.tcgetattr(self.holder)[4] != termios.B19200

    def await_reader(self, deadline=30):
        """Until the program has opened the port and reads it: two noise lines
        read after its settings came (the first may be dropped by the open)."""
        self._until(self.rate_changed, deadline, "the port opened")
        for _ in range(2):
            self._write(b"\r\n" + PROMPT)
            self._until(lambda: self.unread() == 0, deadline, "the noise read")

    def await_sent_read(self, count, deadline=30):
        self._until(lambda: self.sent_lines >= count and self.unread() == 0, deadline, "the lines read")

    def dump_now(self, first, last):
        """A dump started at the kit's own keys."""
        with self._lock:
            self._dump(first, last)

    def close(self):
        self._stop.set()
        self._thread.join(5)
        os.close(self.master)
        os.close(self.holder)

    # -- the monitor -------------------------------------------------------

    def _until(self, condition, deadline, what):
        end = time.monotonic() + deadline
        while not condition():
            if time.monotonic() > end:
                raise AssertionError("no %s within %ss" % (what, deadline))
            time.sleep(0.005)

    def _write(self, data):
        view = memoryview(data)
        while view and not self._stop.is_set():
            try:
                written = os.write(self.master, view)
                view = view[written:]
            except BlockingIOError:
                select.select([], [self.master], [], 0.05)

    def _rows(self, first, last):
        """(address, bytes) of each line: 16-byte rows, cut to the range
        unless the monitor rounds it out to whole rows."""
        if self.round_rows:
            first, last = first & ~0xF, last | 0xF
        address = first
        while address <= last:
            end = min(last, address | 0xF)
            yield address, [self.memory.get(a, 0xFF) for a in range(address, end + 1)]
            address = end + 1

    def _lines(self, first, last):
        rows = list(self._rows(first, last))
        if self.form == "hex":
            lines = [record(0, address & 0xFFFF, data) for address, data in rows]
            if self.bad_record is not None:
                broken = lines[self.bad_record]
                lines[self.bad_record] = broken[:-2] + "%02X" % ((int(broken[-2:], 16) + 1) & 0xFF)
            return [line.encode() + b"\r\n" for line in lines] + [b":00000001FF\r\n"]
        lines = [b"$\r\n"]
        for index, (address, data) in enumerate(rows):
            text = "%04X: %s" % (address & 0xFFFF, " ".join("%02X" % byte for byte in data))
            if self.ascii_column:
                text += "   " * (16 - len(data)) + "  " + "".join(chr(b) if 32 <= b < 127 else "." for b in data)
            last_row = index == len(rows) - 1
            lines.append(text.encode() + (b"$" if last_row and self.closing_mark else b"\r\n"))
        return lines

    def _dump(self, first, last):
        for index, line in enumerate(self._lines(first, last)):
            if self.stall_after is not None and index >= self.stall_after:
                return  # the kit hangs here
            self._write(line)
            self.sent_lines += 1
        self._write(b"\r\n" + PROMPT)

    def _command(self, line):
        self.commands.append(line)
        words = line.split()
        if len(words) == 3 and words[0].upper() == "D":
            self._dump(int(words[1], 16), int(words[2], 16))
        else:
            self._write(b"?\r\n" + PROMPT)

    def _loaded(self, text):
        for line in text.replace("\r", "\n").split("\n"):
            line = line.strip().strip("$")
            if ":" not in line:
                continue
            address, data = line.split(":", 1)
            for index, pair in enumerate(data.split()):
                self.memory[(int(address, 16) + index) & 0xFFFF] = int(pair, 16)
        self.loads += 1
        self._write(b"\r\nLOADED\r\n" + PROMPT)

    def _take(self, byte):
        if self._load is not None:
            self._load.append(byte)
            if byte == ord("$") and self._load.count(b"$") >= 2:
                text, self._load = self._load.decode(), None
                self._loaded(text)
            return
        if byte == ord("$") and not self._typed:
            self._load = bytearray(b"$")
            return
        if byte == 13:
            self._write(b"\r\n")
            line, self._typed = self._typed.decode(errors="replace"), bytearray()
            self._command(line)
        elif byte != 10:
            self._typed.append(byte)
            self._write(bytes([byte]))

    def _serve(self):
        while not self._stop.is_set():
            ready, _, _ = select.select([self.master], [], [], 0.02)
            if not ready:
                continue
            try:
                data = os.read(self.master, 4096)
            except BlockingIOError:
                continue
            except OSError:
                time.sleep(0.01)
                continue
            with self._lock:
                for byte in data:
                    self._take(byte)
