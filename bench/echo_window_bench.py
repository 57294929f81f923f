#!/usr/bin/env python3
"""What checking every echo costs when bytes go ahead of their echoes.

A kit on a pseudo-terminal that takes and echoes 20,000 bytes a second
(tests/kit/simulated_kit.py) is sent a KIT file of 256 lines (some 14 KB)
with no pacing, then with --pace echo and --echo-window 32, then with
window 1 (each byte waiting for its echo). Each run counts from the start
of the program until it has ended and every byte has reached the kit; every
byte must arrive, and the echo runs must end well. Prints the time of each
(the median of ROUNDS) and the paced ones against the unpaced one; the
window of 32 should take at most 1.15 times as long.

Usage: bench/echo_window_bench.py path/to/hex2kit"""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "kit"))
from simulated_kit import Kit, kit_text  # noqa: E402

RATE = 20000
ROUNDS = 5


def timed_send(binary, path, data, *options):
    kit = Kit(loading=True, echo="exact", prompt=b"\r\n> ", capacity=1 << 22, wire_rate=RATE, process_rate=RATE)
    try:
        start = time.monotonic()
        process = subprocess.Popen([binary, "--send", kit.port, *options, path], stdout=subprocess.DEVNULL)
        kit.run(lambda k: len(k.received) >= len(data) and process.poll() is not None, deadline=600)
        seconds = time.monotonic() - start
        if process.returncode != 0 or kit.lost or bytes(kit.received) != data:
            raise SystemExit("echo_window_bench: the send failed (%s, %d lost)" % (process.returncode, kit.lost))
        return seconds
    finally:
        kit.close()


def median(binary, path, data, rounds, *options):
    return sorted(timed_send(binary, path, data, *options) for _ in range(rounds))[rounds // 2]


def main():
    binary = os.path.abspath(sys.argv[1])
    data = kit_text(256)
    with tempfile.NamedTemporaryFile(suffix=".KIT", delete=False) as file:
        file.write(data)
    try:
        blind = median(binary, file.name, data, ROUNDS)
        window = median(binary, file.name, data, ROUNDS, "--pace", "echo", "--echo-window", "32")
        single = median(binary, file.name, data, 1, "--pace", "echo")
    finally:
        os.remove(file.name)
    print("%d KIT bytes to a kit echoing %d bytes/s" % (len(data), RATE))
    print("no pacing                    %7.3f s   (median of %d)" % (blind, ROUNDS))
    print("--pace echo --echo-window 32 %7.3f s   %.3fx   (median of %d)" % (window, window / blind, ROUNDS))
    print("--pace echo (window 1)       %7.3f s   %.3fx   (one run)" % (single, single / blind))
    return 0 if window <= 1.15 * blind else 1


if __name__ == "__main__":
    sys.exit(main())
