#!/usr/bin/env python3
"""Runs a command that writes into the slave side of a fresh pseudo-terminal
and saves what arrives on the master side.

Usage: pty_output.py OUTPUT COMMAND...  In COMMAND, @SLAVE@ stands for the
slave's path. The slave is in raw mode, so the bytes arrive as they were
written, and it is the command's controlling terminal (/dev/tty, the
character device 5,0, is the slave for it). Exits with the command's
status.
"""
import fcntl
import os
import pty
import select
import subprocess
import sys
import termios
import tty


def main():
    output, command = sys.argv[1], sys.argv[2:]
    master, slave = pty.openpty()
    tty.setraw(slave)
    command = [word.replace("@SLAVE@", os.ttyname(slave)) for word in command]

    def take_terminal():
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

    child = subprocess.Popen(command, preexec_fn=take_terminal)
    received = bytearray()
    while True:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            received += os.read(master, 65536)
        elif child.poll() is not None:
            break
    with open(output, "wb") as saved:
        saved.write(received)
    sys.exit(child.returncode)


main()
