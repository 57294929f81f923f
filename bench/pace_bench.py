#!/usr/bin/env python3
"""The cost of pacing by the kit's echo, and that --pace none is the send as
it was.

1. A 64 KiB program (4096 lines of 16 bytes) sent to the simulated kit's
   monitor (tests/kit/simulated_kit.py, as fast as its loop goes, a buffer
   that holds the whole file) with --pace echo, and the same with no
   pacing: the time of each, and what the echo costs per byte.
2. With a second binary (an earlier build, say of main): --pace none of this
   one against a plain --send of that one, 8 MiB into a pseudo-terminal as
   bench/send_bench.py sends it, taking turns, 21 rounds: best, median and
   spread of each.

Usage: bench/pace_bench.py path/to/hex2kit [path/to/earlier/hex2kit]"""

import os
import pty
import subprocess
import sys
import tempfile
import time
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "kit"))
import send_bench  # noqa: E402
from make_hex import record  # noqa: E402
from simulated_kit import Kit  # noqa: E402

ROUNDS = 21
NONE_ROUNDS = 5


def program_hex(path):
    """4096 records of 16 bytes at 0000-FFFF and the end record: 64 KiB."""
    with open(path, "w", newline="") as out:
        for address in range(0, 0x10000, 16):
            out.write(record(16, address, 0, bytes((address + offset) & 0xFF for offset in range(16))))
        out.write(":00000001FF\r\n")


def send_to_monitor(binary, kit_path, size, *options):
    kit = Kit(loading=True, load_command=b"L", echo="exact", prompt=b"\r\n> ", capacity=1 << 22, wire_rate=1e12,
              process_rate=1e12)
    try:
        start = time.monotonic()
        process = subprocess.Popen([binary, "--send", kit.port, *options, kit_path], stdout=subprocess.DEVNULL)
        kit.run(lambda k: len(k.received) >= size and process.poll() is not None, deadline=600)
        seconds = time.monotonic() - start
        if process.returncode != 0 or kit.lost:
            raise SystemExit("pace_bench: the send failed (%s, %d lost)" % (process.returncode, kit.lost))
        return seconds
    finally:
        kit.close()


def echo_against_none(binary, scratch):
    hex_path = os.path.join(scratch, "PROG.HEX")
    kit_path = os.path.join(scratch, "PROG.KIT")
    program_hex(hex_path)
    subprocess.run([binary, "-o", kit_path, hex_path], check=True, stdout=subprocess.DEVNULL)
    size = os.path.getsize(kit_path)
    blind = sorted(send_to_monitor(binary, kit_path, size) for _ in range(NONE_ROUNDS))
    echo = send_to_monitor(binary, kit_path, size, "--pace", "echo")
    print("64 KiB program   %d KIT bytes in %d lines" % (size, 4097))
    print("no pacing        %8.3f s   (median of %d; best %.3f s)" % (blind[len(blind) // 2], NONE_ROUNDS, blind[0]))
    print("--pace echo      %8.3f s   (one run)" % echo)
    print("the echo costs   %8.1f us a byte (%.0f bytes/s paced)"
          % ((echo - blind[len(blind) // 2]) / size * 1e6, size / echo))


def none_against_earlier(binary, earlier, scratch):
    path = os.path.join(scratch, "BIG.KIT")
    send_bench.kit_file(path)
    master, holder = pty.openpty()
    tty.setraw(holder)
    port = os.ttyname(holder)
    runs = {"--pace none": [], "earlier --send": []}

    def now(name, command):
        runs[name].append(send_bench.timed(master, lambda: subprocess.Popen(command, stdout=subprocess.DEVNULL)))

    for _ in range(ROUNDS):
        now("earlier --send", [earlier, "--send", port, path])
        now("--pace none", [binary, "--send", port, "--pace", "none", path])
    os.remove(path)
    print("8 MiB KIT file into a pseudo-terminal, %d rounds each, taking turns:" % ROUNDS)
    for name, times in runs.items():
        times.sort()
        print("%-15s best %.4f s  median %.4f s  spread %.4f-%.4f s"
              % (name, times[0], times[len(times) // 2], times[0], times[-1]))


def main():
    binary = os.path.abspath(sys.argv[1])
    scratch = tempfile.mkdtemp(prefix="pace-bench-")
    echo_against_none(binary, scratch)
    if len(sys.argv) > 2:
        none_against_earlier(binary, os.path.abspath(sys.argv[2]), scratch)
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    os.rmdir(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
