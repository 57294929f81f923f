"""A kit's monitor program on the simulated kit of sim_kit: what a trainer
kit's ROM does with the bytes its line brings in.

In its command mode it takes a line at a time: the load command (by default
"L") answers with its ready text and takes a KIT file, "D start end" shows
its memory as KIT lines ("8000: 3E 01 ..."), "G addr" runs a program. In its
load mode it reads the KIT file: the opening "$", lines "AAAA: BB BB ...",
the closing "$"; each data byte is stored at its address, and a line it
cannot read, or one with data outside its memory, is the load's error. At
the closing "$" it gives its verdict: "OK n BYTES", or "ERR LINE n" for the
first line in error (lines counted from the opening "$" as line 1).

It can echo each byte as it takes it in (exactly, or a CR as CR LF with an
LF not echoed), give a prompt after each line of a load, or stay quiet and say only
its verdict. Faults for the tests: one byte garbled (its low bit flipped,
stored and echoed so), one byte lost (neither stored nor echoed), a
verdict that never comes.
"""

import re
import tty

from sim_kit import Kit

KIT_LINE = re.compile(rb"^([0-9A-Fa-f]{4}):((?: [0-9A-Fa-f]{2})*)$")


class Monitor(Kit):
    def __init__(self, echo="exact", prompt=b"\r\n> ", line_prompt=None, command=b"L", ready=b"READY\r\n",
                 memory=((0, 0xFFFF),), garble_at=None, lose_at=None, answers=True, **line):
        """echo: "exact", "crlf" or None; prompt: the bytes after each
        command and after the verdict, or None; line_prompt: those after each
        line of a load, or None; command: the load command (None: the kit is in its load mode
        from the start); memory: the (first, last) ranges it holds;
        garble_at, lose_at: the index of the byte, counted over every byte its
        program takes in, that is garbled or lost; answers: False for a kit
        that never gives its verdict. The rest is sim_kit's line."""
        line.setdefault("flow", False)
        super().__init__(**line)
        # While no program holds the port, its line discipline must not
        # echo the monitor's words back to it.
        tty.setraw(self.holder)
        self.echo = echo
        self.prompt = prompt
        self.line_prompt = line_prompt
        self.command = command
        self.ready = ready
        self.ranges = memory
        self.garble_at = garble_at
        self.lose_at = lose_at
        self.answers = answers
        self.taken = 0  # bytes its program took in, lost ones too
        self.replies_lost = 0
        self.memory = {}
        self.loading = command is None
        self.opened = False
        self.line = bytearray()
        self.line_number = 1
        self.error_line = None
        self.stored = 0
        self.verdicts = []
        self.commands = []  # the command lines it was given
        self.went = None  # the address of a G command

    def reply(self, data):
        # What the far side does not read fills its side of the line; then,
        # as on a serial line whose receiver overruns, the rest is lost.
        try:
            if data:
                self._send(data)
        except BlockingIOError:
            self.replies_lost += len(data)

    def take_in(self, taken):
        for value in taken:
            index = self.taken
            self.taken += 1
            if index == self.lose_at:
                self.lost += 1
                continue
            if index == self.garble_at:
                value ^= 1
            byte = bytes([value])
            self.received += byte
            self.echo_of(byte)
            if self.loading:
                self.load(byte)
            else:
                self.command_byte(byte)

    def echo_of(self, byte):
        if self.echo == "exact":
            self.reply(byte)
        elif self.echo == "crlf":
            self.reply(b"\r\n" if byte == b"\r" else b"" if byte == b"\n" else byte)

    def command_byte(self, byte):
        if byte == b"\n":
            return
        if byte != b"\r":
            self.line += byte
            return
        text = bytes(self.line)
        self.line.clear()
        self.commands.append(text)
        words = text.split()
        if self.command is not None and text == self.command:
            self.loading, self.opened, self.line_number, self.error_line, self.stored = True, False, 1, None, 0
            self.reply(self.ready)
            return
        if len(words) == 3 and words[0] == b"D":
            self.dump(int(words[1], 16), int(words[2], 16))
        elif len(words) == 2 and words[0] == b"G":
            self.went = int(words[1], 16)
        elif words:
            self.reply(b"?\r\n")
        self.reply(self.prompt)

    def dump(self, start, end):
        for address in range(start & ~0xF, end + 1, 16):
            data = " ".join("%02X" % self.memory.get((address + offset) & 0xFFFF, 0xFF) for offset in range(16))
            self.reply(b"%04X: %s\r\n" % (address, data.encode()))

    def load(self, byte):
        if byte == b"\n":
            return
        if byte == b"$":
            if self.opened:
                self.end_line()
                self.verdict()
            self.opened = True
            return
        if byte == b"\r":
            self.end_line()
            self.line_number += 1
            self.reply(self.line_prompt)
            return
        self.line += byte

    def end_line(self):
        text = bytes(self.line)
        self.line.clear()
        if not text:
            return
        match = KIT_LINE.match(text)
        data = bytes.fromhex(match.group(2).decode()) if match else b""
        address = int(match.group(1), 16) if match else 0
        # Sixteen address lines: a line that runs past FFFF goes on at 0000.
        addresses = [(address + offset) & 0xFFFF for offset in range(len(data))]
        if not match or not all(self.holds(place) for place in addresses):
            if self.error_line is None:
                self.error_line = self.line_number
            return
        for place, value in zip(addresses, data):
            self.memory[place] = value
        self.stored += len(data)

    def holds(self, address):
        return any(first <= address <= last for first, last in self.ranges)

    def verdict(self):
        self.loading = False
        if not self.answers:
            return
        if self.error_line is None:
            words = b"OK %d BYTES\r\n" % self.stored
        else:
            words = b"ERR LINE %d\r\n" % self.error_line
        self.verdicts.append(words)
        self.reply(words)
        self.reply(self.prompt)
