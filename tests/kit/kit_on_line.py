#!/usr/bin/env python3
"""A simulated kit as a process of its own, for the end-to-end tests.

Usage: kit_on_line.py PORTFILE RECEIVED BYTES [RELEASE]

Writes the name of its port to PORTFILE, takes BYTES bytes off the line with
XON/XOFF flow control, and writes what it took in to RECEIVED. With RELEASE
it stops the line (XOFF) after the first bytes and starts it again once the
file RELEASE exists.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from simulated_kit import Kit  # noqa: E402


def main():
    port_file, received_file, expected = sys.argv[1], sys.argv[2], int(sys.argv[3])
    release = sys.argv[4] if len(sys.argv) > 4 else None
    kit = Kit(flow=True)
    with open(port_file + ".new", "w") as file:
        file.write(kit.port)
    os.rename(port_file + ".new", port_file)
    if release:
        kit.hold = True
        kit.run(lambda k: k.got() > 0 and k.stopped, deadline=30)
        kit.run(lambda k: os.path.exists(release), deadline=30)
        kit.hold = False
    kit.run(lambda k: k.got() >= expected, deadline=30)
    settle = time.monotonic() + 0.2
    kit.run(lambda k: time.monotonic() > settle and not k.buffer, deadline=30)
    with open(received_file + ".new", "wb") as file:
        file.write(bytes(kit.received))
    os.rename(received_file + ".new", received_file)
    if kit.lost:
        print("kit_on_line: %d bytes lost" % kit.lost, file=sys.stderr)
    kit.close()


if __name__ == "__main__":
    main()
