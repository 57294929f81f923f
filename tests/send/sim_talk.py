"""Kits of sim_monitor that talk as monitors in the field do, each one
behaviour apart (so that each can move into a shared kit module alone):

  CountingMonitor   its verdict's counts follow on the lines after it
                    ("Errors:" then " 1  bad lines"; "OK n BYTES" then
                    " n lines")
  NoBufferMonitor   no input buffer: a byte that comes while it prints
                    (its echo, its words) is dropped, counted in `dropped`
  GreetingMonitor   a program it runs (G addr) prints a line and the prompt
"""

import time

from sim_monitor import Monitor


class CountingMonitor(Monitor):
    def verdict(self):
        self.loading = False
        failed = self.error_line is not None
        words = b"Errors:\r\n 1  bad lines\r\n" if failed else b"OK %d BYTES\r\n %d lines\r\n" % (
            self.stored, self.line_number - 1)
        self.verdicts.append(words)
        self.reply(words)
        self.reply(self.prompt)


class NoBufferMonitor(Monitor):
    """Prints at `print_rate` bytes a second; what it prints goes out a byte
    at a time, and while any of it is still to go, what comes in is lost."""

    def __init__(self, print_rate=2000, **settings):
        settings.setdefault("capacity", 1 << 20)
        settings.setdefault("process_rate", 1e9)
        super().__init__(**settings)
        self.print_rate = print_rate
        self.printing = bytearray()
        self.printed_at = time.monotonic()
        self.dropped = 0

    def reply(self, data):
        if data:
            self.printing += data

    def take_in(self, taken):
        for value in taken:
            if self.printing:
                self.dropped += 1
            else:
                super().take_in(bytes([value]))

    def _flow(self):
        super()._flow()
        now = time.monotonic()
        count = int((now - self.printed_at) * self.print_rate)
        if not self.printing:
            self.printed_at = now
        elif count:
            Monitor.reply(self, bytes(self.printing[:count]))
            del self.printing[:count]
            self.printed_at = now


class GreetingMonitor(Monitor):
    def command_byte(self, byte):
        if byte != b"\r" or self.line.split()[:1] != [b"G"]:
            return super().command_byte(byte)
        prompt, self.prompt = self.prompt, b""
        super().command_byte(byte)
        self.prompt = prompt
        self.reply(b"HELLO FROM %04X\r\n" % self.went)
        self.reply(self.prompt)
