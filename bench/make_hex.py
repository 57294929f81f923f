#!/usr/bin/env python3
"""Writes a deterministic Intel HEX file of about SIZE bytes: 16-byte data
records, with an extended linear address record (type 04) before every
64 KiB of address, and the end record last. Usage: make_hex.py FILE SIZE"""
import sys


def record(length, address, kind, data):
    body = bytes([length, address >> 8, address & 0xFF, kind]) + data
    checksum = (-sum(body)) & 0xFF
    return ":" + body.hex().upper() + "%02X" % checksum + "\r\n"


def block(segment):
    """The type 04 record and the 4096 data records of one 64 KiB segment."""
    lines = [record(2, 0, 4, bytes([segment >> 8, segment & 0xFF]))]
    for address in range(0, 0x10000, 16):
        data = bytes((address + segment + offset) & 0xFF for offset in range(16))
        lines.append(record(16, address, 0, data))
    return "".join(lines).encode("ascii")


def main():
    path, size = sys.argv[1], int(sys.argv[2])
    written = 0
    segment = 0
    with open(path, "wb") as out:
        while written < size:
            chunk = block(segment & 0xFFFF)
            out.write(chunk)
            written += len(chunk)
            segment += 1
        out.write(record(0, 0, 1, b"").encode("ascii"))


if __name__ == "__main__":
    main()
