"""A trainer kit on the far side of a pseudo-terminal pair.

The slave side is the serial port hex2kit is given; the kit is the master
side. It takes bytes off the line at most as fast as its wire rate, into a
buffer of its own of a fixed size; its program takes them out of that buffer
more slowly. A byte that comes while the buffer is full is lost. With flow
control on it sends XOFF when the buffer is three quarters full and XON when
it is down to a quarter again.

A pseudo-terminal holds up to some 18 KiB that the sender handed over before
an XOFF took effect (a UART holds a few bytes); the buffer is sized so that
its last quarter takes that in.
"""

import fcntl
import os
import pty
import select
import subprocess
import time

XON = b"\x11"
XOFF = b"\x13"
TIOCGEXCL = 0x80045440


class Kit:
    def __init__(self, capacity=128 * 1024, wire_rate=2e6, process_rate=5e5, flow=True):
        self.master, self.holder = pty.openpty()  # holder: the port exists for the whole test
        self.port = os.ttyname(self.holder)
        fcntl.fcntl(self.master, fcntl.F_SETFL, fcntl.fcntl(self.master, fcntl.F_GETFL) | os.O_NONBLOCK)
        self.capacity = capacity
        self.wire_rate = wire_rate
        self.process_rate = process_rate
        self.flow = flow
        self.buffer = bytearray()
        self.received = bytearray()  # what the kit's program took in, in order
        self.lost = 0
        # (earliest, latest, bytes) of each read off the line: the bytes came
        # after `earliest`, the last look that found the line empty, and by
        # `latest`, when they were read.
        self.arrivals = []
        self.last_empty_look = time.monotonic()
        self.stopped = False  # XOFF sent and no XON since
        self.most_buffered = 0
        self.after_xoff = 0  # bytes that came while the sender was told to stop
        self.most_after_xoff = 0
        self.hold = False  # XOFF after the first bytes, and no XON (a kit that hangs)
        self.hung_up = False

    def settings(self):
        return subprocess.run(["stty", "-a", "-F", self.port], capture_output=True, text=True, check=True).stdout

    def exclusive(self):
        buffer = bytearray(4)
        fcntl.ioctl(self.holder, TIOCGEXCL, buffer)
        return int.from_bytes(buffer, "little") != 0

    def got(self):
        """Every byte that reached the kit, lost or not."""
        return len(self.received) + len(self.buffer) + self.lost

    def _send(self, byte):
        os.write(self.master, byte)

    def take_in(self, taken):
        """The kit's program takes `taken` out of its buffer."""
        self.received += taken

    def _take_from_line(self, allowed):
        if allowed <= 0:
            return 0
        look = time.monotonic()
        try:
            chunk = os.read(self.master, allowed)
        except BlockingIOError:
            self.last_empty_look = look
            return 0
        except OSError:  # the last descriptor of the port closed
            return 0
        now = time.monotonic()
        self.arrivals.append((self.last_empty_look, now, chunk))
        room = self.capacity - len(self.buffer)
        self.buffer += chunk[:room]
        self.lost += max(0, len(chunk) - room)
        if self.stopped:
            self.after_xoff += len(chunk)
            self.most_after_xoff = max(self.most_after_xoff, self.after_xoff)
        self.most_buffered = max(self.most_buffered, len(self.buffer))
        return len(chunk)

    def _flow(self):
        if not self.flow:
            return
        if not self.stopped and ((self.hold and self.got() > 0) or len(self.buffer) >= self.capacity * 3 // 4):
            self._send(XOFF)
            self.stopped = True
            self.after_xoff = 0
        elif self.stopped and not self.hold and len(self.buffer) <= self.capacity // 4:
            self._send(XON)
            self.stopped = False

    def run(self, until, deadline=20):
        """Works the line until until(kit) is true; fails after `deadline` s."""
        last = time.monotonic()
        wire = process = 0.0
        end = last + deadline
        while not until(self):
            now = time.monotonic()
            if now > end:
                raise AssertionError("the kit waited longer than %ss" % deadline)
            elapsed, last = now - last, now
            wire = min(wire + self.wire_rate * elapsed, 16384.0)
            taken = self._take_from_line(int(wire))
            wire -= taken
            if taken == 0 and wire >= 16384.0:
                wire = 16384.0
            process = min(process + self.process_rate * elapsed, float(self.capacity))
            count = min(int(process), len(self.buffer))
            if count:
                taken = bytes(self.buffer[:count])
                del self.buffer[:count]
                process -= count
                self.take_in(taken)
            self._flow()
            select.select([self.master], [], [], 0.001)

    def run_until_done(self, process, deadline=20):
        """Until `process` has ended and the line and the buffer are empty."""
        quiet = [None]

        def done(kit):
            if process.poll() is None or kit.buffer:
                quiet[0] = None
                return False
            count = len(kit.arrivals)
            if quiet[0] is None or quiet[0][0] != count:
                quiet[0] = (count, time.monotonic())
                return False
            return time.monotonic() - quiet[0][1] > 0.1

        self.run(done, deadline)

    def hang_up(self):
        os.close(self.master)
        self.hung_up = True

    def close(self):
        if not self.hung_up:
            os.close(self.master)
        os.close(self.holder)


def kit_text(lines, width=16):
    """A KIT file of `lines` data lines of `width` bytes each."""
    out = ["$\r\n"]
    for number in range(lines):
        data = " ".join("%02X" % ((number * 7 + index) & 0xFF) for index in range(width))
        out.append("%04X: %s" % ((number * width) & 0xFFFF, data))
        out.append("$" if number == lines - 1 else "\r\n")
    return "".join(out).encode("ascii")
