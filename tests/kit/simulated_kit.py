"""A trainer kit of our own on the far side of a pseudo-terminal pair: the
one simulated kit of every test that talks to a serial port, and the set-up
its tests share.

Making a kit
------------
Put this folder on the path (from any test folder), take KitSetup beside
unittest.TestCase, and ask for a kit with the behaviours the test needs:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
    from simulated_kit import KitSetup, kit_text

    class MyTest(KitSetup, unittest.TestCase):
        binary = "/path/to/hex2kit"               # or program() overridden

        def test_something(self):
            kit = self.kit(echo="crlf", prompt=b"\\r\\n> ", load_command=b"L")
            path = self.write_file("PROG.KIT", kit_text(4))
            process = self.start("--send", kit.port, path)
            kit.run_until_done(process)          # works the line in this thread
            status, out, err = self.finish(process)

A kit with no keywords is a bare line: the test says what it says
(kit.say(b"...")) and waits for what it hears (kit.hear(b"D 8000\\r")).
kit.serve() works the line in a thread of its own instead, for a test that
waits on something else (tmux, a probe); kit.run(until) works it here.

Behaviours (keywords of Kit; they combine)
  echo="exact" | "crlf" | None    each byte back; a CR as CR LF and LF not
                                  echoed; quiet
  load_echo=False                 no echo while a load comes in
  prompt=b"\\r\\n> "                after each command, dump and verdict
  line_prompt=b"\\r\\n>"            after each line of a load
  load_command=b"L", ready=b"READY\\r\\n"
                                  a command line that starts a load, and the
                                  ready line it answers with
  loading=True                    in its load mode from the start
  load_on_dollar=True             a "$" at an empty command line starts a load
  ok=b"OK %(bytes)d BYTES\\r\\n", err=b"ERR LINE %(line)d\\r\\n"
                                  the verdict at the end of a load; %(bytes)d,
                                  %(line)d (the first bad line), %(errors)d
                                  (bad lines) and %(lines)d (lines of the
                                  load) are filled in, so counts may follow
                                  on lines of their own:
                                  err=b"Errors:\\r\\n %(errors)d  bad checksums\\r\\n"
  verdict=False                   a verdict that never comes
  holds=((0x8000, 0x8FFF),)       the memory a load may fill (else an error)
  memory={address: byte}          what it holds from the start
  A load takes KIT text ("$", "AAAA: BB ...", "$"), Intel HEX records (to
  the end record) or S-records (to the S7, S8 or S9 record).
  dump="kit" | "ascii" | "hex" | "s1" | "s2" | "s3"
                                  the answer to "D SSSS EEEE": KIT lines,
                                  the hex dump with an ASCII column, Intel
                                  HEX records and an end record, or
                                  S-records: a header, S1 (S2, S3) data, a
                                  count and the end record of their width
  round_rows=True                 whole rows of 16, wherever the range starts
  closing_mark=False              no closing "$" after a KIT dump
  bad_record=N                    record N (from 0; an S-record dump's
                                  header is 0) has a wrong checksum
  stall_after=N                   the dump stops after N lines, for good
  short=N                         the dump leaves off the last N bytes asked
  twice_at=ADDRESS                the row of ADDRESS comes twice, the second
                                  time with another byte there
  resent_rows=N                   the first N rows come first with every
                                  byte one higher, then as it holds them
  endless=True                    the dump goes on row after row, never ends;
                                  as Intel HEX: 32-byte records from 0, each
                                  64 KiB under an 04 record of its own
                                  (kit.segments counts them)
  go=b"RUNNING AT %04X\\r\\n"       the answer to "G AAAA" (kit.went holds it)
  answers={b"E": b"...\\r\\n"}      the answers to command lines, before
                                  its own ("D ...", "G ...")
  break_answer=b"\\r\\nBREAK\\r\\n"   the answer to Ctrl-C, which drops the line
  capacity, wire_rate, process_rate
                                  a slow reader: bytes off the line at most at
                                  wire_rate into a buffer of capacity, out of
                                  it at process_rate; what does not fit is lost
  flow=True                       XOFF at three quarters full, XON at a
                                  quarter; kit.hold = True: XOFF after the
                                  first bytes and no XON
  garble_at=N, lose_at=N          byte N its program takes in (from 0) has its
                                  low bit flipped / is dropped
  print_rate=N                    no input buffer: it prints at N bytes/s,
                                  its words reaching the line at that pace,
                                  and drops whatever arrives meanwhile
  link=PATH                       its port reached through a link, which
                                  pull_out() takes away and plug_in() makes
                                  again, as an adapter pulled and put back
  kit.hang_up()                   its side of the line closes
  kit.flood(), kit.quiet()        it sends without end, as a dump that never
                                  stops, as fast as the line takes it (its
                                  answers still go between); then it stops,
                                  and what the program did not read yet is
                                  dropped

What a test looks at: kit.port, settings() (stty -a), exclusive(), heard
(every byte off the line), received (what its program took in), lost, got(),
arrivals, most_buffered, stopped, commands, memory, stored, loads, verdicts,
went, sent_lines, segments, dropped.
"""

import array
import collections
import fcntl
import itertools
import os
import pty
import re
import select
import shutil
import subprocess
import tempfile
import termios
import threading
import time
import tty

XON = b"\x11"
XOFF = b"\x13"
TIOCGEXCL = 0x80045440
# The rate a port is left at by the kit: no test asks for it, so a change
# shows that a program opened the port.
OPENING_RATE = termios.B19200
KIT_LINE = re.compile(rb"^([0-9A-Fa-f]{4}):((?: [0-9A-Fa-f]{2})*)$")
# What a flood gives each time it is its turn on the line: whole lines.
FLOOD_LINES = (b"0123456789ABCDEF" * 4 + b"\r\n") * 64
S_ADDRESS_WIDTH = {0: 2, 1: 2, 2: 3, 3: 4, 5: 2, 6: 3, 7: 4, 8: 3, 9: 2}


def read_to_end(fd):
    """Everything left to read on `fd` (a pseudo-terminal's side too, which
    fails once the other side is closed), then `fd` closed."""
    shown = bytearray()
    while True:
        try:
            piece = os.read(fd, 4096)
        except OSError:  # the other side closed
            break
        if not piece:
            break
        shown.extend(piece)
    os.close(fd)
    return bytes(shown)


def kit_text(lines, width=16):
    """A KIT file of `lines` data lines of `width` bytes each."""
    out = ["$\r\n"]
    for number in range(lines):
        data = " ".join("%02X" % ((number * 7 + index) & 0xFF) for index in range(width))
        out.append("%04X: %s" % ((number * width) & 0xFFFF, data))
        out.append("$" if number == lines - 1 else "\r\n")
    return "".join(out).encode("ascii")


def hex_record(kind, offset, payload):
    """One Intel HEX record, as text without its line ending."""
    body = bytes([len(payload), offset >> 8 & 0xFF, offset & 0xFF, kind]) + bytes(payload)
    return ":" + (body + bytes([-sum(body) & 0xFF])).hex().upper()


def s_record(kind, address, payload):
    """One S-record of type `kind` (0-9), as text without its line ending."""
    width = S_ADDRESS_WIDTH[kind]
    body = bytes([width + len(payload) + 1]) + address.to_bytes(width, "big") + bytes(payload)
    return "S%d" % kind + (body + bytes([~sum(body) & 0xFF])).hex().upper()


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


class Kit:
    def __init__(self, echo=None, load_echo=True, prompt=None, line_prompt=None, load_command=None,
                 ready=b"READY\r\n", loading=False, load_on_dollar=False, ok=b"OK %(bytes)d BYTES\r\n",
                 err=b"ERR LINE %(line)d\r\n", verdict=True, holds=((0, 0xFFFF),), memory=None, dump="kit",
                 round_rows=False, closing_mark=True, bad_record=None, stall_after=None, short=0, twice_at=None,
                 resent_rows=0, endless=False, go=None, answers=None, break_answer=b"\r\nBREAK\r\n",
                 capacity=128 * 1024,
                 wire_rate=2e6, process_rate=5e5, flow=False, garble_at=None, lose_at=None, print_rate=None,
                 link=None):
        self.echo, self.load_echo = echo, load_echo
        self.prompt, self.line_prompt = prompt or b"", line_prompt or b""
        self.load_command, self.ready = load_command, ready
        self.load_on_dollar = load_on_dollar
        self.ok, self.err, self.gives_verdict = ok, err, verdict
        self.holds = holds
        self.memory = dict(memory or {})
        self.dump, self.round_rows, self.closing_mark = dump, round_rows, closing_mark
        self.bad_record, self.stall_after, self.short = bad_record, stall_after, short
        self.twice_at, self.resent_rows, self.endless = twice_at, resent_rows, endless
        self.go, self.answers, self.break_answer = go, dict(answers or {}), break_answer
        # A kit reads command lines once any of its monitor's ways is asked for.
        self.monitor = bool(loading or load_command or load_on_dollar or prompt or line_prompt or go or answers)
        self.capacity, self.wire_rate, self.process_rate, self.flow = capacity, wire_rate, process_rate, flow
        self.garble_at, self.lose_at, self.print_rate = garble_at, lose_at, print_rate
        self.link = link

        self.heard = bytearray()  # every byte read off the line
        self.buffer = bytearray()  # read off the line, not yet taken by its program
        self.received = bytearray()  # what its program took in, in order
        self.lost = 0
        self.dropped = 0  # lost as they came while it printed
        # (earliest, latest, bytes) of each read off the line: the bytes came
        # after `earliest`, the last look that found the line empty, and by
        # `latest`, when they were read.
        self.arrivals = []
        self.last_empty_look = time.monotonic()
        self.stopped = False  # XOFF sent and no XON since
        self.hold = False
        self.most_buffered = 0
        self.taken = 0  # bytes its program took in, lost ones too
        self.commands = []  # the command lines it was given
        self.line = bytearray()
        self.loading = False
        self.loads = 0
        self.verdicts = []
        self.stored = 0
        self.went = None
        self.sent_lines = 0  # lines of dumps written whole
        self.segments = 0  # 64 KiB of an endless HEX dump given
        self.flooding = False
        self._print_budget = 0.0  # bytes it may print now, with print_rate
        self._outbox = collections.deque()  # iterators of (bytes, a dump line)
        self._piece = None
        self._wire = self._process = 0.0
        self._lock = threading.RLock()
        self._thread = None
        self._stop = threading.Event()
        self.master = self.holder = None
        self.plug_in()
        if loading:
            self._start_load(opened=False)

    # -- the line --------------------------------------------------------------

    def plug_in(self):
        """A new pseudo-terminal pair (the holder keeps its port there), raw,
        at the opening rate, and the link to it when there is one."""
        with self._lock:
            self.master, self.holder = pty.openpty()
            # While no program holds the port, its line discipline must not
            # echo the kit's words back to it.
            tty.setraw(self.holder)
            attributes = termios.tcgetattr(self.holder)
            attributes[4] = attributes[5] = OPENING_RATE
            termios.tcsetattr(self.holder, termios.TCSANOW, attributes)
            fcntl.fcntl(self.master, fcntl.F_SETFL, fcntl.fcntl(self.master, fcntl.F_GETFL) | os.O_NONBLOCK)
            self.port = os.ttyname(self.holder)
            if self.link:
                os.symlink(self.port, self.link)

    def pull_out(self):
        with self._lock:
            if self.link and os.path.lexists(self.link):
                os.unlink(self.link)
            self._close_pair()

    def hang_up(self):
        """Its side of the line closes; the port stays."""
        with self._lock:
            if self.master is not None:
                os.close(self.master)
                self.master = None

    def close(self):
        self._stop.set()
        if self._thread is not None:
            self._thread.join(5)
        self.pull_out()

    def _close_pair(self):
        self.hang_up()
        if self.holder is not None:
            os.close(self.holder)
            self.holder = None

    def settings(self):
        return subprocess.run(["stty", "-a", "-F", self.port], capture_output=True, text=True, check=True).stdout

    def exclusive(self):
        buffer = bytearray(4)
        fcntl.ioctl(self.holder, TIOCGEXCL, buffer)
        return int.from_bytes(buffer, "little") != 0

    def unread(self):
        """Bytes it said that the program on the port has not read yet."""
        count = array.array("i", [0])
        fcntl.ioctl(self.holder, termios.FIONREAD, count)
        return count[0]

    def opened(self):
        """True once a program has set the port's rate."""
        return termios.tcgetattr(self.holder)[4] != OPENING_RATE

    def got(self):
        """Every byte that reached the kit, lost or not."""
        return len(self.received) + len(self.buffer) + self.lost

    # -- saying and hearing ----------------------------------------------------

    def say(self, data):
        """Writes `data` to the line, waiting for room, after what it was saying."""
        with self._lock:
            self._outbox.append(iter([(bytes(data), False)]))
            self._flush()
        self.run(lambda kit: not kit._piece and not kit._outbox, deadline=30, what="room to say %r" % data[:20])

    def hear(self, data, deadline=20):
        """Works the line until `data` has come; returns all heard."""
        self.run(lambda kit: data in kit.heard, deadline, what="%r (heard %r)" % (data, bytes(self.heard)))
        return bytes(self.heard)

    def await_reader(self, deadline=30):
        """Until a program has opened the port and reads it: two noise lines
        read after its settings came (the first may be dropped by the open)."""
        self.run(lambda kit: kit.opened(), deadline, what="the port opened")
        for _ in range(2):
            self.say(b"\r\n" + self.prompt)
            self.run(lambda kit: kit.unread() == 0, deadline, what="the noise read")

    def await_sent_read(self, count, deadline=30):
        self.run(lambda kit: kit.sent_lines >= count and kit.unread() == 0, deadline, what="the lines read")

    def dump_now(self, first, last):
        """A dump started at the kit's own keys."""
        with self._lock:
            self._queue_dump(first, last)

    def flood(self):
        """Sends without end, as fast as the line takes it; its answers
        still go out between the lines."""
        with self._lock:
            self.flooding = True

    def quiet(self):
        """The flood ends; what the program did not read of it is dropped."""
        with self._lock:
            self.flooding = False
            if self._piece is not None and self._piece.obj is FLOOD_LINES:
                self._piece = None
            if self.holder is not None:
                termios.tcflush(self.holder, termios.TCIFLUSH)

    # -- working the line ------------------------------------------------------

    def run(self, until, deadline=20, what=None):
        """Works the line until until(kit) is true; fails after `deadline` s.
        While the kit serves in its thread, only waits."""
        end = time.monotonic() + deadline
        last = time.monotonic()
        while not until(self):
            now = time.monotonic()
            if now > end:
                raise AssertionError("the kit waited longer than %ss for %s" % (deadline, what or "the end"))
            if self._thread is not None:
                time.sleep(0.005)
                continue
            with self._lock:
                self._step(now - last)
            last = now
            self._wait(0.001)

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

    def serve(self):
        """Works the line in a thread of its own until close()."""
        def work():
            last = time.monotonic()
            while not self._stop.is_set():
                now = time.monotonic()
                with self._lock:
                    self._step(now - last)
                last = now
                self._wait(0.005)

        self._thread = threading.Thread(target=work, daemon=True)
        self._thread.start()
        return self

    def _wait(self, seconds):
        master = self.master
        try:
            if master is None:
                time.sleep(seconds)
            elif self._piece or self._outbox or self.flooding:
                select.select([master], [master], [], seconds)
            else:
                select.select([master], [], [], seconds)
        except (OSError, ValueError):  # closed meanwhile
            time.sleep(seconds)

    def _printing(self):
        return self._piece is not None or bool(self._outbox) or self.flooding

    def _step(self, elapsed):
        if self.print_rate:
            # Its printing goes at its own pace; idle, it saves none up.
            printing = self._printing()
            self._print_budget = self._print_budget + self.print_rate * elapsed if printing else 0.0
        if self.flooding and self._piece is None and not self._outbox:
            # A turn of the flood each step, so that what comes is still read.
            self._piece, self._counted = memoryview(FLOOD_LINES), False
        self._flush()
        # What the line brought since the last look, up to a buffer's worth:
        # a late look (a busy machine) reads more at once, and the kit still
        # takes bytes in at its wire rate.
        self._wire = min(self._wire + self.wire_rate * elapsed, max(16384.0, float(self.capacity)))
        self._wire -= self._take_from_line(int(self._wire))
        self._process = min(self._process + self.process_rate * elapsed, float(self.capacity))
        count = min(int(self._process), len(self.buffer))
        if count:
            taken = bytes(self.buffer[:count])
            del self.buffer[:count]
            self._process -= count
            self._take_all(taken)
        self._flow()

    def _take_from_line(self, allowed):
        if allowed <= 0 or self.master is None:
            return 0
        look = time.monotonic()
        try:
            chunk = os.read(self.master, allowed)
        except BlockingIOError:
            self.last_empty_look = look
            return 0
        except OSError:  # no program holds the port
            return 0
        now = time.monotonic()
        self.heard += chunk
        self.arrivals.append((self.last_empty_look, now, chunk))
        if self.print_rate and self._printing():
            self.lost += len(chunk)
            self.dropped += len(chunk)
            return len(chunk)
        room = self.capacity - len(self.buffer)
        self.buffer += chunk[:room]
        self.lost += max(0, len(chunk) - room)
        self.most_buffered = max(self.most_buffered, len(self.buffer))
        return len(chunk)

    def _flow(self):
        if not self.flow or self.master is None:
            return
        if not self.stopped and ((self.hold and self.got() > 0) or len(self.buffer) >= self.capacity * 3 // 4):
            os.write(self.master, XOFF)
            self.stopped = True
        elif self.stopped and not self.hold and len(self.buffer) <= self.capacity // 4:
            os.write(self.master, XON)
            self.stopped = False

    def _reply(self, data):
        if data:
            self._outbox.append(iter([(data, False)]))
            self._flush()

    def _flush(self):
        """Writes what it has to say as far as the line takes it."""
        while self.master is not None:
            if self._piece is None:
                if not self._outbox:
                    return
                try:
                    data, self._counted = next(self._outbox[0])
                except StopIteration:
                    self._outbox.popleft()
                    continue
                self._piece = memoryview(data)
            piece = self._piece
            if self.print_rate:
                piece = piece[:int(self._print_budget)]
                if not piece:
                    return
            try:
                written = os.write(self.master, piece)
            except BlockingIOError:
                return
            except OSError:
                self._outbox.clear()
                self._piece = None
                return
            if self.print_rate:
                self._print_budget -= written
            self._piece = self._piece[written:]
            if not self._piece:
                self._piece = None
                self.sent_lines += self._counted

    # -- its program -----------------------------------------------------------

    def _take_all(self, taken):
        faults = (self.lose_at, self.garble_at)
        if self.monitor or self.echo or any(fault is not None and fault >= self.taken for fault in faults):
            for value in taken:
                self._take_in(value)
        else:  # a bare line at full speed: byte by byte would slow its reading
            self.taken += len(taken)
            self.received += taken

    def _take_in(self, value):
        index = self.taken
        self.taken += 1
        if index == self.lose_at:
            self.lost += 1
            return
        if index == self.garble_at:
            value ^= 1
        if self.print_rate and self._printing():
            self.lost += 1
            self.dropped += 1
            return
        byte = bytes([value])
        self.received += byte
        if not self.monitor:
            self._echo(byte)
        elif not self.loading and self.load_on_dollar and byte == b"$" and not self.line:
            self._start_load(opened=True)
            self._echo(byte, self.load_echo)
        elif self.loading:
            self._echo(byte, self.load_echo)
            self._load(byte)
        else:
            self._echo(byte, byte != b"\x03")
            self._command(byte)

    def _echo(self, byte, wanted=True):
        if not wanted:
            return
        if self.echo == "exact":
            self._reply(byte)
        elif self.echo == "crlf":
            self._reply(b"\r\n" if byte == b"\r" else b"" if byte == b"\n" else byte)

    def _command(self, byte):
        if byte == b"\n":
            return
        if byte == b"\x03":
            self.line.clear()
            self._reply(self.break_answer + self.prompt)
            return
        if byte != b"\r":
            self.line += byte
            return
        text = bytes(self.line)
        self.line.clear()
        self.commands.append(text)
        if self.load_command is not None and text == self.load_command:
            self._start_load(opened=False)
            self._reply(self.ready)
            return
        if text in self.answers:
            self._reply(self.answers[text])
            self._reply(self.prompt)
            return
        words = text.split()
        try:
            numbers = [int(word, 16) for word in words[1:]]
        except ValueError:
            numbers = None
        verb = words[0].upper() if words else b""
        if verb == b"D" and numbers is not None and len(numbers) == 2:
            self._queue_dump(*numbers)
            return
        if verb == b"G" and numbers is not None and len(numbers) == 1:
            self.went = numbers[0]
            if self.go:
                self._reply(self.go % self.went)
        elif words:
            self._reply(b"?\r\n")
        self._reply(self.prompt)

    # -- loads -----------------------------------------------------------------

    def _start_load(self, opened):
        self.loading, self.opened_mark = True, opened
        self.line_number, self.error_line, self.errors, self.stored, self.base = 1, None, 0, 0, 0

    def _load(self, byte):
        if byte == b"\n":
            return
        if byte == b"$" and not self.line.startswith((b":", b"S")):
            if self.opened_mark:
                self._end_line()
                self._verdict()
            self.opened_mark = True
            return
        if byte == b"\r":
            if self._end_line():
                self.line_number += 1
                self._reply(self.line_prompt)
            return
        self.line += byte

    def _end_line(self):
        """Takes in the line of a load; False when that line ended the load."""
        text = bytes(self.line)
        self.line.clear()
        if not text:
            return True
        if text.startswith(b":"):
            return self._hex_line(text)
        if text[:1] in (b"S", b"s"):
            return self._s_line(text)
        match = KIT_LINE.match(text)
        data = bytes.fromhex(match.group(2).decode()) if match else b""
        self._store(int(match.group(1), 16) if match else 0, data, match is not None, wrap=True)
        return True

    def _hex_line(self, text):
        try:
            record = bytes.fromhex(text[1:].decode())
        except ValueError:
            record = b""
        if len(record) < 5 or record[0] != len(record) - 5 or sum(record) & 0xFF:
            self._bad_line()
            return True
        kind, offset, data = record[3], (record[1] << 8) | record[2], record[4:-1]
        if kind == 0:
            self._store(self.base + offset, data, True)
        elif kind == 2:
            self.base = int.from_bytes(data, "big") << 4
        elif kind == 4:
            self.base = int.from_bytes(data, "big") << 16
        elif kind == 1:
            self._verdict()
            return False
        return True

    def _s_line(self, text):
        kind = text[1:2]
        try:
            record = bytes.fromhex(text[2:].decode())
        except ValueError:
            record = b""
        if not record or record[0] != len(record) - 1 or (sum(record) & 0xFF) != 0xFF:
            self._bad_line()
            return True
        width = {b"1": 2, b"2": 3, b"3": 4, b"7": 4, b"8": 3, b"9": 2}.get(kind)
        if width is None:  # S0, S5 and S6: no data
            return True
        address, data = int.from_bytes(record[1:1 + width], "big"), record[1 + width:-1]
        if kind in (b"7", b"8", b"9"):
            self._verdict()
            return False
        self._store(address, data, True)
        return True

    def _store(self, address, data, readable, wrap=False):
        # Sixteen address lines: a KIT line that runs past FFFF goes on at 0000.
        places = [(address + offset) & 0xFFFF if wrap else address + offset for offset in range(len(data))]
        if not readable or not all(self._holds(place) for place in places):
            self._bad_line()
            return
        for place, value in zip(places, data):
            self.memory[place] = value
        self.stored += len(data)

    def _bad_line(self):
        self.errors += 1
        if self.error_line is None:
            self.error_line = self.line_number

    def _holds(self, address):
        return any(first <= address <= last for first, last in self.holds)

    def _verdict(self):
        self.loading = False
        self.loads += 1
        if not self.gives_verdict:
            return
        counts = {b"bytes": self.stored, b"line": self.error_line or 0, b"errors": self.errors,
                  b"lines": self.line_number - 1}
        words = (self.ok if self.error_line is None else self.err) % counts
        self.verdicts.append(words)
        self._reply(words)
        self._reply(self.prompt)

    # -- dumps -----------------------------------------------------------------

    def _queue_dump(self, first, last):
        self._outbox.append(self._dump_lines(first, last))
        self._flush()

    def _given_rows(self, first, last):
        """The rows of the dump as it gives them, the resent ones first."""
        for address, data in itertools.islice(self._rows(first, last), self.resent_rows):
            yield address, [(byte + 1) & 0xFF for byte in data]
        yield from self._rows(first, last)

    def _rows(self, first, last):
        """(address, bytes) of each row: 16-byte rows, cut to the range
        unless the kit rounds it out to whole rows."""
        if self.round_rows:
            first, last = first & ~0xF, last | 0xF
        last -= self.short
        address = first
        while address <= last or self.endless:
            end = min(last, address | 0xF) if address <= last else address | 0xF
            data = [self.memory.get(place & 0xFFFF, 0xFF) for place in range(address, end + 1)]
            yield address & 0xFFFF, data
            if self.twice_at is not None and address <= self.twice_at <= end:
                data = list(data)
                data[self.twice_at - address] ^= 0xFF
                yield address & 0xFFFF, data
            address = end + 1

    def _dump_lines(self, first, last):
        rows = self._given_rows(first, last) if self.endless else iter(list(self._given_rows(first, last)))
        if self.endless and self.dump == "hex":
            lines = self._endless_hex_lines()
        elif self.dump in ("hex", "s1", "s2", "s3"):
            lines = self._record_lines(rows)
        else:
            lines = self._kit_lines(rows)
        for index, line in enumerate(lines):
            if self.stall_after is not None and index >= self.stall_after:
                return  # the kit hangs here
            yield line, True
        yield self.prompt, False

    def _record_lines(self, rows):
        """Intel HEX or S-records, the one of bad_record with its checksum
        one higher."""
        if self.dump == "hex":
            records = [hex_record(0, address, data) for address, data in rows] + [":00000001FF"]
        else:
            kind = int(self.dump[1])
            data = [s_record(kind, address, data) for address, data in rows]
            records = [s_record(0, 0, b"HEX2KIT")] + data + [s_record(5, len(data), b""), s_record(10 - kind, 0, b"")]
        for index, line in enumerate(records):
            if index == self.bad_record:
                line = line[:-2] + "%02X" % ((int(line[-2:], 16) + 1) & 0xFF)
            yield line.encode() + b"\r\n"

    def _endless_hex_lines(self):
        """64 KiB of 32-byte records after each 04 record, the upper address
        counting up: each the same text, made once (a dump of many MiB)."""
        segment = "".join(hex_record(0, offset, [self.memory.get(offset + index, 0xFF) for index in range(32)]) + "\r\n"
                          for offset in range(0, 0x10000, 32)).encode()
        while True:
            yield (hex_record(4, 0, (self.segments & 0xFFFF).to_bytes(2, "big")) + "\r\n").encode()
            yield segment
            self.segments += 1

    def _kit_lines(self, rows):
        yield b"$\r\n"
        row = next(rows, None)
        while row is not None:
            address, data = row
            row = next(rows, None)
            text = "%04X: %s" % (address, " ".join("%02X" % byte for byte in data))
            if self.dump == "ascii":
                text += "   " * (16 - len(data)) + "  " + "".join(chr(b) if 32 <= b < 127 else "." for b in data)
            yield text.encode() + (b"$" if row is None and self.closing_mark else b"\r\n")


class KitSetup:
    """For a test class beside unittest.TestCase: a scratch directory others
    may enter, its kits closed and its programs ended after each test.
    A class gives `binary` or program(); prepare_port(kit) is what its host
    needs done to a kit's port before the program uses it; kit_class the
    kit it makes."""
    binary = None
    deadline = 20  # s for a run of the program
    kit_class = Kit

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="hex2kit-kit-")
        os.chmod(self.directory, 0o755)
        self.kits = []
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
            for stream in (process.stdin, process.stdout, process.stderr):
                if stream:
                    stream.close()
        for kit in self.kits:
            kit.close()
        shutil.rmtree(self.directory, ignore_errors=True)

    def kit(self, **behaviours):
        kit = self.kit_class(**behaviours)
        self.kits.append(kit)
        self.prepare_port(kit)
        return kit

    def prepare_port(self, kit):
        """What a host needs done to a kit's port before the program uses it."""

    def program(self):
        return [self.binary]

    def path(self, name):
        return os.path.join(self.directory, name)

    def write_file(self, name, data):
        path = self.path(name)
        with open(path, "wb") as file:
            file.write(data)
        os.chmod(path, 0o644)
        return path

    def start(self, *arguments, **options):
        streams = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE, "cwd": self.directory}
        streams.update(options)
        process = subprocess.Popen(self.program() + list(arguments), **streams)
        self.processes.append(process)
        return process

    def finish(self, process):
        out, err = process.communicate(timeout=self.deadline)
        return process.returncode, (out or b"").decode(), (err or b"").decode()

    def run_program(self, *arguments):
        return self.finish(self.start(*arguments))
