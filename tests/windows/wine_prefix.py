"""The wine prefix of a Windows build (beside its hex2kit.exe), made ready
for a wine test: its server started here and quiet, so that what it writes
(a pseudo-terminal it opens first becomes its terminal, and it reports its
objects when that one hangs up) lands in no pane or report; the prefix made
by a first run of the program. The server stays for the runs of the tests."""

import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WINE = os.environ.get("HEX2KIT_WINE64", "/usr/lib/wine/wine64")


def start_prefix(exe):
    """The prefix beside `exe`, ready."""
    prefix = os.path.join(os.path.dirname(exe), "wine")
    subprocess.run([os.path.join(os.path.dirname(WINE), "wineserver"), "-p5"],
                   env=dict(os.environ, WINEPREFIX=prefix), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    subprocess.run([os.path.join(ROOT, "tools", "wine_run.sh"), prefix, exe, "--version"],
                   check=True, stdout=subprocess.DEVNULL)
    return prefix
