#!/usr/bin/env python3
"""Times hex2kit --send of an 8 MiB KIT file into a pseudo-terminal against
cat of the same file into the same pseudo-terminal, both read on the far
side by the same reader; no pacing, no flow control. The two take turns,
41 rounds. The verdict is on the median of the rounds' ratios (each send
against the cat just before it, so that a busy spell of the machine falls
on both); the best and median times of each are shown beside it.
Usage: bench/send_bench.py path/to/hex2kit"""

import os
import pty
import subprocess
import sys
import tempfile
import threading
import time
import tty

SIZE = 8 * 1024 * 1024
ROUNDS = 41
GOAL = 1.2


def kit_file(path):
    """A KIT file of 16-byte lines, SIZE bytes long."""
    lines = ["$\r\n"]
    written = 3
    number = 0
    while written < SIZE:
        data = " ".join("%02X" % ((number + index) & 0xFF) for index in range(16))
        line = "%04X: %s\r\n" % ((number * 16) & 0xFFFF, data)
        lines.append(line)
        written += len(line)
        number += 1
    text = "".join(lines)[: SIZE - 1] + "$"
    with open(path, "w", newline="") as file:
        file.write(text)


def read_all(master, count, finished):
    got = 0
    while got < count:
        got += len(os.read(master, 1 << 16))
    finished.append(time.monotonic())


def timed(master, start_writer):
    finished = []
    reader = threading.Thread(target=read_all, args=(master, SIZE, finished))
    reader.start()
    start = time.monotonic()
    process = start_writer()
    reader.join()
    if process.wait() != 0:
        raise SystemExit("send_bench: the writer failed")
    return finished[0] - start


def main():
    binary = os.path.abspath(sys.argv[1])
    scratch = tempfile.mkdtemp(prefix="send-bench-")
    path = os.path.join(scratch, "BIG.KIT")
    kit_file(path)
    master, holder = pty.openpty()
    tty.setraw(holder)  # cat writes raw bytes too
    port = os.ttyname(holder)

    def cat():
        port_fd = os.open(port, os.O_WRONLY | os.O_NOCTTY)
        try:
            return subprocess.Popen(["cat", path], stdout=port_fd)
        finally:
            os.close(port_fd)

    def send():
        return subprocess.Popen([binary, "--send", port, path], stdout=subprocess.DEVNULL)

    cat_times, send_times = [], []
    for _ in range(ROUNDS):
        cat_times.append(timed(master, cat))
        send_times.append(timed(master, send))
    os.remove(path)
    os.rmdir(scratch)
    median = lambda times: sorted(times)[len(times) // 2]  # noqa: E731
    ratio = median([send / cat for cat, send in zip(cat_times, send_times)])
    print("KIT file       %10.1f MiB" % (SIZE / 1048576))
    for name, times in (("cat", cat_times), ("hex2kit --send", send_times)):
        print("%-14s %10.4f s   (best of %d; median %.4f s)" % (name, min(times), ROUNDS, median(times)))
    print("ratio          %10.3f     (median of the rounds; goal: at most %.1f)  %s"
          % (ratio, GOAL, "ok" if ratio <= GOAL else "MISSED"))
    return 0 if ratio <= GOAL else 1


if __name__ == "__main__":
    sys.exit(main())
