#!/usr/bin/env python3
"""A kit's monitor (simulated_kit) as a process of its own, for the end-to-end
tests.

Usage: monitor_on_line.py PORTFILE DONE [GARBLE_AT]

Writes the name of its port to PORTFILE, then works as a slow kit in its
load mode that echoes a CR as CR LF and gives its verdict, with the byte
GARBLE_AT garbled when it is given, until the file DONE exists. Then it
writes what its program took in to DONE.received and its verdicts to
DONE.verdicts.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from simulated_kit import Kit  # noqa: E402


def main():
    port_file, done = sys.argv[1], sys.argv[2]
    garble_at = int(sys.argv[3]) if len(sys.argv) > 3 else None
    kit = Kit(loading=True, load_command=b"L", echo="crlf", prompt=b"\r\n> ", garble_at=garble_at, capacity=128,
              wire_rate=20000, process_rate=5000)
    with open(port_file + ".new", "w") as file:
        file.write(kit.port)
    os.rename(port_file + ".new", port_file)
    kit.run(lambda k: os.path.exists(done), deadline=120)
    with open(done + ".received", "wb") as file:
        file.write(bytes(kit.received))
    with open(done + ".verdicts", "wb") as file:
        file.write(b"".join(kit.verdicts))
    kit.close()


if __name__ == "__main__":
    main()
