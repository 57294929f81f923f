#!/usr/bin/env python3
"""The latency of a terminal session: from a byte leaving the kit to its
showing on the user's terminal, and from a key typed to its reaching the
kit, each over 1,000 bytes, on two pseudo-terminal pairs (one for the kit's
line, one for the user's terminal). Prints the median and the 99th
percentile of each, against a frame at 60 Hz (16.7 ms).
Usage: terminal_latency.py path/to/hex2kit [BYTES]"""

import os
import pty
import select
import subprocess
import sys
import time


def read_byte(descriptor, wanted, deadline=2.0):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        ready, _, _ = select.select([descriptor], [], [], 0.1)
        if ready and wanted in os.read(descriptor, 4096):
            return time.monotonic()
    raise SystemExit("terminal_latency: byte %r never came" % wanted)


def percentiles(samples):
    samples = sorted(samples)
    return samples[len(samples) // 2] * 1000, samples[int(len(samples) * 0.99) - 1] * 1000


def main():
    binary, count = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    kit, kit_port = pty.openpty()
    user, user_terminal = pty.openpty()
    session = subprocess.Popen([binary, "--terminal", os.ttyname(kit_port)], stdin=user_terminal,
                               stdout=user_terminal, stderr=user_terminal)
    read_byte(user, b"leaves")
    shown, typed = [], []
    letters = b"ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for index in range(count):
        letter = letters[index % len(letters):][:1]
        start = time.monotonic()
        os.write(kit, letter)
        shown.append(read_byte(user, letter) - start)
        start = time.monotonic()
        os.write(user, letter)
        typed.append(read_byte(kit, letter) - start)
    os.write(user, b"\x1d")
    session.wait(timeout=5)
    for what, samples in (("kit to terminal", shown), ("key to kit", typed)):
        median, worst = percentiles(samples)
        verdict = "ok" if worst < 16.7 else "MISSED"
        print("%-16s median %.3f ms, 99th percentile %.3f ms over %d bytes (goal: under a frame, 16.7 ms)  %s"
              % (what, median, worst, len(samples), verdict))


if __name__ == "__main__":
    main()
