#!/usr/bin/env python3
"""Times hex2kit --receive of a dump of 32 KiB of memory (KIT lines of 16
bytes, 2048 lines, some 110 KiB of text) from a pseudo-terminal against
head -c of the same bytes from the same pseudo-terminal: what reading the
dump costs beyond reading its bytes. Each program is started, found
reading (two noise lines taken off the line), then the dump is written as
fast as the line takes it; the time runs from the first byte written to
the program's end. The two take turns, 21 rounds; the best and median
times of each, the median of the processor time each took (its start-up
included) and the median of the rounds' differences are shown.
Usage: bench/receive_bench.py path/to/hex2kit"""

import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "kit"))
from simulated_kit import Kit  # noqa: E402

MEMORY = 32 * 1024
ROUNDS = 21


def dump_text():
    lines = ["$\r\n"]
    for row in range(MEMORY // 16):
        data = " ".join("%02X" % ((row * 7 + index) & 0xFF) for index in range(16))
        lines.append("%04X: %s" % (0x8000 + row * 16, data))
        lines.append("$" if row == MEMORY // 16 - 1 else "\r\n")
    return "".join(lines).encode()


def monitor_kit():
    """The simulated kit as a monitor that echoes what is typed, its
    noise "\\r\\n> "."""
    return Kit(echo="crlf", prompt=b"> ").serve()


def timed(command, monitor, text, ready):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    ready(monitor)
    start = time.perf_counter()
    writer = threading.Thread(target=monitor.say, args=(text,))
    writer.start()
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    writer.join(5)
    if process.returncode != 0:
        raise SystemExit("%s failed: %s" % (command[0], process.stderr.read().decode()))
    return elapsed, usage.ru_utime + usage.ru_stime


def noise_taken(monitor):
    for _ in range(2):
        monitor.say(b"\r\n> ")
        monitor.run(lambda kit: kit.unread() == 0, 30, "the noise read")


def main():
    binary = sys.argv[1]
    text = dump_text()
    receive, head = [], []
    with tempfile.TemporaryDirectory() as directory:
        out = os.path.join(directory, "OUT.HEX")
        for _ in range(ROUNDS):
            monitor = monitor_kit()
            try:
                receive.append(timed([binary, "--receive", monitor.port, out], monitor, text,
                                     lambda m: m.await_reader()))
            finally:
                monitor.close()
            monitor = monitor_kit()
            try:
                # head reads the two noise lines too.
                head.append(timed(["head", "-c", str(len(text) + 8), monitor.port], monitor, text, noise_taken))
            finally:
                monitor.close()
    differences = [r[0] - h[0] for r, h in zip(receive, head)]
    print("dump of %d bytes of memory, %d bytes of text, %d rounds" % (MEMORY, len(text), ROUNDS))
    for name, times in (("hex2kit --receive", receive), ("head -c", head)):
        walls, cpus = [t[0] for t in times], [t[1] for t in times]
        print("%-18s best %.1f ms, median %.1f ms; processor time (start-up included) median %.1f ms" %
              (name + ":", min(walls) * 1e3, statistics.median(walls) * 1e3, statistics.median(cpus) * 1e3))
    print("median difference: %.1f ms" % (statistics.median(differences) * 1e3))
    print("at 9600 baud the text takes %.0f ms on the line" % (len(text) * 10 / 9600 * 1e3))


if __name__ == "__main__":
    main()
